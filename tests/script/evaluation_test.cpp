// What scripts compute: expressions with VBScript's typing and precedence,
// statements, procedures, and calls to the host's Sys object.
#include "script_harness.h"

#include <gtest/gtest.h>

namespace kv::script::test {
namespace {

struct EvalCase {
    const char* name;
    std::string script;  // defines Function Main
    Value expected;      // compared with subtype
};

// Names a failing case in gtest output instead of printing its script.
std::ostream& operator<<(std::ostream& out, const EvalCase& c) { return out << c.name; }

Value I(std::int16_t v) { return Value::fromInteger(v); }
Value L(std::int32_t v) { return Value::fromLong(v); }
Value D(double v) { return Value::fromDouble(v); }
// Takes the text by value and moves it into the Value, so temporaries in the tables are not copied
// twice.
Value S(std::string v) { return Value::fromString(std::move(v)); }
Value B(bool v) { return Value::fromBool(v); }

// Holds no state; each case builds its own Harness.
class Evaluation : public ::testing::TestWithParam<EvalCase> {};

TEST_P(Evaluation, MainReturnsExpectedValue)
{
    Harness h;
    // run compiles the script in this fresh Harness and returns Main's result; a case fails if
    // only the subtype differs, for example Long 32768 where Double 32768 was expected.
    EXPECT_EQ(h.run(GetParam().script), GetParam().expected);
}

// Operators: precedence, associativity, and the subtype of each result.
INSTANTIATE_TEST_SUITE_P(Expressions, Evaluation, ::testing::Values(
    EvalCase{"MulBeforeAdd", returning("2 + 3 * 4"), I(14)},
    EvalCase{"Parentheses", returning("(2 + 3) * 4"), I(20)},
    EvalCase{"SubtractionLeftToRight", returning("10 - 4 - 3"), I(3)},
    EvalCase{"PowerLeftToRight", returning("2 ^ 3 ^ 2"), D(64)},
    EvalCase{"PowerBeforeNegation", returning("-2 ^ 2"), D(-4)},
    EvalCase{"NegativeExponent", returning("2 ^ -1"), D(0.5)},
    EvalCase{"DivisionGivesDouble", returning("10 / 4"), D(2.5)},
    EvalCase{"ExactDivisionStillDouble", returning("10 / 5"), D(2)},
    EvalCase{"IntegerDivision", returning("7 \\ 2"), I(3)},
    EvalCase{"IntegerDivisionTruncatesTowardZero", returning("-7 \\ 2"), I(-3)},
    EvalCase{"IntegerDivisionRoundsHalfUpToEven", returning("7.5 \\ 2"), L(4)},
    EvalCase{"IntegerDivisionRoundsHalfDownToEven", returning("6.5 \\ 2"), L(3)},
    EvalCase{"MultiplicationBeforeIntegerDivision", returning("7 \\ 2 * 2"), I(1)},
    EvalCase{"Mod", returning("7 Mod 3"), I(1)},
    EvalCase{"ModTakesSignOfDividend", returning("-7 Mod 3"), I(-1)},
    EvalCase{"ModRoundsOperands", returning("5.5 Mod 4"), L(2)},
    EvalCase{"ModBeforeAddition", returning("2 + 3 Mod 2"), I(3)},
    EvalCase{"IntegerOverflowsToLong", returning("32767 + 1"), L(32768)},
    EvalCase{"LongOverflowsToDouble", returning("2147483647 + 1"), D(2147483648.0)},
    EvalCase{"ProductOverflowsToDouble", returning("65536 * 65536"), D(4294967296.0)},
    EvalCase{"NegatingMinimumIntegerGivesLong", returning("-(CInt(-32767) - 1)"), L(32768)},
    EvalCase{"Concatenation", returning("1 & 2"), S("12")},
    EvalCase{"AdditionBeforeConcatenation", returning("\"a\" & 1 + 2"), S("a3")},
    EvalCase{"PlusJoinsStrings", returning("\"1\" + \"2\""), S("12")},
    EvalCase{"PlusAddsNumericStringToNumber", returning("\"1\" + 2"), D(3)},
    EvalCase{"ConcatenatesBooleanAndDouble", returning("True & \"/\" & 2.5"), S("True/2.5")},
    EvalCase{"HexLiteral", returning("&HFF"), I(255)},
    EvalCase{"HexLiteralIsTwosComplement", returning("&HFFFF"), I(-1)},
    EvalCase{"IntFloorsNegative", returning("Int(-2.5)"), D(-3)},
    EvalCase{"FixTruncatesNegative", returning("Fix(-2.5)"), D(-2)},
    EvalCase{"IntKeepsIntegerSubtype", returning("Int(-7)"), I(-7)},
    EvalCase{"CIntRoundsHalfToEven", returning("CInt(2.5) & CInt(3.5) & CInt(-2.5)"), S("24-2")},
    EvalCase{"CLngOfNumericString", returning("CLng(\" 12 \")"), L(12)},
    EvalCase{"AbsOfNegativeDouble", returning("Abs(-2.25)"), D(2.25)},
    EvalCase{"CStrShortestDouble", returning("CStr(0.1 + 0.2) & \"|\" & CStr(1 / 3)"),
             S("0.3|0.333333333333333")},
    EvalCase{"CStrExponentForms", returning("CStr(1E15) & \"|\" & CStr(2 / 3 / 10)"),
             S("1E+15|6.66666666666667E-02")},
    EvalCase{"LessThan", returning("1 < 2"), B(true)},
    EvalCase{"StringsCompareByBytes", returning("\"abc\" < \"abd\""), B(true)},
    EvalCase{"StringComparisonIsCaseSensitive", returning("\"a\" = \"A\""), B(false)},
    EvalCase{"NumberEqualsNumericString", returning("2 = \"2\""), B(true)},
    EvalCase{"NumericStringComparesNumerically", returning("\"10\" > 9"), B(true)},
    EvalCase{"NumberSortsBeforeText", returning("99 < \"abc\""), B(true)},
    EvalCase{"EmptyEqualsZeroAndEmptyString", returning("Empty = 0 And Empty = \"\""), B(true)},
    EvalCase{"ComparisonsChainAsBooleans", returning("1 < 2 Or 2 < 1"), B(true)},
    EvalCase{"AndBindsTighterThanOr", returning("True Or True And False"), B(true)},
    EvalCase{"NotBindsLooserThanComparison", returning("Not 1 = 2"), B(true)},
    EvalCase{"NotOfBoolean", returning("Not True"), B(false)},
    EvalCase{"NotOfIntegerIsBitwise", returning("Not 0"), I(-1)},
    EvalCase{"AndOfIntegersIsBitwise", returning("3 And 5"), I(1)},
    EvalCase{"OrOfIntegersIsBitwise", returning("1 Or 2"), I(3)},
    EvalCase{"Xor", returning("True Xor True"), B(false)},
    EvalCase{"NullPropagates", returning("IsNull(Null + 1) And IsNull(Null = 1)"), B(true)},
    EvalCase{"NullOrTrueIsTrue", returning("Null Or True"), B(true)},
    EvalCase{"NullAndFalseIsFalse", returning("Null And False"), B(false)}),
    [](const auto& info) { return std::string(info.param.name); });

// A script whose Main sets n = 1000, s = "100", t = "2", u = 2 and e = Empty
// before returning the expression.
std::string withVariables(const std::string& expression)
{
    // The expression is spliced verbatim after 'Main = ', so it must be a complete expression on
    // one line. The operands are variables, not literals, which is what the Comparisons cases
    // depend on: withVariables("s > n") compares the string "100" with the number 1000 and yields
    // True, because a number held in a variable sorts below any string.
    return "Function Main()\r\n"
           "  Dim n, s, t, u, e\r\n"
           "  n = 1000 : s = \"100\" : t = \"2\" : u = 2\r\n"
           "  Main = " + expression + "\r\n"
           "End Function\r\n";
}

// Comparisons of a number with a string.  Values held in variables or given
// by functions keep their subtypes: a number is less than any string.  A
// literal fixes its own subtype, and the other side is converted to it.
INSTANTIATE_TEST_SUITE_P(Comparisons, Evaluation, ::testing::Values(
    EvalCase{"VariantStringAboveVariantNumber", withVariables("s > n"), B(true)},
    EvalCase{"VariantNumberBelowVariantString", withVariables("n < s"), B(true)},
    EvalCase{"VariantNumberNeverEqualsItsText", withVariables("(u = t) Or (u <> t) = False"), B(false)},
    EvalCase{"FunctionResultIsNoLiteral", withVariables("s > CLng(n)"), B(true)},
    EvalCase{"ArithmeticResultIsNoLiteral", withVariables("t = 1 + 1"), B(false)},
    EvalCase{"LiteralNumberReadsVariantString", withVariables("(t = 2) And (s < 1000) And (1000 > s)"), B(true)},
    EvalCase{"NegatedLiteralNumberReadsVariantString", withVariables("(-t = -2) And (\"-2\" = -2)"), B(true)},
    EvalCase{"LiteralNumberBelowVariantTextThatHoldsNoNumber", withVariables("(1 < \"x\" & \"\") And Not (1 = \"x\" & \"\")"), B(true)},
    EvalCase{"LiteralStringReadsVariantNumberAsText", withVariables("(n < \"2\") And (\"1000\" = n)"), B(true)},
    EvalCase{"TwoLiteralsCompareAsNumbers", returning("(\"10\" > 9) And (9 < \"10\") And (\"2\" = 2)"), B(true)},
    EvalCase{"EmptyIsZeroAgainstANumber", withVariables("(e = 0) And (e < u) And (e > -1)"), B(true)},
    EvalCase{"EmptyIsEmptyStringAgainstAString", withVariables("(e = \"\") And (e < t) And (e = e)"), B(true)},
    EvalCase{"NullAgainstAStringIsNull", withVariables("IsNull(t = Null) And IsNull(Null < n)"), B(true)},
    EvalCase{"SelectCaseOnVariablesKeepsSubtypes",
             "Function Main()\r\n"
             "  Dim t, u\r\n"
             "  t = \"2\" : u = 2\r\n"
             "  Select Case t\r\n"
             "    Case u\r\n"
             "      Main = \"same\"\r\n"
             "    Case 2\r\n"
             "      Main = \"literal\"\r\n"
             "  End Select\r\n"
             "End Function\r\n",
             S("literal")},
    EvalCase{"ForLoopCountsToAStringLimit",
             "Function Main()\r\n"
             "  Dim i, limit\r\n"
             "  limit = \"3\"\r\n"
             "  For i = 1 To limit\r\n"
             "    Main = Main & i\r\n"
             "  Next\r\n"
             "End Function\r\n",
             S("123")}),
    [](const auto& info) { return std::string(info.param.name); });

// Rnd gives Singles, and arithmetic keeps them Singles as far as a Single holds
// the result.
INSTANTIATE_TEST_SUITE_P(Singles, Evaluation, ::testing::Values(
    EvalCase{"RndIsASingle", returning("TypeName(Rnd) & VarType(Rnd)"), S("Single4")},
    EvalCase{"RndPrintsWithSevenDigits", returning("CStr(Rnd)"), S("0.7055475")},
    EvalCase{"SingleTimesInteger", returning("TypeName(Rnd * 4)"), S("Single")},
    EvalCase{"IntOfASingle", returning("TypeName(Int(Rnd * 4)) & TypeName(Fix(-Rnd))"), S("SingleSingle")},
    EvalCase{"IntegerMinusSingle", returning("TypeName(6 - Int(Rnd * 4) - Int(Rnd * 3))"), S("Single")},
    EvalCase{"SingleTimesLongIsDouble", returning("TypeName(Rnd * CLng(4))"), S("Double")},
    EvalCase{"SingleTimesDoubleIsDouble", returning("TypeName(Rnd * 2.5)"), S("Double")},
    EvalCase{"SinglePlusNumericStringIsDouble", returning("TypeName(Rnd + \"1\")"), S("Double")},
    EvalCase{"SingleOverIntegerIsSingle", returning("TypeName(CSng(1) / 3) & \" \" & CSng(1) / 3"), S("Single 0.3333333")},
    EvalCase{"SingleOverLongIsDouble", returning("TypeName(CSng(1) / CLng(3))"), S("Double")},
    EvalCase{"SingleThatOverflowsBecomesDouble", returning("TypeName(CSng(3E+38) * 10)"), S("Double")},
    EvalCase{"NegatedSingle", returning("TypeName(-CSng(1.5)) & -CSng(1.5)"), S("Single-1.5")},
    EvalCase{"SingleExponentForm", returning("CSng(12345678) & \"|\" & CSng(1 / 3 / 100) & \"|\" & CSng(0.0001234)"),
             S("1.234568E+07|3.333333E-03|0.0001234")},
    EvalCase{"SingleIndexesAnArray",
             "Dim a(3)\r\n"
             "Function Main()\r\n"
             "  a(Int(CSng(2.75))) = \"x\"\r\n"
             "  Main = a(2) & (CSng(2) = 2)\r\n"
             "End Function\r\n",
             S("xTrue")}),
    [](const auto& info) { return std::string(info.param.name); });

// String functions: Len returns a Long, and Len(-2.5) counts the characters of '-2.5', giving 4.
// Positions start at 1, so Mid("abcdef", 2, 3) & Mid("abcdef", 5) is 'bcd' & 'ef', and InStr(4,
// "hello", "l") skips the l at 3 and finds the one at 4. Joining results with & lets one case
// cover several calls.
INSTANTIATE_TEST_SUITE_P(StringFunctions, Evaluation, ::testing::Values(
    EvalCase{"Len", returning("Len(\"hello\")"), L(5)},
    EvalCase{"LenOfNumber", returning("Len(-2.5)"), L(4)},
    EvalCase{"Mid", returning("Mid(\"abcdef\", 2, 3) & Mid(\"abcdef\", 5)"), S("bcdef")},
    EvalCase{"LeftRight", returning("Left(\"abcd\", 2) & Right(\"abcd\", 3)"), S("abbcd")},
    EvalCase{"Case", returning("UCase(\"abc\") & LCase(\"DEF\")"), S("ABCdef")},
    EvalCase{"CaseOfWindows1251Cyrillic", returning("UCase(\"\xE0\xFF\xB8\") & LCase(\"\xC0\xDF\xA8\")"),
             S("\xC0\xDF\xA8\xE0\xFF\xB8")},
    EvalCase{"Trim", returning("\"[\" & Trim(\"  a b  \") & \"]\""), S("[a b]")},
    EvalCase{"InStr", returning("InStr(\"hello\", \"l\") & InStr(4, \"hello\", \"l\")"), S("34")},
    EvalCase{"ChrAsc", returning("Chr(65) & Asc(\"a\")"), S("A97")},
    EvalCase{"HighBytesPassThrough", returning("\"\xC0\xEF\" & Chr(255)"), S("\xC0\xEF\xFF")}),
    [](const auto& info) { return std::string(info.param.name); });

// Statements, procedures, scopes.
INSTANTIATE_TEST_SUITE_P(Statements, Evaluation, ::testing::Values(
    EvalCase{"IfElseIfElse",
             "Function Grade(n)\r\n"
             "  If n >= 90 Then\r\n"
             "    Grade = \"A\"\r\n"
             "  ElseIf n >= 50 Then\r\n"
             "    Grade = \"B\"\r\n"
             "  Else\r\n"
             "    Grade = \"C\"\r\n"
             "  End If\r\n"
             "End Function\r\n"
             "Function Main()\r\n"
             "  Main = Grade(95) & Grade(50) & Grade(49)\r\n"
             "End Function\r\n",
             S("ABC")},
    EvalCase{"OneLineIfElse",
             "Function Main()\r\n"
             "  Dim a, b\r\n"
             "  If 1 > 2 Then a = \"x\" : b = \"y\" Else a = \"p\" : b = \"q\"\r\n"
             "  If a = \"p\" Then b = b & \"!\"\r\n"
             "  If a = \"z\" Then If b = \"q!\" Then a = \"nested\" Else a = a & \"-\"\r\n"
             "  Main = a & b\r\n"
             "End Function\r\n",
             S("pq!")},
    EvalCase{"ArraysAndUBound",
             "Dim a(3), grid(1, 2)\r\n"
             "Function Main()\r\n"
             "  Dim i, total\r\n"
             "  For i = 0 To UBound(a)\r\n"
             "    a(i) = i * 10\r\n"
             "  Next\r\n"
             "  grid(1, 2) = 5\r\n"
             "  total = a(0) + a(1) + a(2) + a(3.4) + grid(1, 2)\r\n"
             "  Main = total & \"/\" & IsEmpty(grid(0, 0)) & \"/\" & UBound(grid, 2)\r\n"
             "End Function\r\n",
             S("65/True/2")},
    EvalCase{"ArraysAreCopiedOnAssignment",
             "Dim a(1)\r\n"
             "Function Main()\r\n"
             "  Dim b\r\n"
             "  a(0) = \"old\"\r\n"
             "  b = a\r\n"
             "  a(0) = \"new\"\r\n"
             "  Main = b(0) & \"/\" & a(0)\r\n"
             "End Function\r\n",
             S("old/new")},
    EvalCase{"LocalsShadowGlobals",
             "Dim x\r\n"
             "x = \"global\"\r\n"
             "Sub UsesLocal()\r\n"
             "  Dim x\r\n"
             "  x = \"local\"\r\n"
             "End Sub\r\n"
             "Sub SetsGlobal()\r\n"
             "  x = x & \"+\"\r\n"
             "End Sub\r\n"
             "Sub MakesImplicitLocal()\r\n"
             "  fresh = 1\r\n"
             "End Sub\r\n"
             "Function Main()\r\n"
             "  UsesLocal\r\n"
             "  SetsGlobal\r\n"
             "  MakesImplicitLocal\r\n"
             "  Main = x & \"/\" & IsEmpty(fresh)\r\n"
             "End Function\r\n",
             S("global+/True")},
    EvalCase{"ParameterAssignmentIsLocal",
             "Function Next1(n)\r\n"
             "  n = n + 1\r\n"
             "  Next1 = n\r\n"
             "End Function\r\n"
             "Function Main()\r\n"
             "  Main = Next1(Next1(5))\r\n"
             "End Function\r\n",
             I(7)},
    EvalCase{"Recursion",
             "Function Fact(n)\r\n"
             "  If n <= 1 Then Fact = 1 Else Fact = n * Fact(n - 1)\r\n"
             "End Function\r\n"
             "Function Fib(n)\r\n"
             "  If n < 2 Then\r\n"
             "    Fib = n\r\n"
             "    Exit Function\r\n"
             "  End If\r\n"
             "  Fib = Fib(n - 1) + Fib(n - 2)\r\n"
             "End Function\r\n"
             "Function Main()\r\n"
             "  Main = Fact(10) & \"/\" & Fib(15) & \"/\" & TypeName(Fact(10))\r\n"
             "End Function\r\n",
             S("3628800/610/Long")},
    EvalCase{"CallForms",
             "Dim log\r\n"
             "Sub Add(a, b)\r\n"
             "  log = log & \"[\" & a & \",\" & b & \"]\"\r\n"
             "End Sub\r\n"
             "Sub Note(a)\r\n"
             "  log = log & \"<\" & a & \">\"\r\n"
             "End Sub\r\n"
             "Function Five\r\n"
             "  Five = 5\r\n"
             "End Function\r\n"
             "Function Main()\r\n"
             "  Add 1, 2\r\n"
             "  Call Add(3, 4)\r\n"
             "  Add (5), 6\r\n"
             "  Note(7)\r\n"
             "  Note (1) + 1\r\n"
             "  Note Five + Five() * 2\r\n"
             "  Main = log\r\n"
             "End Function\r\n",
             S("[1,2][3,4][5,6]<7><2><15>")},
    EvalCase{"NamesAreCaseInsensitive",
             "DIM MyCount\r\n"
             "sub BUMP\r\n"
             "  mycount = MYCOUNT + 1\r\n"
             "END SUB\r\n"
             "FUNCTION main()\r\n"
             "  bump : Bump : CALL bUMp()\r\n"
             "  MAIN = myCount\r\n"
             "end function\r\n",
             I(3)},
    EvalCase{"FunctionResultReadBack",
             "Function Main()\r\n"
             "  Main = 1\r\n"
             "  Main = Main + 1\r\n"
             "End Function\r\n",
             I(2)},
    EvalCase{"ForLoops",
             "Function Main()\r\n"
             "  Dim i, j, s\r\n"
             "  For i = 1 To 10 Step 3\r\n"
             "    s = s & i\r\n"
             "  Next\r\n"
             "  For i = 3 To 1 Step -1\r\n"
             "    For j = 1 To 100\r\n"
             "      If j > i Then Exit For\r\n"
             "      s = s & \".\"\r\n"
             "    Next\r\n"
             "  Next\r\n"
             "  Main = s & \"|\" & i\r\n"
             "End Function\r\n",
             S("14710......|0")},
    EvalCase{"DoAndWhileLoops",
             "Function Main()\r\n"
             "  Dim n, s\r\n"
             "  Do While n < 3\r\n"
             "    n = n + 1\r\n"
             "  Loop\r\n"
             "  Do\r\n"
             "    n = n + 10\r\n"
             "  Loop Until n > 30\r\n"
             "  While n > 30\r\n"
             "    n = n - 1\r\n"
             "  Wend\r\n"
             "  Do\r\n"
             "    s = s & \"*\"\r\n"
             "    If Len(s) = 2 Then Exit Do\r\n"
             "  Loop\r\n"
             "  Main = n & s\r\n"
             "End Function\r\n",
             S("30**")},
    EvalCase{"SelectCase",
             "Function Kind(v)\r\n"
             "  Select Case v\r\n"
             "    Case 1, 2\r\n"
             "      Kind = \"small\"\r\n"
             "    Case \"x\"\r\n"
             "      Kind = \"letter\"\r\n"
             "    Case Else\r\n"
             "      Kind = \"other\"\r\n"
             "  End Select\r\n"
             "End Function\r\n"
             "Function Main()\r\n"
             "  Main = Kind(2) & Kind(\"x\") & Kind(3)\r\n"
             "End Function\r\n",
             S("smallletterother")},
    EvalCase{"ConstAndLayout",
             "Option Explicit\r\n"
             "Const Greeting = \"hi\", Twice = 2 * 21 ' folded once\r\n"
             "Rem a whole-line remark\r\n"
             "Dim total : total = Twice\r\n"
             "Function Main()\r\n"
             "  Main = Greeting & _\r\n"
             "         total\r\n"
             "End Function\r\n",
             S("hi42")},
    EvalCase{"GlobalStatementsRunAtCompile",
             "Dim counter\r\n"
             "counter = 40\r\n"
             "Bump\r\n"
             "Sub Bump()\r\n"
             "  counter = counter + 1\r\n"
             "End Sub\r\n"
             "Function Main()\r\n"
             "  Bump\r\n"
             "  Main = counter\r\n"
             "End Function\r\n",
             I(42)}),
    [](const auto& info) { return std::string(info.param.name); });

// Exercises the Harness's Sys object: each method call is recorded in h.sys.calls with its label
// and argument, while property reads return text the script passes on. Member lookup ignores case
// (sys.ONEVENT2), and one parenthesized argument is accepted in statement form.
TEST(SysObject, MethodsAndPropertiesReachTheHost)
{
    Harness h;
    // Sys.Data3() + Sys.Data4 joins two strings with +, so the fourth call receives 'A3A4'.
    h.run("Sub Main()\r\n"
          "  Sys.onEvent1 Sys.Data1\r\n"
          "  sys.ONEVENT2(\"x\")\r\n"
          "  Call Sys.onEvent3(Sys.Data2 & \"!\")\r\n"
          "  Sys.onEvent4 Sys.Data3() + Sys.Data4\r\n"
          "End Sub\r\n");
    // Only the four method calls are recorded; the five property reads add nothing to calls.
    ASSERT_EQ(h.sys.calls.size(), 4u);
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "A1"}, {2, "x"}, {3, "A2!"}, {4, "A3A4"}};
    // Compares by position, so the calls must arrive in the order the script makes them.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(h.sys.calls[i].label, expected[i].first);
        EXPECT_EQ(h.sys.calls[i].arg, Value::fromString(expected[i].second));
    }
}

