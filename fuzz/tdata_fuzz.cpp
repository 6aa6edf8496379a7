// TData's conversions on any text and any real: they never fail, a real
// turned into text reads back as the same real, and a text read as a number
// gives what its leading characters say.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/tdata.h"
#include "fuzz_check.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

void checkText(const std::string& text) {
    const kv::TData value = kv::TData::string(text);
    FUZZ_CHECK(value.toString() == text);
    const std::int32_t integer = value.toInteger();
    FUZZ_CHECK(integer == kv::textToInteger(text));
    const double real = value.toReal();
    FUZZ_CHECK(!std::isnan(real));

    // A sign and up to nine digits: the number they write.
    std::size_t digitsFrom = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    std::size_t digitsTo = digitsFrom;
    while (digitsTo < text.size() && isDigit(text[digitsTo])) ++digitsTo;
    if (digitsTo - digitsFrom <= 9) {
        const long expected = digitsTo == digitsFrom ? 0 : std::strtol(text.substr(0, digitsTo).c_str(), nullptr, 10);
        FUZZ_CHECK(integer == expected);
    }

    // Plain decimal text with at most one point reads as the nearest real.
    const std::size_t plainFrom = !text.empty() && text[0] == '-' ? 1 : 0;
    bool plain = text.size() > plainFrom && text.size() < 40;
    int points = 0;
    for (std::size_t i = plainFrom; plain && i < text.size(); ++i) {
        if (text[i] == '.')
            plain = ++points == 1;
        else
            plain = isDigit(text[i]);
    }
    if (plain && text != "-." && text != ".") FUZZ_CHECK(real == std::strtod(text.c_str(), nullptr));

    // Read from a copy in a value list and consumed.
    kv::TData list = kv::TData::integer(1);
    list.setNext(value);
    kv::TData copy = list;
    copy.consume();
    FUZZ_CHECK(copy == value);
    copy.consume();
    FUZZ_CHECK(copy.isNull());
}

void checkReal(double v) {
    const kv::TData value = kv::TData::real(v);
    const std::int32_t integer = value.toInteger();
    FUZZ_CHECK(value.toReal() == v || std::isnan(v));
    if (std::isnan(v)) {
        FUZZ_CHECK(integer == 0);
        return;
    }
    if (std::fabs(v) < 1e15) {
        // The nearest integer, halves to the even neighbour.
        const double below = std::floor(v);
        const double fraction = v - below;
        double expected = fraction < 0.5 ? below : fraction > 0.5 ? below + 1 : std::fmod(below, 2.0) == 0 ? below : below + 1;
        expected = std::fmin(std::fmax(expected, -2147483648.0), 2147483647.0);
        FUZZ_CHECK(integer == static_cast<std::int32_t>(expected));
    } else {
        FUZZ_CHECK(integer == (v < 0 ? INT32_MIN : INT32_MAX));
    }
    if (!std::isfinite(v)) return;

    // Decimal digits with "." and no exponent; no trailing zeros after the
    // point and no trailing point; read back it is the same real.
    const std::string text = value.toString();
    FUZZ_CHECK(text == kv::realToText(v));
    FUZZ_CHECK(!text.empty());
    FUZZ_CHECK(text.find_first_not_of("-0123456789.") == std::string::npos);
    FUZZ_CHECK(text.find('-', 1) == std::string::npos);
    if (text.find('.') != std::string::npos) FUZZ_CHECK(text.back() != '0' && text.back() != '.');
    FUZZ_CHECK(kv::textToReal(text) == v);
    FUZZ_CHECK(kv::TData::string(text).toReal() == v);
    if (v == std::trunc(v) && std::fabs(v) < 2e9) FUZZ_CHECK(kv::textToInteger(text) == static_cast<std::int32_t>(v));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkText(std::string(reinterpret_cast<const char*>(data), size));
    // The same bytes as reals, eight at a time, and the integers they round to.
    for (std::size_t at = 0; at + sizeof(double) <= size && at < 8 * sizeof(double); at += sizeof(double)) {
        double v;
        std::memcpy(&v, data + at, sizeof v);
        checkReal(v);
        checkReal(std::nearbyint(v) + 0.5);
        checkText(kv::realToText(v));
    }
    return 0;
}
