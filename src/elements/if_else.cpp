/*
 * Chooses between onTrue and onFalse for doCompare by comparing two operands read through the read
 * rule. handle keeps a copy of the incoming value, reads Op1 and Op2, either of which may use up
 * the event's value, and fires the chosen output with the copy. compare picks the comparison by
 * Op1's kind and converts Op2 to it; byType applies the operator and compareFolded gives a
 * three-way result for strings.
 */
#include "elements/if_else.h"

#include <algorithm>

#include "core/dispatcher.h"
#include "core/read_rule.h"

namespace kv {
namespace {

template <class T>
bool byType(THIIf_else::Type type, const T& a, const T& b) {
    using enum THIIf_else::Type;
    switch (type) {
    case Equal: return a == b;
    case Less: return a < b;
    case Greater: return a > b;
    case LessOrEqual: return a <= b;
    case GreaterOrEqual: return a >= b;
    case NotEqual: return a != b;
    // An unknown Type code compares false.
    default: return false;
    }
}

// Byte by byte as unsigned values after folding a-z to A-Z; a prefix is smaller.
int compareFolded(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto up = [](char c) {
            auto u = static_cast<unsigned char>(c);
            // Only ASCII a-z are folded; bytes from 128 up are compared as they are.
            return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
        };
        const unsigned char x = up(a[i]), y = up(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // "ab" against "AB" gives 0, "ab" against "abc" gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

THIIf_else::THIIf_else(std::string name, Type type, TData op1, TData op2)
    : Element(std::move(name)), type_(type), op1_(std::move(op1)), op2_(std::move(op2)) {}

bool THIIf_else::compare(Type type, const TData& a, const TData& b) {
    switch (a.kind()) {
    // Two NULLs are true whatever the Type, even Less or NotEqual.
    case DataKind::Null: return b.isNull();
    case DataKind::Integer: return byType(type, a.intValue(), b.toInteger());
    case DataKind::Real: return byType(type, a.realValue(), b.toReal());
    case DataKind::String: {
        const std::string other = b.toString();
        if (type == Type::Equal) return a.strValue() == other;
        if (type == Type::NotEqual) return a.strValue() != other;
        // The three-way result is compared with 0 by the same operator: Less for "apple" and
        // "Banana" folds to 'A' < 'B', so -1 < 0 is true.
        return byType(type, compareFolded(a.strValue(), other), 0);
    }
    default: return false;
    }
}

void THIIf_else::handle(int, TData& value, std::uint16_t) {
    // Copied first because the reads below may use up value; the event goes out as it came in.
    const TData incoming = value;
    const TData a = readValue(Op1, op1_, value);
    const TData b = readValue(Op2, op2_, value);
    fireLast(compare(type_, a, b) ? onTrue : onFalse, incoming);
}

void THIIf_else::describe(SettingsWriter& out) const {
    out.integer("Type", static_cast<int>(type_));
    out.data("Op1", op1_);
    out.data("Op2", op2_);
}

}  // namespace kv
