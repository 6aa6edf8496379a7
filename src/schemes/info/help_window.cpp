// The help window: the help text "Str2".

#include "elements/main_form.h"
#include "schemes/info/help_and_licence.h"

namespace kv {

HelpWindowScheme::HelpWindowScheme(platform::Services& services, THIMainForm& owner) {
    HelpWindow = makeWindow("HelpWindow", services, owner, {35, 105, 436, 163});
    HelpText = makeText("HelpText", services, *HelpWindow, 428, 129, "Str2");
}

void HelpWindowScheme::connectInput(Output& from) { from.connect(HelpWindow->doVisible(), 4); }

}  // namespace kv
