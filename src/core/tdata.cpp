#include "core/tdata.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kv {

TData::TData(const TData& other)
    : kind_(other.kind_),
      int_(other.int_),
      str_(other.str_),
      real_(other.real_),
      array_(other.array_),
      next_(other.next_ ? std::make_unique<TData>(*other.next_) : nullptr) {}

TData& TData::operator=(const TData& other) {
    if (this != &other) {
        TData copy(other);
        *this = std::move(copy);
    }
    return *this;
}

TData TData::integer(std::int32_t v) {
    TData d;
    d.kind_ = DataKind::Integer;
    d.int_ = v;
    return d;
}

TData TData::string(std::string v) {
    TData d;
    d.kind_ = DataKind::String;
    d.str_ = std::move(v);
    return d;
}

TData TData::real(double v) {
    TData d;
    d.kind_ = DataKind::Real;
    d.real_ = v;
    return d;
}

TData TData::array(TArray* list) {
    TData d;
    d.kind_ = DataKind::Array;
    d.array_ = list;
    return d;
}

TData TData::breakValue() {
    TData d;
    d.kind_ = DataKind::Break;
    return d;
}

void TData::setNext(TData value) { next_ = std::make_unique<TData>(std::move(value)); }

void TData::consume() {
    if (next_) {
        std::unique_ptr<TData> n = std::move(next_);
        *this = std::move(*n);
    } else {
        *this = TData();
    }
}

bool TData::operator==(const TData& other) const {
    if (kind_ != other.kind_) return false;
    switch (kind_) {
    case DataKind::Integer: return int_ == other.int_;
    case DataKind::String: return str_ == other.str_;
    case DataKind::Real: return real_ == other.real_;
    case DataKind::Array: return array_ == other.array_;
    default: return true;
    }
}

std::int32_t TData::toInteger() const {
    switch (kind_) {
    case DataKind::Integer: return int_;
    case DataKind::String: return textToInteger(str_);
    case DataKind::Real: return roundHalfEven(real_);
    default: return 0;
    }
}

std::string TData::toString() const {
    switch (kind_) {
    case DataKind::Integer: return std::to_string(int_);
    case DataKind::String: return str_;
    case DataKind::Real: return realToText(real_);
    default: return {};
    }
}

double TData::toReal() const {
    switch (kind_) {
    case DataKind::Integer: return int_;
    case DataKind::String: return textToReal(str_);
    case DataKind::Real: return real_;
    default: return 0.0;
    }
}

std::int32_t textToInteger(const std::string& text) {
    // An optional sign at the very start, then digits up to the first
    // non-digit. Blanks are not skipped. Overflow wraps like 32-bit arithmetic.
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

double textToReal(const std::string& text) {
    // An optional "-" at the very start; digits with at most one "." (a second
    // one ends the number); "E" or "e" ends the mantissa and the rest is an
    // integer power of ten; every other character is skipped.
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    // The number is digits x 10^power: the digits gathered without the point
    // and read once, so that the result is the real nearest to what the text
    // says, however many digits it holds.
    std::string digits;
    std::int64_t power = 0;
    bool seenPoint = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (c != '0' || !digits.empty()) digits += c;  // leading zeros add nothing
            if (seenPoint) --power;
        } else if (c == '.') {
            if (seenPoint) break;
            seenPoint = true;
        } else if (c == 'e' || c == 'E') {
            power += textToInteger(text.substr(i + 1));
            break;
        }
    }
    double v = 0.0;
    const std::int64_t magnitude = static_cast<std::int64_t>(digits.size()) + power;  // 10^(magnitude-1) <= number
    if (digits.empty() || magnitude < -400) {
        v = 0.0;
    } else if (magnitude > 400) {
        v = std::numeric_limits<double>::infinity();
    } else {
        // No point in the text, so the locale does not matter.
        v = std::strtod((digits + 'e' + std::to_string(power)).c_str(), nullptr);
    }
    return negative ? -v : v;
}

std::int64_t roundHalfEven64(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = -9223372036854775808.0;
    constexpr double hi = 9223372036854775807.0;
    if (v <= lo) return std::numeric_limits<std::int64_t>::min();
    if (v >= hi) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(std::nearbyint(v));  // the default mode rounds halves to even
}

std::int32_t roundHalfEven(double v) {
    const std::int64_t r = roundHalfEven64(v);
    if (r < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (r > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

std::string realToText(double v) {
    if (v == 0.0) return "0";
    char buf[400];
    // The shortest text that reads back as the same double, in plain decimal
    // notation: it carries no trailing zeros and no trailing point.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (ec != std::errc()) return {};
    return std::string(buf, end);
}

}  // namespace kv
