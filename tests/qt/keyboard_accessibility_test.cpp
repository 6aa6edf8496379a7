// Answer keys, keyboard navigation and what a screen reader is told, on the
// widgets of the Qt service layer.

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>

#include "platform/qt/menu_strip.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_controls.h"
#include "qt_test_support.h"

namespace kv::qttest {
namespace {

using platform::qt::QtControl;

QWidget* widgetOf(Control& c) { return dynamic_cast<QtControl&>(c).widget(); }

// The four answer buttons with their keys, the main window active.
class AnswerKeysTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        const char* letters[] = {"А", "Б", "В", "Г"};
        for (int n = 0; n < 4; ++n) {
            buttons[n] = window->createButton(control({5, 162 + 80 * n, 35, 80}), cp(letters[n]));
            buttons[n]->setAccessKeys(Bytes(1, static_cast<char>('1' + n)) + cp(letters[n]));
            buttons[n]->setOnClick([this, n] { clicks.push_back(n + 1); });
        }
        qtWindow().widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(qtWindow().widget()));
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { pressIn(qtWindow().widget(), key, modifiers); }
    // A key with the text it types (a small letter for a letter key).
    static void pressIn(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QString text = QString(QChar(key)).toLower();
        QTest::sendKeyEvent(QTest::Click, w, static_cast<Qt::Key>(key), text, modifiers);
        QApplication::processEvents();
    }

    std::unique_ptr<Button> buttons[4];
    std::vector<int> clicks;
};

TEST_F(AnswerKeysTest, DigitsOnBothRowsAndCyrillicLettersPressTheirButtons) {
    // Qt names a Cyrillic letter's key by its capital's code point, whatever the case typed.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int button;
    } cases[] = {
        {Qt::Key_1, Qt::NoModifier, 1},     {Qt::Key_2, Qt::NoModifier, 2},     {Qt::Key_3, Qt::NoModifier, 3},
        {Qt::Key_4, Qt::NoModifier, 4},     {Qt::Key_1, Qt::KeypadModifier, 1}, {Qt::Key_4, Qt::KeypadModifier, 4},
        {0x0410, Qt::NoModifier, 1},        {0x0411, Qt::NoModifier, 2},        {0x0412, Qt::NoModifier, 3},
        {0x0413, Qt::NoModifier, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        clicks.clear();
        press(c.key, c.modifiers);
        EXPECT_EQ(clicks, std::vector<int>{c.button});
    }
    clicks.clear();
    for (int other : {int(Qt::Key_5), int(Qt::Key_0), 0x0414, int(Qt::Key_A)}) press(other);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(AnswerKeysTest, AGreyedButtonIgnoresItsKeys) {
    buttons[1]->setEnabled(false);
    press(Qt::Key_2);
    press(0x0411);
    press(Qt::Key_2, Qt::KeypadModifier);
    EXPECT_TRUE(clicks.empty());
    buttons[1]->setEnabled(true);
    press(Qt::Key_2);
    EXPECT_EQ(clicks, std::vector<int>{2});
}

TEST_F(AnswerKeysTest, AnOpenBoxTakesTheKeys) {
    bool boxShown = false;
    platform::qt::setMessageBoxHook([&](QMessageBox& box) {
        boxShown = true;
        pressIn(&box, Qt::Key_1);
        pressIn(&box, 0x0410);
        box.button(QMessageBox::Ok)->click();
    });
    services.messageBox(window.get(), cp("Результаты"), cp("IQ"), 0, BoxIcon::Information, 0);
    platform::qt::setMessageBoxHook({});
    EXPECT_TRUE(boxShown);
    EXPECT_TRUE(clicks.empty());
}

// With the test list focused a letter picks the next item starting with it
// and answers nothing; a digit answers all the same, on either row. A greyed
// list that kept the focus takes no letter: the letters answer again.
TEST_F(AnswerKeysTest, LettersAreTheFocusedListsOwnDigitsAnswer) {
    auto list = window->createComboBox(control({5, 505, 290, 21}));
    for (const char* item : {"Вода", "Газ", "горение"}) list->append(cp(item));
    std::vector<int> picks;
    list->setOnSelect([&](int index) { picks.push_back(index); });
    QWidget* box = widgetOf(*list);
    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(box->hasFocus());
    auto type = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        pressIn(QApplication::focusWidget(), key, modifiers);
    };

    type(0x0413);  // Г
    EXPECT_TRUE(eventually([&] { return picks == std::vector<int>{1}; }));
    type(0x0413);
    EXPECT_TRUE(eventually([&] { return picks == (std::vector<int>{1, 2}); }));
    type(0x0412);  // В
    EXPECT_TRUE(eventually([&] { return picks == (std::vector<int>{1, 2, 0}); }));
    EXPECT_TRUE(clicks.empty());

    type(Qt::Key_1);
    type(Qt::Key_4, Qt::KeypadModifier);
    EXPECT_EQ(clicks, (std::vector<int>{1, 4}));
    EXPECT_EQ(list->selectedIndex(), 0);

    list->setEnabled(false);  // as the first answer locks it
    ASSERT_EQ(QApplication::focusWidget(), box);
    type(0x0411);  // Б
    EXPECT_EQ(clicks, (std::vector<int>{1, 4, 2}));
    QApplication::processEvents();
    EXPECT_EQ(picks.size(), 3u);
}

