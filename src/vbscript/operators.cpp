#include "vbscript/operators.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

namespace kv::script::detail {

namespace {

// Bounds of a VBScript Long (32 bits), held as 64-bit so that sums and products of two Longs can
// be checked against them without overflowing.
constexpr std::int64_t kLongMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kLongMax = std::numeric_limits<std::int32_t>::max();

bool isNull(const Value& v) { return v.type() == Type::Null; }

// Width class of an arithmetic operand: Integer-like, Long, Single or Double-like.
enum class Width { Integer, Long, Single, Double };

Width widthOf(const Value& v)
{
    switch (v.type()) {
    case Type::Empty:
    case Type::Boolean:
    case Type::Integer:
        return Width::Integer;
    case Type::Long:
        return Width::Long;
    case Type::Single:
        return Width::Single;
    case Type::Double:
    case Type::String:
        return Width::Double;
    case Type::Null:
    case Type::Array:
        break;
    }
    fail("Type mismatch");
}

// The integral value of an operand whose width is Integer or Long.
std::int64_t integralOf(const Value& v)
{
    const auto& s = v.storage();
    switch (v.type()) {
    case Type::Boolean:
        // True counts as -1 (all bits set), which makes the bitwise operators agree with the
        // logical ones on Booleans.
        return std::get<bool>(s) ? -1 : 0;
    case Type::Integer:
        return std::get<std::int16_t>(s);
    case Type::Long:
        return std::get<std::int32_t>(s);
    // Empty lands here and counts as 0.
    default:
        return 0;
    }
}

std::string joined(const std::string& a, const std::string& b)
{
    // The length limit is checked before reserving, so an oversized join fails with "Out of
    // memory" without ever trying the allocation.
    if (a.size() + b.size() > kMaxStringLength)
        fail("Out of memory");
    std::string r;
    r.reserve(a.size() + b.size());
    r += a;
    r += b;
    return r;
}

Value arithmetic(BinaryOp op, const Value& a, const Value& b)
{
    const Width wa = widthOf(a);
    const Width wb = widthOf(b);
    // Any Single or Double operand (a String counts as Double) sends the operation through
    // doubles. For example, Integer 3 + Single 0.5 stays the Single 3.5, while Long 3 + Single 0.5
    // gives the Double 3.5.
    if (wa == Width::Double || wb == Width::Double || wa == Width::Single || wb == Width::Single) {
        const double x = toDouble(a);
        const double y = toDouble(b);
        const double r = op == BinaryOp::Add ? x + y : (op == BinaryOp::Sub ? x - y : x * y);
        // A Single stays a Single with Integers and Singles; with a Long,
        // whose digits a Single cannot hold, the result is a Double.
        const bool single = wa != Width::Double && wb != Width::Double && wa != Width::Long && wb != Width::Long;
        return single ? singleResult(r) : finiteDouble(r);
    }
    // Both operands are at most 32-bit, so the 64-bit sum, difference or product cannot overflow.
    // integralResult then widens as needed: Integer 32767 + 1 gives Long 32768, and Long
    // 2147483647 + 1 gives a Double.
    const std::int64_t x = integralOf(a);
    const std::int64_t y = integralOf(b);
    const bool integer = wa == Width::Integer && wb == Width::Integer;
    switch (op) {
    case BinaryOp::Add: return integralResult(x + y, integer);
    case BinaryOp::Sub: return integralResult(x - y, integer);
    default: return integralResult(x * y, integer);
    }
}

Value integerDivision(BinaryOp op, const Value& a, const Value& b)
{
    const bool integer = widthOf(a) == Width::Integer && widthOf(b) == Width::Integer;
    const std::int64_t x = toLong(a);
    const std::int64_t y = toLong(b);
    // Checked after rounding, so a divisor of 0.4 rounds to 0 and also fails.
    if (y == 0)
        fail("Division by zero");
    return integralResult(op == BinaryOp::IntDiv ? x / y : x % y, integer);
}

Value power(const Value& a, const Value& b)
{
    const double x = toDouble(a);
    const double y = toDouble(b);
    // A negative base only takes whole exponents: (-8) ^ 2 is 64, but (-8) ^ 0.5 fails here
    // instead of yielding NaN.
    if (x < 0 && y != std::floor(y))
        fail("Invalid procedure call or argument");
    // 0 raised to a negative power would be infinite, so it is reported as a division by zero.
    if (x == 0 && y < 0)
        fail("Division by zero");
    // Results beyond the Double range, such as 10 ^ 400, fail as "Overflow".
    return finiteDouble(std::pow(x, y));
}

// Text for "&": Null joins as "".
std::string concatText(const Value& v)
{
    // Unlike toText, this lets Null through; only Arrays are refused.
    if (v.type() == Type::Array)
        fail("Type mismatch");
    return v.toString();
}

// Operand of And/Or/...: Booleans as -1/0, the rest through toLong.
std::int64_t bitsOf(const Value& v)
{
    // Booleans are read directly so that True keeps all bits set. Every other subtype goes through
    // toLong, which rounds and may raise "Overflow".
    if (v.type() == Type::Boolean)
        return std::get<bool>(v.storage()) ? -1 : 0;
    return toLong(v);
}

Value logical(BinaryOp op, const Value& a, const Value& b)
{
    // Two Boolean operands give a Boolean. Otherwise the result is an Integer when each side is
    // Integer-width or Null, and a Long in all other cases.
    const bool booleans = a.type() == Type::Boolean && b.type() == Type::Boolean;
    auto typed = [&](std::int64_t r) {
        if (booleans)
            return Value::fromBool(r != 0);
        const bool integer = (isNull(a) || widthOf(a) == Width::Integer)
                             && (isNull(b) || widthOf(b) == Width::Integer);
        return integralResult(r, integer);
    };
    if (isNull(a) || isNull(b)) {
        // Null is "unknown": the result is known only where the other side decides it.
        if (isNull(a) && isNull(b))
            return Value::null();
        const Value& known = isNull(a) ? b : a;
        const std::int64_t k = bitsOf(known);
        // Examples: Null And False gives False, Null And 0 gives Integer 0, and Null Or True gives
        // True. Null And True, and any Xor or Eqv with a Null, stay Null.
        if (op == BinaryOp::And && k == 0)
            return known.type() == Type::Boolean ? Value::fromBool(false) : typed(0);
        if (op == BinaryOp::Or && k == -1)
            return known.type() == Type::Boolean ? Value::fromBool(true) : typed(-1);
        // Imp is not symmetric: False Imp Null and Null Imp True are True whatever Null stands
        // for, while True Imp Null and Null Imp False stay Null.
        if (op == BinaryOp::Imp && ((isNull(b) && k == 0) || (isNull(a) && k == -1)))
            return known.type() == Type::Boolean ? Value::fromBool(true) : typed(-1);
        return Value::null();
    }
    const std::int64_t x = bitsOf(a);
    const std::int64_t y = bitsOf(b);
    switch (op) {
    case BinaryOp::And: return typed(x & y);
    case BinaryOp::Or: return typed(x | y);
    case BinaryOp::Xor: return typed(x ^ y);
    // Eqv is bitwise equality, so True Eqv True is ~0 = -1, which is True. Imp below is (Not x) Or
    // y, taken bit by bit.
    case BinaryOp::Eqv: return typed(~(x ^ y));
    default: return typed(~x | y);
    }
}

int sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

int numericOrder(const Value& a, const Value& b) { return sign(toDouble(a) - toDouble(b)); }

int textOrder(const std::string& a, const std::string& b)
{
    // A byte-wise comparison with no case folding, so "a" sorts after "B".
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// CStr of a number with `digits` significant digits: the plain form, or the
// exponent form (1E+15, 6.66666666666667E-02) where the plain one would need more.
std::string formatDigits(double value, int digits)
{
    // Zero has no leading digit for the scientific form below, so it is returned directly;
    // negative zero also prints as 0.
    if (value == 0)
        return "0";
    // d.ddd...e[+-]xx
    char buf[64];
    // to_chars with digits - 1 decimals yields exactly `digits` significant digits, already
    // rounded. For example, 123.5 with 15 digits becomes 1.23500000000000e+02.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));

    std::string out;
    if (text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    std::string mantissa;
    for (char c : text.substr(0, e))
        if (c != '.')
            mantissa += c;
    // Trailing zeros are dropped, leaving only the significant digits: mantissa 1235 with exponent
    // 2 for the example above.
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    int exponent = 0;
    std::string_view exp = text.substr(e + 1);
    if (exp.front() == '+')
        exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);

    const int n = static_cast<int>(mantissa.size());
    // The exponent form is used when the integer part needs more than `digits` places, or when
    // leading zeros plus the mantissa exceed that many. For 2/30, the mantissa is 666666666666667
    // (n = 15) with exponent -2, and 1 + 15 > 15 gives 6.66666666666667E-02.
    if (exponent >= digits || (exponent < 0 && -exponent - 1 + n > digits)) {
        out += mantissa[0];
        if (n > 1) {
            out += '.';
            out.append(mantissa, 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        const int mag = exponent < 0 ? -exponent : exponent;
        // The exponent always has at least two digits, as in E+05 or E-02.
        if (mag < 10)
            out += '0';
        out += std::to_string(mag);
    } else if (exponent >= 0) {
        // If the mantissa ends before the decimal point, it is padded with zeros: mantissa 12 with
        // exponent 3 gives 1200. Otherwise the point is inserted after exponent + 1 digits: 1235
        // with exponent 2 gives 123.5.
        if (n <= exponent + 1) {
            out += mantissa;
            out.append(static_cast<std::size_t>(exponent + 1 - n), '0');
        } else {
            out.append(mantissa, 0, static_cast<std::size_t>(exponent + 1));
            out += '.';
            out.append(mantissa, static_cast<std::size_t>(exponent + 1));
        }
    } else {
        // For 0.05, the mantissa is 5 with exponent -2: one zero after "0." gives 0.05.
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += mantissa;
    }
    return out;
}

}  // namespace

// Never returns; every conversion and operator relies on this throw to abandon the current
// computation.
void fail(std::string description) { throw Fault{std::move(description)}; }

void failTypeMismatch(const Value& operand)
{
    if (operand.type() == Type::String) {
        std::string text = std::get<std::string>(operand.storage());
        // Long strings are cut to their first 40 bytes plus "..." so the message stays short.
        if (text.size() > 40)
            text = text.substr(0, 40) + "...";
        fail("Type mismatch: '[string: \"" + text + "\"]'");
    }
    fail("Type mismatch");
}

double roundHalfEven(double x)
{
    // floor keeps negative values right: -2.5 has floor -3 and rest 0.5, and since -3 is odd the
    // result is -2. Likewise 2.5 stays 2 and 3.5 becomes 4.
    double r = std::floor(x);
    const double rest = x - r;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(r, 2.0) != 0.0))
        r += 1.0;
    return r;
}

std::optional<double> parseNumber(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    // Surrounding blanks and one leading '+' are removed before the shape check, so " +12 " parses
    // as 12.
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);

