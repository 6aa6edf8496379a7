/*
 * Implements the script's built-in functions and constants. findBuiltin maps a lower-case name to
 * its argument range and a handler. Each handler takes the evaluated arguments and the name for
 * messages. The handlers share conversion helpers (number, whole, text, count) that raise faults
 * naming the function. Most string functions pass Null through instead of failing. Rnd and
 * Randomize share one 24-bit generator state kept in BuiltinContext and advanced by nextRandom.
 */
#include "vbscript/builtins.h"

#include "vbscript/operators.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace kv::script::detail {

namespace {

using Args = std::vector<Value>;

// The message becomes the reason followed by the function name in quotes, so a fault tells which
// built-in raised it.
[[noreturn]] void failNamed(const char* what, const std::string& name)
{
    fail(std::string(what) + ": '" + name + "'");
}

bool isNull(const Value& v) { return v.type() == Type::Null; }

// Null fails with "Invalid use of Null" and anything toNumber cannot convert fails with "Type
// mismatch". Callers that should return Null for Null test for it before calling this.
double number(const Value& v, const std::string& name)
{
    if (isNull(v))
        failNamed("Invalid use of Null", name);
    const auto d = v.toNumber();
    if (!d)
        failNamed("Type mismatch", name);
    return *d;
}

std::int32_t whole(const Value& v, const std::string& name)
{
    // Rounding happens before the range check, half to even, so 2.5 gives 2, 3.5 gives 4, and
    // 2147483647.5 rounds to 2147483648 and overflows.
    const double d = roundHalfEven(number(v, name));
    // The test is written so a NaN fails both comparisons and is also reported as Overflow.
    if (!(d >= -2147483648.0 && d <= 2147483647.0))
        failNamed("Overflow", name);
    return static_cast<std::int32_t>(d);
}

// Arrays are rejected here because toString is used for every other type.
std::string text(const Value& v, const std::string& name)
{
    if (isNull(v))
        failNamed("Invalid use of Null", name);
    if (v.type() == Type::Array)
        failNamed("Type mismatch", name);
    return v.toString();
}

[[noreturn]] void invalidArgument(const std::string& name)
{
    failNamed("Invalid procedure call or argument", name);
}

// Bits of the value as a Single, the precision Randomize and Rnd take their seeds in.
std::uint32_t singleBits(double d)
{
    // Out-of-range doubles are mapped to infinities explicitly, because converting a double beyond
    // float's range with static_cast is undefined.
    float f;
    if (std::isnan(d))
        f = std::numeric_limits<float>::quiet_NaN();
    else if (d > FLT_MAX)
        f = std::numeric_limits<float>::infinity();
    else if (d < -FLT_MAX)
        f = -std::numeric_limits<float>::infinity();
    else
        f = static_cast<float>(d);
    return std::bit_cast<std::uint32_t>(f);
}

// Randomize replaces the middle 16 bits of the 24-bit state with the two
// halves of the seed's bits folded together; the low byte stays.
void reseed(std::uint32_t& state, std::uint32_t seedBits)
{
    // For example, seed bits 0x12345678 fold to 0x1234 ^ 0x5678 = 0x444C. The state becomes 0x444C
    // followed by its old low byte.
    const std::uint32_t folded = ((seedBits >> 16) ^ seedBits) & 0xFFFF;
    state = (state & 0xFF) | (folded << 8);
}

// Windows-1251 case pairs outside ASCII (upper, lower).  The Russian letters
// А..я are the regular block 0xC0..0xFF and handled arithmetically.
constexpr unsigned char kCyrillicPairs[][2] = {
    {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E},
    {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4}, {0xA8, 0xB8}, {0xAA, 0xBA},
    {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
};

// ASCII letters and the 0xC0..0xFF block move by 0x20; for example, 0xE0 uppercases to 0xC0. Other
// bytes fall through to the pair table.
char changeCase(char c, bool upper)
{
    const auto u = static_cast<unsigned char>(c);
    if (upper) {
        if ((u >= 'a' && u <= 'z') || u >= 0xE0)
            return static_cast<char>(u - 0x20);
    } else if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDF)) {
        return static_cast<char>(u + 0x20);
    }
    // Reached only when no arithmetic range matched. A byte in no pair is returned unchanged.
    for (const auto& pair : kCyrillicPairs) {
        if (upper && u == pair[1])
            return static_cast<char>(pair[0]);
        if (!upper && u == pair[0])
            return static_cast<char>(pair[1]);
    }
    return c;
}

