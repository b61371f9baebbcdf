// The text expression evaluator: parsing, operators, built-in functions and
// the warnings of faulty expressions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/i_error.h"
#include "scripting/sc_evaluator.h"
#include "support/test_support.h"

namespace {

// One row of the tables below: the text handed to the evaluator and the exact text it must give
// back, quotes included where the result keeps them.
struct TEvalCase {
  const char* text;
  const char* result;
};

TEST(Evaluator, ExpressionsGiveTheirTexts) {
  // Numbers are compared as printed texts, so these rows fix the arithmetic too. A lone literal
  // comes back as written, while an operator takes it through single precision: 0.1 stays 0.1 but
  // 0.1+0 gives 0.100000001490116. AND and XOR work on the bits of numbers (5 AND 3 is 1) and on
  // the truth of TRUE and FALSE. Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives
  // 4. SIN takes degrees, and STRPOS counts from 1 with 0 for a text not found.
  const TEvalCase cases[] = {
      {"1+2*3", "7"}, {"2*3+1", "7"}, {"8-2-1", "5"}, {"-(1+2)", "-3"}, {"((5))", "5"}, {"((1)+(2))", "3"},
      {"7/2", "3.5"}, {"0.1", "0.1"}, {"0.1+0", "0.100000001490116"}, {"1/3", "0.333333343267441"},
      {"0.1*3", "0.300000011920929"}, {"1/0", "INF"}, {"INF-INF", "0"}, {"INF/INF", "1"}, {"5/INF", "0"},
      {"0.1>0.1", "TRUE"}, {"0.1<0.1", "FALSE"}, {"5 AND 3", "1"}, {"NOT 0", "-1"}, {"TRUE AND FALSE", "FALSE"},
      {"NOT TRUE", "FALSE"}, {"true or false", "TRUE"}, {"2=2", "TRUE"}, {"2=2.0", "FALSE"}, {"2<>3", "TRUE"},
      {"10<9", "FALSE"}, {"\"10\"<\"9\"", "TRUE"}, {"\"abc\"<\"abd\"", "TRUE"}, {"1E20", "1E20"},
      {"ROUND(2.5)", "2"}, {"ROUND(3.5)", "4"}, {"FLOOR(-2.5)", "-3"}, {"CEIL(-2.5)", "-2"}, {"FRAC(-2.5)", "-0.5"},
      {"TRUNC(-2.5)", "-2"}, {"ABS(-5)", "5"}, {"MIN(3,1,2)", "1"}, {"MAX(3,1,2)", "3"}, {"POWER(2,3)", "8"},
      {"LOG10(100)", "2"}, {"LOG2(8)", "3"}, {"SIN(90)", "1"}, {"SQR(3)", "9"}, {"SQRT(16)", "4"},
      {"IF(1>2,10,20)", "20"}, {"IF(TRUE,10,20)", "10"}, {"IF(\"x\",10,20)", "20"}, {"VAL(\"q\")", "\"q\""},
      {"STRCAT(\"ab\",\"cd\")", "\"abcd\""}, {"STRLEN(\"abc\")", "3"}, {"STRPOS(\"b\",\"abc\")", "2"},
      {"STRPOS(\"z\",\"abc\")", "0"}, {"STRINS(\"X\",\"abc\",2)", "aXbc"}, {"STRINS(\"X\",\"abc\",9)", "abcX"},
      {"STRDEF(\"abcde\",2,2)", "ade"}, {"STRDEF(\"abc\",9,1)", "abc"}, {"STRDEF(\"abc\",2,9)", "a"},
      {"5 XOR 3", "6"}, {"TRUE XOR FALSE", "TRUE"}, {"x and not (5)", ""}, {"", ""},
  };
  TEvaluator ev;
  for (const auto& c : cases) {
    TCapturePrint print;
    EXPECT_EQ(ev.Evaluate(c.text), c.result) << c.text;
  }
}

TEST(Evaluator, RewritingKeepsKeywordsInsideWords) {
  // The rewriting drops blanks and raises letters outside quotes, and turns the word operators
  // into single characters. NOT becomes TRUE^, so it needs no unary operator of its own. A word
  // counts as an operator when it stands apart: the AND in RANDOM and the OR in FLOOR survive, and
  // "and(y)" without a blank before the bracket melts into the name XAND.
  const TEvalCase cases[] = {
      {"x and not (y)", "X&TRUE^(Y)"}, {"x and(y)", "XAND(Y)"}, {"RANDOM(1,6) AND 1", "RANDOM(1,6)&1"},
      {"FLOOR(2) OR 1", "FLOOR(2)|1"}, {"a != b", "A!B"}, {"a == \"b  c\"", "A=\"b  c\""}, {"\"and\"", "\"and\""},
  };
  TEvaluator ev;
  for (const auto& c : cases) EXPECT_EQ(ev.ValidateExpression(c.text), c.result) << c.text;
}

// Builds a warning as the capture sees it, with the prefix and the line end, so that several can
// be joined in the order they are printed.
std::string Warned(const std::string& message) { return "I_Warning: " + message + "\r\n"; }

TEST(Evaluator, FaultyExpressionsWarnAndGiveEmptyTexts) {
  // The warnings show the order of evaluation, inner parts first. In 1<2+3 the comparison binds
  // tighter, so the addition gets TRUE and 3. In 2*-3 the text is cut at the minus, which leaves
  // "2*" with no right operand and then a subtraction with an empty left one. A$B goes on as A_B
  // after its warning, and unbalanced brackets give the text back unchanged. The uneven quotes
  // belong to the messages and must match to the letter.
  const struct {
    const char* text;
    const char* result;
    std::string warnings;
  } cases[] = {
      {"1<2+3", "", Warned("TEvaluator.OP_Add(): Incompatible types (\"TRUE\", \"3)")},
      {"2*-3", "",
       Warned("TEvaluator.ProcessExpression(): Invalid expression \"2*\"") +
           Warned("TEvaluator.OP_Multiply(): Incompatible types (\"2\", \")") +
           Warned("TEvaluator.OP_Subtract(): Incompatible types (\"\", \"3)")},
      {"1E20+1", "", Warned("TEvaluator.OP_Add(): Incompatible types (\"1E20\", \"1)")},
      {"FOO(1)", "", Warned("TEvaluator.ProcessExpression(): Unknown function \"FOO\"")},
      {"STRLEN(\"a\",\"b\")", "", Warned("TEvalFunction.Value(): Wrong number of parameters in function STRLEN")},
      {"MIN(4)", "4", Warned("TEvaluator.PF_min(): At least 2 parameters expected")},
      {"MAX(4)", "4", Warned("TEvaluator.PF_max(): At least 2 parameters expected")},
      {"A$B", "",
       Warned("TEvaluator.ValidateExpression(): Illegal character $ while validating \"A\"") +
           Warned("TEvaluator.ProcessExpression(): Unknown function \"A_B\"")},
      {"(1+2", "(1+2", Warned("TEvaluator.ValidateExpression(): Wrong number of brackets \"(1+2\"")},
      {"x and(y)", "",
       Warned("TEvaluator.ProcessExpression(): Unknown function \"XAND\"") +
           Warned("TEvaluator.ProcessExpression(): Unknown function \"Y\"")},
      {"\"a\"+1", "", Warned("TEvaluator.OP_Add(): Incompatible types (\"\"a\"\", \"1)")},
      {"\"a\" AND 1", "", Warned("TEvaluator.OP_And(): Incompatible types (\"\"a\"\", \"1)")},
  };
  TEvaluator ev;
  for (const auto& c : cases) {
    // A fresh capture for each row keeps the warnings of one expression out of the comparison for
    // the next.
    TCapturePrint print;
    EXPECT_EQ(ev.Evaluate(c.text), c.result) << c.text;
    EXPECT_EQ(print.Text(), c.warnings) << c.text;
  }
}

// Nesting from a definition must not run the parser out of stack.
TEST(Evaluator, DeepNestingWarnsInsteadOfRecursingOn) {
  // Builds -(-(...1...)) with 1000 levels. The minus before each bracket keeps the brackets from
  // being stripped as an outer pair, so each level costs the parser a nested call.
  std::string deep;
  for (int32_t i = 0; i < 1000; i++) deep += "-(";
  deep += "1" + std::string(1000, ')');
  TEvaluator ev;
  TCapturePrint print;
  ev.Evaluate(deep);
  EXPECT_NE(print.Text().find("TEvaluator.ProcessExpression(): Expression too deep \""), std::string::npos);
  // The same capture serves the second half, which must print nothing, so the depth warning has to
  // go first.
  print.Clear();
  EXPECT_EQ(ev.Evaluate(std::string(300, '(') + "7" + std::string(300, ')')), "7") << "plain brackets only strip";
  EXPECT_EQ(print.Text(), "");
}

TEST(Evaluator, FunctionTableStaysSortedAndRejectsBadNames) {
  TEvaluator ev;
  EXPECT_EQ(ev.Count(), 35);
  // The names are chosen for the two ends of the table: AAA goes in front of the built-in
  // functions and ZZZ behind them. Both are stored in upper case, whatever the caller wrote.
  ev.AddFunc("aaa", 0, static_cast<TEvalFunction::proc_t>([](const TDStringList&, std::string& r) { r = "A"; }));
  ev.AddFunc("ZZZ", 1, static_cast<TEvalFunction::proc_t>([](const TDStringList& a, std::string& r) { r = a.Get(0); }));
  // Strictly rising neighbours prove both the order and the absence of duplicates.
  for (int32_t i = 1; i < ev.Count(); i++)
    EXPECT_LT(static_cast<const TEvalFunction*>(ev.Get(i - 1))->Name(), static_cast<const TEvalFunction*>(ev.Get(i))->Name());
  EXPECT_NE(ev.FindFunction("AAA"), nullptr);
  EXPECT_EQ(ev.FindFunction("aaa"), nullptr) << "callers pass upper case";
  // A function without parameters can be named without brackets, also as the argument of another
  // one. In the next line the text returned by ZZZ serves as a number for the multiplication.
  EXPECT_EQ(ev.Evaluate("VAL(AAA)"), "A");
  EXPECT_EQ(ev.Evaluate("ZZZ(2)*2"), "4");

  // A name may not be empty or start with a digit. The duplicate check runs on the raised name,
  // which is why "sin" is reported as SIN.
  const struct {
    const char* name;
    const char* message;
  } bad[] = {
      {"1X", "TEvaluator.AddFunc(): Invalid function name \"1X\""},
      {"", "TEvaluator.AddFunc(): Invalid function name \"\""},
      {"sin", "TEvaluator.AddFunc(): Function name \"SIN\" already used"},
  };
  for (const auto& b : bad) {
    try {
      ev.AddFunc(b.name, 0, static_cast<TEvalFunction::proc_t>(nullptr));
      // Reached when AddFunc returns normally, which would mean that the bad name was accepted.
      ADD_FAILURE() << b.name;
    } catch (const TFatalError& e) {
      EXPECT_EQ(std::string(e.what()), b.message);
    }
  }
}

TEST(Evaluator, ArgumentsAreCutAtTopLevelCommasOnly) {
  // Commas inside brackets or quotes do not cut. An empty piece between two commas is left out, a
  // comma at the very end stays with its piece, and an empty text gives an empty list.
  const struct {
    const char* text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"1,2", {"1", "2"}}, {"(1,2),3", {"(1,2)", "3"}}, {"\"a,b\",c", {"\"a,b\"", "c"}}, {"a,,b", {"a", "b"}},
      {"a,", {"a,"}}, {"", {}},
  };
  for (const auto& c : cases) {
    const auto list = SC_SplitEvalParams(c.text);
    std::vector<std::string> got;
    for (int32_t i = 0; i < list->Count(); i++) got.push_back(list->Get(i));
    EXPECT_EQ(got, c.pieces) << c.text;
  }
  // The first plus is the second character, hence 2; the one inside the brackets is passed over. A
  // quoted plus is no operator at all, and -1 reports that nothing was found.
  EXPECT_EQ(SC_FindTopLevelOperator("1+(2+3)", "+"), 2);
  EXPECT_EQ(SC_FindTopLevelOperator("\"+\"", "+"), -1);
}

}  // namespace
