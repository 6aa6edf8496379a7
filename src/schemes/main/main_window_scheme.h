#pragma once
// The main scheme: every element instance of the main window, one field per
// instance. It builds the network in its constructor (create, set up, link,
// finish) and releases it in its destructor in reverse creation order.
// Each sub-network builds its instances and links in its own file under
// schemes/main/.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/dispatcher.h"
#include "core/element.h"
#include "platform/services.h"

namespace kv {

class THIAnalogGauge;
class THIArrayRW;
class THIBeep;
class THIBitBtn;
class THIButton;
class THIChanelToIndex;
class THIComboBox;
class THICounter;
class THIDir;
class THIDoData;
class THIFilePart;
class THIFileSearch;
class THIFormatStr;
class THIGetData;
class THIGProgressBar;
class THIHub;
class THIIf_else;
class THIIndexToChanel;
class THILabel;
class THIListBox;
class THIMainForm;
class THIMath;
class THIMemory;
class THIMessage;
class THIMultiElement;
class THIRandom;
class THIStrCat;
class THIStrPart;
class THITimer;
class THIVBJScript;
class THIWindowAnimation;
class THIWinExec;
class ThiMenuEx;

// The main window's scheme (the form class TClassMainForm_13850B0 of the
// program as first built).
class MainWindowScheme {
public:
    explicit MainWindowScheme(platform::Services& services);
    ~MainWindowScheme();
    MainWindowScheme(const MainWindowScheme&) = delete;
    MainWindowScheme& operator=(const MainWindowScheme&) = delete;

    // Switches the dispatcher on and runs the start-up list.
    void start();

    platform::Services& services() { return services_; }
    // Fires the events of this scheme and of its child schemes.
    Dispatcher& dispatcher() { return dispatcher_; }
    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }
    Element* find(std::string_view name) const;

    // The sub-networks in creation order: each one's elements start at
    // `firstElement` and run up to the next one's.
    struct Part {
        std::size_t firstElement;
        std::string title;
    };
    const std::vector<Part>& parts() const { return parts_; }

    // --- program frame and main window
    THIMainForm* MainForm = nullptr;
    THIHub* StartHub = nullptr;

    // --- controls, in creation order
    THILabel* QuestionLabel = nullptr;
    THILabel* AnswerLabel1 = nullptr;
    THILabel* AnswerLabel2 = nullptr;
    THILabel* AnswerLabel3 = nullptr;
    THILabel* AnswerLabel4 = nullptr;
    THIListBox* TestLines = nullptr;
    THIButton* AnswerButton1 = nullptr;
    THIButton* AnswerButton2 = nullptr;
    THIButton* AnswerButton3 = nullptr;
    THIButton* AnswerButton4 = nullptr;
    THIComboBox* TestCombo = nullptr;
    THIAnalogGauge* IqGauge = nullptr;
    THIButton* RetryButton = nullptr;
    THIBitBtn* SiteButton = nullptr;
    ThiMenuEx* MainMenu = nullptr;
    THILabel* HintLabel = nullptr;
    THIButton* HintButton = nullptr;
    THILabel* TimeCaption = nullptr;
    THIGProgressBar* TimeBar = nullptr;
    THILabel* TestChoiceCaption = nullptr;

    // --- test catalogue
    THIHub* CatalogueHub = nullptr;
    THIFileSearch* TestSearch = nullptr;
    THIGetData* FolderTap = nullptr;
    THIDir* ProgramFolder = nullptr;
    THIFilePart* TestNamePart = nullptr;

    // --- test loading
    THIHub* SelectHub = nullptr;
    THIStrCat* PathJoin = nullptr;
    THIHub* LoadHub = nullptr;
    THIStrCat* FileNameJoin = nullptr;
    THIHub* RecountHub = nullptr;
    THIMath* BlockCount = nullptr;
    THIMath* LastBlockIndex = nullptr;

    // --- question draw
    THIHub* DrawHub = nullptr;
    THIRandom* BlockDraw = nullptr;
    THIMemory* DrawnBlock = nullptr;
    THIHub* DrawnHub = nullptr;
    THIMath* BlockStart = nullptr;
    THIMath* QuestionLineIndex = nullptr;
    THIMath* Answer1LineIndex = nullptr;
    THIMath* Answer2LineIndex = nullptr;
    THIMath* Answer3LineIndex = nullptr;
    THIMath* Answer4LineIndex = nullptr;
    THIHub* QuestionHub = nullptr;
    THIHub* Answer1Hub = nullptr;
    THIHub* Answer2Hub = nullptr;
    THIHub* Answer3Hub = nullptr;
    THIHub* Answer4Hub = nullptr;
    THIHub* ReadHub = nullptr;
    THIArrayRW* LineReader = nullptr;
    THIStrPart* LineSplit = nullptr;
    THIMemory* LineValue = nullptr;
    THIGetData* LineValueTap = nullptr;
    THIDoData* StoreAnswer1 = nullptr;
    THIDoData* StoreAnswer2 = nullptr;
    THIDoData* StoreAnswer3 = nullptr;
    THIDoData* StoreAnswer4 = nullptr;
    THIMemory* CorrectAnswer = nullptr;
    THIMemory* Answer2Memory = nullptr;
    THIMemory* Answer3Memory = nullptr;
    THIMemory* Answer4Memory = nullptr;
    THIGetData* CorrectAnswerTap = nullptr;
    THIIf_else* LastBlockCheck = nullptr;
    THIHub* DiscardHub = nullptr;
    THIDoData* DiscardAnswer4Line = nullptr;
    THIDoData* DiscardAnswer3Line = nullptr;
    THIDoData* DiscardAnswer2Line = nullptr;
    THIDoData* DiscardAnswer1Line = nullptr;
    THIDoData* DiscardQuestionLine = nullptr;
    THIDoData* DiscardBlockStart = nullptr;
    THIHub* DeleteLineHub = nullptr;

