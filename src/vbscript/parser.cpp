/*
 * Turns script text into a Program by recursive descent over the token list that tokenize produces
 * up front. Parser walks the tokens with pos_ and records everything into program_. Dim, Const,
 * Sub and Function yield declarations and procedures rather than statements, and proc_ decides
 * whether they go to the current procedure or to the globals. Counters for nesting, open blocks,
 * one-line Ifs and enclosing For/Do loops decide which statements are allowed where and cap the
 * recursion depth. Every error, including an Invalid token from the lexer, is thrown as a
 * CompileFault with a line number. Const values are folded with the runtime operators during
 * parsing.
 */
#include "vbscript/parser.h"

#include "vbscript/lexer.h"

#include <algorithm>
#include <unordered_set>

namespace kv::script::detail {

namespace {

// Nesting of parentheses, unary operators and blocks; deeper text is refused
// so that neither parsing nor running it can overflow the native stack.
constexpr int kMaxNesting = 100;
// Levels of an expression tree, which long operator chains build without nesting.
constexpr int kMaxExprHeight = 400;
// Cap on the product of a Dim's dimension sizes, checked as each bound is read.
constexpr std::size_t kMaxArrayElements = std::size_t{1} << 20;

class Parser {
public:
    explicit Parser(std::string_view text) : toks_(tokenize(text)) {}

    std::unique_ptr<Program> parse()
    {
        auto program = std::make_unique<Program>();
        program_ = program.get();
        skipSeparators();
        // Option Explicit is recognised only before the first statement, though blank lines and
        // colons may precede it. "Explicit" is an ordinary identifier, compared
        // case-insensitively.
        if (check(Tok::KwOption)) {
            advance();
            if (!check(Tok::Identifier) || lowerName(peek().text) != "explicit")
                error("Expected 'Explicit'");
            advance();
            expectStatementEnd();
            program->optionExplicit = true;
        }
        program->body = parseBlock();
        // parseBlock stops at any block-ending word, and at top level none of them is valid. A
        // stray Loop gets its own message; End, Next, Wend, Else, ElseIf and Case report "Syntax
        // error".
        if (!check(Tok::Eof))
            error(check(Tok::KwLoop) ? "'loop' without 'do'" : "Syntax error");
        return program;
    }

private:
    // Counts one level of nesting for as long as it lives.
    class Nest {
    public:
        explicit Nest(Parser& p) : p_(p)
        {
            // A Nest is taken on each recursive parse step (expressions, Not and signs, If, loops,
            // Select), so the C++ recursion depth stays bounded; the 101st level fails.
            if (++p_.depth_ > kMaxNesting)
                p_.error("Out of stack space");
        }
        ~Nest() { --p_.depth_; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;

    private:
        Parser& p_;
    };

    // ---- scanning -------------------------------------------------------

    const Token& peek()
    {
        // An Invalid token is reported only when parsing reaches it, with the lexer's own message
        // and line, so all text before it parses first.
        const Token& t = toks_[pos_];
        if (t.kind == Tok::Invalid)
            throw CompileFault{t.text, t.line};
        return t;
    }
    bool check(Tok kind) { return peek().kind == kind; }
    const Token& advance()
    {
        const Token& t = peek();
        // The list always ends with Eof or Invalid, so pos_ stops on that last token and every
        // later peek keeps seeing it.
        if (pos_ + 1 < toks_.size())
            ++pos_;
        return t;
    }
    bool match(Tok kind)
    {
        if (!check(kind))
            return false;
        advance();
        return true;
    }
    const Token& consume(Tok kind, const char* message)
    {
        if (!check(kind))
            error(message);
        return advance();
    }
    [[noreturn]] void error(std::string message)
    {
        // The line is that of the token where parsing stopped, which can be later than the start
        // of the construct being parsed.
        throw CompileFault{std::move(message), toks_[pos_].line};
    }

    bool atStatementEnd()
    {
        const Tok k = peek().kind;
        // Inside a one-line If, Else also ends a statement, so "If c Then x = 1 Else x = 2" stops
        // the first assignment at Else.
        return k == Tok::Newline || k == Tok::Colon || k == Tok::Eof
               || (singleLine_ > 0 && k == Tok::KwElse);
    }
    void expectStatementEnd()
    {
        if (!atStatementEnd())
            error("Expected end of statement");
    }
    void skipSeparators()
    {
        while (check(Tok::Newline) || check(Tok::Colon))
            advance();
    }

