// The controls of the main window, in creation order: each is put on top of
// the ones created before it, and Tab visits them in this order.

#include "core/cp1251.h"
#include "elements/analog_gauge.h"
#include "elements/bit_btn.h"
#include "elements/button.h"
#include "elements/combo_box.h"
#include "elements/gprogress_bar.h"
#include "elements/label.h"
#include "elements/list_box.h"
#include "elements/main_form.h"
#include "elements/menu_ex.h"
#include "schemes/main/main_window_scheme.h"

namespace kv {
namespace {

using platform::ControlSettings;
using platform::Font;
using platform::systemColor;

// Scheme colours are 0x00BBGGRR, so cream is red FF, green FB, blue F0.
constexpr platform::Color kCream = 0x00F0FBFF;
constexpr platform::Color kWhite = 0x00FFFFFF;
// Negative, so it is a system colour: low byte 15, the button face, which toArgb resolves through
// the platform palette.
constexpr platform::Color kButtonFace = systemColor(15);

// Sets only the rectangle, colour and font. Visibility, enabled state and accessible name keep
// their defaults (visible, enabled, empty) until a caller changes them.
ControlSettings control(int left, int top, int width, int height, platform::Color color, Font font) {
    ControlSettings s;
    s.rect = {left, top, width, height};
    s.color = color;
    s.font = std::move(font);
    return s;
}

// Every font of this window uses this face and charset 1. Style takes FontStyle bits, and colour 0
// is black.
Font msSansSerif(int points, int style = 0, platform::Color color = 0) { return {"MS Sans Serif", points, style, color, 1}; }

// What a screen reader calls the control (a label adds its text, the time bar its value).
ControlSettings named(ControlSettings s, std::string accessibleName) {
    s.accessibleName = std::move(accessibleName);
    return s;
}

}  // namespace

// Every control lives on the main window. Because creation order sets both stacking and Tab order,
// moving a make call moves the control in both.
void MainWindowScheme::createControls() {
    platform::Window& w = MainForm->window();
    const Font answerFont = msSansSerif(8);

    // Top -1 puts the question one pixel above the client area. Its navy 12-point bold text spans
    // x 10 to 725, the right edge that the gauge, retry button, hint button and time bar share.
    QuestionLabel = make<THILabel>("QuestionLabel", services_, w,
                                   named(control(10, -1, 715, 135, kCream, msSansSerif(12, platform::Bold, 0x00800000)),
                                         "Вопрос"_cp1251),
                                   "Вопрос"_cp1251);
    // Named "Ответ 1" to "Ответ 4" for a screen reader.
    AnswerLabel1 = make<THILabel>("AnswerLabel1", services_, w,
                                  named(control(45, 162, 435, 80, kWhite, answerFont), "Ответ 1"_cp1251),
                                  "Ответ1"_cp1251);
    // Answer rows start at 162, 242, 320 and 399, each 80 high. The second overlaps the third by
    // two pixels and the third the fourth by one, and the later label lies on top.
    AnswerLabel2 = make<THILabel>("AnswerLabel2", services_, w,
                                  named(control(45, 242, 435, 80, kWhite, answerFont), "Ответ 2"_cp1251),
                                  "Ответ2"_cp1251);
    AnswerLabel3 = make<THILabel>("AnswerLabel3", services_, w,
                                  named(control(45, 320, 435, 80, kWhite, answerFont), "Ответ 3"_cp1251),
                                  "Ответ3"_cp1251);
    AnswerLabel4 = make<THILabel>("AnswerLabel4", services_, w,
                                  named(control(45, 399, 435, 80, kWhite, answerFont), "Ответ 4"_cp1251),
                                  "Ответ4"_cp1251);
    // The lines of the loaded test: never shown, and outside the client area too.
    ControlSettings lines = control(815, -5, 170, 265, systemColor(5), msSansSerif(8));
    lines.visible = false;
    // With no file name the list starts empty. Unsorted, it keeps its lines in the order they are
    // added.
    TestLines = make<THIListBox>("TestLines", services_, w, lines,
                                 THIListBox::Settings{.fileName = "", .sorted = false});

    // Named "Ответ А" to "Ответ Г"; the keys 1 to 4 and the button's own letter press it.
    AnswerButton1 = make<THIButton>("AnswerButton1", services_, w,
                                    named(control(5, 162, 35, 80, kButtonFace, msSansSerif(14, 0, 0x00000080)),
                                          "Ответ А"_cp1251),
                                    "А"_cp1251, TData(), "1А"_cp1251);
    // Of the keys "2Б", the digit presses the button from anywhere in the window. The letter goes
    // to TestCombo instead whenever that list is enabled and has the focus.
    AnswerButton2 = make<THIButton>("AnswerButton2", services_, w,
                                    named(control(5, 242, 35, 80, kButtonFace, msSansSerif(14, 0, 0x00008000)),
                                          "Ответ Б"_cp1251),
                                    "Б"_cp1251, TData(), "2Б"_cp1251);
    // Caption colours in 0x00BBGGRR are dark red 0x80 (А), green 0x80 (Б), red FF (В) and cyan
    // (Г).
    AnswerButton3 = make<THIButton>("AnswerButton3", services_, w,
                                    named(control(5, 320, 35, 80, kButtonFace, msSansSerif(14, 0, 0x000000FF)),
                                          "Ответ В"_cp1251),
                                    "В"_cp1251, TData(), "3В"_cp1251);
    AnswerButton4 = make<THIButton>("AnswerButton4", services_, w,
                                    named(control(5, 399, 35, 80, kButtonFace, msSansSerif(14, 0, 0x00FFFF00)),
                                          "Ответ Г"_cp1251),
                                    "Г"_cp1251, TData(), "4Г"_cp1251);
    // Sky blue 0x00F0CAA6, the colour of the gauge's middle zone and hub. The bottom row is laid
    // out as combo 5 to 295, site button 300 to 590 and hint button 595 to 725.
    TestCombo = make<THIComboBox>("TestCombo", services_, w,
                                  named(control(5, 505, 290, 21, 0x00F0CAA6, msSansSerif(10)),
                                        "Выбор теста"_cp1251));
    // A 240-pixel square from x 485 to 725 beside the answers, with a scale up to 120 over 320
    // degrees. The zone limits sit at 60 and 100, coloured red, sky blue and navy. The dot colour
    // 0xFF00000F is negative, so by the Color rule its low byte, 15, names it, although its bits
    // differ from systemColor(15).
    IqGauge = make<THIAnalogGauge>("IqGauge", services_, w,
                                   named(control(485, 172, 240, 240, kWhite, msSansSerif(10, platform::Bold, 0)), "IQ"),
                                   THIAnalogGauge::Settings{
                                       .layout = THIAnalogGauge::Layout::Centred,
                                       .angle = 320,
                                       .margin = 3,
                                       .labelRoom = 24,
                                       .needleWidth = 25,  // limited to 10 pixels
                                       .majorTicks = 12,
                                       .majorTickLength = 15,
                                       .minorTickLength = 8,
                                       .dotRadius = 1,
                                       .hubRadius = 30,
                                       .max = 120,
                                       .lowLimit = 60,
                                       .highLimit = 100,
                                       .labelMode = 0,
                                       .hoverFace = false,
                                       .reverse = false,
                                       .smoothing = 3,
                                       .caption = "IQ тест"_cp1251,
                                       .showInnerFrame = false,
                                       .showDots = true,
                                       .showMajorTicks = true,
                                       .showMinorTicks = true,
                                       .showLowZone = true,
                                       .showMiddleZone = true,
                                       .showHighZone = true,
                                       .showLabels = true,
                                       .showHub = true,
                                       .showFrame = false,
                                       .frame3D = true,
                                       .showCaption = true,
                                       .showOverload = false,
                                       .lowZoneColor = 0x000000FF,
                                       .middleZoneColor = 0x00F0CAA6,
                                       .highZoneColor = 0x00800000,
                                       .faceColor = 0x00FFFFFF,
                                       .hoverFaceColor = 0x00F0CAA6,
                                       .tickColor = 0x00000000,
                                       .labelColor = 0x00800000,
                                       .captionColor = 0x00000000,
                                       .needleColor = 0x00000000,
                                       .innerFrameColor = 0x00C0C0C0,
                                       .hubColor = 0x00F0CAA6,
                                       .dotColor = static_cast<platform::Color>(0xFF00000F),  // system colour 15
                                       .overloadColor = 0x00C0DCC0,
                                   });

    // Under the gauge, with its top at 424, which is 12 pixels below the gauge's bottom (172 + 240
    // = 412). It starts greyed, so its click does nothing until the scheme enables it.
    ControlSettings retry = control(485, 424, 240, 55, kButtonFace, msSansSerif(12, 0, 0x00800000));
    retry.enabled = false;
    RetryButton = make<THIButton>("RetryButton", services_, w, retry,
                                  "Попробовать еще раз"_cp1251,
                                  TData::string("0"));

    // ParentFont 1: the caption takes the main window's font; of its own font
    // (MS Sans Serif 5) only the colour, blue, is used.
    platform::BitButtonSettings site;
    site.caption = "Ливарта"_cp1251;
    // Caption and frame share 0x00FF0000, which is blue in 0x00BBGGRR.
    site.captionColor = 0x00FF0000;
    site.frameColor = 0x00FF0000;
    site.hint = "Нажав кнопку Вы посетите сайт разработчиков программы."_cp1251;
    // Cream, 290 x 20, between the combo and the hint button on row 505.
    SiteButton = make<THIBitBtn>("SiteButton", services_, w, control(300, 505, 290, 20, kCream, msSansSerif(8)), site);

    // Both items sit on the bar itself. The picture BITMAP0 (16 x 16) belongs
    // to the first item, but bar items are drawn without pictures.
    platform::MenuBarSettings menu;
    menu.items = {"О программе"_cp1251, "Лицензионное соглашение"_cp1251};
    menu.font = msSansSerif(4, platform::Bold);
    menu.highlightTop = 0x00F0CAA6;          // sky blue
    menu.highlightBottom = systemColor(19);  // inactive caption text
    // 150 is 0x96 taken off each channel of 0x00F0CAA6: F0 gives 5A, CA gives 34, A6 gives 10.
    menu.frameColor = 0x005A3410;            // sky blue darkened by 150 a channel
    menu.highlightText = 0;
    // Each channel moves 90 per cent of the way to 255 and is then truncated. For example, 240 +
    // 0.9 x 15 = 253.5 becomes FD, 202 + 47.7 becomes F9, and 166 + 80.1 becomes F6.
    menu.shadowColor = 0x00FDF9F6;           // sky blue lightened by 90 per cent
    MainMenu = make<ThiMenuEx>("MainMenu", w, menu);

    // Starts empty: a white 6-point strip whose top at 527 lies one pixel below the 21-pixel combo
    // (505 + 21 = 526).
    HintLabel = make<THILabel>("HintLabel", services_, w,
                               named(control(5, 527, 719, 54, kWhite, msSansSerif(6)),
                                     "Текст подсказки"_cp1251),
                               "");
    // Greyed at first like RetryButton, and it ends at 595 + 130 = 725.
    ControlSettings hint = control(595, 505, 130, 20, kWhite, msSansSerif(8));
    hint.enabled = false;
    HintButton = make<THIButton>("HintButton", services_, w, hint, "Подсказка"_cp1251,
                                 TData::string("0"));
    // Auto-sized, so the 300 x 24 given here yields to its one-line text's size plus one pixel
    // each way. It is made before TimeBar, so the bar is stacked above it.
    TimeCaption = make<THILabel>(
        "TimeCaption", services_, w, control(210, 139, 300, 24, kWhite, msSansSerif(12, platform::Bold, 0x00008000)),
        "Время оставшееся до конца теста"_cp1251,
        true);
    // The time bar lies over TimeCaption and hides it wherever it reaches.
    TimeBar = make<THIGProgressBar>("TimeBar", services_, w,
                                    named(control(5, 140, 720, 20, 0x00C0DCC0, msSansSerif(8)),
                                          "Время теста"_cp1251),
                                    THIGProgressBar::Settings{.max = 480,
                                                              .orientation = THIGProgressBar::Orientation::Horizontal,
                                                              .startColor = 0x00008000,
                                                              .endColor = 0x00000000,
                                                              .swapColors = false});

    // Auto-sized and made last, so it lies above every other control. Its top at 480 is one pixel
    // below the fourth answer's bottom (399 + 80 = 479).
    TestChoiceCaption = make<THILabel>("TestChoiceCaption", services_, w,
                                       control(80, 480, 112, 24, kWhite, msSansSerif(12, platform::Bold)),
                                       "Выбор теста"_cp1251,
                                       true);
}

}  // namespace kv