    // --- answer shuffling
    THIVBJScript* AnswerShuffler = nullptr;

    // --- answering and scoring
    THIDoData* AnswerPick1 = nullptr;
    THIDoData* AnswerPick2 = nullptr;
    THIDoData* AnswerPick3 = nullptr;
    THIDoData* AnswerPick4 = nullptr;
    THIHub* AnswerHub = nullptr;
    THIIf_else* AnswerCheck = nullptr;
    THICounter* ScoreCounter = nullptr;
    THICounter* QuestionCounter = nullptr;
    THIIf_else* QuestionLimitCheck = nullptr;
    THIDoData* LockTestCombo = nullptr;

    // --- time limit
    THITimer* TestTimer = nullptr;
    THICounter* TickCounter = nullptr;
    THIHub* TickHub = nullptr;
    THIMath* TimeBarScale = nullptr;
    THIIf_else* TimeLimitCheck = nullptr;
    THIDoData* StopTestTimer = nullptr;

    // --- end of test and restart
    THIHub* TestEndHub = nullptr;
    THIDoData* DisableButtons = nullptr;
    THIDoData* EnableButtons = nullptr;
    THIHub* ButtonsEnableHub = nullptr;
    THIHub* TestComboEnableHub = nullptr;
    THIChanelToIndex* TestComboGate = nullptr;
    THIHub* RetryHub = nullptr;
    THIDoData* StopTestTimerOnRetry = nullptr;
    THIDoData* ResetGauge = nullptr;
    THIChanelToIndex* RetryButtonGate = nullptr;

    // --- hint mode
    THIMemory* HintMode = nullptr;
    THIIndexToChanel* HintSwitch = nullptr;
    THIDoData* ShowHint = nullptr;

    // --- IQ gauge
    THIHub* ScoreHub = nullptr;
    THIMath* GaugeTarget = nullptr;
    THIIf_else* GaugeTargetCheck = nullptr;  // the climb target is at most 120
    THIDoData* GaugeTargetCap = nullptr;
    THITimer* GaugeTimer = nullptr;
    THICounter* GaugeCounter = nullptr;
    THIHub* GaugeStepHub = nullptr;
    THICounter* BeepPitch = nullptr;
    THIBeep* StepBeep = nullptr;
    THIDoData* ResetGaugeTarget = nullptr;  // the climb target back to 1 for the next test

    // --- verdicts
    THIGetData* GaugeValueTap = nullptr;
    THIIf_else* VerdictLowCheck = nullptr;
    THIIf_else* VerdictHighCheck = nullptr;
    THIFormatStr* HighVerdictFormat = nullptr;
    THIFormatStr* MiddleVerdictFormat = nullptr;
    THIFormatStr* LowVerdictFormat = nullptr;
    THIMessage* HighVerdictMessage = nullptr;
    THIMessage* MiddleVerdictMessage = nullptr;
    THIMessage* LowVerdictMessage = nullptr;

    // --- window animations
    THIWindowAnimation* ShowAnimation = nullptr;
    THIWindowAnimation* CloseAnimation = nullptr;

    // --- menu, information windows and site link
    THIIndexToChanel* MenuRouter = nullptr;
    THIMultiElement* AboutBox = nullptr;
    THIMultiElement* LicenceBox = nullptr;
    THIWinExec* SiteLauncher = nullptr;

private:
    template <class T, class... Args>
    T* make(Args&&... args) {
        auto element = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = element.get();
        raw->join(dispatcher_);
        elements_.push_back(std::move(element));
        return raw;
    }

    void beginPart(std::string title);

    // Each sub-network: create its instances with their settings, then (after
    // every instance exists) write its links.
    void createMainForm();
    void createControls();
    void createCatalogue();
    void createTestLoading();
    void createQuestionDraw();
    void createAnswerShuffling();
    void createScoring();
    void createTimeLimit();
    void createTestEnd();
    void createHintMode();
    void createIqGauge();
    void createVerdicts();
    void createWindowAnimations();
    void createMenu();

    void linkMainForm();
    void linkCatalogue();
    void linkTestLoading();
    void linkQuestionDraw();
    void linkAnswerShuffling();
    void linkScoring();
    void linkTimeLimit();
    void linkTestEnd();
    void linkHintMode();
    void linkIqGauge();
    void linkVerdicts();
    void linkWindowAnimations();
    void linkMenu();

    // Fills the lists and builds the information windows' child schemes.
    void finishVisualElements();

    platform::Services& services_;
    Dispatcher dispatcher_;  // outlives the elements
    std::vector<std::unique_ptr<Element>> elements_;
    std::vector<Part> parts_;
};

}  // namespace kv