// A control greyed while it has the focus keeps it, so that no other control
// takes the next Space or Enter (least of all the site button that follows
// in the tab order). Tab and Shift+Tab go on from the greyed control's
// place, and the answer keys of the other buttons still answer.
TEST_F(AnswerKeysTest, AGreyedControlKeepsTheFocus) {
    auto list = window->createComboBox(control({5, 505, 290, 21}));
    auto retry = window->createButton(control({485, 424, 240, 55}), cp("Попробовать еще раз"));
    auto site = window->createBitButton(control({300, 505, 290, 20}), {cp("Ливарта"), 0xFF0000, 0xFF0000, {}});
    int retries = 0, siteClicks = 0;
    retry->setOnClick([&] { ++retries; });
    site->setOnClick([&] { ++siteClicks; });

    const struct {
        const char* name;
        Control* greyed;
        Qt::Key move;
        Control* next;
    } cases[] = {
        {"answer button, Tab", buttons[3].get(), Qt::Key_Tab, list.get()},
        {"answer button, Shift+Tab", buttons[3].get(), Qt::Key_Backtab, buttons[2].get()},
        {"test list, Shift+Tab", list.get(), Qt::Key_Backtab, buttons[3].get()},
        {"retry button, Shift+Tab", retry.get(), Qt::Key_Backtab, list.get()},
        {"retry button, Tab", retry.get(), Qt::Key_Tab, site.get()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& b : buttons) b->setEnabled(true);
        list->setEnabled(true);
        retry->setEnabled(true);
        widgetOf(*c.greyed)->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), widgetOf(*c.greyed));
        c.greyed->setEnabled(false);
        EXPECT_EQ(QApplication::focusWidget(), widgetOf(*c.greyed));

        clicks.clear();
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QApplication::processEvents();
        }
        EXPECT_TRUE(clicks.empty());
        EXPECT_EQ(retries + siteClicks, 0);
        pressIn(QApplication::focusWidget(), Qt::Key_2);
        EXPECT_EQ(clicks, std::vector<int>{2});

        QTest::keyClick(QApplication::focusWidget(), c.move == Qt::Key_Backtab ? Qt::Key_Tab : c.move,
                        c.move == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(QApplication::focusWidget(), widgetOf(*c.next));
    }
}

// The menu bar taken by the keyboard (F10) and left again (Escape) gives the
// focus back to the greyed control that had it, greyed.
TEST_F(AnswerKeysTest, LeavingTheMenuBarGivesTheFocusBackToAGreyedControl) {
    MenuBarSettings m;
    m.items = {cp("О программе"), cp("Лицензионное соглашение")};
    window->setMenuBar(m, [](int) {});
    QWidget* greyed = widgetOf(*buttons[3]);
    greyed->setFocus(Qt::TabFocusReason);
    buttons[3]->setEnabled(false);
    ASSERT_EQ(QApplication::focusWidget(), greyed);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    ASSERT_EQ(QApplication::focusWidget(), qtWindow().menuStrip());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), greyed);
    EXPECT_FALSE(buttons[3]->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widgetOf(*buttons[0]));  // round to the first
    EXPECT_TRUE(clicks.empty());
}

// Tab goes through the controls in creation order, past greyed ones and
// labels; Space presses the button that has the focus.
TEST_F(AnswerKeysTest, TabFollowsTheCreationOrderAndSpacePresses) {
    auto label = window->createLabel(control({45, 162, 435, 80}), cp("Ответ"), false);
    auto combo = window->createComboBox(control({5, 505, 290, 21}));
    ControlSettings greyed = control({485, 424, 240, 55});
    greyed.enabled = false;
    auto retry = window->createButton(greyed, cp("Попробовать еще раз"));
    auto hint = window->createButton(control({595, 505, 130, 20}), cp("Подсказка"));

    widgetOf(*buttons[0])->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> visited{QApplication::focusWidget()};
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(visited, (std::vector<QWidget*>{widgetOf(*buttons[0]), widgetOf(*buttons[1]), widgetOf(*buttons[2]),
                                              widgetOf(*buttons[3]), widgetOf(*combo), widgetOf(*hint)}));

    widgetOf(*buttons[2])->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(clicks, std::vector<int>{3});
}

