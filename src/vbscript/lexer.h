// Tokens of the script language.  Internal to the script library.
#pragma once

#include "vbscript/vbscript.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv::script::detail {

enum class Tok : std::uint8_t {
    Eof,
    Invalid,  // text holds the error message
    Newline,
    Colon,
    Identifier,
    Number,
    String,
    LParen, RParen, Comma, Dot,
    Plus, Minus, Star, Slash, Backslash, Caret, Amp,
    Eq, Ne, Lt, Gt, Le, Ge,
    // Keywords; every token from here on has its spelling in text.
    KwAnd, KwOr, KwNot, KwXor, KwEqv, KwImp, KwMod,
    KwByRef, KwByVal, KwCall, KwCase, KwConst, KwDim, KwDo, KwElse, KwElseIf, KwEmpty,
    KwEnd, KwExit, KwFalse, KwFor, KwFunction, KwIf, KwLet, KwLoop, KwNext, KwNull,
    KwOption, KwPrivate, KwPublic, KwSelect, KwSet, KwStep, KwSub, KwThen, KwTo, KwTrue,
    KwUntil, KwWend, KwWhile,
    KwReserved,  // a word VBScript reserves for features this engine does not have
};

inline bool isKeyword(Tok t) { return t >= Tok::KwAnd; }

struct Token {
    Tok kind = Tok::Eof;
    int line = 1;
    std::string text;  // identifier/keyword spelling, string contents, or error message
    Value number;      // Number tokens
};

// Splits a script into tokens.  Reading stops at the first thing that is no
// token, which becomes an Invalid token; the list always ends with Eof or
// Invalid.  A NUL byte ends the text, as it does for the C strings hosts pass.
std::vector<Token> tokenize(std::string_view text);

// ASCII lower case, for names (which the language matches case-insensitively).
std::string lowerName(std::string_view name);

}  // namespace kv::script::detail