// The change is byte by byte, so every character is treated as one Windows-1251 byte. Null comes
// back as Null.
Value withCase(Args& a, const std::string& name, bool upper)
{
    if (isNull(a[0]))
        return a[0];
    std::string s = text(a[0], name);
    for (char& c : s)
        c = changeCase(c, upper);
    return Value::fromString(std::move(s));
}

// Only the space character is trimmed, not tabs. The e > b guard stops the two ends from crossing,
// so an all-space string gives an empty string.
Value trimmed(Args& a, const std::string& name, bool left, bool right)
{
    if (isNull(a[0]))
        return a[0];
    const std::string s = text(a[0], name);
    std::size_t b = 0;
    std::size_t e = s.size();
    while (left && b < e && s[b] == ' ')
        ++b;
    while (right && e > b && s[e - 1] == ' ')
        --e;
    return Value::fromString(s.substr(b, e - b));
}

// Int and Fix: keep integral subtypes, round Singles and Doubles towards -inf or zero.
Value integerPart(Args& a, const std::string& name, bool floor)
{
    // Empty gives Integer 0, True gives -1, and a Single stays a Single. Any other type goes
    // through number and becomes a Double, for example a numeric string. Int(-2.5) is -3 and
    // Fix(-2.5) is -2.
    const Value& v = a[0];
    switch (v.type()) {
    case Type::Null:
        return v;
    case Type::Empty:
        return Value::fromInteger(0);
    case Type::Boolean:
        return Value::fromInteger(std::get<bool>(v.storage()) ? -1 : 0);
    case Type::Integer:
    case Type::Long:
        return v;
    case Type::Single: {
        const float f = std::get<float>(v.storage());
        return Value::fromSingle(floor ? std::floor(f) : std::trunc(f));
    }
    default: {
        const double d = number(v, name);
        return Value::fromDouble(floor ? std::floor(d) : std::trunc(d));
    }
    }
}

Value fnAbs(BuiltinContext&, Args& a, const std::string& name)
{
    const Value& v = a[0];
    switch (v.type()) {
    case Type::Null:
        return v;
    case Type::Empty:
        return Value::fromInteger(0);
    case Type::Boolean:
        // Unlike Int, True becomes 1 here.
        return Value::fromInteger(std::get<bool>(v.storage()) ? 1 : 0);
    case Type::Integer:
        // The value is widened to 64 bits first, so the absolute value of -32768 or -2147483648 is
        // computed without overflowing before integralResult builds the result.
        return integralResult(std::abs(std::int64_t{std::get<std::int16_t>(v.storage())}), true);
    case Type::Long:
        return integralResult(std::abs(std::int64_t{std::get<std::int32_t>(v.storage())}), false);
    case Type::Single:
        return Value::fromSingle(std::fabs(std::get<float>(v.storage())));
    default:
        return Value::fromDouble(std::fabs(number(v, name)));
    }
}

Value fnSgn(BuiltinContext&, Args& a, const std::string& name)
{
    if (isNull(a[0]))
        return a[0];
    const double d = number(a[0], name);
    // The result is always an Integer of -1, 0 or 1, whatever the argument's subtype.
    return Value::fromInteger(d < 0 ? -1 : (d > 0 ? 1 : 0));
}

Value fnInt(BuiltinContext&, Args& a, const std::string& name) { return integerPart(a, name, true); }
Value fnFix(BuiltinContext&, Args& a, const std::string& name) { return integerPart(a, name, false); }

Value fnRound(BuiltinContext&, Args& a, const std::string& name)
{
    const Value& v = a[0];
    // The count of places is rounded like any whole number, so 1.5 places means 2; only 0 to 22 is
    // accepted.
    const int places = a.size() > 1 ? whole(a[1], name) : 0;
    if (places < 0 || places > 22)
        invalidArgument(name);
    switch (v.type()) {
    case Type::Null:
    case Type::Integer:
    case Type::Long:
        return v;
    case Type::Empty:
    case Type::Boolean:
        // Empty and True go through integerPart, so Round(True) is -1.
        return integerPart(a, name, true);
    default:
        break;
    }
    const double d = number(v, name);
    // A Single is rounded as a Single.
    auto typed = [&](double r) {
        return v.type() == Type::Single ? Value::fromSingle(static_cast<float>(r)) : Value::fromDouble(r);
    };
    if (places == 0)
        return typed(roundHalfEven(d));
    const double scale = std::pow(10.0, places);
    const double scaled = d * scale;
    if (!std::isfinite(scaled))
        return typed(d);
    // For example, Round(1.25, 1) scales to 12.5, rounds to 12 and divides back to 1.2. If scaling
    // overflows to infinity, the value is returned unrounded.
    return typed(roundHalfEven(scaled) / scale);
}

