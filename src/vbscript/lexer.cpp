/*
 * Turns script text into a vector of tokens in one pass, each step adding at most one token
 * stamped with its source line. Blanks, comments and line continuations are dropped, and each line
 * end becomes a Newline token. The list ends with an Eof token. The first bad character, number,
 * string or over-long name instead ends it with an Invalid token whose text is the message.
 * lowerName is the case folding that both the keyword lookup and the engine's name tables rely on.
 */
#include "vbscript/lexer.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

namespace kv::script::detail {

namespace {

// A longer word ends the token list with "Identifier too long".
constexpr std::size_t kMaxIdentifierLength = 255;

// These classes are ASCII-only, so any other byte reaches punctuation and fails as "Invalid
// character".
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isOctDigit(char c) { return c >= '0' && c <= '7'; }

Tok keyword(const std::string& lower)
{
    // Built once on first use and looked up by the lowered word, so keywords ignore case. A
    // reserved word gets KwReserved rather than Identifier.
    static const std::unordered_map<std::string, Tok> table = {
        {"and", Tok::KwAnd}, {"or", Tok::KwOr}, {"not", Tok::KwNot}, {"xor", Tok::KwXor},
        {"eqv", Tok::KwEqv}, {"imp", Tok::KwImp}, {"mod", Tok::KwMod},
        {"byref", Tok::KwByRef}, {"byval", Tok::KwByVal}, {"call", Tok::KwCall},
        {"case", Tok::KwCase}, {"const", Tok::KwConst}, {"dim", Tok::KwDim}, {"do", Tok::KwDo},
        {"else", Tok::KwElse}, {"elseif", Tok::KwElseIf}, {"empty", Tok::KwEmpty},
        {"end", Tok::KwEnd}, {"exit", Tok::KwExit}, {"false", Tok::KwFalse}, {"for", Tok::KwFor},
        {"function", Tok::KwFunction}, {"if", Tok::KwIf}, {"let", Tok::KwLet},
        {"loop", Tok::KwLoop}, {"next", Tok::KwNext}, {"null", Tok::KwNull},
        {"option", Tok::KwOption}, {"private", Tok::KwPrivate}, {"public", Tok::KwPublic},
        {"select", Tok::KwSelect}, {"set", Tok::KwSet}, {"step", Tok::KwStep}, {"sub", Tok::KwSub},
        {"then", Tok::KwThen}, {"to", Tok::KwTo}, {"true", Tok::KwTrue}, {"until", Tok::KwUntil},
        {"wend", Tok::KwWend}, {"while", Tok::KwWhile},
        // Reserved by the language, not supported here: using them is a syntax error.
        {"class", Tok::KwReserved}, {"each", Tok::KwReserved}, {"erase", Tok::KwReserved},
        {"in", Tok::KwReserved}, {"is", Tok::KwReserved}, {"me", Tok::KwReserved},
        {"new", Tok::KwReserved}, {"nothing", Tok::KwReserved}, {"on", Tok::KwReserved},
        {"preserve", Tok::KwReserved}, {"property", Tok::KwReserved},
        {"redim", Tok::KwReserved}, {"stop", Tok::KwReserved}, {"with", Tok::KwReserved},
    };
    const auto it = table.find(lower);
    return it == table.end() ? Tok::Identifier : it->second;
}

class Lexer {
public:
    explicit Lexer(std::string_view text) : src_(text)
    {
        // Text after the first NUL is ignored. at() also answers '\0' past the end, so lookahead
        // needs no bounds checks.
        const std::size_t nul = src_.find('\0');
        if (nul != std::string_view::npos)
            src_ = src_.substr(0, nul);
    }

    std::vector<Token> run()
    {
        while (step()) {
        }
        return std::move(out_);
    }

private:
    char at(std::size_t k) const { return k < src_.size() ? src_[k] : '\0'; }

    void push(Tok kind, std::string text = {}, Value number = {})
    {
        out_.push_back(Token{kind, line_, std::move(text), std::move(number)});
    }

    bool invalid(const char* message)
    {
        // The message goes in the token's text, and step's false return ends run, so no Eof token
        // follows.
        push(Tok::Invalid, message);
        return false;
    }

