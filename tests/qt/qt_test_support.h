#pragma once
// Shared pieces of the widget tests: a main window like the program's, text
// in the scheme's code page, and waiting for the event loop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "codec/text_codec.h"
#include "platform/qt/qt_services.h"

namespace kv::qttest {

using namespace kv::platform;
using kv::platform::qt::QtServices;
using kv::platform::qt::QtWindow;

// Windows-1251 bytes of a UTF-8 literal.
inline Bytes cp(const char* utf8) { return codec::utf8ToCp1251(utf8); }

inline WindowSettings mainWindowSettings() {
    WindowSettings w;
    w.rect = {20, 105, 740, 625};
    w.caption = cp("Кварнет   V 1.7");
    w.color = 0x00FFFFFF;
    return w;
}

inline ControlSettings control(Rect r, Color color = systemColor(15), Font font = {}) {
    ControlSettings s;
    s.rect = r;
    s.color = color;
    s.font = std::move(font);
    return s;
}

// Runs the event loop until `condition` holds; false after a generous while.
template <class F>
bool eventually(F condition) {
    return QTest::qWaitFor(condition, 10000);
}

// A fixture with the program's main window, shown; every window is gone after each test.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = services.createMainWindow(mainWindowSettings());
        window->show();
    }
    void TearDown() override {
        window.reset();
        QApplication::processEvents();
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    }
    QtWindow& qtWindow() { return dynamic_cast<QtWindow&>(*window); }

    QtServices services;
    std::unique_ptr<Window> window;
};

}  // namespace kv::qttest