QAccessibleInterface* accessible(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

TEST_F(MainWindowTest, ScreenReaderNamesRolesAndValues) {
    ControlSettings question = control({10, -1, 715, 135});
    question.accessibleName = cp("Вопрос");
    auto label = window->createLabel(question, cp("Какое давление?"), false);
    ControlSettings answer = control({5, 162, 35, 80});
    answer.accessibleName = cp("Ответ А");
    auto button = window->createButton(answer, cp("А"));
    ControlSettings list = control({5, 505, 290, 21});
    list.accessibleName = cp("Выбор теста");
    auto combo = window->createComboBox(list);
    auto site = window->createBitButton(control({300, 505, 290, 20}),
                                        {cp("Ливарта"), 0xFF0000, 0xFF0000, cp("Нажав кнопку Вы посетите сайт.")});
    auto bar = window->createPaintBox(control({5, 140, 720, 20}));

    // The label's accessible name as created; the element renames it as its text changes.
    EXPECT_EQ(accessible(widgetOf(*label))->text(QAccessible::Name), QStringLiteral("Вопрос"));
    label->setAccessibleName(cp("Вопрос: Какое давление?"));
    EXPECT_EQ(accessible(widgetOf(*label))->text(QAccessible::Name), QStringLiteral("Вопрос: Какое давление?"));
    EXPECT_EQ(accessible(widgetOf(*label))->role(), QAccessible::StaticText);
    EXPECT_EQ(accessible(widgetOf(*button))->text(QAccessible::Name), QStringLiteral("Ответ А"));
    EXPECT_EQ(accessible(widgetOf(*button))->role(), QAccessible::Button);
    EXPECT_EQ(accessible(widgetOf(*combo))->text(QAccessible::Name), QStringLiteral("Выбор теста"));
    EXPECT_EQ(accessible(widgetOf(*site))->text(QAccessible::Name), QStringLiteral("Ливарта"));
    EXPECT_EQ(accessible(widgetOf(*site))->text(QAccessible::Description), QStringLiteral("Нажав кнопку Вы посетите сайт."));
    QAccessibleInterface* frame = accessible(qtWindow().widget());
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), QStringLiteral("Кварнет   V 1.7"));

    // A plain picture has no value; a progress bar and a dial tell theirs.
    QAccessibleInterface* picture = accessible(widgetOf(*bar));
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_EQ(picture->valueInterface(), nullptr);
    bar->setAccessibleRole(PictureRole::ProgressBar);
    bar->setAccessibleValue(35, 0, 480);
    bar->setAccessibleName(cp("Время теста: 35 из 480"));
    EXPECT_EQ(picture->role(), QAccessible::ProgressBar);
    ASSERT_NE(picture->valueInterface(), nullptr);
    EXPECT_EQ(picture->valueInterface()->currentValue().toDouble(), 35.0);
    EXPECT_EQ(picture->valueInterface()->minimumValue().toDouble(), 0.0);
    EXPECT_EQ(picture->valueInterface()->maximumValue().toDouble(), 480.0);
    EXPECT_EQ(picture->text(QAccessible::Name), QStringLiteral("Время теста: 35 из 480"));
    bar->setAccessibleRole(PictureRole::Dial);
    EXPECT_EQ(picture->role(), QAccessible::Dial);
}

// The self-drawn menu strip is a menu bar whose items a screen reader can press.
TEST_F(MainWindowTest, ScreenReaderPressesMenuItems) {
    MenuBarSettings m;
    m.items = {cp("О программе"), cp("Лицензионное соглашение")};
    std::vector<int> chosen;
    window->setMenuBar(m, [&](int i) { chosen.push_back(i); });
    QAccessibleInterface* bar = accessible(qtWindow().menuStrip());
    EXPECT_EQ(bar->role(), QAccessible::MenuBar);
    ASSERT_EQ(bar->childCount(), 2);
    QAccessibleInterface* licence = bar->child(1);
    EXPECT_EQ(licence->role(), QAccessible::MenuItem);
    EXPECT_EQ(bar->child(0)->text(QAccessible::Name), QStringLiteral("О программе"));
    EXPECT_EQ(licence->text(QAccessible::Name), QStringLiteral("Лицензионное соглашение"));
    EXPECT_EQ(bar->indexOfChild(licence), 1);
    EXPECT_EQ(licence->parent(), bar);
    ASSERT_NE(licence->actionInterface(), nullptr);
    licence->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(chosen.empty());  // after the screen reader's call has returned
    ASSERT_TRUE(eventually([&] { return chosen == std::vector<int>{1}; }));
}

}  // namespace
}  // namespace kv::qttest