    // ---- names ------------------------------------------------------------

    void declare(const std::string& lower, const std::string& display, int line)
    {
        // Globals and the current procedure's names are separate sets, so a local may reuse a
        // global name but not another local's name or its procedure's own name.
        auto& names = proc_ ? localNames_ : globalNames_;
        if (!names.insert(lower).second)
            throw CompileFault{"Name redefined: '" + display + "'", line};
    }

    // ---- statements -------------------------------------------------------

    bool atBlockEnd()
    {
        switch (peek().kind) {
        case Tok::Eof:
        case Tok::KwEnd:
        case Tok::KwElse:
        case Tok::KwElseIf:
        case Tok::KwLoop:
        case Tok::KwNext:
        case Tok::KwWend:
        case Tok::KwCase:
            return true;
        default:
            return false;
        }
    }

    // Statements up to a word that ends the enclosing block (or the end of text).
    Block parseBlock()
    {
        Block block;
        for (;;) {
            skipSeparators();
            if (atBlockEnd())
                return block;
            if (StmtPtr s = parseStatement())
                block.push_back(std::move(s));
            // A statement consumes nothing past its end. This check demands a line break, colon or
            // end of text after it, so two statements on one line need a ":".
            if (!match(Tok::Newline) && !match(Tok::Colon) && !check(Tok::Eof))
                error("Expected end of statement");
        }
    }

    // The statements of a one-line If: up to the line end or its Else.
    Block parseLineStatements()
    {
        Block block;
        for (;;) {
            // Colons separate the statements of the line; repeated ones are skipped.
            if (match(Tok::Colon))
                continue;
            // The terminator is not consumed: parseIf looks for the Else itself, and the enclosing
            // block still needs the Newline.
            if (check(Tok::Newline) || check(Tok::Eof) || check(Tok::KwElse))
                return block;
            if (StmtPtr s = parseStatement())
                block.push_back(std::move(s));
            expectStatementEnd();
        }
    }

    // Returns nullptr for declarations, which produce no run-time statement.
    StmtPtr parseStatement()
    {
        switch (peek().kind) {
        case Tok::KwDim:
            advance();
            parseDimNames();
            return nullptr;
        case Tok::KwConst:
            parseConst();
            return nullptr;
        case Tok::KwPublic:
        case Tok::KwPrivate:
            parseVisibility();
            return nullptr;
        case Tok::KwFunction:
        case Tok::KwSub:
            parseProcedure();
            return nullptr;
        case Tok::KwIf:
            return parseIf();
        case Tok::KwFor:
            return parseFor();
        case Tok::KwDo:
            return parseDo();
        case Tok::KwWhile:
            return parseWhile();
        case Tok::KwSelect:
            return parseSelect();
        case Tok::KwExit:
            return parseExit();
        case Tok::KwCall:
            return parseCallOrAssignment(true);
        case Tok::KwSet:
        case Tok::KwLet:
            advance();
            return parseAssignment();
        case Tok::Identifier:
            return parseCallOrAssignment(false);
        // A statement cannot begin with a value; such starts get a more specific message than
        // other unexpected tokens.
        case Tok::Number:
        case Tok::String:
        case Tok::LParen:
            error("Expected statement");
        default:
            error("Syntax error");
        }
    }

    StmtPtr makeStmt(Stmt::Kind kind, int line)
    {
        auto s = std::make_unique<Stmt>();
        s->kind = kind;
        s->line = line;
        return s;
    }

