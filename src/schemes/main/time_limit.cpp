// The sub-network of the time limit: 480 ticks of 500 ms, shown by a growing
// bar; the 480th tick ends the test.

#include "core/hub.h"
#include "core/wiring.h"
#include "elements/counter.h"
#include "elements/gprogress_bar.h"
#include "elements/if_else.h"
#include "elements/math.h"
#include "elements/timer.h"
#include "schemes/main/main_window_scheme.h"

namespace kv {

void MainWindowScheme::createTimeLimit() {
    // Stopped until the first answer.
    TestTimer = make<THITimer>("TestTimer", services_, THITimer::Settings{.interval = 500,
                                                                          .enable = false,
                                                                          .autoStop = 480,
                                                                          .queueTicks = false});
    TickCounter = make<THICounter>("TickCounter", THICounter::Settings{.min = 0,
                                                                       .max = 480,
                                                                       .step = 1,
                                                                       .direction = THICounter::Direction::Up,
                                                                       .defaultValue = 0});
    TickHub = make<THIHub>("TickHub", 2, 3);
    // Tick count to bar width: t / 0.67 pixels.
    TimeBarScale = make<THIMath>("TimeBarScale", THIMath::Settings{.opType = THIMath::Operation::Divide,
                                                                   .op1 = 0.0,
                                                                   .op2 = 0.67,
                                                                   .resultType = THIMath::ResultType::Real});
    TimeLimitCheck = make<THIIf_else>("TimeLimitCheck", THIIf_else::Type::Equal, TData(), TData::string("480"));
    // The end of a test lets the clock run one more tick.
    StopTestTimer = make<THIDoData>("StopTestTimer", TData::string("1"));
}

void MainWindowScheme::linkTimeLimit() {
    TestTimer->onTimer.connect(TickCounter->doNext());
    TickCounter->onNext.connect(TickHub->doEvent(1));
    TickHub->onEvent(1).connect(TimeBarScale->doOperation());
    TickHub->onEvent(2).connect(TimeBar->doPosition());
    TickHub->onEvent(3).connect(TimeLimitCheck->doCompare());
    TimeBarScale->onResult.connect(TimeBar->doWidth());
    TimeLimitCheck->Op1.connect(TimeBar->Position());
    StopTestTimer->onData.connect(TestTimer->doAutoStop());
}

}  // namespace kv
