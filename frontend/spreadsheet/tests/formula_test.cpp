// The formula language: values and error values of operators and functions, what is refused, and
// formulas printed back as typed.
#include "spreadsheet/workbook.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <qstring_printer.h>

namespace frontend::spreadsheet {
namespace {

// A workbook with values to compute with: A1:A5 = 1 ... 5, B1 "abc", B2 the text "3", C1 TRUE,
// D1 =1/0, Sheet2!A1 = 21, sheet 3 named "My data" with A1 = 7.
class FormulaValues : public testing::Test {
  protected:
    // Sheets are numbered from 1 and cell positions are {row, column}, so {row, 1} fills A1:A5 and
    // {1, 4} is D1. The fixture writes to sheets 2 and 3 and renames sheet 3, so a new Workbook
    // must already hold at least three sheets.
    void SetUp() override {
        for (int row = 1; row <= 5; ++row)
            book.setCellValue(1, {row, 1}, Value::Number(row));
        book.setCellValue(1, {1, 2}, Value::Text("abc"));
        book.setCellValue(1, {2, 2}, Value::Text("3"));
        book.setCellValue(1, {1, 3}, Value::Logical(true));
        // setCellText returns an error only when it refuses the text. =1/0 is accepted and stores
        // an error value, so D1 holds #DIV/0! for the cases below that pass errors through.
        ASSERT_FALSE(book.setCellText(1, {1, 4}, "=1/0"));
        book.setCellValue(2, {1, 1}, Value::Number(21));
        // The name contains a blank, so formulas must write it quoted as 'My data'. The fixture
        // asserts that renameSheet replies with an empty text.
        ASSERT_EQ(book.renameSheet(3, "My data"), "");
        book.setCellValue(3, {1, 1}, Value::Number(7));
    }

    // The value of a formula typed into H20.
    Value compute(const QString& formula) {
        // Every formula goes into H20 (row 20, column 8) and replaces the one before. A refusal is
        // recorded as a failure, but the value is still read, and a refused text leaves the cell
        // as it was.
        const auto error = book.setCellText(1, {20, 8}, formula);
        if (error) ADD_FAILURE() << formula.toStdString() << " refused: " << error->message.toStdString();
        return book.value(1, 20, 8);
    }