// Rnd: no argument or > 0 gives the next number, 0 repeats the last one, and
// a negative argument restarts the sequence from a seed made of its bits.
// The number is a Single: 24 bits of state over 2^24 fit it exactly.
Value fnRnd(BuiltinContext& c, Args& a, const std::string& name)
{
    if (!a.empty()) {
        const double d = number(a[0], name);
        // Zero reads the current state without advancing it, so it repeats the last number.
        if (d == 0)
            return Value::fromSingle(static_cast<float>(c.rndState / 16777216.0));
        if (d < 0) {
            const std::uint32_t bits = singleBits(d);
            // The top byte of the bits is added into the low ones before masking to 24 bits. For
            // -1 (0xBF800000) this gives 0xBF8000BF, masked to 0x8000BF. The code then falls
            // through to nextRandom, so the same negative argument always yields the same first
            // number.
            c.rndState = (bits + (bits >> 24)) & 0xFFFFFF;
        }
    }
    return Value::fromSingle(static_cast<float>(nextRandom(c.rndState)));
}

// Randomize [seed]: without a seed, the Timer as a Single is the seed.  With
// one, the upper half of the Double's bits is.
Value fnRandomize(BuiltinContext& c, Args& a, const std::string& name)
{
    if (a.empty()) {
        // Without a timer callback the seed is 0.
        const double t = c.timerSeconds ? c.timerSeconds() : 0.0;
        reseed(c.rndState, singleBits(t));
    } else {
        // For example, seed 1 is the Double 0x3FF0000000000000; its upper half 0x3FF00000 folds to
        // 0x3FF0.
        const auto bits = std::bit_cast<std::uint64_t>(number(a[0], name));
        reseed(c.rndState, static_cast<std::uint32_t>(bits >> 32));
    }
    return {};
}

Value fnCInt(BuiltinContext&, Args& a, const std::string& name)
{
    // whole already limits the value to the Long range; this narrows it to Integer. CInt(32767.5)
    // rounds to 32768 and overflows.
    const std::int32_t v = whole(a[0], name);
    if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
        failNamed("Overflow", name);
    return Value::fromInteger(static_cast<std::int16_t>(v));
}

Value fnCLng(BuiltinContext&, Args& a, const std::string& name)
{
    return Value::fromLong(whole(a[0], name));
}

Value fnCDbl(BuiltinContext&, Args& a, const std::string& name)
{
    return Value::fromDouble(number(a[0], name));
}

Value fnCSng(BuiltinContext&, Args& a, const std::string& name)
{
    // Only magnitudes beyond the float range fail; values that merely lose precision are accepted.
    const double d = number(a[0], name);
    if (std::fabs(d) > FLT_MAX)
        failNamed("Overflow", name);
    return Value::fromSingle(static_cast<float>(d));
}

Value fnCStr(BuiltinContext&, Args& a, const std::string& name)
{
    // Null fails here, whereas Len and the trims return Null.
    return Value::fromString(text(a[0], name));
}

Value fnCBool(BuiltinContext&, Args& a, const std::string& name)
{
    if (isNull(a[0]))
        failNamed("Invalid use of Null", name);
    try {
        return Value::fromBool(toBoolean(a[0]));
    } catch (const Fault&) {
        // A conversion fault from toBoolean is replaced by one naming the function. failNamed
        // never returns, so nothing falls off the end.
        failNamed("Type mismatch", name);
    }
}

Value fnLen(BuiltinContext&, Args& a, const std::string& name)
{
    if (isNull(a[0]))
        return a[0];
    // The length is a byte count of the text form.
    return Value::fromLong(static_cast<std::int32_t>(text(a[0], name).size()));
}

// Rounds like whole and rejects negative counts as an invalid argument.
std::size_t count(const Value& v, const std::string& name)
{
    const std::int32_t n = whole(v, name);
    if (n < 0)
        invalidArgument(name);
    return static_cast<std::size_t>(n);
}

Value fnMid(BuiltinContext&, Args& a, const std::string& name)
{
    if (isNull(a[0]))
        return a[0];
    const std::string s = text(a[0], name);
    const std::int32_t start = whole(a[1], name);
    if (start < 1)
        invalidArgument(name);
    // Without a length the rest of the string is taken. substr clamps any length that runs past
    // the end, so Mid("abcdef", 3, 2) gives "cd".
    const std::size_t length = a.size() > 2 ? count(a[2], name) : s.size();
    const auto from = static_cast<std::size_t>(start - 1);
    // A start past the end gives an empty string, not an error.
    if (from >= s.size())
        return Value::fromString({});
    return Value::fromString(s.substr(from, length));
}

