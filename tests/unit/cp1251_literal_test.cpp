// The scheme's texts written readably are the same Windows-1251 bytes as
// before, and the converter's code page agrees with the platform's codec.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "codec/text_codec.h"
#include "core/cp1251.h"

namespace kv {
namespace {

static_assert(std::string_view("Вопрос"_cp1251) == "\xC2\xEE\xEF\xF0\xEE\xF1");
static_assert(std::string_view("IQ=%1, ёЁ№"_cp1251) == "IQ=%1, \xB8\xA8\xB9");
static_assert(std::string_view(""_cp1251).empty());

TEST(Cp1251Literal, TheProgramsTextsKeepTheirBytes) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Кварнет   V 1.7"_cp1251, "\xCA\xE2\xE0\xF0\xED\xE5\xF2   V 1.7"},
        {"Вопрос"_cp1251, "\xC2\xEE\xEF\xF0\xEE\xF1"},
        {"Ответ 1"_cp1251, "\xCE\xF2\xE2\xE5\xF2 1"},
        {"Ответ4"_cp1251, "\xCE\xF2\xE2\xE5\xF2\x34"},
        {"Ответ А"_cp1251, "\xCE\xF2\xE2\xE5\xF2 \xC0"},
        {"4Г"_cp1251, "4\xC3"},
        {"Выбор теста"_cp1251, "\xC2\xFB\xE1\xEE\xF0 \xF2\xE5\xF1\xF2\xE0"},
        {"IQ тест"_cp1251, "IQ \xF2\xE5\xF1\xF2"},
        {"Попробовать еще раз"_cp1251, "\xCF\xEE\xEF\xF0\xEE\xE1\xEE\xE2\xE0\xF2\xFC \xE5\xF9\xE5 \xF0\xE0\xE7"},
        {"Ливарта"_cp1251, "\xCB\xE8\xE2\xE0\xF0\xF2\xE0"},
        {"Нажав кнопку Вы посетите сайт разработчиков программы."_cp1251,
         "\xCD\xE0\xE6\xE0\xE2 \xEA\xED\xEE\xEF\xEA\xF3 \xC2\xFB \xEF\xEE\xF1\xE5\xF2\xE8\xF2\xE5 "
         "\xF1\xE0\xE9\xF2 \xF0\xE0\xE7\xF0\xE0\xE1\xEE\xF2\xF7\xE8\xEA\xEE\xE2 \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xFB."},
        {"О программе"_cp1251, "\xCE \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE5"},
        {"Лицензионное соглашение"_cp1251,
         "\xCB\xE8\xF6\xE5\xED\xE7\xE8\xEE\xED\xED\xEE\xE5 \xF1\xEE\xE3\xEB\xE0\xF8\xE5\xED\xE8\xE5"},
        {"Текст подсказки"_cp1251, "\xD2\xE5\xEA\xF1\xF2 \xEF\xEE\xE4\xF1\xEA\xE0\xE7\xEA\xE8"},
        {"Подсказка"_cp1251, "\xCF\xEE\xE4\xF1\xEA\xE0\xE7\xEA\xE0"},
        {"Время оставшееся до конца теста"_cp1251,
         "\xC2\xF0\xE5\xEC\xFF \xEE\xF1\xF2\xE0\xE2\xF8\xE5\xE5\xF1\xFF \xE4\xEE \xEA\xEE\xED\xF6\xE0 \xF2\xE5\xF1\xF2\xE0"},
        {"Время теста"_cp1251, "\xC2\xF0\xE5\xEC\xFF \xF2\xE5\xF1\xF2\xE0"},
        {"Помощь"_cp1251, "\xCF\xEE\xEC\xEE\xF9\xFC"},
        {" из "_cp1251, " \xE8\xE7 "},
        {"Сделано в HiAsm."_cp1251, "\xD1\xE4\xE5\xEB\xE0\xED\xEE \xE2 HiAsm."},
        {"Ваш IQ=%1 Это не плохой результат! Приходи к нам работать!"_cp1251,
         "\xC2\xE0\xF8 IQ=%1 \xDD\xF2\xEE \xED\xE5 \xEF\xEB\xEE\xF5\xEE\xE9 \xF0\xE5\xE7\xF3\xEB\xFC\xF2\xE0\xF2! "
         "\xCF\xF0\xE8\xF5\xEE\xE4\xE8 \xEA \xED\xE0\xEC \xF0\xE0\xE1\xEE\xF2\xE0\xF2\xFC!"},
        {"Ваш IQ=%1! Нужно больше заниматься."_cp1251,
         "\xC2\xE0\xF8 IQ=%1! \xCD\xF3\xE6\xED\xEE \xE1\xEE\xEB\xFC\xF8\xE5 \xE7\xE0\xED\xE8\xEC\xE0\xF2\xFC\xF1\xFF."},
        {"Ваш IQ=%1! Ищите другую работу!"_cp1251,
         "\xC2\xE0\xF8 IQ=%1! \xC8\xF9\xE8\xF2\xE5 \xE4\xF0\xF3\xE3\xF3\xFE \xF0\xE0\xE1\xEE\xF2\xF3!"},
        {"Результаты исследования"_cp1251,
         "\xD0\xE5\xE7\xF3\xEB\xFC\xF2\xE0\xF2\xFB \xE8\xF1\xF1\xEB\xE5\xE4\xEE\xE2\xE0\xED\xE8\xFF"},
    };
    for (const auto& [text, bytes] : cases) EXPECT_EQ(text, bytes) << codec::cp1251ToUtf8(bytes);
}

// The code-page table: every character of it must be the one the platform
// reads from that byte, and no byte may be missing.
TEST(Cp1251Literal, TheCodePageTableIsThePlatforms) {
    for (int b = 0x80; b < 0x100; ++b) {
        const char32_t c = cp1251_detail::kHigh[b - 0x80];
        if (b == 0x98) {
            EXPECT_EQ(c, 0u);
            continue;
        }
        std::size_t i = 0;
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(codec::nextCharacter(one, i), c) << b;
    }
}

TEST(Cp1251Literal, PassesAsAStdString) {
    const std::string text = "Ответ1"_cp1251;
    EXPECT_EQ(text, "\xCE\xF2\xE2\xE5\xF2\x31");
    EXPECT_EQ(std::string("IQ ") + "тест"_cp1251.str(), "IQ \xF2\xE5\xF1\xF2");
}

}  // namespace
}  // namespace kv
