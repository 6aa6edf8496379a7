#pragma once
// The child schemes of the two information windows, held by AboutBox and
// LicenceBox. Each one's input is its window's doVisible.

#include "schemes/info/info_window.h"

namespace kv {

// The help window (first built as TClassChildForm_13A31A4).
class HelpWindowScheme : public InfoWindowScheme {
public:
    HelpWindowScheme(platform::Services& services, THIMainForm& owner);
    void connectInput(Output& from) override;

    THIMainForm* HelpWindow = nullptr;
    THIMemo* HelpText = nullptr;
};

// The licence window (first built as TClassChildForm_1376458).
class LicenceWindowScheme : public InfoWindowScheme {
public:
    LicenceWindowScheme(platform::Services& services, THIMainForm& owner);
    void connectInput(Output& from) override;

    THIMainForm* LicenceWindow = nullptr;
    THIMemo* LicenceText = nullptr;
};

}  // namespace kv