    void parseDimNames()
    {
        do {
            const Token& nameTok = consume(Tok::Identifier, "Expected identifier");
            Declaration d;
            d.display = nameTok.text;
            d.name = lowerName(d.display);
            d.line = nameTok.line;
            if (match(Tok::LParen)) {
                std::size_t count = 1;
                do {
                    const Token& bound = peek();
                    const Type t = bound.number.type();
                    // Bounds must be literal Integer or Long numbers. Names, expressions, Doubles
                    // such as 2.0, and bounds written with a leading "-" (a Minus token) are
                    // refused.
                    if (bound.kind != Tok::Number || (t != Type::Integer && t != Type::Long))
                        error("Expected integer constant");
                    const std::int32_t upper = static_cast<std::int32_t>(*bound.number.toNumber());
                    // A bound n gives n + 1 elements along its dimension. Dim a(1023, 1023) holds
                    // exactly 2^20 elements and passes, while a(1024, 1023) holds 1025 * 1024 and
                    // fails.
                    count *= static_cast<std::size_t>(upper) + 1;
                    if (count > kMaxArrayElements)
                        error("Out of memory");
                    d.upperBounds.push_back(upper);
                    advance();
                } while (match(Tok::Comma));
                consume(Tok::RParen, "Expected ')'");
            }
            // The name is declared only once all bounds have parsed, so a bad bound is reported
            // before any redefinition.
            declare(d.name, d.display, d.line);
            (proc_ ? proc_->locals : program_->globals).push_back(std::move(d));
        } while (match(Tok::Comma));
    }

    void parseConst()
    {
        advance();
        do {
            const Token& nameTok = consume(Tok::Identifier, "Expected identifier");
            Declaration d;
            d.display = nameTok.text;
            d.name = lowerName(d.display);
            d.line = nameTok.line;
            d.isConst = true;
            consume(Tok::Eq, "Expected '='");
            const ExprPtr e = parseExpression();
            // Folding happens now, so Const x = 1 / 0 fails to compile with "Division by zero" at
            // the constant's line.
            try {
                d.constValue = fold(*e);
            } catch (const Fault& f) {
                throw CompileFault{f.description, d.line};
            }
            declare(d.name, d.display, d.line);
            (proc_ ? proc_->locals : program_->globals).push_back(std::move(d));
        } while (match(Tok::Comma));
    }

    // The value of a constant expression: literals and operators only.
    Value fold(const Expr& e)
    {
        switch (e.kind) {
        case Expr::Kind::Literal:
            return e.literal;
        case Expr::Kind::Unary:
            return applyUnary(e.unary, fold(*e.args[0]));
        case Expr::Kind::Binary:
            // Each operand's typedLiteral flag is passed on, so comparisons in constants follow
            // compareValues' literal rules: Const t = "10" > 9 folds to True.
            return applyBinary(e.binary, fold(*e.args[0]), fold(*e.args[1]),
                               {e.args[0]->typedLiteral, e.args[1]->typedLiteral});
        default:
            // Names, members and calls do not fold, so Const y = x is refused even when x is
            // itself a constant.
            error("Expected literal constant");
        }
    }

    void parseVisibility()
    {
        // Public and Private are accepted only at the top level of the script, outside any
        // procedure, block or one-line If. They change nothing in what is recorded.
        if (proc_ || blockDepth_ > 0 || singleLine_ > 0)
            error("Syntax error");
        advance();
        if (check(Tok::KwFunction) || check(Tok::KwSub))
            parseProcedure();
        else if (check(Tok::KwConst))
            parseConst();
        else
            parseDimNames();
    }

    void parseProcedure()
    {
        // Procedures cannot nest or sit inside blocks. This repeats parseVisibility's check for
        // procedures reached through Public or Private.
        if (proc_ || blockDepth_ > 0 || singleLine_ > 0)
            error("Syntax error");
        const bool isFunction = advance().kind == Tok::KwFunction;
        const Token& nameTok = consume(Tok::Identifier, "Expected identifier");
        auto p = std::make_unique<Procedure>();
        p->display = nameTok.text;
        p->name = lowerName(p->display);
        p->isFunction = isFunction;
        p->line = nameTok.line;
        // The procedure's name is declared in the global set before proc_ changes. localNames_
        // then restarts with just that name, so parameters and locals cannot reuse it.
        declare(p->name, p->display, p->line);
        localNames_.clear();
        localNames_.insert(p->name);
        if (match(Tok::LParen)) {
            if (!check(Tok::RParen)) {
                do {
                    // ByVal and ByRef are accepted but not recorded; params holds only the
                    // lower-cased names.
                    if (!match(Tok::KwByVal))
                        match(Tok::KwByRef);
                    const Token& param = consume(Tok::Identifier, "Expected identifier");
                    std::string lower = lowerName(param.text);
                    if (!localNames_.insert(lower).second)
                        error("Name redefined: '" + param.text + "'");
                    // An empty "()" after a parameter name is allowed and discarded.
                    if (match(Tok::LParen))
                        consume(Tok::RParen, "Expected ')'");
                    p->params.push_back(std::move(lower));
                } while (match(Tok::Comma));
            }
            consume(Tok::RParen, "Expected ')'");
        }
        expectStatementEnd();
        // proc_ is set only while the body is parsed: Dim and Const then go to the locals, and
        // Exit Sub or Exit Function is checked against this procedure.
        proc_ = p.get();
        p->body = parseBlock();
        proc_ = nullptr;
        if (!check(Tok::KwEnd))
            error("Expected 'End'");
        advance();
        consume(isFunction ? Tok::KwFunction : Tok::KwSub,
                isFunction ? "Expected 'Function'" : "Expected 'Sub'");
        // The procedure joins program_->procedures only once its End line has parsed, and it
        // leaves no statement in the enclosing block.
        program_->procedures.push_back(std::move(p));
    }