    // Check the shape ourselves: from_chars alone would accept a prefix.
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    std::size_t digits = 0;
    auto isDigit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    while (isDigit(i)) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (isDigit(i)) {
            ++i;
            ++digits;
        }
    }
    // At least one digit is needed on either side of the point: "5." and ".5" pass, while "." and
    // the empty text fail.
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        // An exponent marker needs digits after it, so "1e" and "1e+" are refused.
        if (!isDigit(i))
            return std::nullopt;
        while (isDigit(i))
            ++i;
    }
    // Anything left over, such as the "x10" of "0x10" or the "abc" of "12abc", makes the whole
    // text non-numeric.
    if (i != text.size())
        return std::nullopt;

    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Well-formed text that is out of range, like "1e999", is refused here rather than becoming
    // infinity.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string formatDouble(double value) { return formatDigits(value, 15); }

std::string formatSingle(float value) { return formatDigits(value, 7); }

double toDouble(const Value& v)
{
    const auto& s = v.storage();
    switch (v.type()) {
    case Type::Empty:
        return 0;
    case Type::Null:
        fail("Invalid use of Null");
    case Type::Boolean:
        return std::get<bool>(s) ? -1 : 0;
    case Type::Integer:
        return std::get<std::int16_t>(s);
    case Type::Long:
        return std::get<std::int32_t>(s);
    case Type::Single:
        return std::get<float>(s);
    case Type::Double:
        return std::get<double>(s);
    case Type::String:
        // Non-numeric strings fail through failTypeMismatch, which quotes the string in the
        // message.
        if (auto d = parseNumber(std::get<std::string>(s)))
            return *d;
        failTypeMismatch(v);
    case Type::Array:
        break;
    }
    fail("Type mismatch");
}

