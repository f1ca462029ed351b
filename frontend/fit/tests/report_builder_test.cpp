/*
 * Checks the text of fit reports built by BuildFitReport, by searching the report's plain text
 * with its lines joined by newlines. A shared helper fills the input, result and context with a
 * three-point fit before each test. Each test then changes a few fields and builds the report
 * again. FunctionDescription and the two page geometries are also checked directly.
 */
#include "fit/report_builder.h"

#include "fit_fixture.h"

#include <gtest/gtest.h>
#include <qstring_printer.h>

namespace frontend {
namespace {

// A report built from a fit's input and result set by hand: what the report says for given results.
class ReportBuilderTest : public ::testing::Test {
  protected:
    // SetUp runs before every test, so each one starts from the same three-point report whatever
    // an earlier test changed.
    void SetUp() override { testing::SetUpThreePointReport(in, r, context); }
    QString build(std::int16_t mode = FullReport) {
        return BuildFitReport(in, r, context, mode).document.plainText().join(u'\n');
    }

    FitInput in;
    FitResult r;
    ReportContext context;
};

TEST_F(ReportBuilderTest, ChiSquareCommentaryAtItsBounds) {
    const struct {
        float chi;
        const char* commentary;
        bool untrusted;
    } cases[] = {{0.25f, "lies reasonably close to 1", false},
                 {4.0f, "lies reasonably close to 1", false},
                 {0.2499f, "is smaller than usual", true},
                 {4.001f, "is larger than usual", true}};
    for (const auto& c : cases) {
        // The same result object is reused across the cases and the report is rebuilt for each
        // chi-square value.
        r.chiSquare = c.chi;
        const QString text = build();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.commentary))) << c.chi;
        EXPECT_EQ(text.contains(QStringLiteral("PARAMETER ERRORS CANNOT BE TRUSTED")), c.untrusted) << c.chi;
    }
}

TEST_F(ReportBuilderTest, ParameterRowsUseTheParameterFormats) {
    const QString text = build();
    // 1 takes two to three decimals, 0.5 three to four, a negative value and 150 the exponent form.
    EXPECT_TRUE(text.contains(QStringLiteral("A = | 1.00  |\u00B1| 0.25|-2.00E+00  ")));
    EXPECT_TRUE(text.contains(QStringLiteral("B = | 0.500  |\u00B1| 1.00E-03| 1.50E+02  ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Y Error is a percentage of Y.  (5.0%)")));
    EXPECT_TRUE(
        text.contains(QStringLiteral(" 1| 1.000E+00 | 2.000E+00 |\u00B1| 1.00E-01| 2.100E+00|-1.00E-01")));
}

TEST_F(ReportBuilderTest, ARunThatNeverLeftItsEstimatesSaysSoInEitherReport) {
    for (const std::int16_t mode : {FullReport, SummaryReport}) {
        // The flag is set both ways inside each mode, so the note must appear only when it is set,
        // in the full report and the summary alike.
        r.stayedAtEstimates = false;
        EXPECT_FALSE(build(mode).contains(StayedAtEstimatesNote)) << mode;
        r.stayedAtEstimates = true;
        EXPECT_TRUE(build(mode).contains(StayedAtEstimatesNote)) << mode;
    }
}

TEST_F(ReportBuilderTest, SummaryModeHasNoCommentaryAndNoTable) {
    const QString text = build(SummaryReport);
    EXPECT_FALSE(text.contains(QStringLiteral("Ideally")));
    EXPECT_FALSE(text.contains(QStringLiteral("Yexp - Ycalc")));
    // The summary starts with an empty line, then the date and the experiment heading, with no
    // commentary or residual table.
    EXPECT_TRUE(text.startsWith(QStringLiteral("\nJanuary 02, 2026\nANALYSIS OF DATA FROM EXPERIMENT E")));
}

TEST_F(ReportBuilderTest, UserFunctionNamesItsParametersAndItsFirstLine) {
    context.userFunctionInUse = true;
    in.function.number = 12;
    // Only the text before the first line break appears in the heading. The parameters are named
    // a1, a2 and so on, taken from the text.
    context.userFunctionText = QStringLiteral("a1*exp(a2*z)\r\na1*z");
    const QString text = build();
    EXPECT_TRUE(text.contains(
        QStringLiteral("FITTING FUNCTION IS User-Defined: Y = a1*exp(a2*z) (numeric derivatives)")));
    EXPECT_TRUE(text.contains(QStringLiteral("a2 = | 0.500  ")));
    // With false as the first argument, 11 describes the user-defined function from the given
    // text. With true, 11 is a fixed built-in form and 12 gives an empty string.
    EXPECT_EQ(FunctionDescription(false, 11, QStringLiteral("z")),
              QStringLiteral("User-Defined: Y = z (analytic derivatives)"));
    EXPECT_EQ(FunctionDescription(true, 11, {}),
              QStringLiteral("Special Inverse: Y = A + B/(X^2) + C/(X^4)"));
    EXPECT_EQ(FunctionDescription(true, 12, {}), QString());
    EXPECT_EQ(FunctionDescription(false, 5, {}),
              QStringLiteral("Exponential Form #2:  Y = A - (A - B) exp(CX)'"));
}

TEST_F(ReportBuilderTest, XErrorsUsedGiveTheEightColumnTable) {
    // The eight-column table needs X errors both allowed in the input and used by the fit.
    in.xErrorsAllowed = r.usedXErrors = true;
    in.xMode = {XModePercentage, 0.02f};
    in.xSigma = {0.02f, 0.04f, 0.06f};
    const QString text = build();
    EXPECT_TRUE(text.contains(QStringLiteral("|X|in X|Y| |in Y|Y|Yexp - Ycalc")));
    EXPECT_TRUE(text.contains(
        QStringLiteral(" 1.000E+00|\u00B1| 2.00E-02| 2.000E+00|\u00B1| 1.00E-01| 2.100E+00|-1.00E-01")));
    EXPECT_TRUE(text.contains(QStringLiteral("(5.0%)\t\tX Error is a percentage of X.  (2.0%)")));
    // With X errors still allowed but not used, the report says so instead of showing the X
    // columns.
    r.usedXErrors = false;
    EXPECT_TRUE(build().contains(QStringLiteral("X errors are enabled, but were not used in this fit.")));
}

TEST(PageGeometry, TheWidestTableFitsOnLetterAndA4) {
    // The content width of both Letter and A4 must be at least this width for the widest table.
    for (const PageGeometry& page : {LetterPage(), A4Page()})
        EXPECT_GE(page.contentWidth(), 10450.0);
}

} // namespace
} // namespace frontend