Value fnLeft(BuiltinContext&, Args& a, const std::string& name)
{
    if (isNull(a[0]))
        return a[0];
    const std::string s = text(a[0], name);
    return Value::fromString(s.substr(0, count(a[1], name)));
}

Value fnRight(BuiltinContext&, Args& a, const std::string& name)
{
    if (isNull(a[0]))
        return a[0];
    const std::string s = text(a[0], name);
    // A count larger than the string returns the whole string: Right("abc", 5) is "abc".
    const std::size_t n = std::min(count(a[1], name), s.size());
    return Value::fromString(s.substr(s.size() - n));
}

Value fnUCase(BuiltinContext&, Args& a, const std::string& name) { return withCase(a, name, true); }
Value fnLCase(BuiltinContext&, Args& a, const std::string& name) { return withCase(a, name, false); }
Value fnTrim(BuiltinContext&, Args& a, const std::string& name) { return trimmed(a, name, true, true); }
Value fnLTrim(BuiltinContext&, Args& a, const std::string& name) { return trimmed(a, name, true, false); }
Value fnRTrim(BuiltinContext&, Args& a, const std::string& name) { return trimmed(a, name, false, true); }

// InStr([start,] haystack, needle): 1-based position, 0 if absent.
Value fnInStr(BuiltinContext&, Args& a, const std::string& name)
{
    // With three arguments the first is the start and the two strings shift up by one. The start
    // is converted before the Null check, so a bad start fails even when a string is Null.
    std::size_t start = 1;
    std::size_t first = 0;
    if (a.size() == 3) {
        start = count(a[0], name);
        if (start < 1)
            invalidArgument(name);
        first = 1;
    }
    if (isNull(a[first]) || isNull(a[first + 1]))
        return Value::null();
    const std::string haystack = text(a[first], name);
    const std::string needle = text(a[first + 1], name);
    // A start beyond the end returns 0, even for an empty needle.
    if (start > haystack.size())
        return Value::fromLong(0);
    // For example, InStr(2, "abcabc", "a") searches from index 1, finds index 3 and returns 4.
    const std::size_t at = haystack.find(needle, start - 1);
    return Value::fromLong(at == std::string::npos ? 0 : static_cast<std::int32_t>(at + 1));
}

Value fnChr(BuiltinContext&, Args& a, const std::string& name)
{
    const std::int32_t code = whole(a[0], name);
    // Only single bytes 0 to 255 are allowed.
    if (code < 0 || code > 255)
        invalidArgument(name);
    return Value::fromString(std::string(1, static_cast<char>(code)));
}

Value fnAsc(BuiltinContext&, Args& a, const std::string& name)
{
    const std::string s = text(a[0], name);
    if (s.empty())
        invalidArgument(name);
    // The byte is read as unsigned, so characters from 0x80 up give 128 to 255 rather than
    // negative numbers.
    return Value::fromInteger(static_cast<unsigned char>(s[0]));
}

Value fnSpace(BuiltinContext&, Args& a, const std::string& name)
{
    const std::size_t n = count(a[0], name);
    // Counts above kMaxStringLength raise "Out of memory" instead of allocating.
    if (n > kMaxStringLength)
        fail("Out of memory");
    return Value::fromString(std::string(n, ' '));
}

Value bound(Args& a, const std::string& name, bool upper)
{
    const ArrayData* array = a[0].array();
    if (!array)
        failNamed("Type mismatch", name);
    const std::int32_t dim = a.size() > 1 ? whole(a[1], name) : 1;
    if (dim < 1 || static_cast<std::size_t>(dim) > array->upperBounds.size())
        failNamed("Subscript out of range", name);
    // Lower bounds are always 0. The dimension is 1-based and defaults to 1.
    return Value::fromLong(upper ? array->upperBounds[static_cast<std::size_t>(dim - 1)] : 0);
}

Value fnUBound(BuiltinContext&, Args& a, const std::string& name) { return bound(a, name, true); }
Value fnLBound(BuiltinContext&, Args& a, const std::string& name) { return bound(a, name, false); }

Value fnIsNumeric(BuiltinContext&, Args& a, const std::string&)
{
    const Type t = a[0].type();
    // Null and arrays are excluded before toNumber is asked.
    return Value::fromBool(t != Type::Null && t != Type::Array && a[0].toNumber().has_value());
}

