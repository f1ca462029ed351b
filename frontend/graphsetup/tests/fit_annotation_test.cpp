/*
 * Tests the text that annotates a fitted graph: a value with its uncertainty, the formula line for
 * each model number, and the note lines built from a FitSummary. Each expected string is the exact
 * output, including the plotting escapes and the spacing between parameters.
 */
#include "graphsetup/fit_annotation.h"

#include <gtest/gtest.h>
#include <qstring_printer.h>

namespace frontend {
namespace {

// The uncertainty keeps two significant digits, and the value is rounded to the same decimal
// place: 1.27 becomes 1.3, so 100.53 becomes 100.5. Very large or very small magnitudes share one
// power of ten in parentheses. A zero or NaN uncertainty leaves the value alone with five
// significant digits.
TEST(ValueWithUncertainty, TwoSignificantDigitsOfTheUncertainty) {
    struct Case {
        double value, uncertainty;
        const char* text;
    };
    for (const Case& c : {
             Case{100.53, 1.27, "100.5 \\(2233) 1.3"},
             Case{-0.40127, 0.0034, "-0.4013 \\(2233) 0.0034"},
             Case{12345, 230, "12350 \\(2233) 230"},
             Case{2.5, 0.0996, "2.50 \\(2233) 0.10"}, // 0.0996 rounds up a decade
             Case{6.022e23, 3.1e21, "(6.022 \\(2233) 0.031)\\x10\\u23\\d"},
             Case{1.2345e-5, 5.6e-7, "(1.234 \\(2233) 0.056)\\x10\\u-5\\d"},
             Case{3.14159, 0, "3.1416"},
             Case{3.14159, std::nan(""), "3.1416"},
         })
        EXPECT_EQ(ValueWithUncertainty(c.value, c.uncertainty), c.text) << c.value << " " << c.uncertainty;
}

// Linear models run from 1 to 11 and the others from 1 to 10. Model 12 takes the user's text with
// its spaces simplified, and a 60-character text is cut to 43 characters plus "...". Model 0 gives
// an empty string.
TEST(FunctionForGraph, EveryModelFitsOnANoteLine) {
    for (bool linear : {false, true})
        for (std::int16_t n = 1; n <= (linear ? 11 : 10); ++n) {
            const QString formula = FunctionForGraph(linear, n, {});
            EXPECT_TRUE(formula.contains(" = ")) << n;
            EXPECT_LE(formula.size(), NoteLineLength) << formula.toStdString();
        }
    EXPECT_EQ(FunctionForGraph(false, 3, {}), "y = A e\\uBx\\d");
    EXPECT_EQ(FunctionForGraph(true, 11, {}), "y = A + B/x\\u2\\d + C/x\\u4\\d");
    EXPECT_EQ(FunctionForGraph(false, 12, "  a1 *  exp(-z/a2) "), "y = a1 * exp(-z/a2)");
    const QString longText(60, u'z');
    EXPECT_EQ(FunctionForGraph(false, 11, longText), "y = " + QString(43, u'z') + "...");
    EXPECT_EQ(FunctionForGraph(false, 0, {}), QString());
}

// A two-parameter fit of model 3 with both parameters varied, using the same values that the
// uncertainty test checks as doubles.
FitSummary DecaySummary() {
    FitSummary fit;
    fit.functionNumber = 3;
    fit.paramCount = 2;
    fit.params = {100.53f, -0.40127f};
    fit.errors = {1.27f, 0.0034f};
    fit.varyFlags = {1, 1};
    fit.reducedChiSquare = 1.0345f;
    fit.probability = 0.4172f;
    return fit;
}

TEST(AnnotationFromFit, FunctionParametersAndChiSquare) {
    FitSummary fit = DecaySummary();
    FitAnnotation note = AnnotationFromFit(fit);
    EXPECT_TRUE(note.complete);
    EXPECT_EQ(note.lines, (std::array<QString, 4>{"y = A e\\uBx\\d",
                                                  "A = 100.5 \\(2233) 1.3   B = -0.4013 \\(2233) 0.0034",
                                                  "\\gx\\u2\\d/\\gn = 1.03", ""}));
    // Advanced style adds the probability; a held parameter shows its value alone.
    fit.advanced = true;
    // A varyFlags entry of 0 marks a held parameter, shown with its full digits and "(held)"
    // instead of an uncertainty.
    fit.varyFlags[1] = 0;
    note = AnnotationFromFit(fit);
    EXPECT_EQ(note.lines[1], "A = 100.5 \\(2233) 1.3   B = -0.40127 (held)");
    EXPECT_EQ(note.lines[2], "\\gx\\u2\\d/\\gn = 1.03   P = 0.417");
    // Without error estimates there is no chi-square to report.
    fit.yErrorKind = YKindNone;
    EXPECT_EQ(AnnotationFromFit(fit).lines[2], "");
}

TEST(AnnotationFromFit, TenParametersFillTheLinesAndSayWhatIsLeftOut) {
    FitSummary fit;
    fit.functionNumber = 12;
    fit.userFunctionText = "a1+a2*z+a3*z^2+a4*z^3+a5*z^4+a6*z^5+a7*z^6+a8*z^7+a9*z^8+a10*z^9";
    fit.paramCount = 10;
    for (int i = 0; i < 10; ++i) {
        fit.params[i] = 1.2345f * static_cast<float>(i + 1);
        fit.errors[i] = 0.0123f;
        fit.varyFlags[i] = 1;
    }
    fit.reducedChiSquare = 0.98f;
    const FitAnnotation note = AnnotationFromFit(fit);
    EXPECT_FALSE(note.complete);
    for (const QString& line : note.lines)
        EXPECT_LE(line.size(), NoteLineLength) << line.toStdString();
    EXPECT_TRUE(note.lines[0].endsWith("..."));
    // Packed tighter, the first six parameters fit.
    EXPECT_EQ(note.lines[1], "a1=1.235\\(2233)0.012  a2=2.469\\(2233)0.012");
    EXPECT_EQ(note.lines[3], "a5=6.173\\(2233)0.012  a6=7.407\\(2233)0.012");
}

} // namespace
} // namespace frontend