std::int32_t toLong(const Value& v)
{
    switch (v.type()) {
    case Type::Boolean:
    case Type::Integer:
    case Type::Long:
        // Integral subtypes already fit in 32 bits, so they skip rounding and the range check.
        return static_cast<std::int32_t>(integralOf(v));
    default:
        break;
    }
    // Values are rounded first and checked afterwards. So 2147483647.4 becomes 2147483647, while
    // 2147483647.5 rounds to the even 2147483648 and overflows.
    const double d = roundHalfEven(toDouble(v));
    if (!(d >= static_cast<double>(kLongMin) && d <= static_cast<double>(kLongMax)))
        fail("Overflow");
    return static_cast<std::int32_t>(d);
}

bool toBoolean(const Value& v)
{
    switch (v.type()) {
    case Type::Empty:
    case Type::Null:
        return false;
    case Type::Boolean:
        return std::get<bool>(v.storage());
    case Type::String: {
        const std::string& s = std::get<std::string>(v.storage());
        std::string lower;
        for (char c : s)
            lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower == "true")
            return true;
        if (lower == "false")
            return false;
        return toDouble(v) != 0;
    }
    default:
        return toDouble(v) != 0;
    }
}

std::string toText(const Value& v)
{
    // Unlike the & operator, CStr refuses Null.
    if (v.type() == Type::Null)
        fail("Invalid use of Null");
    if (v.type() == Type::Array)
        fail("Type mismatch");
    return v.toString();
}