    StmtPtr parseIf()
    {
        // Every If counts toward the nesting limit, whether it is one-line or block form.
        Nest nest(*this);
        auto s = makeStmt(Stmt::Kind::If, advance().line);
        Branch first;
        first.line = s->line;
        first.conditions.push_back(parseExpression());
        consume(Tok::KwThen, "Expected 'Then'");

        // Any token after Then other than a line end, colon or end of text selects the one-line
        // form, so "If c Then : x = 1" is a block If.
        if (!check(Tok::Newline) && !check(Tok::Colon) && !check(Tok::Eof)) {
            // One-line form: If c Then a : b Else c : d
            ++singleLine_;
            first.body = parseLineStatements();
            s->branches.push_back(std::move(first));
            // A nested one-line If takes the first Else it meets: in "If a Then If b Then x Else
            // y", the Else belongs to the inner If.
            if (match(Tok::KwElse)) {
                s->hasElse = true;
                s->elseBody = parseLineStatements();
            }
            --singleLine_;
            return s;
        }
        if (singleLine_ > 0)
            error("Syntax error");
        // blockDepth_ stays raised across all branches, so Sub, Function, Public and Private are
        // refused anywhere inside them.
        ++blockDepth_;
        first.body = parseBlock();
        s->branches.push_back(std::move(first));
        while (check(Tok::KwElseIf)) {
            Branch b;
            b.line = advance().line;
            b.conditions.push_back(parseExpression());
            consume(Tok::KwThen, "Expected 'Then'");
            b.body = parseBlock();
            s->branches.push_back(std::move(b));
        }
        if (match(Tok::KwElse)) {
            s->hasElse = true;
            s->elseBody = parseBlock();
        }
        --blockDepth_;
        if (!check(Tok::KwEnd))
            error("Expected 'End'");
        advance();
        consume(Tok::KwIf, "Expected 'If'");
        return s;
    }

    StmtPtr parseFor()
    {
        // Loops and Select exist only in block form, so they are refused inside a one-line If.
        if (singleLine_ > 0)
            error("Syntax error");
        Nest nest(*this);
        auto s = makeStmt(Stmt::Kind::For, advance().line);
        const Token& var = consume(Tok::Identifier, "Expected identifier");
        s->varDisplay = var.text;
        s->var = lowerName(var.text);
        consume(Tok::Eq, "Expected '='");
        s->value = parseExpression();
        consume(Tok::KwTo, "Expected 'To'");
        s->limit = parseExpression();
        if (match(Tok::KwStep))
            s->step = parseExpression();
        expectStatementEnd();
        ++blockDepth_;
        // forDepth_ lets Exit For through anywhere in the body, including nested Ifs and other
        // loops.
        ++forDepth_;
        s->body = parseBlock();
        --forDepth_;
        --blockDepth_;
        // Next is taken on its own; a variable name after it is left for parseBlock, which reports
        // "Expected end of statement".
        consume(Tok::KwNext, "Expected 'Next'");
        return s;
    }