TEST(SysObject, HostReceivesArgumentsAsWritten)
{
    // A host object that reports how many arguments each access carried.
    struct Counter : HostObject {
        // One entry per invoke, for methods and properties alike, in the order the script
        // evaluates them.
        std::vector<std::size_t> counts;
        Member member(std::string_view name) const override
        {
            // Exact comparison of the name the engine passes; every other name is reported as
            // absent.
            return name == "m" ? Member::Method : (name == "p" ? Member::Property : Member::None);
        }
        // args arrives as a non-const reference; this host only reads its size.
        Value invoke(std::string_view, std::vector<Value>& args) override
        {
            counts.push_back(args.size());
            // Every access yields Long 1; only the recorded counts matter to the test.
            return Value::fromLong(1);
        }
    } counter;
    Harness h;
    // counter is declared before h, so it outlives the engine that holds its address.
    h.engine.addNamedItem("Obj", &counter);
    h.run("Function Main()\r\n"
          "  Obj.m 1, 2\r\n"
          "  Obj.m\r\n"
          "  Obj.m(1)\r\n"
          "  Main = Obj.p + Obj.p(5) + Obj.p()\r\n"
          "End Function\r\n");
    // In order: 'Obj.m 1, 2' passes 2, 'Obj.m' 0, 'Obj.m(1)' 1, then Obj.p 0, Obj.p(5) 1 and
    // Obj.p() 0. The engine passes property arguments as written and leaves their validity to this
    // host, whereas the Sys object rejects Data1(5) in SysPropertyGivenAnArgument.
    EXPECT_EQ(counter.counts, (std::vector<std::size_t>{2, 0, 1, 0, 1, 0}));
}

