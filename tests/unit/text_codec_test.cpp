// Windows-1251 against UTF-8, and the escape that carries every other character.

#include <gtest/gtest.h>

#include <set>

#include "codec/text_codec.h"

namespace kv::codec {
namespace {

TEST(TextCodec, EveryWindows1251ByteSurvivesTheRoundTrip) {
    for (int b = 1; b < 256; ++b) {
        if (b == 0x98) continue;  // the one byte without a character
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = cp1251ToUtf8(one);
        EXPECT_TRUE(isValidUtf8(utf8)) << b;
        EXPECT_EQ(utf8ToCp1251(utf8), one) << b;
    }
}

TEST(TextCodec, ACharacterWindows1251LacksIsCarriedAsItsEscape) {
    const std::pair<const char*, std::string> cases[] = {
        {"≥ 5 кПа", "\x98\xE2\x89\xA5 5 \xEA\xCF\xE0"},
        {"é", "\x98\xC3\xA9"},
        {"😀.ini", "\x98\xF0\x9F\x98\x80.ini"},
        {"燃气", "\x98\xE7\x87\x83\x98\xE6\xB0\x94"},
        {"\xC2\x98", "\x98\xC2\x98"},  // U+0098 itself
        {"Ёё№", "\xA8\xB8\xB9"},        // Windows-1251 has these
    };
    for (const auto& [utf8, cp1251] : cases) {
        EXPECT_EQ(utf8ToCp1251(utf8), cp1251) << utf8;
        EXPECT_EQ(cp1251ToUtf8(cp1251), utf8) << utf8;
    }
}

TEST(TextCodec, MalformedUtf8BecomesQuestionMarks) {
    EXPECT_EQ(utf8ToCp1251("a\xFF" "b"), "a?b");
    EXPECT_EQ(utf8ToCp1251("\xD0"), "?");  // cut short
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));  // overlong
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));  // a surrogate
}

// Texts that differ only in a character Windows-1251 lacks stay apart, and
// the bytes that lines and values are cut at stand where they stood.
TEST(TextCodec, EscapedTextsStayApartAndKeepTheirAsciiBytes) {
    const char* texts[] = {"A=≥ 5 кПа", "A=≤ 5 кПа", "A=≈ 5 кПа", "A=? 5 кПа", "A=😀", "A=😁", "A=é", "A=e"};
    std::set<std::string> seen;
    for (const char* text : texts) {
        const std::string cp1251 = utf8ToCp1251(text);
        EXPECT_TRUE(seen.insert(cp1251).second) << text;
        EXPECT_EQ(cp1251ToUtf8(cp1251), text);
    }
    const std::string line = utf8ToCp1251("Q=x≥=😀\r\n");
    std::string ascii;
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 0x80) ascii += c;
    EXPECT_EQ(ascii, "Q=x=\r\n");
    EXPECT_EQ(line.substr(line.find('=') + 1), utf8ToCp1251("x≥=😀\r\n"));
}

// A 0x98 that starts no escape of a character Windows-1251 lacks shows as
// U+FFFD, and what follows it is read as text of its own.
TEST(TextCodec, AStray98ShowsAsAReplacementCharacter) {
    const std::pair<std::string, const char*> cases[] = {
        {"\x98", "�"},                            // at the end
        {"a\x98", "a�"},
        {"\x98" "A=b", "�A=b"},                   // before ASCII
        {"\x98\xE2\x89", "�в‰"},                 // an escape cut short
        {"\x98\xE2\x89" "A", "�в‰A"},
        {"\x98\xF0\x9F\x98", "�рџ�"},            // cut short, its own 0x98 stray too
        {"\x98\xD0\x96", "�Р–"},                 // "Ж": Windows-1251 has it
        {"\x98\xC1\x81", "�БЃ"},                 // an overlong "A"
        {"\x98\xED\xA0\x80", "�н\u00A0Ђ"},       // a surrogate
        {"\x98\xFF", "�я"},
        {"\x98\x98\xE2\x89\xA5", "�≥"},          // a stray before a whole escape
        {"\x98\xE2\x89\xA5\x98", "≥�"},
    };
    for (const auto& [cp1251, utf8] : cases) {
        const std::string shown = cp1251ToUtf8(cp1251);
        EXPECT_EQ(shown, utf8);
        EXPECT_TRUE(isValidUtf8(shown));
    }
}

}  // namespace
}  // namespace kv::codec
