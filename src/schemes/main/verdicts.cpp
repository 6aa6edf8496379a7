// The sub-network of the verdict messages: when the climb ends, the number on
// the dial chooses one of three texts, shown in a message box; closing the
// box enables the retry button.

#include "core/cp1251.h"
#include "core/wiring.h"
#include "elements/chanel_to_index.h"
#include "elements/counter.h"
#include "elements/format_str.h"
#include "elements/if_else.h"
#include "elements/main_form.h"
#include "elements/message.h"
#include "elements/timer.h"
#include "schemes/main/main_window_scheme.h"

namespace kv {

void MainWindowScheme::createVerdicts() {
    GaugeValueTap = make<THIGetData>("GaugeValueTap", 5);
    VerdictLowCheck = make<THIIf_else>("VerdictLowCheck", THIIf_else::Type::Greater, TData(), TData::string("60"));
    VerdictHighCheck = make<THIIf_else>("VerdictHighCheck", THIIf_else::Type::Greater, TData(), TData::string("100"));
    HighVerdictFormat = make<THIFormatStr>(
        "HighVerdictFormat", "Ваш IQ=%1 Это не плохой результат! Приходи к нам работать!"_cp1251, 2);
    MiddleVerdictFormat = make<THIFormatStr>("MiddleVerdictFormat", "Ваш IQ=%1! Нужно больше заниматься."_cp1251, 2);
    LowVerdictFormat = make<THIFormatStr>("LowVerdictFormat", "Ваш IQ=%1! Ищите другую работу!"_cp1251, 2);

    const THIMessage::Settings box{
        .message = "",  // the text that arrives with the event
        .caption = "Результаты исследования"_cp1251,
        .buttons = THIMessage::ButtonSet::Ok,
        .icon = platform::BoxIcon::Information,
        .defaultButton = 0,
    };
    platform::Window* owner = &MainForm->window();
    HighVerdictMessage = make<THIMessage>("HighVerdictMessage", services_, owner, box);
    MiddleVerdictMessage = make<THIMessage>("MiddleVerdictMessage", services_, owner, box);
    LowVerdictMessage = make<THIMessage>("LowVerdictMessage", services_, owner, box);
}

void MainWindowScheme::linkVerdicts() {
    // Every tap reads the number on the dial afresh.
    GaugeValueTap->Data.connect(GaugeCounter->Count());

    // above 100: high; 61 to 100: middle; 60 and below: low
    VerdictLowCheck->Op1.connect(GaugeValueTap->Tap(2));
    VerdictLowCheck->onTrue.connect(VerdictHighCheck->doCompare());
    VerdictLowCheck->onFalse.connect(LowVerdictFormat->doString());
    VerdictHighCheck->Op1.connect(GaugeValueTap->Tap(1));
    VerdictHighCheck->onTrue.connect(HighVerdictFormat->doString());
    VerdictHighCheck->onFalse.connect(MiddleVerdictFormat->doString());

    HighVerdictFormat->Arg(1).connect(GaugeValueTap->Tap(3));
    MiddleVerdictFormat->Arg(1).connect(GaugeValueTap->Tap(4));
    LowVerdictFormat->Arg(1).connect(GaugeValueTap->Tap(5));
    HighVerdictFormat->onResult.connect(HighVerdictMessage->doMessage());
    MiddleVerdictFormat->onResult.connect(MiddleVerdictMessage->doMessage());
    LowVerdictFormat->onResult.connect(LowVerdictMessage->doMessage());

    // Closing the box enables the retry button.
    HighVerdictMessage->onButton.connect(RetryButtonGate->doChannel(2));
    MiddleVerdictMessage->onButton.connect(RetryButtonGate->doChannel(2));
    LowVerdictMessage->onButton.connect(RetryButtonGate->doChannel(2));
}

}  // namespace kv