TEST(Engine, CallPassesArgumentsAndReturnsResult)
{
    Harness h;
    ASSERT_TRUE(h.engine.compile("Function Join(a, b)\r\n  Join = a & \"-\" & b\r\nEnd Function\r\n"
                                 "Sub Nothing1()\r\nEnd Sub\r\n"));
    // hasFunction matches without regard to case and finds Subs as well as Functions.
    EXPECT_TRUE(h.engine.hasFunction("JOIN"));
    EXPECT_TRUE(h.engine.hasFunction("nothing1"));
    // This script never defines Main, so the lookup must fail.
    EXPECT_FALSE(h.engine.hasFunction("Main"));
    Value r;
    // Arguments bind to parameters in order, and the Double 2.5 turns into '2.5' when joined,
    // giving 'x-2.5'.
    ASSERT_TRUE(h.engine.call("join", {Value::fromString("x"), Value::fromDouble(2.5)}, &r));
    EXPECT_EQ(r, Value::fromString("x-2.5"));
    ASSERT_TRUE(h.engine.call("Nothing1", {}, &r));
    // A Sub yields Empty through the result pointer, replacing the 'x-2.5' left in r by the
    // previous call.
    EXPECT_EQ(r, Value::empty());
}

TEST(Engine, LaterCompileSeesEarlierGlobals)
{
    Harness h;
    // The global statement runs during this compile, so shared already holds 5 before the next
    // script is compiled.
    ASSERT_TRUE(h.engine.compile("Dim shared\r\nshared = 5\r\n"));
    // The later script reads the global without declaring it; Integer 5 * 2 stays an Integer 10.
    EXPECT_EQ(h.run(returning("shared * 2")), Value::fromInteger(10));
}

