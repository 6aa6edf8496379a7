// Faulty scripts: what the error handler hears, and how the engine carries on.
#include "script_harness.h"

#include <gtest/gtest.h>

namespace kv::script::test {
namespace {

// The two source strings an error report can carry; each case's source is compared for exact
// equality, so the wording must match byte for byte.
const std::string kCompile = "Microsoft VBScript compilation error";
// Runtime errors carry this source even when they arise while compile() runs global statements, as
// in ArraysOutgrowTheMemory and ErrorInGlobalCode.
const std::string kRuntime = "Microsoft VBScript runtime error";

// One faulty script and the single error it must produce; the parameterized test checks the
// source, description and line of that error and nothing else.
struct ErrorCase {
    const char* name;
    std::string script;
    const char* call;  // nullptr: the error comes from compile()
    // Expected source, kCompile or kRuntime; it follows from when the fault is found, not from
    // which entry point returned false, since global code runs inside compile().
    std::string source;
    // Expected description, including the name or value the engine quotes after the colon, such as
    // the bracketed string literal in TextTimesNumber.
    std::string description;
    int line;
};

// Lets gtest print a failing case by its name instead of dumping the struct as raw bytes.
std::ostream& operator<<(std::ostream& out, const ErrorCase& c) { return out << c.name; }

// Carries no state of its own; every case builds a fresh Harness, so errors and globals never leak
// from one case into the next.
class Errors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(Errors, ReportedWithVBScriptWording)
{
    const ErrorCase& c = GetParam();
    Harness h;
    // Compile always runs first; for a runtime case it must succeed so that the fault surfaces
    // only when the named procedure is called.
    const bool compiled = h.engine.compile(c.script);
    if (c.call) {
        // ASSERT ends the case here, with describeErrors showing whatever compile reported,
        // instead of going on to a call that could not work.
        ASSERT_TRUE(compiled) << h.describeErrors();
        // The procedure is called with no arguments and must signal the failure by returning
        // false.
        EXPECT_FALSE(h.engine.call(c.call, {}));
    } else {
        // With no call to make, compile itself must fail; this covers both syntax errors and
        // runtime faults in global statements.
        EXPECT_FALSE(compiled);
    }
    // Exactly one report: the first error ends the compile or call, so ErrorInGlobalCode never
    // reaches 'a = 3', and no follow-on error is added.
    ASSERT_EQ(h.errors.size(), 1u) << h.describeErrors();
    EXPECT_EQ(h.errors[0].source, c.source);
    EXPECT_EQ(h.errors[0].description, c.description);
    EXPECT_EQ(h.errors[0].line, c.line);
}

INSTANTIATE_TEST_SUITE_P(Runtime, Errors, ::testing::Values(
    ErrorCase{"UndeclaredAssignment",
              "Option Explicit\r\nDim a\r\nSub Main()\r\n  a = 1\r\n  b = 2\r\nEnd Sub\r\n",
              "Main", kRuntime, "Variable is undefined: 'b'", 5},
    ErrorCase{"UndeclaredRead",
              "Option Explicit\r\nFunction Main()\r\n  Main = zz + 1\r\nEnd Function\r\n",
              "Main", kRuntime, "Variable is undefined: 'zz'", 3},
    ErrorCase{"SubscriptTooHigh",
              "Dim a(3)\r\nSub Main()\r\n  a(4) = 1\r\nEnd Sub\r\n",
              "Main", kRuntime, "Subscript out of range: 'a'", 3},
    ErrorCase{"SubscriptNegative",
              "Dim a(3)\r\nFunction Main()\r\n  Main = a(-1)\r\nEnd Function\r\n",
              "Main", kRuntime, "Subscript out of range: 'a'", 3},
    ErrorCase{"SubscriptCount",
              "Dim a(3)\r\nFunction Main()\r\n  Main = a(1, 1)\r\nEnd Function\r\n",
              "Main", kRuntime, "Subscript out of range: 'a'", 3},
    ErrorCase{"SysMethodGivenTwoArguments",
              "Sub Main()\r\n  Sys.onEvent1 1, 2\r\nEnd Sub\r\n",
              "Main", kRuntime, "Wrong number of arguments or invalid property assignment: 'onEvent1'", 2},
    ErrorCase{"SysPropertyGivenAnArgument",
              "Function Main()\r\n  Main = Sys.Data1(5)\r\nEnd Function\r\n",
              "Main", kRuntime, "Wrong number of arguments or invalid property assignment: 'Data1'", 2},
    ErrorCase{"SysUnknownMember",
              "Sub Main()\r\n  Sys.foo\r\nEnd Sub\r\n",
              "Main", kRuntime, "Object doesn't support this property or method: 'Sys.foo'", 2},
    ErrorCase{"SysPropertyAssigned",
              "Sub Main()\r\n  Sys.Data1 = 1\r\nEnd Sub\r\n",
              "Main", kRuntime, "Object doesn't support this property or method: 'Sys.Data1'", 2},
    ErrorCase{"UnknownObject",
              "Sub Main()\r\n  Gui.Show\r\nEnd Sub\r\n",
              "Main", kRuntime, "Object required: 'Gui'", 2},
    ErrorCase{"TextTimesNumber",
              "Function Main()\r\n  Main = \"abc\" * 2\r\nEnd Function\r\n",
              "Main", kRuntime, "Type mismatch: '[string: \"abc\"]'", 2},
    ErrorCase{"ConversionOfText",
              "Function Main()\r\n  Main = CInt(\"x\")\r\nEnd Function\r\n",
              "Main", kRuntime, "Type mismatch: 'CInt'", 2},
    ErrorCase{"ConversionOverflow",
              "Function Main()\r\n  Main = CInt(40000)\r\nEnd Function\r\n",
              "Main", kRuntime, "Overflow: 'CInt'", 2},
    ErrorCase{"DivisionByZero",
              "Function Main()\r\n  Main = 1 / 0\r\nEnd Function\r\n",
              "Main", kRuntime, "Division by zero", 2},
    ErrorCase{"ModByZero",
              "Function Main()\r\n  Main = 5 Mod 0.4\r\nEnd Function\r\n",
              "Main", kRuntime, "Division by zero", 2},
    ErrorCase{"ScriptFunctionArgumentCount",
              "Function F(a)\r\nEnd Function\r\nSub Main()\r\n  F 1, 2\r\nEnd Sub\r\n",
              "Main", kRuntime, "Wrong number of arguments or invalid property assignment: 'F'", 4},
    ErrorCase{"BuiltinArgumentCount",
              "Function Main()\r\n  Main = Int()\r\nEnd Function\r\n",
              "Main", kRuntime, "Wrong number of arguments or invalid property assignment: 'Int'", 2},
    ErrorCase{"UnknownSub",
              "Sub Main()\r\n  Foo 1\r\nEnd Sub\r\n",
              "Main", kRuntime, "Type mismatch: 'Foo'", 2},
    ErrorCase{"FixedArrayReplaced",
              "Dim a(2)\r\nSub Main()\r\n  a = 1\r\nEnd Sub\r\n",
              "Main", kRuntime, "This array is fixed or temporarily locked: 'a'", 3},
    ErrorCase{"ConstantAssigned",
              "Const K = 1\r\nSub Main()\r\n  K = 2\r\nEnd Sub\r\n",
              "Main", kRuntime, "Illegal assignment: 'K'", 3},
    ErrorCase{"EndlessRecursion",
              "Function F(n)\r\n  F = F(n + 1)\r\nEnd Function\r\n"
              "Function Main()\r\n  Main = F(0)\r\nEnd Function\r\n",
              "Main", kRuntime, "Out of stack space", 2},
    ErrorCase{"StringGrowsWithoutBound",
              "Function Main()\r\n  Main = \"ab\"\r\n  Do\r\n    Main = Main & Main\r\n  Loop\r\nEnd Function\r\n",
              "Main", kRuntime, "Out of memory", 4},
    ErrorCase{"TextsOutgrowTheMemory",
              "Function Main()\r\n  Dim a(99), i\r\n  For i = 0 To 99\r\n    a(i) = Space(16000000)\r\n"
              "  Next\r\nEnd Function\r\n",
              "Main", kRuntime, "Out of memory", 4},
    ErrorCase{"ArraysOutgrowTheMemory",
              "x = 1\r\nDim a(1000000), b(1000000), c(1000000), d(1000000)\r\n",
              nullptr, kRuntime, "Out of memory", 2},
    ErrorCase{"ErrorInGlobalCode",
              "Dim a\r\na = 1\r\na = a / 0\r\na = 3\r\n",
              nullptr, kRuntime, "Division by zero", 3}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Compile, Errors, ::testing::Values(
    ErrorCase{"MissingEndIfAtEnd", "If 1 Then\r\n  x = 1\r\n", nullptr, kCompile, "Expected 'End'", 3},
    ErrorCase{"MissingEndIfBeforeEndSub",
              "Sub Main()\r\n  If 1 Then\r\n    x = 1\r\nEnd Sub\r\n", nullptr, kCompile, "Expected 'If'", 4},
    ErrorCase{"MissingEndFunction", "Function Main()\r\n  Main = 1\r\n", nullptr, kCompile, "Expected 'End'", 3},
    ErrorCase{"MissingNext", "For i = 1 To 2\r\n  x = i\r\nEnd If\r\n", nullptr, kCompile, "Expected 'Next'", 3},
    ErrorCase{"MissingTo", "For i = 1\r\nNext\r\n", nullptr, kCompile, "Expected 'To'", 1},
    ErrorCase{"MissingThen", "If x\r\nEnd If\r\n", nullptr, kCompile, "Expected 'Then'", 1},
    ErrorCase{"UnclosedParenthesis", "x = (1 + 2\r\n", nullptr, kCompile, "Expected ')'", 1},
    ErrorCase{"MissingOperand", "x = 1 +\r\n", nullptr, kCompile, "Expected expression", 1},
    ErrorCase{"TwoExpressions", "\r\nx = 1 2\r\n", nullptr, kCompile, "Expected end of statement", 2},
    ErrorCase{"EndIfAfterOneLineIf", "If x Then y = 1 End If\r\n", nullptr, kCompile, "Expected end of statement", 1},
    ErrorCase{"StatementIsALiteral", "x = 1\r\n5\r\n", nullptr, kCompile, "Expected statement", 2},
    ErrorCase{"StrayEndIf", "End If\r\n", nullptr, kCompile, "Syntax error", 1},
    ErrorCase{"StrayLoop", "x = 1\r\nLoop\r\n", nullptr, kCompile, "'loop' without 'do'", 2},
    ErrorCase{"UnsupportedStatement", "ReDim a(5)\r\n", nullptr, kCompile, "Syntax error", 1},
    ErrorCase{"UnterminatedString", "x = \"abc\r\ny = 1\r\n", nullptr, kCompile, "Unterminated string constant", 1},
    ErrorCase{"InvalidCharacter", "x = 1\r\ny = 1 @ 2\r\n", nullptr, kCompile, "Invalid character", 2},
    ErrorCase{"DimTwice", "Dim x\r\nDim y, X\r\n", nullptr, kCompile, "Name redefined: 'X'", 2},
    ErrorCase{"FunctionNamedLikeVariable", "Dim F\r\nFunction F()\r\nEnd Function\r\n", nullptr, kCompile,
              "Name redefined: 'F'", 2},
    ErrorCase{"ParameterTwice", "Sub S(a, A)\r\nEnd Sub\r\n", nullptr, kCompile, "Name redefined: 'A'", 1},
    ErrorCase{"ExitForOutsideFor", "Sub Main()\r\n  Exit For\r\nEnd Sub\r\n", nullptr, kCompile,
              "Invalid 'exit' statement", 2},
    ErrorCase{"ExitFunctionInSub", "Sub Main()\r\n  Exit Function\r\nEnd Sub\r\n", nullptr, kCompile,
              "Invalid 'exit' statement", 2},
    ErrorCase{"ParenthesesAroundSubArguments", "Foo(1, 2)\r\n", nullptr, kCompile,
              "Cannot use parentheses when calling a Sub", 1},
    ErrorCase{"ArrayBoundNotAConstant", "Dim a(n)\r\n", nullptr, kCompile, "Expected integer constant", 1},
    ErrorCase{"ConstFromVariable", "Dim v\r\nConst K = v\r\n", nullptr, kCompile, "Expected literal constant", 2},
    ErrorCase{"KeywordAsName", "Dim If\r\n", nullptr, kCompile, "Expected identifier", 1},
    ErrorCase{"NestedProcedure", "Sub A()\r\n  Sub B()\r\n  End Sub\r\nEnd Sub\r\n", nullptr, kCompile,
              "Syntax error", 2},
    ErrorCase{"OptionExplicitNotFirst", "x = 1\r\nOption Explicit\r\n", nullptr, kCompile, "Syntax error", 2},
    ErrorCase{"ParenthesesTooDeep", "x = " + std::string(5000, '(') + "1" + std::string(5000, ')') + "\r\n",
              nullptr, kCompile, "Out of stack space", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Names declared by an earlier successful compile stay taken for later compiles, compared without
// regard to case, and the host's sys name is taken as well.
TEST(Errors, NameTakenByAnEarlierCompile)
{
    Harness h;
    // Must succeed so that Shared and Work are registered before the clashing scripts below are
    // compiled.
    ASSERT_TRUE(h.engine.compile("Dim Shared\r\nSub Work()\r\nEnd Sub\r\n"));
    EXPECT_FALSE(h.engine.compile("x = 1\r\nDim shared\r\n"));
    // A Function may not reuse the name of an earlier Sub either; WORK matches Work only because
    // names ignore case.
    EXPECT_FALSE(h.engine.compile("Function WORK()\r\nEnd Function\r\n"));
    EXPECT_FALSE(h.engine.compile("Dim sys\r\n"));  // the host's object
    // One report per failed compile; each compile stops at its first error.
    ASSERT_EQ(h.errors.size(), 3u);
    EXPECT_EQ(h.errors[0].description, "Name redefined: 'shared'");
    EXPECT_EQ(h.errors[0].line, 2);
    EXPECT_EQ(h.errors[1].description, "Name redefined: 'WORK'");
    EXPECT_EQ(h.errors[2].description, "Name redefined: 'sys'");
}

// A runtime error abandons the rest of the call, callers included, and the
// engine serves the next call normally.
TEST(Errors, RuntimeErrorStopsTheCallButNotTheEngine)
{
    Harness h;
    ASSERT_TRUE(h.engine.compile("Dim trail\r\n"
                                 "Sub Inner()\r\n"
                                 "  trail = trail & \"a\"\r\n"
                                 "  Sys.onEvent1 1, 2\r\n"
                                 "  trail = trail & \"b\"\r\n"
                                 "End Sub\r\n"
                                 "Sub Outer()\r\n"
                                 "  trail = trail & \"o\"\r\n"
                                 "  Inner\r\n"
                                 "  trail = trail & \"x\"\r\n"
                                 "End Sub\r\n"
                                 "Function Report()\r\n"
                                 "  Report = trail\r\n"
                                 "End Function\r\n"));
    // Inner fails on 'Sys.onEvent1 1, 2' because onEvent1 accepts one argument; the failure
    // unwinds through Outer too, so neither 'b' nor 'x' is appended.
    EXPECT_FALSE(h.engine.call("Outer", {}));
    Value trail;
    // Globals keep what was written before the error: trail got 'o' in Outer and 'a' in Inner, so
    // Report returns 'oa'.
    ASSERT_TRUE(h.engine.call("Report", {}, &trail));
    EXPECT_EQ(trail, Value::fromString("oa"));
    ASSERT_EQ(h.errors.size(), 1u);
    EXPECT_EQ(h.errors[0].line, 4);

    // Calling Inner directly after the failure behaves the same way, adding one more 'a' before
    // failing, so the engine is not left in a broken state.
    EXPECT_FALSE(h.engine.call("Inner", {}));
    ASSERT_TRUE(h.engine.call("Report", {}, &trail));
    EXPECT_EQ(trail, Value::fromString("oaa"));
    EXPECT_EQ(h.errors.size(), 2u);
    // The wrong argument count is rejected before the host is invoked, so the faulty Sys call
    // never reaches it.
    EXPECT_TRUE(h.sys.calls.empty());
}

TEST(Errors, EndlessLoopEndsAtTheStepLimit)
{
    Harness h;
    // Each call may run at most 10,000 steps; Count below relies on this budget being per call.
    h.engine.setStepLimit(10'000);
    ASSERT_TRUE(h.engine.compile("Dim n\r\n"
                                 "Sub Spin()\r\n"
                                 "  Do\r\n"
                                 "  Loop\r\n"
                                 "End Sub\r\n"
                                 "Sub Copy()\r\n"
                                 "  s = Space(16000000)\r\n"
                                 "  Do\r\n"
                                 "    t = s\r\n"
                                 "  Loop\r\n"
                                 "End Sub\r\n"
                                 "Function Count()\r\n"
                                 "  For n = 1 To 5000\r\n"
                                 "  Next\r\n"
                                 "  Count = n\r\n"
                                 "End Function\r\n"));
    // An empty Do loop never ends on its own, so only the step limit stops it.
    EXPECT_FALSE(h.engine.call("Spin", {}));
    ASSERT_EQ(h.errors.size(), 1u);
    EXPECT_EQ(h.errors[0].description, "Script execution limit exceeded");
    // Copying a long text costs steps as its length: a few rounds, not 10,000.
    EXPECT_FALSE(h.engine.call("Copy", {}));
    ASSERT_EQ(h.errors.size(), 2u);
    // The step limit stops the copying loop with the same description as the idle loop.
    EXPECT_EQ(h.errors[1].description, "Script execution limit exceeded");
    // The budget is per call.
    Value n;
    // Count finishes even though Spin and Copy just used up their budgets; its For loop leaves n
    // at 5001, one past the upper bound, as VBScript does after a completed loop.
    EXPECT_TRUE(h.engine.call("Count", {}, &n));
    EXPECT_EQ(n, Value::fromInteger(5001));
    // Global code run by compile is bounded the same way, so an endless top-level While makes
    // compile fail.
    EXPECT_FALSE(h.engine.compile("While True\r\nWend\r\n"));
}

TEST(Errors, CallingWhatIsNotThere)
{
    Harness h;
    ASSERT_TRUE(h.engine.compile("Sub Two(a, b)\r\nEnd Sub\r\n"));
    // An unknown procedure name from the host reports Type mismatch with the runtime source, the
    // same wording a script gets for an unknown Sub in UnknownSub.
    EXPECT_FALSE(h.engine.call("Missing", {}));
    // Two declares two parameters and gets one; a host-side call is checked like a script call.
    EXPECT_FALSE(h.engine.call("Two", {Value::fromLong(1)}));
    ASSERT_EQ(h.errors.size(), 2u);
    EXPECT_EQ(h.errors[0].source, kRuntime);
    EXPECT_EQ(h.errors[0].description, "Type mismatch: 'Missing'");
    // The description quotes the procedure name as the host passed it.
    EXPECT_EQ(h.errors[1].description, "Wrong number of arguments or invalid property assignment: 'Two'");
}

}  // namespace
}  // namespace kv::script::test
