// The sub-network of the hint chain. The hint button is created greyed and
// nothing enables it, so the hint mode stays off and HintLabel stays empty.

#include "core/hub.h"
#include "core/wiring.h"
#include "elements/button.h"
#include "elements/index_to_chanel.h"
#include "elements/label.h"
#include "schemes/main/main_window_scheme.h"

namespace kv {

void MainWindowScheme::createHintMode() {
    // 1: hint mode off; 0: on.
    HintMode = make<THIMemory>("HintMode", TData::integer(1));
    HintSwitch = make<THIIndexToChanel>("HintSwitch", 2);
    ShowHint = make<THIDoData>("ShowHint");
}

void MainWindowScheme::linkHintMode() {
    HintButton->onClick.connect(HintMode->doValue());
    HintSwitch->ChannelIndex.connect(HintMode->Value());
    HintSwitch->onChannel(1).connect(ShowHint->doData());
    // onChannel2 (hint mode off) leads nowhere.
    ShowHint->Data.connect(CorrectAnswerTap->Tap(3));
    ShowHint->onData.connect(HintLabel->doText());
}

}  // namespace kv
