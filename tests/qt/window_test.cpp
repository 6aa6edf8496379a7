// The main window, secondary windows and their close requests.

#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "platform/bitmap_file.h"
#include "platform/qt/menu_strip.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_controls.h"
#include "platform/resources.h"
#include "qt_test_support.h"

namespace kv::qttest {
namespace {

TEST(Windows, MainWindowHasAFixedClientAreaBelowItsMenuBar) {
    QtServices services;
    auto window = services.createMainWindow(mainWindowSettings());
    auto& w = dynamic_cast<QtWindow&>(*window);

    EXPECT_EQ(w.clientArea()->geometry(), QRect(0, 19, 734, 581));
    EXPECT_EQ(w.menuStrip()->geometry(), QRect(0, 0, 734, 19));
    EXPECT_EQ(w.widget()->minimumSize(), w.widget()->maximumSize());
    EXPECT_FALSE(w.widget()->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.widget()->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(w.widget()->windowTitle(), QStringLiteral("Кварнет   V 1.7"));
    EXPECT_EQ(w.widget()->pos(), QPoint(20, 105));
    EXPECT_EQ(window->outerRect(), (Rect{20, 105, 740, 625}));  // no window manager here
    EXPECT_FALSE(w.isVisible());
}

TEST(Windows, TheWindowIconIsThePictureInstalledForTheDesktop) {
    QtServices services;
    WindowSettings s = mainWindowSettings();
    s.icon = "ICON0";
    auto window = services.createMainWindow(s);
    const QImage installed = QImage(QStringLiteral(KV_SOURCE_DIR "/resources/icon0.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(installed.isNull());

    const auto carried = decodeBitmapFile(embeddedResource("ICON0"));
    ASSERT_TRUE(carried);
    ASSERT_EQ(QSize(carried->width, carried->height), installed.size());
    for (int y = 0; y < installed.height(); ++y)
        for (int x = 0; x < installed.width(); ++x)
            ASSERT_EQ(carried->at(x, y), installed.pixel(x, y)) << x << "," << y;
    EXPECT_FALSE(dynamic_cast<QtWindow&>(*window).widget()->windowIcon().isNull());
}

TEST(Windows, SecondaryWindowIsSizeableShowsItsOwnersIconAndItsMemoFillsIt) {
    QtServices services;
    WindowSettings withIcon = mainWindowSettings();
    withIcon.icon = "ICON0";
    auto main = services.createMainWindow(withIcon);
    WindowSettings s;
    s.rect = {35, 105, 436, 163};
    s.caption = cp("Помощь");
    s.sizeable = true;
    s.icon = "ASMA";  // no icon of the program
    auto help = services.createSecondaryWindow(*main, s);
    auto& w = dynamic_cast<QtWindow&>(*help);
    auto memo = help->createMemo(control({0, 0, 428, 129}, 0x00F0FBFF, {"MS Sans Serif", 8, 0, 0x00800000, 1}));
    memo->setText(cp("Первая строка\r\nвторая"));

    const QImage ownersIcon = dynamic_cast<QtWindow&>(*main).widget()->windowIcon().pixmap(32).toImage();
    EXPECT_FALSE(ownersIcon.isNull());
    EXPECT_EQ(w.widget()->windowIcon().pixmap(32).toImage(), ownersIcon);
    EXPECT_TRUE(w.widget()->windowFlags() & Qt::WindowMaximizeButtonHint);
    memo->setAccessibleName(cp("Справка"));
    // The editor is made when the window is first shown, not before.
    EXPECT_EQ(w.clientArea()->findChild<QPlainTextEdit*>(), nullptr);
    EXPECT_EQ(memo->text(), cp("Первая строка\r\nвторая"));

    help->show();
    auto* edit = w.clientArea()->findChild<QPlainTextEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit, dynamic_cast<platform::qt::QtMemo&>(*memo).editor());
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Первая строка\nвторая"));
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->accessibleName(), QStringLiteral("Справка"));
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(0xFF, 0xFB, 0xF0));
    EXPECT_EQ(edit->font(), dynamic_cast<platform::qt::QtMemo&>(*memo).widget()->font());
    memo->setText(cp("Новый текст"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Новый текст"));
    w.widget()->resize(600, 400);
    ASSERT_TRUE(eventually([&] { return edit->mapTo(w.widget(), QPoint(0, 0)) == w.clientArea()->geometry().topLeft() &&
                                        edit->size() == w.clientArea()->size() && edit->width() == 600; }));
}

// A box modal to the main window blocks the main window alone: the windows
// it owns (help, licence) still take the mouse, for scrolling, moving or
// closing them.
TEST(Windows, ABoxOnTheMainWindowLeavesItsOwnedWindowsUsable) {
    QtServices services;
    auto main = services.createMainWindow(mainWindowSettings());
    WindowSettings s;
    s.rect = {35, 105, 436, 163};
    s.caption = cp("Помощь");
    s.sizeable = true;
    auto help = services.createSecondaryWindow(*main, s);
    auto inMain = main->createButton(control({5, 162, 35, 80}), cp("А"));
    auto inHelp = help->createButton(control({5, 5, 100, 30}), cp("Закрыть"));
    std::vector<std::string> clicks;
    inMain->setOnClick([&] { clicks.push_back("main"); });
    inHelp->setOnClick([&] { clicks.push_back("help"); });
    main->show();
    help->show();
    // A click as the window system delivers it, through the window.
    auto click = [](Control& c) {
        QWidget* w = dynamic_cast<platform::qt::QtControl&>(c).widget();
        QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
    };
    click(*inHelp);
    click(*inMain);
    ASSERT_EQ(clicks, (std::vector<std::string>{"help", "main"}));

    clicks.clear();
    bool boxShown = false;
    platform::qt::setMessageBoxHook([&](QMessageBox& box) {
        boxShown = true;
        click(*inHelp);
        click(*inMain);
        box.button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(services.messageBox(main.get(), cp("Результаты исследования"), cp("Ваш IQ=1!"), 0,
                                  BoxIcon::Information, 0),
              1);
    platform::qt::setMessageBoxHook({});
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(clicks, std::vector<std::string>{"help"});
}

TEST(Windows, HandlesNameLiveWindowsOnly) {
    QtServices services;
    auto main = services.createMainWindow(mainWindowSettings());
    auto other = services.createSecondaryWindow(*main, mainWindowSettings());
    const auto mainHandle = main->handle(), otherHandle = other->handle();

    EXPECT_NE(mainHandle, otherHandle);
    EXPECT_EQ(services.findWindow(mainHandle), main.get());
    EXPECT_EQ(services.findWindow(otherHandle), other.get());
    other.reset();
    EXPECT_EQ(services.findWindow(otherHandle), nullptr);
    main->close();
    EXPECT_EQ(services.findWindow(mainHandle), nullptr);
}

// What a close request (close button, Alt+F4) does with each kind of handler.
struct CloseCase {
    const char* name;
    enum { None, Hide, Close } handler;
    bool stillFound;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }


class CloseRequest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseRequest, HandlerDecides) {
    QtServices services;
    auto window = services.createMainWindow(mainWindowSettings());
    int requests = 0;
    if (GetParam().handler == CloseCase::Hide) window->setOnCloseRequest([&] { ++requests, window->hide(); });
    if (GetParam().handler == CloseCase::Close) window->setOnCloseRequest([&] { ++requests, window->close(); });
    window->show();

    dynamic_cast<QtWindow&>(*window).widget()->close();  // as the window manager asks

    EXPECT_EQ(requests, GetParam().handler == CloseCase::None ? 0 : 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(services.findWindow(window->handle()) != nullptr, GetParam().stillFound);
}

INSTANTIATE_TEST_SUITE_P(Windows, CloseRequest,
                         ::testing::Values(CloseCase{"NoHandler", CloseCase::None, true},
                                           CloseCase{"HandlerHides", CloseCase::Hide, true},
                                           CloseCase{"HandlerCloses", CloseCase::Close, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Windows, RequestIsRefusedWhileTheHandlerKeepsTheWindow) {
    QtServices services;
    auto window = services.createMainWindow(mainWindowSettings());
    int requests = 0;
    window->setOnCloseRequest([&] { ++requests; });
    window->show();

    dynamic_cast<QtWindow&>(*window).widget()->close();

    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(window->isVisible());
}

TEST(Windows, ShapeNeedsAWindowSystemThatShapes) {
    QtServices services;
    auto window = services.createMainWindow(mainWindowSettings());
    auto region = services.createRegion({0, 0, 740, 625});
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) GTEST_SKIP() << "offscreen only";
    // The offscreen platform cannot shape windows.
    EXPECT_FALSE(window->setShape(region.get()));
}

}  // namespace
}  // namespace kv::qttest