    void skipToLineEnd()
    {
        // Stops before the line end, so a comment still leaves its Newline token.
        while (pos_ < src_.size() && src_[pos_] != '\r' && src_[pos_] != '\n')
            ++pos_;
    }

    // Consumes one line end (CR LF, LF or CR) at pos_.
    void lineEnd()
    {
        // CR LF counts as one line end; a lone CR or LF counts as one too.
        if (at(pos_) == '\r' && at(pos_ + 1) == '\n')
            pos_ += 2;
        else
            ++pos_;
        ++line_;
    }

    // One token (or a skipped blank/comment); false once the list is complete.
    bool step()
    {
        if (pos_ >= src_.size()) {
            push(Tok::Eof);
            return false;
        }
        const char c = src_[pos_];
        if (c == ' ' || c == '\t') {
            ++pos_;
            return true;
        }
        if (c == '\r' || c == '\n') {
            // The Newline token carries the number of the line it ends, since line_ is advanced
            // afterwards.
            push(Tok::Newline);
            lineEnd();
            return true;
        }
        if (c == '\'') {
            skipToLineEnd();
            return true;
        }
        // A continuation emits no token but still advances line_. A '_' followed by other text, or
        // by the end of the text, is an error. Names cannot start with '_', since word needs a
        // letter first.
        if (c == '_') {
            // Line continuation: '_' with only blanks up to the line end.
            std::size_t k = pos_ + 1;
            while (at(k) == ' ' || at(k) == '\t')
                ++k;
            if (at(k) != '\r' && at(k) != '\n')
                return invalid("Invalid character");
            pos_ = k;
            lineEnd();
            return true;
        }
        if (isAlpha(c))
            return word();
        // A '.' followed by a digit starts a number, unless it follows a name or ')'. So ".5" is a
        // number, but "x.5" is x, Dot, 5.
        if (isDigit(c) || (c == '.' && isDigit(at(pos_ + 1)) && !afterOperand()))
            return decimal();
        if (c == '"')
            return string();
        if (c == '&') {
            const char n = at(pos_ + 1);
            // '&' followed by H or O and a digit of that radix is a number. Otherwise it is the
            // concatenation operator: "a & b" and "a &hz" both give Amp.
            if ((n == 'h' || n == 'H') && isHexDigit(at(pos_ + 2)))
                return radix(16);
            if ((n == 'o' || n == 'O') && isOctDigit(at(pos_ + 2)))
                return radix(8);
            ++pos_;
            push(Tok::Amp);
            return true;
        }
        return punctuation(c);
    }

    bool afterOperand() const
    {
        return !out_.empty()
               && (out_.back().kind == Tok::Identifier || out_.back().kind == Tok::RParen);
    }

    bool word()
    {
        const std::size_t start = pos_;
        // The token keeps the source spelling for messages; only the keyword test uses the lowered
        // form.
        while (isAlpha(at(pos_)) || isDigit(at(pos_)) || at(pos_) == '_')
            ++pos_;
        std::string text(src_.substr(start, pos_ - start));
        if (text.size() > kMaxIdentifierLength)
            return invalid("Identifier too long");
        const std::string lower = lowerName(text);
        // Rem is a comment like the quote: the rest of the line is skipped.
        if (lower == "rem") {
            skipToLineEnd();
            return true;
        }
        push(keyword(lower), std::move(text));
        return true;
    }

    bool decimal()
    {
        const std::size_t start = pos_;
        bool integral = true;
        while (isDigit(at(pos_)))
            ++pos_;
        if (at(pos_) == '.') {
            integral = false;
            ++pos_;
            while (isDigit(at(pos_)))
                ++pos_;
        }
        const char e = at(pos_);
        // An exponent counts only when digits follow it, so in "1e" the 'e' is left to start the
        // next token.
        if ((e == 'e' || e == 'E')
            && (isDigit(at(pos_ + 1))
                || ((at(pos_ + 1) == '+' || at(pos_ + 1) == '-') && isDigit(at(pos_ + 2))))) {
            integral = false;
            pos_ += 2;
            while (isDigit(at(pos_)))
                ++pos_;
        }
        std::string_view text = src_.substr(start, pos_ - start);
        double value = 0;
        const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
        // Values beyond double range, like "1e999", fail as "Invalid number".
        if (res.ec != std::errc() || !std::isfinite(value))
            return invalid("Invalid number");
        Value number;
        // Minus is a separate token, so literals are never negative here. 100 becomes an Integer,
        // 40000 a Long, 3000000000 a Double, and "1.0" is always a Double. "-32768" lexes as Minus
        // followed by the Long 32768.
        if (integral && value <= 32767)
            number = Value::fromInteger(static_cast<std::int16_t>(value));
        else if (integral && value <= 2147483647.0)
            number = Value::fromLong(static_cast<std::int32_t>(value));
        else
            number = Value::fromDouble(value);
        push(Tok::Number, std::string(text), std::move(number));
        return true;
    }

