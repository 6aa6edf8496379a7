// The licence window: the licence agreement "Str3".

#include "elements/main_form.h"
#include "schemes/info/help_and_licence.h"

namespace kv {

LicenceWindowScheme::LicenceWindowScheme(platform::Services& services, THIMainForm& owner) {
    // The window is 502 x 382 at (35, 105); the text's 494 x 348 gives way to the client area.
    LicenceWindow = makeWindow("LicenceWindow", services, owner, {35, 105, 502, 382});
    LicenceText = makeText("LicenceText", services, *LicenceWindow, 494, 348, "Str3");
}

void LicenceWindowScheme::connectInput(Output& from) { from.connect(LicenceWindow->doVisible(), 4); }

}  // namespace kv
