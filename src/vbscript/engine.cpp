// The interpreter: runs the parsed tree directly.
#include "vbscript/vbscript.h"

#include "vbscript/ast.h"
#include "vbscript/builtins.h"
#include "vbscript/lexer.h"
#include "vbscript/operators.h"
#include "vbscript/parser.h"

#include <algorithm>
#include <exception>
#include <new>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace kv::script {

using namespace detail;

namespace {

// Source text put in every ScriptError sent to the handler: compile errors come from parsing and
// from name clashes in compile, runtime errors from guarded.
const char* const kCompileSource = "Microsoft VBScript compilation error";
const char* const kRuntimeSource = "Microsoft VBScript runtime error";

// callProcedure fails with "Out of stack space" once depth_ reaches this. guarded restores depth_
// but never resets it, so calls made through nested host entries add to the same count.
constexpr int kMaxCallDepth = 1000;
// Native stack a script may use below the host's entry call.  Deep recursion
// ends with "Out of stack space" at kMaxCallDepth or here, whichever comes first.
constexpr std::uintptr_t kStackBudget = std::uintptr_t{3} << 20;
// Arrays inside arrays inside ...; bounded so that releasing them cannot recurse without end.
constexpr int kMaxArrayNesting = 64;
// Starting value of stepLimit_. setStepLimit(0) turns off both the step count in tick and the work
// check in checkWork, since each tests stepLimit_ != 0 first.
constexpr std::uint64_t kDefaultStepLimit = 10'000'000;

// One named slot in a scope. isConst and fixedArray make assignName refuse to replace the whole
// value, but assign may still change the elements of a fixedArray variable.
struct Variable {
    Value value;
    bool isConst = false;
    bool fixedArray = false;  // a Dim'd array: its elements change, the variable does not
};

using Scope = std::unordered_map<std::string, Variable>;

// Lives on the native stack of callProcedure, and frame_ points at it only while the body runs.
// result is what assignments to the function's own name stored; it stays a default Value if the
// body never assigns it.
struct Frame {
    const Procedure* proc = nullptr;
    Scope locals;
    Value result;
};

// How a block ended: normally or by an Exit statement still looking for its target.
enum class Flow { Normal, ExitFor, ExitDo, ExitProcedure };

// A Const gets its value and isConst. A Dim with bounds gets its array built here, so the array's
// memory is claimed when the declaration is made. A plain Dim keeps a default Value.
Variable makeVariable(const Declaration& d)
{
    Variable v;
    if (d.isConst) {
        v.value = d.constValue;
        v.isConst = true;
    } else if (!d.upperBounds.empty()) {
        v.value = Value::makeArray(d.upperBounds);
        v.fixedArray = true;
    }
    return v;
}

// Address of the current native frame (a GCC/Clang builtin). callProcedure compares it with
// stackBase_, taken at the outermost entry, to measure the stack the script has used.
std::uintptr_t stackPosition()
{
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

// Suffix for error descriptions: quoted("x") gives ": 'x'".
std::string quoted(const std::string& name) { return ": '" + name + "'"; }

}  // namespace

class Engine::Impl {
public:
    // The timer is kept in the context handed to every built-in call.
    explicit Impl(std::function<double()> timer) { builtins_.timerSeconds = std::move(timer); }

    std::function<void(const ScriptError&)> handler_;
    std::uint64_t stepLimit_ = kDefaultStepLimit;

    void addNamedItem(std::string name, HostObject* object)
    {
        // Items are keyed by lower-case name, so lookups ignore case, while the spelling given is
        // kept for messages. Adding the same name again replaces the earlier item.
        std::string lower = lowerName(name);
        items_[std::move(lower)] = Item{std::move(name), object};
    }

    // procs_ holds every compiled procedure, Sub or Function, so this is true for either kind.
    bool hasFunction(std::string_view name) const { return procs_.count(lowerName(name)) != 0; }