    StmtPtr parseDo()
    {
        if (singleLine_ > 0)
            error("Syntax error");
        Nest nest(*this);
        auto s = makeStmt(Stmt::Kind::Do, advance().line);
        if (match(Tok::KwWhile)) {
            s->loop = Stmt::Loop::WhileTop;
            s->value = parseExpression();
        } else if (match(Tok::KwUntil)) {
            s->loop = Stmt::Loop::UntilTop;
            s->value = parseExpression();
        }
        expectStatementEnd();
        ++blockDepth_;
        ++doDepth_;
        s->body = parseBlock();
        --doDepth_;
        --blockDepth_;
        // endLine records the line of Loop, read before that token is consumed.
        s->endLine = peek().line;
        consume(Tok::KwLoop, "Expected 'Loop'");
        // A top condition has already replaced Forever, so a second condition after Loop is not
        // read: "Do While a ... Loop Until b" fails at Until.
        if (s->loop == Stmt::Loop::Forever) {
            if (match(Tok::KwWhile)) {
                s->loop = Stmt::Loop::WhileBottom;
                s->value = parseExpression();
            } else if (match(Tok::KwUntil)) {
                s->loop = Stmt::Loop::UntilBottom;
                s->value = parseExpression();
            }
        }
        return s;
    }

    StmtPtr parseWhile()
    {
        if (singleLine_ > 0)
            error("Syntax error");
        Nest nest(*this);
        // While ... Wend becomes a Do with its condition at the top. doDepth_ is not raised, so an
        // Exit Do needs an enclosing Do loop.
        auto s = makeStmt(Stmt::Kind::Do, advance().line);
        s->loop = Stmt::Loop::WhileTop;
        s->value = parseExpression();
        expectStatementEnd();
        ++blockDepth_;
        s->body = parseBlock();
        --blockDepth_;
        s->endLine = peek().line;
        consume(Tok::KwWend, "Expected 'Wend'");
        return s;
    }

    StmtPtr parseSelect()
    {
        if (singleLine_ > 0)
            error("Syntax error");
        Nest nest(*this);
        auto s = makeStmt(Stmt::Kind::Select, advance().line);
        consume(Tok::KwCase, "Expected 'Case'");
        s->value = parseExpression();
        expectStatementEnd();
        skipSeparators();
        // Only blank lines and colons may come between Select Case and the first Case. A Select
        // followed directly by End Select is accepted with no branches.
        if (!check(Tok::KwCase) && !check(Tok::KwEnd))
            error("Expected 'Case'");
        ++blockDepth_;
        while (check(Tok::KwCase)) {
            // Case Else must come last; any Case after it fails with "Expected 'End'".
            if (s->hasElse)
                error("Expected 'End'");
            const int line = advance().line;
            if (match(Tok::KwElse)) {
                s->hasElse = true;
                s->elseBody = parseBlock();
                continue;
            }
            Branch b;
            b.line = line;
            do {
                // One Case may list several comma-separated expressions, all kept in the branch's
                // conditions.
                b.conditions.push_back(parseExpression());
            } while (match(Tok::Comma));
            b.body = parseBlock();
            s->branches.push_back(std::move(b));
        }
        --blockDepth_;
        if (!check(Tok::KwEnd))
            error("Expected 'End'");
        advance();
        consume(Tok::KwSelect, "Expected 'Select'");
        return s;
    }

    StmtPtr parseExit()
    {
        auto s = makeStmt(Stmt::Kind::Exit, advance().line);
        bool valid = false;
        // Exit must name what it leaves, and that construct must enclose it. Exit For needs an
        // enclosing For, Exit Do an enclosing Do, and Exit Function or Exit Sub a procedure of
        // that kind.
        switch (peek().kind) {
        case Tok::KwFunction:
            s->exit = Stmt::ExitKind::Function;
            valid = proc_ && proc_->isFunction;
            break;
        case Tok::KwSub:
            s->exit = Stmt::ExitKind::Sub;
            valid = proc_ && !proc_->isFunction;
            break;
        case Tok::KwFor:
            s->exit = Stmt::ExitKind::For;
            valid = forDepth_ > 0;
            break;
        case Tok::KwDo:
            s->exit = Stmt::ExitKind::Do;
            valid = doDepth_ > 0;
            break;
        default:
            break;
        }
        if (!valid)
            error("Invalid 'exit' statement");
        advance();
        return s;
    }

    // name, name.member -- without arguments yet.
    ExprPtr parseReferenceHead()
    {
        const Token& t = consume(Tok::Identifier, "Expected identifier");
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Name;
        e->display = t.text;
        e->name = lowerName(t.text);
        if (match(Tok::Dot)) {
            const Token& m = peek();
            // After a dot, keywords also serve as member names, as in obj.End, because keyword
            // tokens keep their spelling in text.
            if (m.kind != Tok::Identifier && !isKeyword(m.kind))
                error("Expected identifier");
            e->kind = Expr::Kind::Member;
            e->memberDisplay = m.text;
            e->member = lowerName(m.text);
            advance();
        }
        return e;
    }

