// The controls of a window's client area.

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "platform/qt/bit_button.h"
#include "platform/qt/menu_strip.h"
#include "platform/qt/qt_controls.h"
#include "qt_test_support.h"

namespace kv::qttest {
namespace {

using platform::qt::QtControl;

QWidget* widgetOf(Control& c) { return dynamic_cast<QtControl&>(c).widget(); }

const Font kAnswerFont{"MS Sans Serif", 8, 0, 0, 1};
const Font kCaptionFont{"MS Sans Serif", 12, Bold, 0x00008000, 1};

using ControlsTest = MainWindowTest;

TEST_F(ControlsTest, StandAtTheirPlacesWithTheirTexts) {
    auto question = window->createLabel(control({10, -1, 715, 135}, 0x00F0FBFF, kCaptionFont), cp("Вопрос"), false);
    auto button = window->createButton(control({5, 162, 35, 80}, systemColor(15), {"MS Sans Serif", 14, 0, 0x80, 1}),
                                       cp("А"));
    auto combo = window->createComboBox(control({5, 505, 290, 21}, 0x00F0CAA6));
    auto site = window->createBitButton(control({300, 505, 290, 20}, 0x00F0FBFF), {cp("Ливарта"), 0xFF0000, 0xFF0000, {}});

    EXPECT_EQ(widgetOf(*question)->geometry(), QRect(10, -1, 715, 135));
    EXPECT_EQ(widgetOf(*question)->parentWidget(), qtWindow().clientArea());
    EXPECT_EQ(static_cast<QLabel*>(widgetOf(*question))->text(), QStringLiteral("Вопрос"));
    EXPECT_EQ(widgetOf(*button)->geometry(), QRect(5, 162, 35, 80));
    EXPECT_EQ(static_cast<QPushButton*>(widgetOf(*button))->text(), QStringLiteral("А"));
    EXPECT_EQ(static_cast<QPushButton*>(widgetOf(*button))->palette().color(QPalette::ButtonText), QColor(0x80, 0, 0));
    EXPECT_EQ(combo->rect(), (Rect{5, 505, 290, 21}));
    EXPECT_EQ(widgetOf(*site)->accessibleName(), QStringLiteral("Ливарта"));
    EXPECT_EQ(site->rect(), (Rect{300, 505, 290, 20}));
    EXPECT_EQ(question->text(), cp("Вопрос"));
}

// Text is shown as typed: neither markup nor mnemonics; an auto-size label
// takes its one-line text's size plus one pixel each way.
TEST_F(ControlsTest, LabelShowsPlainTextAndAutoSizes) {
    for (const char* text : {"<b>x</b>", "a&b", "Время оставшееся до конца теста"}) {
        SCOPED_TRACE(text);
        auto label = window->createLabel(control({210, 139, 300, 24}, 0x00FFFFFF, kCaptionFont), "", true);
        label->setText(cp(text));
        auto* qlabel = static_cast<QLabel*>(widgetOf(*label));
        const QFontMetrics fm(qlabel->font());
        const int advance = fm.horizontalAdvance(QString::fromUtf8(text));

        EXPECT_EQ(label->rect(), (Rect{210, 139, advance + 1, fm.height() + 1}));
        EXPECT_NEAR(qlabel->sizeHint().width(), advance, 2);
        EXPECT_EQ(label->text(), cp(text));
    }
}

TEST_F(ControlsTest, LabelWrapsAtItsWidth) {
    auto label = window->createLabel(control({45, 162, 100, 80}, 0x00FFFFFF, kAnswerFont), cp("слово слово слово слово слово"), false);
    auto* qlabel = static_cast<QLabel*>(widgetOf(*label));
    EXPECT_TRUE(qlabel->wordWrap());
    EXPECT_GT(qlabel->heightForWidth(100), QFontMetrics(qlabel->font()).height());
    EXPECT_EQ(label->rect(), (Rect{45, 162, 100, 80}));
}

// The push button and the site button: an enabled button answers a mouse
// click and Space, never Enter; a disabled one answers nothing.
struct PressCase {
    const char* name;
    bool bitButton;
    bool enabled;
    enum { Mouse, Space, Enter } input;
    int clicks;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }


class ButtonPress : public MainWindowTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ButtonPress, CallsTheHandlerOnlyWhenEnabled) {
    const PressCase& c = GetParam();
    ControlSettings s = control({485, 424, 240, 55});
    s.enabled = c.enabled;
    std::unique_ptr<Control> button;
    int clicks = 0;
    if (c.bitButton) {
        auto b = window->createBitButton(s, {cp("Ливарта"), 0xFF0000, 0xFF0000, {}});
        b->setOnClick([&] { ++clicks; });
        button = std::move(b);
    } else {
        auto b = window->createButton(s, cp("Попробовать еще раз"));
        b->setOnClick([&] { ++clicks; });
        button = std::move(b);
    }
    QWidget* w = widgetOf(*button);
    if (c.input == PressCase::Mouse) QTest::mouseClick(w, Qt::LeftButton);
    if (c.input == PressCase::Space) QTest::keyClick(w, Qt::Key_Space);
    if (c.input == PressCase::Enter) QTest::keyClick(w, Qt::Key_Return);
    QApplication::processEvents();