    // Each call adds a program to those compiled before, and names must stay unique across all of
    // them. A parse error or a name clash leaves the engine unchanged. A runtime error in the
    // global code returns false, but the program's procedures and globals stay registered.
    bool compile(std::string_view text)
    {
        std::unique_ptr<Program> program;
        try {
            program = parseProgram(text);
        } catch (const CompileFault& f) {
            report(kCompileSource, f.description, f.line);
            return false;
        } catch (const std::bad_alloc&) {
            report(kCompileSource, "Out of memory", 0);
            return false;
        }
        // Both clash checks run before anything is registered, so a rejected program leaves no
        // names behind.
        for (const auto& p : program->procedures) {
            if (isTaken(p->name)) {
                report(kCompileSource, "Name redefined" + quoted(p->display), p->line);
                return false;
            }
        }
        for (const Declaration& d : program->globals) {
            if (isTaken(d.name)) {
                report(kCompileSource, "Name redefined" + quoted(d.display), d.line);
                return false;
            }
        }

        // Procedures are registered before the body runs, so global code can call a procedure
        // defined further down in the same text.
        for (const auto& p : program->procedures)
            procs_[p->name] = p.get();
        for (const Declaration& d : program->globals)
            declared_.insert(d.name);
        // Option Explicit, once seen in any program, applies to every later program and call.
        explicit_ = explicit_ || program->optionExplicit;
        // programs_ owns the trees; procs_ and the running frames keep raw pointers into them, so
        // a program is never dropped once added.
        programs_.push_back(std::move(program));
        const Program& added = *programs_.back();
        return guarded([&] {
            // Global code resolves names in globals_ only, even if compile is entered from a host
            // method while a procedure is running.
            frame_ = nullptr;
            // The variables are made first, as the script runs: an array too
            // large for the memory limit fails at its Dim.
            for (const Declaration& d : added.globals) {
                line_ = d.line;
                globals_[d.name] = makeVariable(d);
            }
            execBlock(added.body);
        });
    }

    bool call(std::string_view name, std::vector<Value>& args, Value* result)
    {
        const auto it = procs_.find(lowerName(name));
        if (it == procs_.end()) {
            report(kRuntimeSource, "Type mismatch" + quoted(std::string(name)), 0);
            return false;
        }
        Value r;
        const bool ok = guarded([&] { r = callProcedure(*it->second, args, it->second->display); });
        // *result is written only on success and only when a pointer was given.
        if (ok && result)
            *result = std::move(r);
        return ok;
    }

private:
    struct Item {
        std::string display;
        HostObject* object = nullptr;
    };

    void report(const char* source, std::string description, int line)
    {
        if (handler_)
            handler_(ScriptError{source, std::move(description), line});
    }

    bool isTaken(const std::string& name) const
    {
        // Names are compared in lower case. declared_ holds only Dim and Const globals; variables
        // made by a first assignment are not counted here.
        return procs_.count(name) != 0 || declared_.count(name) != 0 || items_.count(name) != 0;
    }

    // Runs body as one entry from the host: a runtime error ends it and is
    // reported.  Entries may nest (a host method calling back into the
    // engine); the outer one's state is kept.
    template <class Body>
    bool guarded(Body&& body)
    {
        // Only Fault and bad_alloc are caught below; any other exception passes on to the host.
        // Whatever body threw, the saved state is put back before returning.
        Frame* const savedFrame = frame_;
        const int savedDepth = depth_;
        const int savedLine = line_;
        // Only the first entry takes the stack base, resets the step count and memory baseline,
        // and creates the MemoryLimit. Nested entries share the outer entry's budgets. The
        // MemoryLimit lives until this call returns.
        const bool outermost = !running_;
        std::optional<MemoryLimit> memoryLimit;
        if (outermost) {
            running_ = true;
            stackBase_ = stackPosition();
            steps_ = 0;
            claimedBefore_ = bytesClaimed();
            memoryLimit.emplace(kMaxScriptMemory);
        }
        line_ = 0;
        bool ok = true;
        std::string description;
        try {
            body();
        } catch (const Fault& f) {
            ok = false;
            description = f.description;
        } catch (const std::bad_alloc&) {
            ok = false;
            description = "Out of memory";
        }
        // Taken before line_ is restored, because at the throw line_ still names the statement
        // that failed.
        const int errorLine = line_;
        // callProcedure restores frame_, depth_ and line_ only on a normal return. After an
        // exception frame_ may point at a destroyed Frame, and these restores are what put the
        // engine back in order.
        frame_ = savedFrame;
        depth_ = savedDepth;
        line_ = savedLine;
        if (outermost)
            running_ = false;
        if (!ok)
            report(kRuntimeSource, std::move(description), errorLine);
        return ok;
    }