Value finiteDouble(double d)
{
    if (!std::isfinite(d))
        fail("Overflow");
    return Value::fromDouble(d);
}

Value singleResult(double d)
{
    if (!std::isfinite(d))
        fail("Overflow");
    // Finite results can still exceed the float range, e.g. Single 3E+38 * 10; such a result comes
    // back as a Double instead of an infinite Single.
    if (std::fabs(d) > FLT_MAX)
        return Value::fromDouble(d);
    return Value::fromSingle(static_cast<float>(d));
}

Value integralResult(std::int64_t v, bool preferInteger)
{
    // With preferInteger, values from -32768 to 32767 stay Integer. Otherwise v gets the narrower
    // of Long and Double that holds it, so 40000 becomes a Long even when Integer was preferred.
    if (preferInteger && v >= std::numeric_limits<std::int16_t>::min()
        && v <= std::numeric_limits<std::int16_t>::max())
        return Value::fromInteger(static_cast<std::int16_t>(v));
    if (v >= kLongMin && v <= kLongMax)
        return Value::fromLong(static_cast<std::int32_t>(v));
    return Value::fromDouble(static_cast<double>(v));
}

std::optional<int> compareValues(const Value& a, const Value& b, Literals literals)
{
    // Null on either side makes the order unknown; applyBinary turns that into a Null result.
    if (isNull(a) || isNull(b))
        return std::nullopt;
    if (a.type() == Type::Array || b.type() == Type::Array)
        fail("Type mismatch");
    const bool sa = a.type() == Type::String;
    const bool sb = b.type() == Type::String;
    // Two strings compare byte-wise. Two non-strings (numbers, Booleans, Empty) compare
    // numerically, so Empty = 0 and True < 0.
    if (sa && sb)
        return textOrder(a.toString(), b.toString());
    if (!sa && !sb)
        return numericOrder(a, b);
    // One string and one number (or Empty).
    const Value& text = sa ? a : b;
    const Value& other = sa ? b : a;
    // `way` flips the string-side result to a's side. Comparing a number 5 with a variable "10"
    // and no literals returns way = -1, so 5 < "10".
    const int way = sa ? 1 : -1;  // the order seen from the string's side, turned to a's side
    // Empty against a string compares as the empty string, so Empty = "" and Empty < "a".
    if (other.type() == Type::Empty)
        return way * textOrder(text.toString(), std::string());
    // When the number side is the literal, the string is read as a number: a variable "10" > 9 is
    // True. A variable "abc" > 9 is also True, because it holds no number.
    if (sa ? literals.right : literals.left) {
        if (const auto number = parseNumber(std::get<std::string>(text.storage())))
            return way * sign(*number - toDouble(other));
        return way;  // a string that holds no number stays the greater
    }
    // When the string side is the literal, the number is turned into its text. A variable 5 = "5"
    // is True, and a variable 10 < "9" compares "10" with "9" byte-wise, which is also True.
    if (sa ? literals.left : literals.right)
        return way * textOrder(text.toString(), other.toString());
    return way;  // a number sorts before a string
}