    EXPECT_EQ(clicks, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(Controls, ButtonPress,
                         ::testing::Values(PressCase{"Mouse", false, true, PressCase::Mouse, 1},
                                           PressCase{"Space", false, true, PressCase::Space, 1},
                                           PressCase{"Enter", false, true, PressCase::Enter, 0},
                                           PressCase{"DisabledMouse", false, false, PressCase::Mouse, 0},
                                           PressCase{"DisabledSpace", false, false, PressCase::Space, 0},
                                           PressCase{"SiteMouse", true, true, PressCase::Mouse, 1},
                                           PressCase{"SiteSpace", true, true, PressCase::Space, 1},
                                           PressCase{"SiteDisabled", true, false, PressCase::Mouse, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, ComboReportsTheUsersChoiceThroughTheQueue) {
    auto combo = window->createComboBox(control({5, 505, 290, 21}, 0x00F0CAA6));
    combo->append(cp("a"));
    combo->append(cp("Б"));
    EXPECT_EQ(combo->selectedIndex(), -1);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), cp("Б"));
    std::vector<std::pair<int, int>> notices;  // index, selection at the time
    combo->setOnSelect([&](int index) { notices.emplace_back(index, combo->selectedIndex()); });

    auto* box = static_cast<QComboBox*>(widgetOf(*combo));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_TRUE(notices.empty());  // not inside the user's action
    EXPECT_EQ(combo->selectedIndex(), 0);
    ASSERT_TRUE(eventually([&] { return notices.size() == 1; }));
    EXPECT_EQ(notices[0], std::make_pair(0, 0));

    QTest::keyClick(box, Qt::Key_Down);
    ASSERT_TRUE(eventually([&] { return notices.size() == 2; }));
    EXPECT_EQ(notices[1], std::make_pair(1, 1));

    combo->clear();
    combo->append(cp("c"));
    QApplication::processEvents();
    EXPECT_EQ(combo->selectedIndex(), -1);
    EXPECT_EQ(notices.size(), 2u);  // changes by the program are not reported
}

// Picking the selected item again in the dropped-down list is no change and
// tells nothing; after the list is rebuilt nothing is selected, so any pick
// is one.
TEST_F(ControlsTest, ComboReportsOnlyAChangedChoice) {
    auto combo = window->createComboBox(control({5, 505, 290, 21}, 0x00F0CAA6));
    for (const char* item : {"a", "b"}) combo->append(cp(item));
    std::vector<int> notices;
    combo->setOnSelect([&](int index) { notices.push_back(index); });
    auto* box = static_cast<QComboBox*>(widgetOf(*combo));
    box->setFocus();
    // Opens the list, moves the highlight to item `index` and picks it with Enter.
    auto pick = [&](int index) {
        box->showPopup();
        EXPECT_TRUE(eventually([&] { return box->view()->isVisible(); }));
        box->view()->setCurrentIndex(box->model()->index(index, 0));
        QTest::keyClick(box->view(), Qt::Key_Return);
        EXPECT_FALSE(box->view()->isVisible());
        // A notice, if any, is queued by now; let it through.
        QApplication::processEvents();
        QApplication::processEvents();
    };

    pick(0);
    ASSERT_EQ(notices, std::vector<int>{0});
    pick(0);
    EXPECT_EQ(notices, std::vector<int>{0});
    pick(1);
    EXPECT_EQ(notices, (std::vector<int>{0, 1}));

    combo->clear();
    for (const char* item : {"a", "b"}) combo->append(cp(item));
    pick(1);
    EXPECT_EQ(notices, (std::vector<int>{0, 1, 1}));
}

TEST_F(ControlsTest, ComboGivesBackEachItemByteForByte) {
    auto combo = window->createComboBox(control({5, 505, 290, 21}, 0x00F0CAA6));
    // 0x98 is no character of Windows-1251: it is shown as U+FFFD.
    const Bytes items[] = {cp("Газ"), Bytes("a\x98" "b"), Bytes("\xFF\xFE"), Bytes("x\\y:z*?")};
    for (const Bytes& item : items) combo->append(item);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(combo->itemText(i), items[i]) << i;
    EXPECT_EQ(static_cast<QComboBox*>(widgetOf(*combo))->itemText(1), QString::fromUtf8("a\uFFFDb"));
}

TEST_F(ControlsTest, PaintBoxShowsTheLastImage) {
    auto box = window->createPaintBox(control({485, 172, 20, 10}, 0x00FFFFFF));
    Image image(20, 10, 0xFF112233u);
    image.at(5, 5) = 0xFFFF0000u;
    box->show(image);
    image.at(6, 6) = 0xFF00FF00u;  // the box keeps its own copy

    const QImage shown = widgetOf(*box)->grab().toImage();
    EXPECT_EQ(shown.pixel(0, 0), 0xFF112233u);
    EXPECT_EQ(shown.pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(shown.pixel(6, 6), 0xFF112233u);
}

// A picture made later: at the next idle moment, or before the box is first
// painted; a picture shown in between makes it unneeded.
TEST_F(ControlsTest, PaintBoxMakesALaterPictureWhenIdleOrPainted) {
    auto box = window->createPaintBox(control({485, 172, 2, 2}, 0x00FFFFFF));
    int made = 0;
    auto later = [&](std::uint32_t colour) {
        return [&made, &box, colour] {
            ++made;
            box->show(Image(2, 2, colour));
        };
    };

    box->showLater(later(0xFF112233u));
    EXPECT_EQ(made, 0);
    QApplication::processEvents();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(widgetOf(*box)->grab().toImage().pixel(0, 0), 0xFF112233u);

    box->showLater(later(0xFF445566u));
    EXPECT_EQ(widgetOf(*box)->grab().toImage().pixel(0, 0), 0xFF445566u);  // painted first
    QApplication::processEvents();
    EXPECT_EQ(made, 2);

    box->showLater(later(0xFF778899u));
    box->show(Image(2, 2, 0xFF000000u));
    QApplication::processEvents();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(widgetOf(*box)->grab().toImage().pixel(0, 0), 0xFF000000u);
}

// The site button's edge: a frame at rest, a sunken edge while pressed.
TEST_F(ControlsTest, SiteButtonDrawsItsEdge) {
    const Color face = 0x00F0FBFF, frame = 0x00FF0000;
    auto site = window->createBitButton(control({300, 505, 290, 20}, face), {cp("Ливарта"), frame, frame, {}});
    QWidget* w = widgetOf(*site);
    auto pixel = [&](int x, int y) { return w->grab().toImage().pixel(x, y); };

    EXPECT_EQ(pixel(0, 0), toArgb(frame));
    EXPECT_EQ(pixel(289, 19), toArgb(frame));
    EXPECT_EQ(pixel(3, 3), toArgb(face));

    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(pixel(0, 0), toArgb(systemColor(16)));   // shadow on top and left
    EXPECT_EQ(pixel(289, 19), toArgb(systemColor(20)));  // highlight at the bottom and right
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(10, 10));
}

// Menu-bar items: chosen by a click, or by F10, arrows and Enter.
TEST_F(ControlsTest, MenuItemsAreChosenByMouseAndKeyboard) {
    MenuBarSettings m;
    m.items = {cp("О программе"), cp("Лицензионное соглашение")};
    m.font = {"MS Sans Serif", 4, Bold, 0, 1};
    m.highlightTop = 0x00F0CAA6;
    m.highlightBottom = systemColor(19);
    m.frameColor = 0x005A3410;
    m.shadowColor = 0x00FDF9F6;
    std::vector<int> chosen;
    window->setMenuBar(m, [&](int i) { chosen.push_back(i); });
    auto* strip = qtWindow().menuStrip();

    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->itemRect(1).center());
    EXPECT_EQ(chosen, std::vector<int>{1});

    qtWindow().widget()->activateWindow();
    QTest::keyClick(qtWindow().widget(), Qt::Key_F10);
    EXPECT_EQ(strip->highlighted(), 0);
    QTest::keyClick(strip, Qt::Key_Right);
    QTest::keyClick(strip, Qt::Key_Right);
    QTest::keyClick(strip, Qt::Key_Return);
    EXPECT_EQ(chosen, (std::vector<int>{1, 0}));
    EXPECT_EQ(strip->highlighted(), -1);

    QTest::keyClick(qtWindow().widget(), Qt::Key_Alt);  // Alt alone, as F10
    EXPECT_EQ(strip->highlighted(), 0);
    QTest::keyClick(strip, Qt::Key_Left);
    QTest::keyClick(strip, Qt::Key_Enter);
    EXPECT_EQ(chosen, (std::vector<int>{1, 0, 1}));
}

TEST_F(ControlsTest, HighlightedMenuItemHasFrameGradientAndText) {
    MenuBarSettings m;
    m.items = {cp("О программе")};
    m.font = {"MS Sans Serif", 4, Bold, 0, 1};
    m.highlightTop = 0x00F0CAA6;
    m.highlightBottom = systemColor(19);
    m.frameColor = 0x005A3410;
    m.shadowColor = 0x00FDF9F6;
    window->setMenuBar(m, [](int) {});
    auto* strip = qtWindow().menuStrip();
    const QRect r = strip->itemRect(0);

    auto before = strip->grab().toImage();
    EXPECT_EQ(before.pixel(r.left(), r.top()), toArgb(systemColor(15)));
    qtWindow().widget()->activateWindow();
    QTest::keyClick(qtWindow().widget(), Qt::Key_F10);
    const QImage lit = strip->grab().toImage();
    EXPECT_EQ(lit.pixel(r.left(), r.top()), toArgb(m.frameColor));
    EXPECT_EQ(lit.pixel(r.right(), r.bottom()), toArgb(m.frameColor));
    EXPECT_EQ(lit.pixel(r.left() + 1, r.top() + 1), toArgb(m.highlightTop));
    EXPECT_EQ(lit.pixel(r.left() + 1, r.bottom() - 1), toArgb(m.highlightBottom));
}

TEST_F(ControlsTest, HiddenListIsNeverShown) {
    ControlSettings s = control({815, -5, 170, 265}, systemColor(5));
    s.visible = false;
    auto list = window->createHiddenList(s);
    list->setVisible(true);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(widgetOf(*list)->isVisible());
}

}  // namespace
}  // namespace kv::qttest