    // One step: a statement or a loop round.
    void tick()
    {
        if (stepLimit_ != 0) {
            ++steps_;
            checkWork();
        }
    }

    // The steps taken and the values made so far against the step limit.
    void checkWork() const
    {
        // Memory claimed since the outermost entry counts as extra steps at kBytesPerStep bytes
        // each. With steps_ at 100 and growth of 5 * kBytesPerStep bytes, the work counts as 105.
        if (stepLimit_ != 0 && steps_ + (bytesClaimed() - claimedBefore_) / kBytesPerStep > stepLimit_)
            fail("Script execution limit exceeded");
    }

    // ---- procedures ------------------------------------------------------

    Value callProcedure(const Procedure& proc, std::vector<Value>& args, const std::string& display)
    {
        // The argument count must match exactly; there are no optional parameters.
        if (args.size() != proc.params.size())
            fail("Wrong number of arguments or invalid property assignment" + quoted(display));
        const std::uintptr_t here = stackPosition();
        // The distance is taken in either direction, so the check holds whichever way the stack
        // grows.
        const std::uintptr_t used = here < stackBase_ ? stackBase_ - here : here - stackBase_;
        if (depth_ >= kMaxCallDepth || used > kStackBudget)
            fail("Out of stack space");

        Frame frame;
        frame.proc = &proc;
        // Parameters are filled first, then the Dim'd locals. The callee owns the moved values,
        // and nothing is written back to the caller.
        for (std::size_t i = 0; i < args.size(); ++i)
            frame.locals[proc.params[i]].value = std::move(args[i]);
        for (const Declaration& d : proc.locals)
            frame.locals[d.name] = makeVariable(d);

        // Caller state is saved on the native stack. On an exception these restores are skipped,
        // and guarded does them instead.
        Frame* const caller = frame_;
        const int callerLine = line_;
        frame_ = &frame;
        ++depth_;
        execBlock(proc.body);
        --depth_;
        frame_ = caller;
        line_ = callerLine;
        // Any non-Normal flow from the body ends the procedure here: Exit Function, Exit Sub, or
        // an Exit For/Do outside any loop.
        return std::move(frame.result);
    }

    // ---- statements ------------------------------------------------------

    Flow execBlock(const Block& block)
    {
        // The first non-Normal flow is handed up unchanged until the loop or procedure that
        // handles it.
        for (const StmtPtr& s : block) {
            const Flow flow = exec(*s);
            if (flow != Flow::Normal)
                return flow;
        }
        return Flow::Normal;
    }

