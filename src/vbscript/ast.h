// The parsed form of a script.  Internal to the script library.
#pragma once

#include "vbscript/operators.h"
#include "vbscript/vbscript.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kv::script::detail {

struct Expr;
struct Stmt;
using ExprPtr = std::unique_ptr<Expr>;
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

struct Expr {
    enum class Kind : std::uint8_t {
        Literal,  // literal
        Name,     // name, name(args...) -- variable, array element or call
        Member,   // name.member, name.member(args...) -- member of a host object
        Unary,    // unary op, operand in args[0]
        Binary,   // binary op, operands in args[0] and args[1]
    };
    Kind kind = Kind::Literal;
    bool hasArgList = false;  // Name/Member written with parentheses
    // A number or a string written as such (also a negated number): in a
    // comparison its subtype is fixed and the other side follows it.
    bool typedLiteral = false;
    UnaryOp unary = UnaryOp::Neg;
    BinaryOp binary = BinaryOp::Add;
    int height = 1;  // levels of the tree below and including this node
    Value literal;
    std::string name;       // lower case
    std::string display;    // as written, for messages
    std::string member;     // lower case
    std::string memberDisplay;
    std::vector<ExprPtr> args;
};

// A condition and the statements it guards: If/ElseIf branches, Select Case arms.
struct Branch {
    int line = 0;
    std::vector<ExprPtr> conditions;
    Block body;
};

struct Stmt {
    enum class Kind : std::uint8_t {
        Assign,  // target = value
        Call,    // target is the called Name/Member expression
        If,      // branches, elseBody
        For,     // var = value To limit [Step step]: body
        Do,      // body with an optional condition at the top or bottom
        Select,  // Select Case value: branches, elseBody
        Exit,
    };
    enum class Loop : std::uint8_t { Forever, WhileTop, UntilTop, WhileBottom, UntilBottom };
    enum class ExitKind : std::uint8_t { Function, Sub, For, Do };

    Kind kind = Kind::Assign;
    int line = 0;
    int endLine = 0;  // Do: the line of Loop
    ExprPtr target;
    ExprPtr value;
    ExprPtr limit;
    ExprPtr step;
    std::string var;
    std::string varDisplay;
    std::vector<Branch> branches;
    bool hasElse = false;
    Block elseBody;
    Block body;
    Loop loop = Loop::Forever;
    ExitKind exit = ExitKind::Function;
};

// A Dim'd variable (scalar when upperBounds is empty) or a Const.
struct Declaration {
    std::string name;  // lower case
    std::string display;
    int line = 0;
    std::vector<std::int32_t> upperBounds;
    bool isConst = false;
    Value constValue;
};

struct Procedure {
    std::string name;  // lower case
    std::string display;
    bool isFunction = false;
    int line = 0;
    std::vector<std::string> params;  // lower case
    std::vector<Declaration> locals;
    Block body;
};

struct Program {
    bool optionExplicit = false;
    std::vector<Declaration> globals;
    std::vector<std::unique_ptr<Procedure>> procedures;
    Block body;  // the global statements
};

}  // namespace kv::script::detail
