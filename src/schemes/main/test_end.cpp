// The sub-network of the end of a test and its restart.

#include "core/hub.h"
#include "core/wiring.h"
#include "elements/analog_gauge.h"
#include "elements/button.h"
#include "elements/chanel_to_index.h"
#include "elements/combo_box.h"
#include "elements/counter.h"
#include "elements/if_else.h"
#include "elements/timer.h"
#include "schemes/main/main_window_scheme.h"

namespace kv {

void MainWindowScheme::createTestEnd() {
    TestEndHub = make<THIHub>("TestEndHub", 3, 7);
    DisableButtons = make<THIDoData>("DisableButtons", TData::integer(0));
    EnableButtons = make<THIDoData>("EnableButtons", TData::integer(1));
    ButtonsEnableHub = make<THIHub>("ButtonsEnableHub", 2, 5);
    TestComboEnableHub = make<THIHub>("TestComboEnableHub", 1, 3);
    TestComboGate = make<THIChanelToIndex>("TestComboGate", 2);
    RetryHub = make<THIHub>("RetryHub", 1, 9);
    StopTestTimerOnRetry = make<THIDoData>("StopTestTimerOnRetry", TData::string("0"));
    ResetGauge = make<THIDoData>("ResetGauge", TData::string("0"));
    RetryButtonGate = make<THIChanelToIndex>("RetryButtonGate", 2);
}

void MainWindowScheme::linkTestEnd() {
    // Either limit ends the test: 24 answers (linked with the scoring), or the 480th tick.
    TimeLimitCheck->onTrue.connect(TestEndHub->doEvent(3));

    TestEndHub->onEvent(1).connect(ScoreCounter->doReset());
    // The climb of the dial starts from 0 with the lowest tone.
    TestEndHub->onEvent(2).connect(GaugeCounter->doReset());
    TestEndHub->onEvent(3).connect(BeepPitch->doReset());
    TestEndHub->onEvent(4).connect(GaugeTimer->doTimer());
    TestEndHub->onEvent(5).connect(StopTestTimer->doData());
    TestEndHub->onEvent(6).connect(DisableButtons->doData());
    // onEvent7 leads nowhere.

    DisableButtons->onData.connect(ButtonsEnableHub->doEvent(1));
    EnableButtons->onData.connect(ButtonsEnableHub->doEvent(2));
    ButtonsEnableHub->onEvent(1).connect(AnswerButton1->doEnabled());
    ButtonsEnableHub->onEvent(2).connect(AnswerButton2->doEnabled());
    ButtonsEnableHub->onEvent(3).connect(AnswerButton3->doEnabled());
    ButtonsEnableHub->onEvent(4).connect(AnswerButton4->doEnabled());
    ButtonsEnableHub->onEvent(5).connect(TestComboEnableHub->doEvent(1));
    // Whatever the buttons get, the test list is enabled and renewed.
    TestComboEnableHub->onEvent(2).connect(TestComboGate->doChannel(2));
    TestComboEnableHub->onEvent(3).connect(CatalogueHub->doEvent(2));
    TestComboGate->onIndex.connect(TestCombo->doEnabled());

    // The restart.
    RetryButton->onClick.connect(RetryHub->doEvent(1));
    RetryHub->onEvent(1).connect(QuestionCounter->doReset());
    RetryHub->onEvent(2).connect(TickCounter->doReset());
    RetryHub->onEvent(3).connect(EnableButtons->doData());
    RetryHub->onEvent(4).connect(TestTimer->doTimer());
    RetryHub->onEvent(5).connect(StopTestTimerOnRetry->doData());
    // The needle back to 0, the climb target back to 1.
    RetryHub->onEvent(6).connect(ResetGauge->doData());
    RetryHub->onEvent(7).connect(ResetGaugeTarget->doData());
    // onEvent8 leads nowhere.
    RetryHub->onEvent(9).connect(RetryButtonGate->doChannel(1));
    ResetGauge->onData.connect(IqGauge->doValue());
    ResetGaugeTarget->onData.connect(GaugeTimer->doAutoStop());
    StopTestTimerOnRetry->onData.connect(TestTimer->doAutoStop());
    // RetryButtonGate.doChannel2 is fired by the verdict boxes.
    RetryButtonGate->onIndex.connect(RetryButton->doEnabled());
}

}  // namespace kv