    Flow exec(const Stmt& s)
    {
        // tick runs before line_ is set, so a step-limit failure is reported at the previous
        // statement's line (0 for the first one).
        tick();
        line_ = s.line;
        switch (s.kind) {
        case Stmt::Kind::Assign: {
            // The right side is evaluated before the target, so the target's subscripts are
            // evaluated afterwards.
            Value v = eval(*s.value);
            assign(*s.target, std::move(v));
            return Flow::Normal;
        }
        case Stmt::Kind::Call:
            callStatement(*s.target);
            return Flow::Normal;
        case Stmt::Kind::If:
            // Branches are tried in order, and only the first condition of each is used. line_
            // follows each ElseIf so that an error in its condition names that line.
            for (const Branch& b : s.branches) {
                line_ = b.line;
                if (toBoolean(eval(*b.conditions.front())))
                    return execBlock(b.body);
            }
            return s.hasElse ? execBlock(s.elseBody) : Flow::Normal;
        case Stmt::Kind::For:
            return execFor(s);
        case Stmt::Kind::Do:
            return execDo(s);
        case Stmt::Kind::Select:
            return execSelect(s);
        // Exit Sub and Exit Function both become ExitProcedure.
        case Stmt::Kind::Exit:
            switch (s.exit) {
            case Stmt::ExitKind::For:
                return Flow::ExitFor;
            case Stmt::ExitKind::Do:
                return Flow::ExitDo;
            default:
                return Flow::ExitProcedure;
            }
        }
        // Reached only for a kind not listed above.
        return Flow::Normal;
    }

    // The counter is read back each round, so the body may change it.
    Flow execFor(const Stmt& s)
    {
        Value from = eval(*s.value);
        const Value limit = eval(*s.limit);
        const Value step = s.step ? eval(*s.step) : Value::fromInteger(1);
        toDouble(from);
        toDouble(limit);
        // The direction is fixed by the step's sign. A zero step counts as upward, so the loop
        // then ends only through the body, an Exit or the step limit.
        const bool down = toDouble(step) < 0;
        assignName(s.var, s.varDisplay, std::move(from));
        for (;;) {
            tick();
            line_ = s.line;
            // The counter and the limit compare as numbers, whatever their subtypes.
            const Value counter = readName(s.var, s.varDisplay);
            // A counter the body has set to Null ends the loop without an error.
            if (counter.type() == Type::Null)
                return Flow::Normal;
            // For i = 1 To 3: a counter of 4 gives c = 1 > 0 and the loop ends. For i = 3 To 1
            // Step -1: a counter of 0 gives c = -1 < 0 and the loop ends.
            const double c = toDouble(counter) - toDouble(limit);
            if (down ? c < 0 : c > 0)
                return Flow::Normal;
            const Flow flow = execBlock(s.body);
            // Exit For is consumed by the innermost For only. Exit Do and Exit Sub/Function pass
            // on outward.
            if (flow == Flow::ExitFor)
                return Flow::Normal;
            if (flow != Flow::Normal)
                return flow;
            line_ = s.line;
            // The counter is read fresh and advanced with the operators' own Add, so its subtype
            // follows their rules.
            assignName(s.var, s.varDisplay,
                       applyBinary(BinaryOp::Add, readName(s.var, s.varDisplay), step));
        }
    }

    Flow execDo(const Stmt& s)
    {
        using Loop = Stmt::Loop;
        // line_ is set to where the condition is written: the Do line for top tests, endLine for a
        // test after Loop.
        auto holds = [&](int line) {
            line_ = line;
            return toBoolean(eval(*s.value));
        };
        // Each round is a step, so a loop with an empty body still counts toward the step limit. A
        // loop whose kind is none of the four tested ends only by an Exit or an error.
        for (;;) {
            tick();
            if (s.loop == Loop::WhileTop && !holds(s.line))
                return Flow::Normal;
            if (s.loop == Loop::UntilTop && holds(s.line))
                return Flow::Normal;
            const Flow flow = execBlock(s.body);
            if (flow == Flow::ExitDo)
                return Flow::Normal;
            if (flow != Flow::Normal)
                return flow;
            if (s.loop == Loop::WhileBottom && !holds(s.endLine))
                return Flow::Normal;
            if (s.loop == Loop::UntilBottom && holds(s.endLine))
                return Flow::Normal;
        }
    }

    Flow execSelect(const Stmt& s)
    {
        // The subject is evaluated once. Each Case expression is evaluated only when reached, and
        // the first match wins. When compareValues gives no result, it counts as no match.
        const Value subject = eval(*s.value);
        for (const Branch& b : s.branches) {
            line_ = b.line;
            for (const ExprPtr& c : b.conditions) {
                const auto cmp = compareValues(subject, eval(*c), {s.value->typedLiteral, c->typedLiteral});
                if (cmp && *cmp == 0)
                    return execBlock(b.body);
            }
        }
        return s.hasElse ? execBlock(s.elseBody) : Flow::Normal;
    }