    // gtest builds a new fixture for each test, so each test starts from the same freshly filled
    // workbook.
    Workbook book;
};

struct NumberCase {
    const char* formula;
    double expected;
};

TEST_F(FormulaValues, OperatorsAndFunctionsGiveTheNumbersSpreadsheetsGive) {
    // Worked statistics for A1:A5: the mean is 3 and the squared deviations are 4, 1, 0, 1 and 4,
    // which sum to 10. So VAR is 10/4 = 2.5, STDEV is sqrt(2.5) ≈ 1.5811 and STDEVP is sqrt(10/5)
    // = sqrt(2). COUNT(A1:D5) is 5 because only A1:A5 hold numbers; the texts, TRUE and the error
    // in D1 are not counted.
    const NumberCase cases[] = {
        {"=1+2*3", 7},
        {"=(1+2)*3", 9},
        {"=2^3^2", 64}, // left to right
        {"=-2^2", 4},   // the sign binds first
        {"=2^-1", 0.5},
        {"=10%", 0.1},
        {"=50%*4", 2},
        {"=1.5e3+.5", 1500.5},
        {"=7-2-1", 4},
        {"=8/2/2", 2},
        {"=SUM(A1:A5)", 15},
        {"=sum(a1:a2)", 3},
        {"=SUM(A:A)", 15},
        {"=SUM(5:5)", 5},
        {"=SUM(A1,A2,10)", 13},
        {"=SUM(\"3\",1)", 4}, // a typed text that is a number counts
        {"=SUM(B1:B2)", 0},   // texts in cells do not
        {"=SUM(1,)", 1},
        {"=AVERAGE(A1:A5)", 3},
        {"=MIN(A1:A5,-1)", -1},
        {"=MAX(A1:A5)", 5},
        {"=MAX(B1)", 0},
        {"=COUNT(A1:D5)", 5},
        {"=COUNT(1,\"2\",\"x\",D1)", 2},
        {"=STDEV(A1:A5)", 1.5811388300841898},
        {"=STDEVP(A1:A5)", 1.4142135623730951},
        {"=VAR(A1:A5)", 2.5},
        {"=SQRT(16)", 4},
        {"=EXP(1)", std::numbers::e},
        {"=LN(EXP(2))", 2},
        {"=LOG10(1000)", 3},
        {"=LOG(8,2)", 3},
        {"=LOG(100)", 2},
        {"=SIN(PI()/2)", 1},
        {"=COS(0)", 1},
        {"=TAN(0)", 0},
        {"=ACOS(1)", 0},
        {"=ASIN(1)", std::numbers::pi / 2},
        {"=ATAN(1)*4", std::numbers::pi},
        {"=ATAN2(1,1)", std::numbers::pi / 4},
        {"=ATAN2(-1,0)", std::numbers::pi}, // x first, then y
        {"=ABS(-3)", 3},
        {"=POWER(2,10)", 1024},
        {"=ROUND(2.675,2)", 2.68}, // as the digits read, not as the binary value lies
        {"=ROUND(-2.5,0)", -3},
        {"=ROUND(1234.5678,-2)", 1200},
        {"=ROUND(9.99,1)", 10},
        {"=ROUND(0.04,0)", 0},
        {"=INT(-2.5)", -3},
        {"=MOD(-3,2)", 1},
        {"=MOD(7,-3)", -2},
        {"=IF(A1=1,A2)", 2},
        {"=IF(A1>5,1,)", 0},
        {"=A1+B2", 4}, // "3" reads as a number in arithmetic
        {"=C1+1", 2},  // TRUE is 1
        {"=E1", 0},    // an empty cell
        {"=E1*2+1", 1},
        {"=Sheet2!A1*2", 42},
        {"='My data'!A1+1", 8},
        {"=SUM(Sheet2!A1:A2,'My data'!A1)", 28},
    };
    for (const NumberCase& c : cases) {
        const Value v = compute(c.formula);
        // ASSERT stops at the first value that is not a number, and it prints that value as a cell
        // would show it, so an error value is visible in the failure.
        ASSERT_TRUE(v.isNumber()) << c.formula << " gives " << ShownText(v, {}).toStdString();
        // The tolerance is relative above magnitude 1 and absolute below it. For 1500.5 the
        // allowed error is 1.5005e-9; for 0.1 it is 1e-12.
        EXPECT_NEAR(v.number(), c.expected, 1e-12 * std::max(1.0, std::abs(c.expected))) << c.formula;
    }
}

// This pairs an input with the expected text. The sheet-name test also uses it, with a sheet name
// in the first field.
struct ShownCase {
    const char* formula;
    const char* shown;
};

TEST_F(FormulaValues, ErrorValuesTextsAndLogicalValues) {
    const ShownCase cases[] = {
        {"=1/0", "#DIV/0!"},
        {"=MOD(5,0)", "#DIV/0!"},
        {"=AVERAGE(B1)", "#DIV/0!"},
        {"=STDEV(A1)", "#DIV/0!"},
        {"=LOG(8,1)", "#DIV/0!"},
        {"=ATAN2(0,0)", "#DIV/0!"},
        {"=0^-1", "#DIV/0!"},
        {"=SQRT(-1)", "#NUM!"},
        {"=LN(0)", "#NUM!"},
        {"=LOG10(-1)", "#NUM!"},
        {"=ASIN(2)", "#NUM!"},
        {"=EXP(1000)", "#NUM!"},
        {"=POWER(0,0)", "#NUM!"},
        {"=(-8)^(1/3)", "#NUM!"},
        {"=1E308*10", "#NUM!"},
        {"=A1+B1", "#VALUE!"},
        {"=IF(B1,1,2)", "#VALUE!"},
        {"=A1:A3*2", "#VALUE!"},
        {"=SUM(A1,D1)", "#DIV/0!"}, // errors in referenced cells pass through
        {"=D1+1", "#DIV/0!"},
        {"=FOO(1)", "#NAME?"},
        {"=foo+1", "#NAME?"},
        {"=#N/A", "#N/A"},
        {"=IF(A1>0,\"pos\",\"neg\")", "pos"},
        {"=\"a\"&\"b\"&1.5&TRUE", "ab1.5TRUE"},
        {"=E1&\"x\"", "x"},
        {"=IF(A1>5,1)", "FALSE"},
        {"=1<2", "TRUE"},
        {"=\"a\"=\"A\"", "TRUE"},
        {"=\"a\"<1", "FALSE"}, // numbers sort before texts
        {"=E1=0", "TRUE"},
        {"=E1=\"\"", "TRUE"},
        {"=2<>2", "FALSE"},
        {"=\"b\">=\"a\"", "TRUE"},
    };
    // ShownText turns each value into the text a cell displays, so error values, texts and
    // logicals are all compared as strings.
    for (const ShownCase& c : cases)
        EXPECT_EQ(ShownText(compute(c.formula), {}), c.shown) << c.formula;
}

TEST_F(FormulaValues, BrokenFormulasAreRefusedWithTheReasonAndChangeNothing) {
    // H20 holds 99 first, so any refused text that still wrote to the cell, or cleared it, would
    // show as a changed value.
    book.setCellValue(1, {20, 8}, Value::Number(99));
    // The list covers trailing or leading operators, unbalanced parentheses, wrong argument
    // counts, an unknown sheet, an unterminated string, two operands with no operator, a number
    // out of double range and misplaced separators.
    const char* broken[] = {
        "=1+",  "=(1",    "=1)",  "=SUM(1,", "=SQRT(1,2)", "=PI(1)",   "=IF(1)", "=Nope!A1", "=\"abc",
        "=1 2", "=#FOO!", "=A1:", "=1e999",  "=,1",        "=SUM(A1;", "=*2",    "=A1!B2",   "=$$A1"};
    for (const char* text : broken) {
        const auto error = book.setCellText(1, {20, 8}, text);
        ASSERT_TRUE(error.has_value()) << text;
        EXPECT_FALSE(error->message.isEmpty()) << text;
        // Every refusal carries a position of at least 1 and a message that is not empty.
        EXPECT_GE(error->position, 1) << text;
        EXPECT_EQ(book.value(1, 20, 8), Value::Number(99)) << text;
    }
    // For two of the refusals the exact message is pinned as well.
    EXPECT_EQ(book.setCellText(1, {20, 8}, "=Nope!A1")->message, "There is no sheet named \"Nope\"");
    EXPECT_EQ(book.setCellText(1, {20, 8}, "=SQRT(1,2)")->message, "SQRT does not take 2 arguments");
    // This formula is balanced: 301 opening and 301 closing parentheses around 1. It must still be
    // refused, and the reader must not exhaust the stack.
    EXPECT_TRUE(
        book.setCellText(1, {20, 8}, "=(" + QString(300, u'(') + "1" + QString(301, u')')).has_value());
    // The whole text is MaxFormulaLength + 1 characters long.
    EXPECT_TRUE(book.setCellText(1, {20, 8}, "=" + QString(MaxFormulaLength, u'1')).has_value());
}

// Worked cases: function names, references and error literals come back in capitals, but the
// unknown plain name "bar" keeps its case. Sheet names take the sheet's own spelling, ';' becomes
// ',', B5:A1 is reordered to A1:B5, and 1e-5 prints as 1E-05.
TEST_F(FormulaValues, FormulasPrintBackAsTypedInCapitalsWithoutBlanks) {
    const ShownCase cases[] = {
        {"=sum(a1:b2)*-$c$3%", "=SUM(A1:B2)*-$C$3%"},
        {"= 1 + 2 * ( 3 - 4 )", "=1+2*(3-4)"},
        {"=sheet2!a$1+'my data'!$B2", "=Sheet2!A$1+'My data'!$B2"},
        {"=1e-5+\"x\"\"y\"", "=1E-05+\"x\"\"y\""},
        {"=IF(A1,,2)", "=IF(A1,,2)"},
        {"=SUM(1;2)", "=SUM(1,2)"},
        {"=a:c", "=A:C"},
        {"=2:$3", "=2:$3"},
        {"=B5:A1", "=A1:B5"},
        {"=pi()", "=PI()"},
        {"=foo(1)+bar", "=FOO(1)+bar"},
        {"=TRUE<>false", "=TRUE<>FALSE"},
        {"=#ref!+1", "=#REF!+1"},
        {"=--1", "=--1"},
    };
    for (const ShownCase& c : cases) {
        ASSERT_FALSE(book.setCellText(1, {20, 8}, c.formula)) << c.formula;
        // inputText gives back the stored formula text, not the computed value.
        EXPECT_EQ(book.inputText(1, 20, 8), c.shown) << c.formula;
    }
}

// Names that could read as a cell (A1, XFD, R1C1), a number or a logical are quoted, and so are
// names holding a blank, an apostrophe, a dot or letters outside ASCII. An apostrophe inside a
// name is doubled: it's becomes 'it''s'.
TEST(SheetNamesInFormulas, AreQuotedWhenTheyCouldReadAsSomethingElse) {
    Workbook book;
    const ShownCase names[] = {{"Data", "=Data!A1"},     {"My data", "='My data'!A1"},
                               {"A1", "='A1'!A1"},       {"XFD", "='XFD'!A1"},
                               {"R1C1", "='R1C1'!A1"},   {"2019", "='2019'!A1"},
                               {"it's", "='it''s'!A1"},  {"TRUE", "='TRUE'!A1"},
                               {"Größe", "='Größe'!A1"}, {"x.y", "='x.y'!A1"}};
    for (const ShownCase& c : names) {
        // The sources are read as UTF-8 so that "Größe" reaches the workbook unchanged.
        const QString name = QString::fromUtf8(c.formula);
        ASSERT_EQ(book.renameSheet(2, name), "") << c.formula;
        // Each name is typed into B1 of sheet 1 (row 1, column 2), replacing the previous case.
        ASSERT_FALSE(book.setCellText(1, {1, 2}, QString::fromUtf8(c.shown))) << c.shown;
        EXPECT_EQ(book.inputText(1, 1, 2), QString::fromUtf8(c.shown)) << c.formula;
    }
}

} // namespace
} // namespace frontend::spreadsheet
