// The sub-network of the menu, the information windows and the site link.
// MainMenu and SiteButton are controls, created with the others.

#include "elements/bit_btn.h"
#include "elements/index_to_chanel.h"
#include "elements/main_form.h"
#include "elements/menu_ex.h"
#include "elements/multi_element.h"
#include "elements/win_exec.h"
#include "schemes/main/main_window_scheme.h"

namespace kv {
namespace {

// The maker's web site, opened by SiteButton.
constexpr const char* kMakerSite = "https://livarta.example/";

}  // namespace

void MainWindowScheme::createMenu() {
    MenuRouter = make<THIIndexToChanel>("MenuRouter", 3);
    // Their child schemes are built when they get their factories, at the
    // end of the build (finishVisualElements).
    AboutBox = make<THIMultiElement>("AboutBox", services_, *MainForm);
    LicenceBox = make<THIMultiElement>("LicenceBox", services_, *MainForm);
    // ShowMode 1: the desktop's handler opens the site in a normal window.
    SiteLauncher = make<THIWinExec>("SiteLauncher", services_, kMakerSite);
}

void MainWindowScheme::linkMenu() {
    MainMenu->onClick.connect(MenuRouter->doEvent(), 0);
    MenuRouter->onChannel(1).connect(AboutBox->doOpen(), 0);
    MenuRouter->onChannel(2).connect(LicenceBox->doOpen(), 0);
    SiteButton->onClick.connect(SiteLauncher->doShellExec(), 1);
}

}  // namespace kv