    void parseArgList(Expr& e)
    {
        consume(Tok::LParen, "Expected '('");
        if (!check(Tok::RParen)) {
            do {
                e.args.push_back(parseExpression());
            } while (match(Tok::Comma));
        }
        consume(Tok::RParen, "Expected ')'");
        // hasArgList tells Foo() apart from a bare Foo, which also has no arguments.
        e.hasArgList = true;
    }

    StmtPtr parseAssignment()
    {
        const int line = peek().line;
        ExprPtr target = parseReferenceHead();
        // Set and Let both produce the same Assign statement; the target may carry an index list.
        if (check(Tok::LParen))
            parseArgList(*target);
        finish(*target);
        consume(Tok::Eq, "Expected '='");
        return assignment(line, std::move(target));
    }

    StmtPtr assignment(int line, ExprPtr target)
    {
        auto s = makeStmt(Stmt::Kind::Assign, line);
        s->target = std::move(target);
        s->value = parseExpression();
        return s;
    }

    StmtPtr callOf(int line, ExprPtr target)
    {
        finish(*target);
        auto s = makeStmt(Stmt::Kind::Call, line);
        s->target = std::move(target);
        return s;
    }

    // x = e, a(i) = e, Foo, Foo a, b, Foo(a), Call Foo(a, b), Sys.Member a
    StmtPtr parseCallOrAssignment(bool explicitCall)
    {
        const int line = peek().line;
        if (explicitCall)
            advance();
        ExprPtr ref = parseReferenceHead();
        // pos_ is saved right after the name, so a parenthesised list can later be re-read as the
        // start of an expression.
        const std::size_t afterHead = pos_;
        if (check(Tok::LParen)) {
            parseArgList(*ref);
            // Foo(i) = e assigns to an indexed target.
            if (!explicitCall && check(Tok::Eq)) {
                finish(*ref);
                advance();
                return assignment(line, std::move(ref));
            }
            if (atStatementEnd()) {
                // Without Call, parentheses around two or more arguments are refused, while Foo(a)
                // is a call with one argument.
                if (!explicitCall && ref->args.size() > 1)
                    error("Cannot use parentheses when calling a Sub");
                return callOf(line, std::move(ref));
            }
            if (explicitCall)
                error("Expected end of statement");
            // The parenthesis only opened the first argument, as in: Foo (a) + 1, b
            pos_ = afterHead;
            // Rewinding is enough because parseArgList only filled ref's args and moved pos_.
            // Trace: "Foo (a) + 1, b" is re-read as two arguments, (a) + 1 and b.
            ref->args.clear();
            ref->hasArgList = false;
        } else if (!explicitCall && check(Tok::Eq)) {
            finish(*ref);
            advance();
            return assignment(line, std::move(ref));
        }
        // A name with nothing after it, like "Foo", is a call without an argument list.
        if (atStatementEnd())
            return callOf(line, std::move(ref));
        if (explicitCall)
            error("Expected end of statement");
        do {
            ref->args.push_back(parseExpression());
        } while (match(Tok::Comma));
        return callOf(line, std::move(ref));
    }

    // ---- expressions ------------------------------------------------------

    void finish(Expr& e)
    {
        // A node's height is one more than its tallest argument. Checking every node stops long
        // left-leaning chains such as 1 + 1 + 1 + ..., which never raise the nesting count.
        int below = 0;
        for (const ExprPtr& a : e.args)
            below = std::max(below, a->height);
        e.height = below + 1;
        if (e.height > kMaxExprHeight)
            error("Out of stack space");
    }

    ExprPtr literal(Value v)
    {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Literal;
        // Numbers and strings count as typed literals for compareValues; True, False, Empty and
        // Null do not.
        e->typedLiteral = v.isNumeric() || v.type() == Type::String;
        e->literal = std::move(v);
        return e;
    }

