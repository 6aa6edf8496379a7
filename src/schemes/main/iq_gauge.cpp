// The sub-network of the IQ dial and its climb: every score change sets the
// climb target (score + 1, at most 120); the end of a test starts the climb,
// one unit and one rising tone every 200 ms, up to the target.

#include "core/hub.h"
#include "core/wiring.h"
#include "elements/analog_gauge.h"
#include "elements/beep.h"
#include "elements/counter.h"
#include "elements/if_else.h"
#include "elements/math.h"
#include "elements/timer.h"
#include "schemes/main/main_window_scheme.h"

namespace kv {

void MainWindowScheme::createIqGauge() {
    // IqGauge is created with the controls.
    ScoreHub = make<THIHub>("ScoreHub", 1, 2);
    // score + 1, as a Real
    GaugeTarget = make<THIMath>("GaugeTarget", THIMath::Settings{.opType = THIMath::Operation::Add,
                                                                 .op1 = 0.0,
                                                                 .op2 = 1.0,
                                                                 .resultType = THIMath::ResultType::Real});
    // A full score of 120 would give 121 steps: the counter would turn over to
    // 0 on the last one. The target goes through this check and is held at 120.
    GaugeTargetCheck = make<THIIf_else>("GaugeTargetCheck", THIIf_else::Type::Greater, TData(), TData::string("120"));
    GaugeTargetCap = make<THIDoData>("GaugeTargetCap", TData::integer(120));
    // Stopped until a test ends; its AutoStop count is the climb target.
    GaugeTimer = make<THITimer>("GaugeTimer", services_, THITimer::Settings{.interval = 200,
                                                                            .enable = false,
                                                                            .autoStop = 1,
                                                                            .queueTicks = false});
    GaugeCounter = make<THICounter>("GaugeCounter", THICounter::Settings{.min = 0,
                                                                         .max = 120,
                                                                         .step = 1,
                                                                         .direction = THICounter::Direction::Up,
                                                                         .defaultValue = 0});
    GaugeStepHub = make<THIHub>("GaugeStepHub", 2, 2);
    BeepPitch = make<THICounter>("BeepPitch", THICounter::Settings{.min = 60,
                                                                   .max = 100000,
                                                                   .step = 50,
                                                                   .direction = THICounter::Direction::Up,
                                                                   .defaultValue = 60});
    StepBeep = make<THIBeep>("StepBeep", services_, 900, 25);
    // Every test after the first passes through the restart, which sets the
    // target back to 1 here; the climb that just ended kept its own target.
    ResetGaugeTarget = make<THIDoData>("ResetGaugeTarget", TData::integer(1));
}

void MainWindowScheme::linkIqGauge() {
    // The climb target follows the score.
    ScoreCounter->onNext.connect(ScoreHub->doEvent(1));
    ScoreHub->onEvent(1).connect(GaugeTarget->doOperation());
    GaugeTarget->onResult.connect(GaugeTargetCheck->doCompare());
    GaugeTargetCheck->onFalse.connect(GaugeTimer->doAutoStop());
    GaugeTargetCheck->onTrue.connect(GaugeTargetCap->doData());
    GaugeTargetCap->onData.connect(GaugeTimer->doAutoStop());

    // One step: the dial moves, then the tone sounds.
    GaugeTimer->onTimer.connect(GaugeCounter->doNext());
    GaugeCounter->onNext.connect(GaugeStepHub->doEvent(1));
    GaugeStepHub->onEvent(1).connect(IqGauge->doValue());
    GaugeStepHub->onEvent(2).connect(BeepPitch->doNext());
    BeepPitch->onNext.connect(StepBeep->doBeep());
    StepBeep->Frequency.connect(BeepPitch->Count());
    // The end of the climb: the number on the dial chooses the verdict.
    GaugeTimer->onStop.connect(VerdictLowCheck->doCompare());
}

}  // namespace kv
