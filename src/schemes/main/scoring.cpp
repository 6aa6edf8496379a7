// Answering and scoring: a pressed answer button sends the text of the label
// beside it to AnswerHub, which checks and scores it, draws the next
// question, counts the answer and locks the test list.

#include "core/hub.h"
#include "core/wiring.h"
#include "elements/button.h"
#include "elements/combo_box.h"
#include "elements/counter.h"
#include "elements/if_else.h"
#include "elements/index_to_chanel.h"
#include "elements/label.h"
#include "elements/timer.h"
#include "schemes/main/main_window_scheme.h"

namespace kv {

void MainWindowScheme::createScoring() {
    AnswerPick1 = make<THIDoData>("AnswerPick1");
    AnswerPick2 = make<THIDoData>("AnswerPick2");
    AnswerPick3 = make<THIDoData>("AnswerPick3");
    AnswerPick4 = make<THIDoData>("AnswerPick4");
    AnswerHub = make<THIHub>("AnswerHub", 4, 6);
    AnswerCheck = make<THIIf_else>("AnswerCheck", THIIf_else::Type::Equal);
    ScoreCounter = make<THICounter>("ScoreCounter", THICounter::Settings{.min = 0,
                                                                         .max = 120,
                                                                         .step = 5,
                                                                         .direction = THICounter::Direction::Up,
                                                                         .defaultValue = 0});
    QuestionCounter = make<THICounter>("QuestionCounter", THICounter::Settings{.min = 1,
                                                                               .max = 25,
                                                                               .step = 1,
                                                                               .direction = THICounter::Direction::Up,
                                                                               .defaultValue = 1});
    QuestionLimitCheck = make<THIIf_else>("QuestionLimitCheck", THIIf_else::Type::Equal, TData(), TData::string("25"));
    LockTestCombo = make<THIDoData>("LockTestCombo", TData::integer(0));
}

void MainWindowScheme::linkScoring() {
    // Button N answers with the caption of answer label N.
    AnswerButton1->onClick.connect(AnswerPick1->doData());
    AnswerButton2->onClick.connect(AnswerPick2->doData());
    AnswerButton3->onClick.connect(AnswerPick3->doData());
    AnswerButton4->onClick.connect(AnswerPick4->doData());
    AnswerPick1->Data.connect(AnswerLabel1->Text());
    AnswerPick2->Data.connect(AnswerLabel2->Text());
    AnswerPick3->Data.connect(AnswerLabel3->Text());
    AnswerPick4->Data.connect(AnswerLabel4->Text());
    AnswerPick1->onData.connect(AnswerHub->doEvent(1));
    AnswerPick2->onData.connect(AnswerHub->doEvent(2));
    AnswerPick3->onData.connect(AnswerHub->doEvent(3));
    AnswerPick4->onData.connect(AnswerHub->doEvent(4));

    AnswerHub->onEvent(1).connect(AnswerCheck->doCompare());
    AnswerHub->onEvent(2).connect(LastBlockCheck->doCompare());
    AnswerHub->onEvent(3).connect(QuestionCounter->doNext());
    // Every answer starts the clock or re-arms its self-stop.
    AnswerHub->onEvent(4).connect(TestTimer->doTimer());
    AnswerHub->onEvent(5).connect(LockTestCombo->doData());
    // The last step of every answer: the hint, if the hint mode is on.
    AnswerHub->onEvent(6).connect(HintSwitch->doEvent());

    AnswerCheck->Op2.connect(CorrectAnswerTap->Tap(2));
    AnswerCheck->onTrue.connect(ScoreCounter->doNext());
    // AnswerCheck.onFalse stays empty; ScoreCounter.onNext is linked by the IQ gauge.

    QuestionCounter->onNext.connect(QuestionLimitCheck->doCompare());
    // The 24th answer ends the test.
    QuestionLimitCheck->onTrue.connect(TestEndHub->doEvent(2));
    // QuestionLimitCheck.onFalse stays empty.
    LockTestCombo->onData.connect(TestCombo->doEnabled());
}

}  // namespace kv