    // &Hxxxx / &Oxxx: up to 16 bits is an Integer, up to 32 bits a Long, both
    // taken as two's complement (&HFFFF is -1); a trailing '&' asks for a Long.
    bool radix(int base)
    {
        const std::size_t start = pos_;
        // Skips the '&' and the radix letter. (c | 0x20) lowers a hex letter before its digit
        // value is taken.
        pos_ += 2;
        std::uint64_t value = 0;
        while (base == 16 ? isHexDigit(at(pos_)) : isOctDigit(at(pos_))) {
            const char c = at(pos_);
            const int digit = isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
            value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
            // More than 32 bits of value fails as "Invalid number".
            if (value > 0xFFFFFFFFu)
                return invalid("Invalid number");
            ++pos_;
        }
        const bool forceLong = at(pos_) == '&';
        if (forceLong)
            ++pos_;
        Value number;
        // &HFFFF is 65535, which fits 16 bits and becomes the Integer -1. &H10000 becomes the Long
        // 65536, &HFFFF& the Long 65535, and &HFFFFFFFF the Long -1.
        if (!forceLong && value <= 0xFFFF)
            number = Value::fromInteger(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
        else
            number = Value::fromLong(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
        push(Tok::Number, std::string(src_.substr(start, pos_ - start)), std::move(number));
        return true;
    }

    bool string()
    {
        ++pos_;
        std::string text;
        for (;;) {
            const char c = at(pos_);
            // A string cannot span lines or run to the end of the text.
            if (pos_ >= src_.size() || c == '\r' || c == '\n')
                return invalid("Unterminated string constant");
            ++pos_;
            if (c == '"') {
                // A doubled quote stands for one quote character; a single quote ends the string.
                // The token's text excludes the enclosing quotes.
                if (at(pos_) != '"')
                    break;
                ++pos_;
            }
            text += c;
        }
        push(Tok::String, std::move(text));
        return true;
    }

    bool punctuation(char c)
    {
        Tok kind;
        std::size_t length = 1;
        switch (c) {
        case ':': kind = Tok::Colon; break;
        case '(': kind = Tok::LParen; break;
        case ')': kind = Tok::RParen; break;
        case ',': kind = Tok::Comma; break;
        case '.': kind = Tok::Dot; break;
        case '+': kind = Tok::Plus; break;
        case '-': kind = Tok::Minus; break;
        case '*': kind = Tok::Star; break;
        case '/': kind = Tok::Slash; break;
        case '\\': kind = Tok::Backslash; break;
        case '^': kind = Tok::Caret; break;
        case '=': kind = Tok::Eq; break;
        // Two-character operators are found by looking one character ahead: "<=" is Le, "<>" is
        // Ne, and '<' alone is Lt.
        case '<':
            kind = Tok::Lt;
            if (at(pos_ + 1) == '=') {
                kind = Tok::Le;
                length = 2;
            } else if (at(pos_ + 1) == '>') {
                kind = Tok::Ne;
                length = 2;
            }
            break;
        case '>':
            kind = Tok::Gt;
            if (at(pos_ + 1) == '=') {
                kind = Tok::Ge;
                length = 2;
            }
            break;
        default:
            return invalid("Invalid character");
        }
        pos_ += length;
        push(kind);
        return true;
    }

    // Only a view of the text is kept, so the text must outlive the Lexer; tokenize uses it within
    // one expression.
    std::string_view src_;
    std::size_t pos_ = 0;
    int line_ = 1;
    std::vector<Token> out_;
};

}  // namespace

std::vector<Token> tokenize(std::string_view text) { return Lexer(text).run(); }

// Folds only ASCII A to Z; all other bytes are copied unchanged.
std::string lowerName(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace kv::script::detail