    ExprPtr unary(UnaryOp op, ExprPtr operand)
    {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Unary;
        e->unary = op;
        // A minus applied directly to a numeric literal, as in -5, also counts as a typed literal;
        // Not, and minus on anything else, do not.
        e->typedLiteral = op == UnaryOp::Neg && operand->kind == Expr::Kind::Literal && operand->literal.isNumeric();
        e->args.push_back(std::move(operand));
        finish(*e);
        return e;
    }

    ExprPtr binary(BinaryOp op, ExprPtr left, ExprPtr right)
    {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Binary;
        e->binary = op;
        e->args.push_back(std::move(left));
        e->args.push_back(std::move(right));
        finish(*e);
        return e;
    }

    // Precedence, loosest first: Imp, Eqv, Xor, Or, And, Not, comparisons,
    // &, + -, Mod, \, * /, unary -, ^.
    ExprPtr parseExpression()
    {
        // Only this level takes a Nest, so each parenthesised subexpression and each argument
        // costs one nesting level. Binary chains are limited by height instead.
        Nest nest(*this);
        ExprPtr e = parseEqv();
        while (match(Tok::KwImp))
            e = binary(BinaryOp::Imp, std::move(e), parseEqv());
        return e;
    }

    ExprPtr parseEqv()
    {
        ExprPtr e = parseXor();
        while (match(Tok::KwEqv))
            e = binary(BinaryOp::Eqv, std::move(e), parseXor());
        return e;
    }

    ExprPtr parseXor()
    {
        ExprPtr e = parseOr();
        while (match(Tok::KwXor))
            e = binary(BinaryOp::Xor, std::move(e), parseOr());
        return e;
    }

    ExprPtr parseOr()
    {
        ExprPtr e = parseAnd();
        while (match(Tok::KwOr))
            e = binary(BinaryOp::Or, std::move(e), parseAnd());
        return e;
    }

    ExprPtr parseAnd()
    {
        ExprPtr e = parseNot();
        while (match(Tok::KwAnd))
            e = binary(BinaryOp::And, std::move(e), parseNot());
        return e;
    }

    ExprPtr parseNot()
    {
        // Not binds between And and the comparisons, so Not a = b means Not (a = b). Each Not also
        // costs a nesting level.
        if (match(Tok::KwNot)) {
            Nest nest(*this);
            return unary(UnaryOp::Not, parseNot());
        }
        return parseComparison();
    }

    ExprPtr parseComparison()
    {
        // Comparisons chain left to right: a < b < c compares the Boolean result of a < b with c.
        ExprPtr e = parseConcat();
        for (;;) {
            BinaryOp op;
            switch (peek().kind) {
            case Tok::Eq: op = BinaryOp::Eq; break;
            case Tok::Ne: op = BinaryOp::Ne; break;
            case Tok::Lt: op = BinaryOp::Lt; break;
            case Tok::Gt: op = BinaryOp::Gt; break;
            case Tok::Le: op = BinaryOp::Le; break;
            case Tok::Ge: op = BinaryOp::Ge; break;
            default: return e;
            }
            advance();
            e = binary(op, std::move(e), parseConcat());
        }
    }

    ExprPtr parseConcat()
    {
        ExprPtr e = parseAdditive();
        // & binds looser than + and -, so "x" & 1 + 2 is "x" & 3.
        while (match(Tok::Amp))
            e = binary(BinaryOp::Concat, std::move(e), parseAdditive());
        return e;
    }

    ExprPtr parseAdditive()
    {
        ExprPtr e = parseModulo();
        for (;;) {
            if (match(Tok::Plus))
                e = binary(BinaryOp::Add, std::move(e), parseModulo());
            else if (match(Tok::Minus))
                e = binary(BinaryOp::Sub, std::move(e), parseModulo());
            else
                return e;
        }
    }

    ExprPtr parseModulo()
    {
        ExprPtr e = parseIntegerDivision();
        while (match(Tok::KwMod))
            e = binary(BinaryOp::Mod, std::move(e), parseIntegerDivision());
        return e;
    }

    ExprPtr parseIntegerDivision()
    {
        ExprPtr e = parseMultiplicative();
        while (match(Tok::Backslash))
            e = binary(BinaryOp::IntDiv, std::move(e), parseMultiplicative());
        return e;
    }

