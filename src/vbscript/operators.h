// Conversions and operators on Values, with VBScript's coercion rules.
// Internal to the script library.
#pragma once

#include "vbscript/vbscript.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv::script::detail {

// A runtime error on its way to the nearest Engine entry point.
struct Fault {
    std::string description;
};

// Strings longer than this end the script with "Out of memory" instead of
// exhausting the host's memory.
constexpr std::size_t kMaxStringLength = std::size_t{1} << 24;

// What all the values of a running script may hold together (see Charge).
constexpr std::size_t kMaxScriptMemory = std::size_t{128} << 20;
// Making values costs time as statements do: every so many bytes claimed
// count as one step against the step limit, so that a loop copying long
// texts ends as soon as an empty loop of the same cost would.
constexpr std::size_t kBytesPerStep = 4096;

// Sets the limit for the values claimed while it lives (Charge).
class MemoryLimit {
public:
    explicit MemoryLimit(std::size_t bytes);
    ~MemoryLimit();
    MemoryLimit(const MemoryLimit&) = delete;
    MemoryLimit& operator=(const MemoryLimit&) = delete;

private:
    std::size_t saved_;
};

// The bytes ever claimed by values in this thread.
std::uint64_t bytesClaimed();

[[noreturn]] void fail(std::string description);
// "Type mismatch", naming the offending string the way VBScript does.
[[noreturn]] void failTypeMismatch(const Value& operand);

enum class BinaryOp : std::uint8_t {
    Add, Sub, Mul, Div, IntDiv, Mod, Pow, Concat,
    Eq, Ne, Lt, Gt, Le, Ge,
    And, Or, Xor, Eqv, Imp,
};
enum class UnaryOp : std::uint8_t { Neg, Not };

// Which operands of a comparison are written in the script as a number or a
// string (a literal, also a negated number): their subtype is fixed, and the
// other side is compared as that subtype.
struct Literals {
    bool left = false;
    bool right = false;
};

Value applyBinary(BinaryOp op, const Value& a, const Value& b, Literals literals = {});
Value applyUnary(UnaryOp op, const Value& a);

// Three-way comparison as VBScript's comparison operators do it; nullopt when
// either side is Null.  Two numbers compare as numbers, two strings byte by
// byte; Empty counts as 0 against a number and as "" against a string.  A
// number and a string held in variables or given by functions do not compare
// their contents: the number is the smaller.  Where one of them is a literal,
// the other is converted to its subtype: a string against a literal number
// compares as the number it holds (one that holds none is still the greater),
// and a number against a literal string compares as its text.  Two literals
// compare as numbers where the string holds one.
std::optional<int> compareValues(const Value& a, const Value& b, Literals literals = {});

// Round half to even, as VBScript does for CInt, CLng, \, Mod and indices.
double roundHalfEven(double x);

// Parses text the way VBScript's numeric conversions accept it: optional
// blanks, sign, digits with an optional '.' and exponent.  Locale-independent.
std::optional<double> parseNumber(std::string_view text);
// CStr of a Double: up to 15 significant digits, exponent form (1E+15,
// 6.66666666666667E-02) where the plain form would not fit in 15 digits.
std::string formatDouble(double value);
// CStr of a Single: up to 7 significant digits, in the same forms.
std::string formatSingle(float value);

// Conversions used by the operators and built-ins; they throw Fault.
double toDouble(const Value& v);   // Empty -> 0, Boolean -> -1/0, numeric strings
std::int32_t toLong(const Value& v);  // toDouble, rounded half to even, range-checked
bool toBoolean(const Value& v);    // numbers (nonzero), "True"/"False", numeric strings
std::string toText(const Value& v);  // CStr; Null -> "Invalid use of Null"

// The Double as a Value, or "Overflow" if it is not finite.
Value finiteDouble(double d);
// A result of Single arithmetic: a Single, or a Double where it does not fit.
Value singleResult(double d);
// Chooses Integer, Long or Double for an integral result.
Value integralResult(std::int64_t v, bool preferInteger);

}  // namespace kv::script::detail