Value fnIsEmpty(BuiltinContext&, Args& a, const std::string&)
{
    return Value::fromBool(a[0].type() == Type::Empty);
}

Value fnIsNull(BuiltinContext&, Args& a, const std::string&)
{
    return Value::fromBool(a[0].type() == Type::Null);
}

Value fnIsArray(BuiltinContext&, Args& a, const std::string&)
{
    return Value::fromBool(a[0].type() == Type::Array);
}

Value fnTypeName(BuiltinContext&, Args& a, const std::string&)
{
    static const char* const names[] = {"Empty",  "Null",   "Boolean", "Integer", "Long",
                                        "Single", "Double", "String",  "Variant()"};
    // The array is indexed by the numeric value of Type, so its entries must keep that enum's
    // order.
    return Value::fromString(names[static_cast<int>(a[0].type())]);
}

Value fnVarType(BuiltinContext&, Args& a, const std::string&)
{
    static const std::int16_t codes[] = {0, 1, 11, 2, 3, 4, 5, 8, 8204};
    // Codes in the same Type order as the names above.
    return Value::fromInteger(codes[static_cast<int>(a[0].type())]);
}

// Constants are builtins that take no arguments, as the table's 0, 0 ranges require.
Value fnCrLf(BuiltinContext&, Args&, const std::string&) { return Value::fromString("\r\n"); }
Value fnCr(BuiltinContext&, Args&, const std::string&) { return Value::fromString("\r"); }
Value fnLf(BuiltinContext&, Args&, const std::string&) { return Value::fromString("\n"); }
Value fnTab(BuiltinContext&, Args&, const std::string&) { return Value::fromString("\t"); }
Value fnNullString(BuiltinContext&, Args&, const std::string&) { return Value::fromString({}); }

}  // namespace

double nextRandom(std::uint32_t& state)
{
    // A linear congruential step kept to 24 bits. The wrap of the 32-bit multiply does not change
    // the low 24 bits, so the mask gives the exact step modulo 2^24, and the result lies in [0,
    // 1).
    state = (state * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    return state / 16777216.0;
}

const Builtin* findBuiltin(const std::string& lowerName)
{
    // Each entry gives the fewest and most arguments and the handler. The static table is built
    // once, on the first call.
    static const std::unordered_map<std::string, Builtin> table = {
        {"abs", {1, 1, fnAbs}},         {"sgn", {1, 1, fnSgn}},
        {"int", {1, 1, fnInt}},         {"fix", {1, 1, fnFix}},
        {"round", {1, 2, fnRound}},     {"rnd", {0, 1, fnRnd}},
        {"randomize", {0, 1, fnRandomize}},
        {"cint", {1, 1, fnCInt}},       {"clng", {1, 1, fnCLng}},
        {"cdbl", {1, 1, fnCDbl}},       {"csng", {1, 1, fnCSng}},
        {"cstr", {1, 1, fnCStr}},
        {"cbool", {1, 1, fnCBool}},     {"len", {1, 1, fnLen}},
        {"mid", {2, 3, fnMid}},         {"left", {2, 2, fnLeft}},
        {"right", {2, 2, fnRight}},     {"ucase", {1, 1, fnUCase}},
        {"lcase", {1, 1, fnLCase}},     {"trim", {1, 1, fnTrim}},
        {"ltrim", {1, 1, fnLTrim}},     {"rtrim", {1, 1, fnRTrim}},
        {"instr", {2, 3, fnInStr}},     {"chr", {1, 1, fnChr}},
        {"asc", {1, 1, fnAsc}},         {"space", {1, 1, fnSpace}},
        {"ubound", {1, 2, fnUBound}},   {"lbound", {1, 2, fnLBound}},
        {"isnumeric", {1, 1, fnIsNumeric}}, {"isempty", {1, 1, fnIsEmpty}},
        {"isnull", {1, 1, fnIsNull}},   {"isarray", {1, 1, fnIsArray}},
        {"typename", {1, 1, fnTypeName}}, {"vartype", {1, 1, fnVarType}},
        {"vbcrlf", {0, 0, fnCrLf}},     {"vbnewline", {0, 0, fnCrLf}},
        {"vbcr", {0, 0, fnCr}},         {"vblf", {0, 0, fnLf}},
        {"vbtab", {0, 0, fnTab}},       {"vbnullstring", {0, 0, fnNullString}},
    };
    // Names must already be lower case; an unknown name gives nullptr. The map is never modified,
    // so the returned pointer stays valid.
    const auto it = table.find(lowerName);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace kv::script::detail