    // ---- names -----------------------------------------------------------

    Variable* findVariable(const std::string& name)
    {
        // Inside a procedure, only its own locals shadow the globals; the caller's locals are not
        // visible.
        if (frame_) {
            const auto it = frame_->locals.find(name);
            if (it != frame_->locals.end())
                return &it->second;
        }
        const auto it = globals_.find(name);
        return it == globals_.end() ? nullptr : &it->second;
    }

    // Inside Function F, the bare name F is the value F will return.
    bool isOwnResult(const std::string& name) const
    {
        // This is checked only after findVariable, so a parameter or local with the function's
        // name hides the result.
        return frame_ && frame_->proc->isFunction && frame_->proc->name == name;
    }

    Value readName(const std::string& name, const std::string& display)
    {
        // Returns a copy of the value. A name with no variable falls through to invokeName with no
        // arguments, so a bare Function name calls it.
        if (Variable* v = findVariable(name))
            return v->value;
        if (isOwnResult(name))
            return frame_->result;
        std::vector<Value> none;
        return invokeName(name, display, none, false);
    }

    void assignName(const std::string& name, const std::string& display, Value value)
    {
        if (Variable* v = findVariable(name)) {
            if (v->isConst)
                fail("Illegal assignment" + quoted(display));
            if (v->fixedArray)
                fail("This array is fixed or temporarily locked" + quoted(display));
            v->value = std::move(value);
            return;
        }
        if (isOwnResult(name)) {
            frame_->result = std::move(value);
            return;
        }
        // The names of procedures, host items and built-ins can never be assigned.
        if (procs_.count(name) || items_.count(name) || findBuiltin(name))
            fail("Illegal assignment" + quoted(display));
        if (explicit_)
            fail("Variable is undefined" + quoted(display));
        // Without Option Explicit a new name is made where it is first assigned.
        (frame_ ? frame_->locals : globals_)[name].value = std::move(value);
    }

    // A procedure, host object or built-in by name (no variable of that name exists).
    Value invokeName(const std::string& name, const std::string& display, std::vector<Value>& args,
                     bool hasArgList)
    {
        // Lookup order is procedure, host item, built-in. A host item cannot be called by its bare
        // name.
        if (const auto it = procs_.find(name); it != procs_.end())
            return callProcedure(*it->second, args, display);
        if (items_.count(name))
            fail("Type mismatch" + quoted(display));
        if (const Builtin* b = findBuiltin(name)) {
            // A built-in's argument count is checked against its range before fn runs.
            const auto n = static_cast<int>(args.size());
            if (n < b->minArgs || n > b->maxArgs)
                fail("Wrong number of arguments or invalid property assignment" + quoted(display));
            return b->fn(builtins_, args, display);
        }
        // For a name that exists nowhere: under Option Explicit it is undefined; with an argument
        // list it is a Type mismatch; otherwise it reads as a default Value.
        if (explicit_)
            fail("Variable is undefined" + quoted(display));
        if (hasArgList)
            fail("Type mismatch" + quoted(display));
        return {};
    }

    std::vector<Value> evalArgs(const Expr& e)
    {
        // Arguments are evaluated left to right, all before the callee is looked up.
        std::vector<Value> args;
        args.reserve(e.args.size());
        for (const ExprPtr& a : e.args)
            args.push_back(eval(*a));
        return args;
    }

