// The menu, the two information windows, the site button and the window
// animations, driven through the whole scheme.

#include <gtest/gtest.h>

#include "core/dispatcher.h"
#include "elements/bit_btn.h"
#include "elements/main_form.h"
#include "elements/memo.h"
#include "elements/multi_element.h"
#include "elements/win_exec.h"
#include "elements/window_animation.h"
#include "schemes/info/help_and_licence.h"
#include "support/scheme_fixture.h"

namespace kv::test {
namespace {

using platform::fake::FakeWindow;

class InfoWindowsTest : public SchemeTest {
protected:
    HelpWindowScheme& help() { return dynamic_cast<HelpWindowScheme&>(*scheme->AboutBox->child()); }
    LicenceWindowScheme& licence() {
        return dynamic_cast<LicenceWindowScheme&>(*scheme->LicenceBox->child());
    }
    FakeWindow& helpWindow() { return dynamic_cast<FakeWindow&>(help().HelpWindow->window()); }
    FakeWindow& licenceWindow() { return dynamic_cast<FakeWindow&>(licence().LicenceWindow->window()); }

    void chooseMenu(const std::string& item) {
        const auto& items = mainWindow().menu.items;
        const auto it = std::find(items.begin(), items.end(), cp(item));
        ASSERT_NE(it, items.end()) << "no menu item " << item;
        mainWindow().chooseMenu(static_cast<int>(it - items.begin()));
        fake.runPending();
    }
    bool clickSite() {
        const bool clicked = dynamic_cast<platform::fake::FakeBitButton&>(*scheme->SiteButton->control()).click();
        fake.runPending();
        return clicked;
    }