TEST(Engine, HostMethodMayCallBackIntoTheScript)
{
    struct Reentrant : HostObject {
        // Set after the Harness exists and before run, because invoke dereferences it.
        Engine* engine = nullptr;
        // Every name counts as a method, so the script's Host.Twice needs no special handling
        // here.
        Member member(std::string_view) const override { return Member::Method; }
        Value invoke(std::string_view, std::vector<Value>& args) override
        {
            Value inner;
            // Calls back into the engine while Main is still suspended inside Host.Twice; the
            // nested result becomes the method's result.
            engine->call("Inner", {args.at(0)}, &inner);
            return inner;
        }
    } host;
    Harness h;
    host.engine = &h.engine;
    h.engine.addNamedItem("Host", &host);
    // Main must return 1 + 20 * 2 = 41: the local a, set before the host call, has to survive the
    // nested call to Inner.
    EXPECT_EQ(h.run("Function Inner(x)\r\n  Inner = x * 2\r\nEnd Function\r\n"
                    "Function Main()\r\n  Dim a\r\n  a = 1\r\n  Main = a + Host.Twice(20)\r\nEnd Function\r\n"),
              Value::fromInteger(41));
}

TEST(ValueFormatting, DoublesPrintAsCStrDoes)
{
    const std::pair<double, const char*> cases[] = {
        {3, "3"},
        {2.5, "2.5"},
        {-0.5, "-0.5"},
        {0.0, "0"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1.5e300, "1.5E+300"},
        {0.000001, "0.000001"},
        {1e-15, "0.000000000000001"},
        {1.25e-16, "1.25E-16"},
        {919.9999999999999, "920"},
        {2.0 / 3.0, "0.666666666666667"},
    };
    // toString of a Double follows CStr: at most 15 significant digits, so 919.9999999999999
    // prints as 920 and 2/3 as 0.666666666666667; 1e-15 still prints in plain form, while 1e15 and
    // 1.25e-16 switch to exponent form with a signed two-or-more-digit exponent.
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Value::fromDouble(value).toString(), text) << value;
    // Empty prints as the empty string, which the concatenation cases rely on when they build text
    // from uninitialized variables.
    EXPECT_EQ(Value::empty().toString(), "");
    // Booleans print as words, as in the 'True/2.5' concatenation case.
    EXPECT_EQ(Value::fromBool(false).toString(), "False");
    EXPECT_EQ(Value::fromLong(-7).toString(), "-7");
}

}  // namespace
}  // namespace kv::script::test