    static std::size_t elementIndex(const ArrayData& array, const std::vector<Value>& indices,
                                    const std::string& display)
    {
        // Subscripts are 0-based and the array is stored row-major. For bounds (2, 3) and indices
        // (1, 2): flat = 0 * 3 + 1 = 1, then 1 * 4 + 2 = 6.
        if (indices.size() != array.upperBounds.size())
            fail("Subscript out of range" + quoted(display));
        std::size_t flat = 0;
        for (std::size_t k = 0; k < indices.size(); ++k) {
            const std::int32_t i = toLong(indices[k]);
            const std::int32_t upper = array.upperBounds[k];
            if (i < 0 || i > upper)
                fail("Subscript out of range" + quoted(display));
            flat = flat * (static_cast<std::size_t>(upper) + 1) + static_cast<std::size_t>(i);
        }
        return flat;
    }

    HostObject* objectNamed(const Expr& e)
    {
        // A variable with the same name hides a host item, and it is not an object here.
        if (findVariable(e.name))
            fail("Object required" + quoted(e.display));
        const auto it = items_.find(e.name);
        if (it == items_.end() && explicit_)
            fail("Variable is undefined" + quoted(e.display));
        // An item added with a null object also gives "Object required".
        if (it == items_.end() || !it->second.object)
            fail("Object required" + quoted(e.display));
        return it->second.object;
    }

    [[noreturn]] static void noSuchMember(const Expr& e)
    {
        fail("Object doesn't support this property or method" + quoted(e.display + "." + e.memberDisplay));
    }

    // ---- expressions -----------------------------------------------------

    Value eval(const Expr& e)
    {
        // A long expression may copy long texts many times within one statement.
        checkWork();
        // Only checkWork runs here, not tick, so expressions add no steps of their own.
        switch (e.kind) {
        case Expr::Kind::Literal:
            return e.literal;
        case Expr::Kind::Name:
            return evalName(e);
        case Expr::Kind::Member:
            return evalMember(e);
        case Expr::Kind::Unary:
            return applyUnary(e.unary, eval(*e.args[0]));
        case Expr::Kind::Binary: {
            // Both operands are always evaluated, left before right, so And and Or do not
            // short-circuit.
            const Value left = eval(*e.args[0]);
            const Value right = eval(*e.args[1]);
            return applyBinary(e.binary, left, right, {e.args[0]->typedLiteral, e.args[1]->typedLiteral});
        }
        }
        return {};
    }

    Value evalName(const Expr& e)
    {
        // Arguments are evaluated before the name is resolved, so their side effects happen even
        // if the lookup then fails. Indexing returns a copy of the element.
        std::vector<Value> args = evalArgs(e);
        if (Variable* v = findVariable(e.name)) {
            if (!e.hasArgList)
                return v->value;
            const ArrayData* array = v->value.array();
            if (!array)
                fail("Type mismatch" + quoted(e.display));
            return array->items[elementIndex(*array, args, e.display)];
        }
        // With an argument list, the function's own name is a recursive call, not its pending
        // result.
        if (!e.hasArgList && isOwnResult(e.name))
            return frame_->result;
        return invokeName(e.name, e.display, args, e.hasArgList);
    }

    Value evalMember(const Expr& e)
    {
        HostObject* object = objectNamed(e);
        // The member is checked before the arguments are evaluated.
        if (object->member(e.member) == HostObject::Member::None)
            noSuchMember(e);
        std::vector<Value> args = evalArgs(e);
        // Host exceptions become script errors carrying their text. Fault and bad_alloc pass on
        // unchanged to guarded, and anything else becomes "Unknown runtime error".
        try {
            return object->invoke(e.member, args);
        } catch (const HostError& h) {
            fail(h.description);
        } catch (const Fault&) {
            throw;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& x) {
            fail(x.what());
        } catch (...) {
            fail("Unknown runtime error");
        }
    }

    void callStatement(const Expr& e)
    {
        if (e.kind == Expr::Kind::Member) {
            // A member call's result is discarded.
            evalMember(e);
            return;
        }
        std::vector<Value> args = evalArgs(e);
        if (findVariable(e.name))
            fail("Type mismatch" + quoted(e.display));
        // This check comes before invokeName, so an unknown Sub is a Type mismatch even under
        // Option Explicit.
        if (!procs_.count(e.name) && !items_.count(e.name) && !findBuiltin(e.name))
            fail("Type mismatch" + quoted(e.display));  // what VBScript says of an unknown Sub
        invokeName(e.name, e.display, args, e.hasArgList);
    }