    static constexpr const char* kAbout = "О программе";
    static constexpr const char* kLicence = "Лицензионное соглашение";
};

TEST_F(InfoWindowsTest, EachMenuItemOpensItsOwnWindowInFront) {
    startProgram();
    ASSERT_EQ(mainWindow().menu.items, (std::vector<std::string>{cp(kAbout), cp(kLicence)}));
    EXPECT_FALSE(helpWindow().isVisible());
    EXPECT_FALSE(licenceWindow().isVisible());

    chooseMenu(kAbout);
    EXPECT_TRUE(helpWindow().isVisible());
    EXPECT_EQ(fake.active, &helpWindow());
    EXPECT_FALSE(licenceWindow().isVisible());

    helpWindow().requestClose();
    chooseMenu(kLicence);
    EXPECT_TRUE(licenceWindow().isVisible());
    EXPECT_EQ(fake.active, &licenceWindow());
    EXPECT_FALSE(helpWindow().isVisible());
}

TEST_F(InfoWindowsTest, ChoosingAnOpenWindowAgainOnlyBringsItToTheFront) {
    startProgram();
    const std::size_t windows = fake.windows.size();
    chooseMenu(kAbout);
    chooseMenu(kLicence);
    EXPECT_EQ(fake.active, &licenceWindow());

    chooseMenu(kAbout);
    EXPECT_EQ(fake.active, &helpWindow());
    EXPECT_TRUE(helpWindow().isVisible());
    EXPECT_TRUE(licenceWindow().isVisible());
    EXPECT_EQ(fake.windows.size(), windows);
}

TEST_F(InfoWindowsTest, ClosedWindowHidesAndReopensWithTheSameText) {
    startProgram();
    chooseMenu(kAbout);
    const std::string text = help().HelpText->text();
    EXPECT_NE(utf8(text).find("Кварнет"), std::string::npos);
    EXPECT_NE(utf8(licence().LicenceText->text()).find("ЛИЦЕНЗИОННОЕ СОГЛАШЕНИЕ"), std::string::npos);

    helpWindow().requestClose();
    EXPECT_FALSE(helpWindow().isVisible());
    EXPECT_FALSE(helpWindow().closed);
    EXPECT_TRUE(mainWindow().isVisible());

    chooseMenu(kAbout);
    EXPECT_TRUE(helpWindow().isVisible());
    EXPECT_EQ(help().HelpText->text(), text);
}

TEST_F(InfoWindowsTest, TextsAreTheResourcesUpToTheirClosingZero) {
    fake.resources["Str2"] = std::string("Help\r\nline\0rest", 15);
    fake.resources["Str3"] = "";
    startProgram();
    EXPECT_EQ(help().HelpText->text(), "Help\r\nline");
    EXPECT_EQ(licence().LicenceText->text(), "");
}

TEST_F(InfoWindowsTest, BothWindowsOpenAtOnceAndTheMainWindowStillWorks) {
    fake.addFile("gas.ini", numberedTest(30));
    startProgram();
    chooseMenu(kAbout);
    chooseMenu(kLicence);
    EXPECT_TRUE(helpWindow().isVisible());
    EXPECT_TRUE(licenceWindow().isVisible());
    EXPECT_EQ(utf8(helpWindow().settings.caption), "Помощь");
    EXPECT_EQ(utf8(licenceWindow().settings.caption), "Помощь");
    EXPECT_EQ(helpWindow().owner, &mainWindow());
    EXPECT_EQ(licenceWindow().owner, &mainWindow());

    chooseTest("gas");
    EXPECT_EQ(question().rfind("Question ", 0), 0u) << question();
    EXPECT_TRUE(clickSite());
    EXPECT_EQ(fake.shellOpens.size(), 1u);
}

TEST_F(InfoWindowsTest, SiteButtonHandsTheAddressToTheShellForEachClick) {
    startProgram();
    EXPECT_EQ(utf8(dynamic_cast<platform::fake::FakeBitButton&>(*scheme->SiteButton->control()).bit.caption),
              "Ливарта");
    const std::string site = scheme->SiteLauncher->command();
    EXPECT_EQ(site.rfind("https://", 0), 0u) << site;
    clickSite();
    clickSite();
    EXPECT_EQ(fake.shellOpens, (std::vector<std::string>{site, site}));
}

TEST_F(InfoWindowsTest, StartRevealsTheMainWindowFromNothingToWhole) {
    bool shapedBeforeShown = false;
    int frames = 0;
    fake.onShape = [&](const FakeWindow& w, const platform::fake::FakeRegion* r) {
        if (&w != fake.mainWindow()) return;
        if (w.showCount == 0) shapedBeforeShown = r && !r->contains({w.settings.rect.width / 2, 10});
        if (r && r->rect.width == w.settings.rect.width) ++frames;
    };
    startProgram();
    EXPECT_TRUE(shapedBeforeShown);
    EXPECT_EQ(frames, THIWindowAnimation::kSweepFrames);
    EXPECT_TRUE(mainWindow().isVisible());
    EXPECT_FALSE(mainWindow().shaped);
    EXPECT_TRUE(clickSite());
}

TEST_F(InfoWindowsTest, ClosingTheMainWindowHidesTheInfoWindowsThenSweepsThenStops) {
    startProgram();
    chooseMenu(kLicence);
    struct Frame {
        bool licenceShown, dispatcherOn;
    };
    std::vector<Frame> frames;
    fake.onShape = [&](const FakeWindow& w, const platform::fake::FakeRegion* r) {
        if (&w == &mainWindow() && r) frames.push_back({licenceWindow().isVisible(), dispatcher().on()});
    };
    mainWindow().requestClose();

    ASSERT_EQ(frames.size(), 180u);
    for (const Frame& f : frames) {
        EXPECT_FALSE(f.licenceShown);
        EXPECT_TRUE(f.dispatcherOn);
    }
    EXPECT_FALSE(licenceWindow().closed);  // hidden, not destroyed
    EXPECT_FALSE(mainWindow().isVisible());
    EXPECT_FALSE(mainWindow().shaped);
    EXPECT_TRUE(mainWindow().closed);
    EXPECT_EQ(dispatcher().state(), Dispatcher::State::Closed);
    EXPECT_TRUE(fake.quitRequested);
}

TEST_F(InfoWindowsTest, SecondCloseRequestDuringTheSweepDoesNotStartAnotherOne) {
    startProgram();
    int frames = 0;
    int framesAfterClose = 0;
    fake.onShape = [&](const FakeWindow& w, const platform::fake::FakeRegion* r) {
        if (&w != &mainWindow() || !r) return;
        ++frames;
        if (w.closed) ++framesAfterClose;
        if (frames == 10) fake.post([this] { mainWindow().requestClose(); });
    };
    mainWindow().requestClose();
    // The second request is carried through and closes the window; the
    // sweep it interrupted stops there.
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(framesAfterClose, 0);
    EXPECT_TRUE(mainWindow().closed);
    EXPECT_FALSE(scheme->CloseAnimation->busy());
    EXPECT_EQ(dispatcher().state(), Dispatcher::State::Closed);
}

}  // namespace
}  // namespace kv::test
