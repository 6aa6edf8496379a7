// The sub-network of the window animations: the main window is revealed by a
// clock sweep at start and taken away by one when it closes.

#include "core/hub.h"
#include "elements/main_form.h"
#include "elements/window_animation.h"
#include "schemes/main/main_window_scheme.h"

namespace kv {

void MainWindowScheme::createWindowAnimations() {
    // Threaded 0 for both: the frames play in the caller.
    ShowAnimation = make<THIWindowAnimation>("ShowAnimation", services_,
                                             THIWindowAnimation::Settings{.speed = 255, .frameStep = 1, .effect = 17});
    CloseAnimation = make<THIWindowAnimation>("CloseAnimation", services_,
                                              THIWindowAnimation::Settings{.speed = 250, .frameStep = 1, .effect = 18});
}

void MainWindowScheme::linkWindowAnimations() {
    StartHub->onEvent(2).connect(ShowAnimation->doAnimate());
    MainForm->onClose.connect(CloseAnimation->doAnimate());
    ShowAnimation->Handle.connect(MainForm->Handle());
    CloseAnimation->Handle.connect(MainForm->Handle());
}

}  // namespace kv