    void assign(const Expr& target, Value value)
    {
        if (target.kind == Expr::Kind::Member) {
            // Member assignment always fails. objectNamed runs first, so a missing or non-object
            // name reports its own error instead.
            objectNamed(target);
            noSuchMember(target);  // host properties are read-only
        }
        if (!target.hasArgList) {
            assignName(target.name, target.display, std::move(value));
            return;
        }
        const std::vector<Value> indices = evalArgs(target);
        Variable* v = findVariable(target.name);
        // Under Option Explicit, an indexed assignment to an unknown name is undefined, unless the
        // name is the running function's own name or a procedure.
        if (!v && explicit_ && !isOwnResult(target.name) && !procs_.count(target.name))
            fail("Variable is undefined" + quoted(target.display));
        if (!v || v->isConst)
            fail("Type mismatch" + quoted(target.display));
        // Arrays are held by shared_ptr in the value's storage; any other value cannot be indexed.
        auto* slot = std::get_if<std::shared_ptr<ArrayData>>(&v->value.storage());
        if (!slot)
            fail("Type mismatch" + quoted(target.display));
        const std::size_t at = elementIndex(**slot, indices, target.display);
        // nesting is the depth of arrays within arrays. A plain value counts as 1, and storing an
        // array of nesting n makes this array at least n + 1. Storing an array whose nesting is
        // already 64 fails.
        int nesting = 1;
        if (const ArrayData* inner = value.array()) {
            nesting = inner->nesting + 1;
            if (nesting > kMaxArrayNesting)
                fail("Out of stack space");
        }
        // Arrays are values: copy before changing one that another variable shares.
        if (slot->use_count() > 1)
            *slot = std::make_shared<ArrayData>(**slot);
        (*slot)->items[at] = std::move(value);
        (*slot)->nesting = std::max((*slot)->nesting, nesting);
    }

    // The built-in context, including Rnd's state, is shared by every call on this engine.
    BuiltinContext builtins_;
    std::unordered_map<std::string, Item> items_;
    std::vector<std::unique_ptr<Program>> programs_;
    std::unordered_map<std::string, const Procedure*> procs_;
    Scope globals_;
    // Lower-case names of the Dim and Const globals from all compiled programs.
    std::unordered_set<std::string> declared_;
    bool explicit_ = false;

    Frame* frame_ = nullptr;  // the running procedure, nullptr in global code
    int depth_ = 0;
    int line_ = 0;            // line of the statement being run
    bool running_ = false;
    std::uintptr_t stackBase_ = 0;
    std::uint64_t steps_ = 0;
    std::uint64_t claimedBefore_ = 0;  // bytesClaimed() when the outermost entry began
};

Engine::Engine(std::function<double()> timerSeconds)
    : impl_(std::make_unique<Impl>(std::move(timerSeconds)))
{
}

// Defined here, where Impl is complete, as the unique_ptr member requires.
Engine::~Engine() = default;

void Engine::setErrorHandler(std::function<void(const ScriptError&)> handler)
{
    impl_->handler_ = std::move(handler);
}

void Engine::addNamedItem(std::string name, HostObject* object)
{
    impl_->addNamedItem(std::move(name), object);
}

void Engine::setStepLimit(std::uint64_t steps) { impl_->stepLimit_ = steps; }

bool Engine::compile(std::string_view text) { return impl_->compile(text); }

bool Engine::hasFunction(std::string_view name) const { return impl_->hasFunction(name); }

// args is taken by value, so the host's vector is left untouched; this copy is what the callee's
// locals receive.
bool Engine::call(std::string_view name, std::vector<Value> args, Value* result)
{
    return impl_->call(name, args, result);
}

}  // namespace kv::script
