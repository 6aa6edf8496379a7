/*
 * Builds the main window's whole element network in the constructor. Every create step runs first,
 * each adding its elements through make after beginPart opens a new part. Then every link step
 * wires events and data between those elements, and finishVisualElements gives the information
 * windows their factories. start must be called after construction to switch the dispatcher on,
 * and find and parts look elements up by name or by sub-network.
 */
#include "schemes/main/main_window_scheme.h"

#include "core/cp1251.h"
#include "core/dispatcher.h"
#include "core/hub.h"
#include "elements/main_form.h"
#include "elements/multi_element.h"
#include "elements/window_animation.h"
#include "platform/services.h"
#include "schemes/info/help_and_licence.h"

namespace kv {

MainWindowScheme::MainWindowScheme(platform::Services& services) : services_(services) {
    // Nothing fires while the scheme is built: its dispatcher is not yet on.
    beginPart("program frame and main window");
    // This must stay first: createMenu dereferences MainForm, and being first in elements_ puts
    // MainForm last in the destructor.
    createMainForm();
    beginPart("controls");
    createControls();
    beginPart("test catalogue");
    createCatalogue();
    beginPart("test loading");
    createTestLoading();
    beginPart("question draw");
    createQuestionDraw();
    beginPart("answer shuffling");
    createAnswerShuffling();
    beginPart("answering and scoring");
    createScoring();
    beginPart("time limit");
    createTimeLimit();
    beginPart("end of test and restart");
    createTestEnd();
    beginPart("hint mode");
    createHintMode();
    beginPart("IQ gauge");
    createIqGauge();
    beginPart("verdicts");
    createVerdicts();
    beginPart("window animations");
    createWindowAnimations();
    beginPart("menu, information windows and site link");
    createMenu();

    // Linking waits until every create step has run, because links cross parts: linkHintMode, for
    // one, uses CorrectAnswerTap from createQuestionDraw and would dereference nullptr before it
    // exists.
    linkMainForm();
    linkCatalogue();
    linkTestLoading();
    linkQuestionDraw();
    linkAnswerShuffling();
    linkScoring();
    linkTimeLimit();
    linkTestEnd();
    linkHintMode();
    linkIqGauge();
    linkVerdicts();
    linkWindowAnimations();
    linkMenu();

    finishVisualElements();
}

MainWindowScheme::~MainWindowScheme() {
    // Released in reverse creation order, MainForm last.
    while (!elements_.empty()) elements_.pop_back();
}

void MainWindowScheme::start() {
    platform::traceStartup("scheme-built");
    dispatcher_.start();
}

// Records how many elements exist before the part's first make; after createMainForm adds MainForm
// and StartHub, the controls part starts at 2.
void MainWindowScheme::beginPart(std::string title) { parts_.push_back({elements_.size(), std::move(title)}); }

Element* MainWindowScheme::find(std::string_view name) const {
    // A linear scan that returns the first element with that name, so with duplicates the earliest
    // wins; nullptr when none matches.
    for (const auto& e : elements_)
        if (e->name() == name) return e.get();
    return nullptr;
}

void MainWindowScheme::createMainForm() {
    platform::WindowSettings w;
    w.rect = {20, 105, 740, 625};
    w.caption = "Кварнет   V 1.7"_cp1251;
    w.color = 0x00FFFFFF;
    w.font = {"MS Sans Serif", 8, 0, 0, 1};
    w.sizeable = false;
    w.icon = "ICON0";
    MainForm = make<THIMainForm>("MainForm", services_, w);
    StartHub = make<THIHub>("StartHub", 1, 2);
}

void MainWindowScheme::linkMainForm() {
    MainForm->onCreate.connect(StartHub->doEvent(1), 0);
    MainForm->onClose.connect(CloseAnimation->doAnimate());
    // The catalogue is filled first, then the window is revealed.
    StartHub->onEvent(1).connect(CatalogueHub->doEvent(1));
    StartHub->onEvent(2).connect(ShowAnimation->doAnimate());
}

}  // namespace kv

namespace kv {

void MainWindowScheme::finishVisualElements() {
    // The lists start without items; the information windows' child schemes
    // are built here (with the menu).
    AboutBox->setFactory([](platform::Services& s, THIMainForm& parent) -> std::unique_ptr<ChildScheme> {
        return std::make_unique<HelpWindowScheme>(s, parent);
    });
    LicenceBox->setFactory([](platform::Services& s, THIMainForm& parent) -> std::unique_ptr<ChildScheme> {
        return std::make_unique<LicenceWindowScheme>(s, parent);
    });
}

}  // namespace kv