    ExprPtr parseMultiplicative()
    {
        ExprPtr e = parseUnary();
        for (;;) {
            if (match(Tok::Star))
                e = binary(BinaryOp::Mul, std::move(e), parseUnary());
            else if (match(Tok::Slash))
                e = binary(BinaryOp::Div, std::move(e), parseUnary());
            else
                return e;
        }
    }

    // -x, +x, and Not where an operand is expected (a = Not b).
    ExprPtr parseUnary()
    {
        // Unary minus binds looser than ^, so -2 ^ 2 is -(2 ^ 2) = -4. A leading + is dropped
        // entirely, leaving the operand's subtype untouched.
        if (check(Tok::Minus) || check(Tok::Plus) || check(Tok::KwNot)) {
            const Tok k = advance().kind;
            Nest nest(*this);
            ExprPtr operand = parseUnary();
            if (k == Tok::Plus)
                return operand;
            return unary(k == Tok::Minus ? UnaryOp::Neg : UnaryOp::Not, std::move(operand));
        }
        return parsePower();
    }

    ExprPtr parsePower()
    {
        ExprPtr e = parsePrimary();
        // ^ associates to the left: 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2 = 64.
        while (match(Tok::Caret))
            e = binary(BinaryOp::Pow, std::move(e), parseExponent());
        return e;
    }

    // The right side of ^ may carry its own sign: 2 ^ -1.
    ExprPtr parseExponent()
    {
        // Signs after ^ bind only to the next primary, so 2 ^ -1 is 0.5 and 2 ^ -1 ^ 2 is (2 ^ -1)
        // ^ 2.
        if (check(Tok::Minus) || check(Tok::Plus)) {
            const bool negative = advance().kind == Tok::Minus;
            Nest nest(*this);
            ExprPtr operand = parseExponent();
            return negative ? unary(UnaryOp::Neg, std::move(operand)) : std::move(operand);
        }
        return parsePrimary();
    }

    ExprPtr parsePrimary()
    {
        const Token& t = peek();
        switch (t.kind) {
        case Tok::Number: {
            Value v = t.number;
            advance();
            return literal(std::move(v));
        }
        case Tok::String: {
            Value v = Value::fromString(t.text);
            advance();
            return literal(std::move(v));
        }
        case Tok::KwTrue:
            advance();
            return literal(Value::fromBool(true));
        case Tok::KwFalse:
            advance();
            return literal(Value::fromBool(false));
        case Tok::KwEmpty:
            advance();
            return literal(Value::empty());
        case Tok::KwNull:
            advance();
            return literal(Value::null());
        case Tok::LParen: {
            advance();
            // Parentheses leave no node of their own, so (5) is still a typed literal and (a) is
            // the plain name.
            ExprPtr e = parseExpression();
            consume(Tok::RParen, "Expected ')'");
            return e;
        }
        case Tok::Identifier: {
            // Inside an expression, a name takes arguments only in parentheses; the
            // space-separated call form exists only at statement level.
            ExprPtr e = parseReferenceHead();
            if (check(Tok::LParen))
                parseArgList(*e);
            finish(*e);
            return e;
        }
        default:
            error("Expected expression");
        }
    }

    // The whole token list, read once; pos_ indexes it and never moves past its last element.
    std::vector<Token> toks_;
    std::size_t pos_ = 0;
    // Receives all declarations and procedures while parse runs; the Program itself is owned by
    // the unique_ptr that parse returns.
    Program* program_ = nullptr;
    // Non-null only while a procedure body is being parsed.
    Procedure* proc_ = nullptr;
    // Lower-cased names declared at top level, including procedure names; localNames_ restarts for
    // each procedure.
    std::unordered_set<std::string> globalNames_;
    std::unordered_set<std::string> localNames_;
    // Number of live Nest objects.
    int depth_ = 0;
    // Open block constructs (block If, loops, Select); Sub, Function, Public and Private require
    // this to be zero.
    int blockDepth_ = 0;
    // Open one-line Ifs; while this is positive, Else ends statements and block constructs are
    // refused.
    int singleLine_ = 0;
    // Enclosing For and Do loops; these make Exit For and Exit Do valid.
    int forDepth_ = 0;
    int doDepth_ = 0;
};

}  // namespace

// Each call builds a fresh Parser, so no name sets or counters carry over from one script to the
// next.
std::unique_ptr<Program> parseProgram(std::string_view text) { return Parser(text).parse(); }

}  // namespace kv::script::detail