Value applyBinary(BinaryOp op, const Value& a, const Value& b, Literals literals)
{
    switch (op) {
    case BinaryOp::Concat:
        // Null & Null stays Null; with only one Null side, the result is the other side's text.
        if (isNull(a) && isNull(b))
            return Value::null();
        return Value::fromString(joined(concatText(a), concatText(b)));
    case BinaryOp::Eq:
    case BinaryOp::Ne:
    case BinaryOp::Lt:
    case BinaryOp::Gt:
    case BinaryOp::Le:
    case BinaryOp::Ge: {
        const auto c = compareValues(a, b, literals);
        if (!c)
            return Value::null();
        switch (op) {
        case BinaryOp::Eq: return Value::fromBool(*c == 0);
        case BinaryOp::Ne: return Value::fromBool(*c != 0);
        case BinaryOp::Lt: return Value::fromBool(*c < 0);
        case BinaryOp::Gt: return Value::fromBool(*c > 0);
        case BinaryOp::Le: return Value::fromBool(*c <= 0);
        default: return Value::fromBool(*c >= 0);
        }
    }
    case BinaryOp::And:
    case BinaryOp::Or:
    case BinaryOp::Xor:
    case BinaryOp::Eqv:
    case BinaryOp::Imp:
        return logical(op, a, b);
    default:
        break;
    }

    // A Null operand yields Null before any conversion, so Null + "abc" does not raise Type
    // mismatch.
    if (isNull(a) || isNull(b))
        return Value::null();
    switch (op) {
    case BinaryOp::Add: {
        const bool sa = a.type() == Type::String;
        const bool sb = b.type() == Type::String;
        // + joins text only when both sides are strings, or one is a string and the other Empty.
        // So "1" + 2 goes to arithmetic and gives the Double 3.
        if ((sa && sb) || (sa && b.type() == Type::Empty) || (sb && a.type() == Type::Empty))
            return Value::fromString(joined(a.toString(), b.toString()));
        return arithmetic(op, a, b);
    }
    case BinaryOp::Sub:
    case BinaryOp::Mul:
        return arithmetic(op, a, b);
    case BinaryOp::Div: {
        const double x = toDouble(a);
        const double y = toDouble(b);
        // 0 / 0 reports Overflow and any other x / 0 reports Division by zero. The check comes
        // before the widths, so the message does not depend on subtypes.
        if (y == 0)
            fail(x == 0 ? "Overflow" : "Division by zero");
        // A Single divided by a Single or an Integer, or the other way round, stays a Single.
        const Width wa = widthOf(a);
        const Width wb = widthOf(b);
        // Integer / Integer gives a Double (7 / 2 = 3.5), as does anything involving a Long or
        // Double. Only a Single paired with a Single or an Integer yields a Single.
        const bool narrow = (wa == Width::Single || wa == Width::Integer) && (wb == Width::Single || wb == Width::Integer);
        if (narrow && (wa == Width::Single || wb == Width::Single))
            return singleResult(x / y);
        return finiteDouble(x / y);
    }
    case BinaryOp::IntDiv:
    case BinaryOp::Mod:
        return integerDivision(op, a, b);
    case BinaryOp::Pow:
        return power(a, b);
    default:
        break;
    }
    fail("Syntax error");
}

Value applyUnary(UnaryOp op, const Value& a)
{
    const auto& s = a.storage();
    switch (a.type()) {
    // Null passes unchanged through both negation and Not.
    case Type::Null:
        return a;
    case Type::Empty:
        // Empty counts as 0, so -Empty is Integer 0 and Not Empty is Integer -1.
        return Value::fromInteger(op == UnaryOp::Neg ? 0 : -1);
    case Type::Boolean:
        if (op == UnaryOp::Not)
            return Value::fromBool(!std::get<bool>(s));
        // Negating a Boolean gives an Integer: -True is 1 and -False is 0.
        return Value::fromInteger(std::get<bool>(s) ? 1 : 0);
    case Type::Integer: {
        const std::int64_t v = std::get<std::int16_t>(s);
        // Integer -32768 negated is 32768, which integralResult widens to a Long.
        return integralResult(op == UnaryOp::Neg ? -v : ~v, true);
    }
    case Type::Long: {
        const std::int64_t v = std::get<std::int32_t>(s);
        return integralResult(op == UnaryOp::Neg ? -v : ~v, false);
    }
    case Type::Single:
        if (op == UnaryOp::Neg)
            return Value::fromSingle(-std::get<float>(s));
        // Not on a Single, Double or numeric string rounds to a Long and flips its bits: Not 2.5
        // is Not 2, which is -3.
        return Value::fromLong(~toLong(a));
    case Type::Double:
    case Type::String:
        if (op == UnaryOp::Neg)
            return finiteDouble(-toDouble(a));
        return Value::fromLong(~toLong(a));
    case Type::Array:
        break;
    }
    fail("Type mismatch");
}

}  // namespace kv::script::detail
