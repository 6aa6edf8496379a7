#include "app/main_scheme.h"

#include "elements/main_form.h"
#include "elements/multi_element.h"
#include "elements/window_animation.h"
#include "platform/services.h"
#include "scheme/core/cp1251.h"
#include "scheme/core/dispatcher.h"
#include "scheme/core/hub.h"
#include "scheme/info/child_forms.h"

namespace kv {

TClassMainForm_13850B0::TClassMainForm_13850B0(platform::Services& services) : services_(services) {
    // Nothing fires while the scheme is built: its dispatcher is not yet on.
    beginPart("program frame and main window");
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

TClassMainForm_13850B0::~TClassMainForm_13850B0() {
    // Released in reverse creation order, MainForm last.
    while (!elements_.empty()) elements_.pop_back();
}

void TClassMainForm_13850B0::start() {
    platform::traceStartup("scheme-built");
    dispatcher_.start();
}

void TClassMainForm_13850B0::beginPart(std::string title) { parts_.push_back({elements_.size(), std::move(title)}); }

Element* TClassMainForm_13850B0::find(std::string_view name) const {
    for (const auto& e : elements_)
        if (e->name() == name) return e.get();
    return nullptr;
}

void TClassMainForm_13850B0::createMainForm() {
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

void TClassMainForm_13850B0::linkMainForm() {
    MainForm->onCreate.connect(StartHub->doEvent(1), 0);
    MainForm->onClose.connect(CloseAnimation->doAnimate());
    // The catalogue is filled first, then the window is revealed.
    StartHub->onEvent(1).connect(CatalogueHub->doEvent(1));
    StartHub->onEvent(2).connect(ShowAnimation->doAnimate());
}

}  // namespace kv

namespace kv {

void TClassMainForm_13850B0::finishVisualElements() {
    // The lists start without items; the information windows' child schemes
    // are built here (with the menu).
    AboutBox->setFactory([](platform::Services& s, THIMainForm& parent) -> std::unique_ptr<ChildScheme> {
        return std::make_unique<TClassChildForm_13A31A4>(s, parent);
    });
    LicenceBox->setFactory([](platform::Services& s, THIMainForm& parent) -> std::unique_ptr<ChildScheme> {
        return std::make_unique<TClassChildForm_1376458>(s, parent);
    });
}

}  // namespace kv
