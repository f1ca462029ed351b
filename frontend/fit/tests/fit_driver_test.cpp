/*
 * Runs FitDriver end to end against a session and store filled with test data, scripted dialogs,
 * and engines that record each call and let a test alter what comes back. Each test sets up data,
 * calls activate and then run, and checks the laid-out report, the store, the messages shown or
 * the engine calls. The fixture rebuilds the driver on every setup, so one test can switch
 * editions or data sets. Parametrised suites repeat the checks for both editions, for non-finite
 * engine results and for the linear edition's data checks.
 */
#include "fit/fit_driver.h"

#include "fit_fixture.h"
#include "platform/scripted_services.h"
#include "session/helpers.h"

#include <gtest/gtest.h>
#include <qstring_printer.h>

#include <cmath>
#include <limits>
#include <optional>

namespace frontend {
namespace {

using testing::RecordingEngines;

class FitDriverTest : public ::testing::Test {
  protected:
    // The session of the edition with the worked example in it, and the edition's fit driver().
    void setUpWorkedExample(Edition edition) {
        // The store is filled first, then the driver is rebuilt over it, so that a test which sets
        // up twice starts with a fresh driver.
        testing::SetUpWorkedExample(session, store, edition);
        makeDriver(edition);
    }
    // The same with n points on a straight line.
    void setUpLine(Edition edition, int n) {
        testing::SetUpLine(session, store, edition, n);
        makeDriver(edition);
    }
    void makeDriver(Edition edition) {
        dialogs.setProductWord(EditionWord(edition));
        fitDriver.emplace(edition, dataSet, dialogs, engines);
        fitDriver->setPage(LetterPage());
        // A fixed clock keeps the date line of the report the same on every run.
        fitDriver->setToday([] { return QDate(2026, 3, 9); });
    }
    FitDriver& driver() { return *fitDriver; }
    const FitDriver& driver() const { return *fitDriver; }
    // plainText gives the report as a list of lines, so reportHas only matches a whole line
    // exactly. Tests that look for part of a line join the lines first.
    QStringList reportText() const { return driver().report().document.plainText(); }
    bool reportHas(const QString& line) const { return reportText().contains(line); }
    // The index of the page on which a paragraph starting with `start` is laid out, or -1.
    int pageOf(const QString& start) const {
        const auto& pages = driver().report().layout.pages();
        // Pieces are matched by their beginning only, and the first page that holds a match wins.
        for (std::size_t p = 0; p < pages.size(); ++p)
            for (const auto& text : pages[p].texts)
                if (text.text.startsWith(start)) return static_cast<int>(p);
        return -1;
    }

    Session session;
    DataStore store;
    DataSet dataSet{session, store};
    ScriptedDialogs dialogs;
    RecordingEngines engines;
    std::optional<FitDriver> fitDriver;
};

class WorkedExample : public FitDriverTest, public ::testing::WithParamInterface<Edition> {};

TEST_P(WorkedExample, ReportsTheFitInEitherEdition) {
    setUpWorkedExample(GetParam());
    // run is only called after activate has not sent the user home.
    ASSERT_EQ(driver().activate().sendHome, false);
    ASSERT_TRUE(driver().run());
    // A clean fit shows no dialog; if one appears, its text is printed with the failure.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_TRUE(reportHas(QStringLiteral("Reduced chi-square =  0.05")));
    // The last column is the starting estimate: 4.00 here, and 5.007 once the estimates are set to
    // the fitted values, as in the re-run test below.
    EXPECT_TRUE(reportHas(QStringLiteral("A = | 5.007  |\u00B1| 0.019| 4.00  ")));
    EXPECT_TRUE(reportHas(QStringLiteral("B = |-3.003E-01  |\u00B1| 1.52E-03|-2.00E-01  ")));
    EXPECT_TRUE(reportHas(QStringLiteral(" 7 data points       2 free parameters")));
    EXPECT_TRUE(reportHas(QStringLiteral("same constant Y error for all Y values")));
    EXPECT_TRUE(reportHas(QStringLiteral("March 09, 2026")));
    // Standard style: no probability line.
    EXPECT_FALSE(reportText().join(u'\n').contains(QStringLiteral("Probability of exceeding")));
    // Chi-square below 0.25: commentary 4 and the warning on the parameter errors.
    EXPECT_TRUE(reportText().join(u'\n').contains(QStringLiteral("0.05 is smaller than usual.")));
    EXPECT_TRUE(reportHas(QStringLiteral(
        "Since the reduced chi-squared value is not close to 1, the PARAMETER ERRORS CANNOT BE TRUSTED")));
    // Only the non-linear edition reports the iteration count and flamda.
    EXPECT_EQ(reportHas(QStringLiteral("Number of Iterations =  4     flamda =  0.01")),
              GetParam() == Edition::NonLinear);
    // The worked example's seven points and its summary fit on one page.
    EXPECT_EQ(driver().report().pageCount(), 1);

    EXPECT_TRUE(session.FitDone);
    // The fitted values, chi-square and errors reach the store only after a successful run.
    EXPECT_NEAR(store.ReducedChiSquare, 0.0539, 0.001);
    EXPECT_NEAR(store.FitParams[0], 5.007, 0.001);
    EXPECT_NEAR(store.FitParams[1], -0.3003, 0.0001);
    EXPECT_GT(store.FitParamErrors[1], 0.0f);
    // Each edition calls exactly one engine per run: lsnonw for the non-linear edition and lslinw
    // for the linear one.
    EXPECT_EQ(engines.engineNames(), QStringList{GetParam() == Edition::NonLinear ? "lsnonw" : "lslinw"});
    // The residuals the report and the export show: Y minus calculated Y.
    const FitResult& result = driver().state().result;
    // The comparison is exact, so the residuals must be the plain single-precision difference, not
    // values rounded for the report.
    EXPECT_EQ(result.residuals[6], store.Y[6] - result.yCalc[6]);
}

TEST_P(WorkedExample, AdvancedStyleShowsTheProbability) {
    setUpWorkedExample(GetParam());
    session.Advanced = true;
    driver().activate();
    ASSERT_TRUE(driver().run());
    // With reduced chi-square at 0.05, the probability of exceeding it shows as 1.00.
    EXPECT_TRUE(reportHas(QStringLiteral("Probability of exceeding chi-square =  1.00")));
}

TEST_P(WorkedExample, WithoutErrorsReportsTheVarianceAndScalesTheYErrors) {
    setUpWorkedExample(GetParam());
    session.Advanced = true; // the probability line stays away even so
    store.YErrorKind = YKindNone;
    store.YErrorSub = 0;
    // Seven ones cover the worked example's seven points.
    std::fill(store.YSigma.begin(), store.YSigma.begin() + 7, 1.0f);
    driver().activate();
    ASSERT_TRUE(driver().run());
    const QString text = reportText().join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Variance = ")));
    EXPECT_FALSE(text.contains(QStringLiteral("Reduced chi-square = ")));
    EXPECT_FALSE(text.contains(QStringLiteral("Probability of exceeding")));
    // Without error estimates, commentary 1 is left out and commentaries 5 and 6 warn instead.
    EXPECT_FALSE(text.contains(QStringLiteral("indicates that the function")));            // commentary 1
    EXPECT_TRUE(text.contains(QStringLiteral("USE THIS TECHNIQUE WITH GREAT CAUTION!!"))); // commentary 5
    EXPECT_TRUE(text.contains(QStringLiteral("are therefore of UNCERTAIN reliability!"))); // commentary 6
    EXPECT_TRUE(text.contains(
        QStringLiteral("No Error entered; constant Y error scaled to reduced chi-squared = 1")));
    const float variance = driver().state().result.chiSquare;
    // The Y error reported is the square root of the variance, which is what scaling to reduced
    // chi-square = 1 gives.
    EXPECT_FLOAT_EQ(driver().state().result.reportedYSigma[0], std::sqrt(variance));
    EXPECT_EQ(store.YSigma[0], 1.0f); // the store keeps the errors as they were
}

INSTANTIATE_TEST_SUITE_P(BothEditions, WorkedExample, ::testing::Values(Edition::NonLinear, Edition::Linear),
                         [](const auto& test) {
                             // The test names use each edition's product word.
                             return test.param == Edition::Linear ? "Tessaly" : "Quorvex";
                         });

TEST_F(FitDriverTest, SummaryFollowsTwentyFivePointsOnTheirPageButNotTwentySix) {
    // At 25 points the summary still fits below the table on a letter page; at 26 it moves to a
    // second page.
    for (int n : {25, 26}) {
        SCOPED_TRACE(n);
        setUpLine(Edition::NonLinear, n);
        driver().activate();
        ASSERT_TRUE(driver().run());
        EXPECT_EQ(pageOf(QStringLiteral("ANALYSIS OF DATA")), n == 25 ? 0 : 1);
        EXPECT_EQ(driver().report().pageCount(), n == 25 ? 1 : 2);
    }
}

TEST_F(FitDriverTest, SummaryThatWouldBreakIsBuiltAgainOnAFreshPage) {
    setUpLine(Edition::NonLinear, 25);
    // A long experiment name lengthens the commentary so that the summary no longer fits below the table;
    // the engine is made to report the iteration limit, whose message then shows once per pass.
    session.Experiment = QString(QStringLiteral("long experiment name ")).repeated(40);
    engines.afterCall = [](testing::EngineResults& r) { *r.niter = 101; };
    driver().activate();
    ASSERT_TRUE(driver().run());
    EXPECT_EQ(pageOf(QStringLiteral("ANALYSIS OF DATA")), 1);
    const auto& pages = driver().report().layout.pages();
    ASSERT_EQ(pages.size(), 2u);
    // The first piece of the second page shows that the rebuilt summary starts there whole.
    EXPECT_TRUE(pages[1].texts.front().text.isEmpty() || pages[1].texts.front().text.startsWith(u'M'));
    EXPECT_EQ(dialogs.texts(), (QStringList{IterationLimitMessage, IterationLimitMessage}));
}

TEST_F(FitDriverTest, MoreThanAHundredPointsChooseTheSummaryOnEveryActivation) {
    for (int n : {100, 101}) {
        setUpLine(Edition::Linear, n);
        // The earlier choice is set opposite to the expected mode, so the check shows that
        // activate picks the mode from the point count alone.
        driver().state().options.fullReport = n == 101; // the user's last choice is overridden
        driver().activate();
        EXPECT_EQ(driver().reportMode(), n == 100 ? FullReport : SummaryReport) << n;
    }
    // run uses the last setup, 101 points, so the report has no table of residuals.
    ASSERT_TRUE(driver().run());
    EXPECT_FALSE(reportText().join(u'\n').contains(QStringLiteral("Yexp - Ycalc")));
    EXPECT_TRUE(reportHas(QStringLiteral(" 101 data points       2 free parameters")));
}

TEST_F(FitDriverTest, IterationLimitContinuesFromTheFittedValuesButHeldParametersStartFromTheirEstimate) {
    setUpWorkedExample(Edition::NonLinear);
    // B is held: the engine should receive one held parameter and a vary flag of 0 for it.
    store.VaryFlags = {1, 0};
    store.HeldCount = 1;
    store.InitialParams = {4.0f, -0.3f};
    int runs = 0;
    engines.afterCall = [&runs](testing::EngineResults& r) {
        // Only the first engine call stops at the iteration limit; the second returns normally.
        if (++runs == 1) {
            *r.niter = 101;
            r.a[1] = -0.25f; // a held parameter that came back changed must not be carried on
        }
    };
    driver().activate();
    ASSERT_TRUE(driver().run());
    EXPECT_EQ(dialogs.texts(), QStringList{IterationLimitMessage});
    // activate sets attempts to 1, and a run that stops at the limit raises it to 2, so the next
    // run continues rather than starting over.
    EXPECT_EQ(driver().state().attempts, 2);
    const float fittedA = driver().state().result.params[0];
    ASSERT_TRUE(driver().run());
    ASSERT_EQ(engines.calls.size(), 2u);
    EXPECT_EQ(engines.calls[0].a[0], 4.0f);
    // The free parameter goes on from its fitted value, while the held one goes back to its
    // estimate of -0.3 despite the -0.25 that came back.
    EXPECT_EQ(engines.calls[1].a[0], fittedA);
    EXPECT_EQ(engines.calls[1].a[1], -0.3f);
    EXPECT_EQ(engines.calls[1].nhold, 1);
    EXPECT_EQ(engines.calls[1].ia[1], 0);
    EXPECT_TRUE(reportHas(QStringLiteral(" 7 data points       1 free parameters")));
    // A new activation starts from the estimates again.
    driver().activate();
    ASSERT_TRUE(driver().run());
    // The third engine call follows a fresh activate, so it starts from the estimate 4.0 again.
    EXPECT_EQ(engines.calls[2].a[0], 4.0f);
}

// A re-run from the values of the fit before finds no better step: the report says that its
// values are the estimates.
TEST_F(FitDriverTest, RunThatNeverLeavesItsEstimatesSaysSo) {
    setUpWorkedExample(Edition::NonLinear);
    ASSERT_FALSE(driver().activate().sendHome);
    ASSERT_TRUE(driver().run());
    EXPECT_FALSE(reportHas(StayedAtEstimatesNote));
    // Starting exactly at the last fit's values, the engine finds no better step and returns them
    // unchanged, which brings up the note.
    store.InitialParams = store.FitParams;
    ASSERT_FALSE(driver().activate().sendHome);
    ASSERT_TRUE(driver().run());
    EXPECT_TRUE(reportHas(StayedAtEstimatesNote));
    EXPECT_TRUE(reportHas(QStringLiteral("A = | 5.007  |\u00B1| 0.019| 5.007  ")));
}

TEST_F(FitDriverTest, CallsLsnonwWithItsArgumentsAsTheLibraryTakesThem) {
    setUpWorkedExample(Edition::NonLinear);
    driver().activate();
    ASSERT_TRUE(driver().run());
    const testing::EngineCall& call = engines.calls.at(0);
    EXPECT_EQ(call.npts, 7);
    EXPECT_EQ(call.kind, YKindGiven);
    EXPECT_EQ(call.nparm, 2);
    EXPECT_EQ(call.nhold, 0);
    EXPECT_EQ(call.funcnum, 3);
    // npts carries the 7 points in use, while length carries the arrays' full size.
    EXPECT_EQ(call.length, 100); // the capacity
    EXPECT_EQ(call.np, 10);
}

TEST_F(FitDriverTest, EngineFailureShowsChiSquareAndTheEngineMessageAndKeepsTheOldFit) {
    setUpWorkedExample(Edition::NonLinear);
    driver().activate();
    ASSERT_TRUE(driver().run());
    const QStringList oldReport = reportText();
    const float oldChi = store.ReducedChiSquare;
    // Two points for two parameters: no degrees of freedom.
    store.PointCount = 2;
    driver().activate();
    EXPECT_FALSE(driver().run());
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("chisq:  -1\r\nToo few data points: there must be more data "
                                         "points than fitted parameters.")});
    // A failed run leaves the report, the store and FitDone just as the last good run left them.
    EXPECT_EQ(reportText(), oldReport);
    EXPECT_EQ(store.ReducedChiSquare, oldChi);
    EXPECT_TRUE(session.FitDone);
}

TEST_F(FitDriverTest, ModelThatDividesByZeroKeepsTheOldFit) {
    setUpWorkedExample(Edition::NonLinear);
    driver().activate();
    ASSERT_TRUE(driver().run());
    const QStringList oldReport = reportText();
    const Params oldParams = store.FitParams;
    const float oldChi = store.ReducedChiSquare;
    // Imag Z with D = 0: the engine's own arithmetic divides by zero, nothing reports it but the values.
    store.FunctionNumber = 10;
    store.ParamCount = 4;
    store.VaryFlags = {1, 1, 1, 1};
    store.InitialParams = {1, 1, 0, 0};
    driver().activate();
    // The engine gives no error of its own here, so the one dialog must come from the driver's own
    // check of the floating-point state.
    EXPECT_FALSE(driver().run());
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(
        dialogs.texts()[0].startsWith(QStringLiteral("Error 11 -- Division by zero   \r\nFloating Point")));
    EXPECT_EQ(reportText(), oldReport);
    EXPECT_EQ(store.FitParams, oldParams);
    EXPECT_EQ(store.ReducedChiSquare, oldChi);
}

struct NonFiniteCase {
    const char* name;
    Edition edition;
    bool divisionByZero;
    const char* expectedStart;
};

void PrintTo(const NonFiniteCase& c, std::ostream* out) {
    *out << c.name;
}

class NonFiniteResults : public FitDriverTest, public ::testing::WithParamInterface<NonFiniteCase> {};

TEST_P(NonFiniteResults, AreReportedAsArithmeticErrorsAndNeverStored) {
    const NonFiniteCase& c = GetParam();
    setUpWorkedExample(c.edition);
    driver().activate();
    // A good run comes first, so the failed run has an earlier report and parameters that it must
    // leave untouched.
    ASSERT_TRUE(driver().run());
    const QStringList oldReport = reportText();
    const Params oldParams = store.FitParams;
    engines.afterCall = [&c](testing::EngineResults& r) {
        if (c.divisionByZero) {
            // Reading the zero through a volatile makes the division happen at run time, which
            // raises the flag that the driver reports as error 11.
            volatile float zero = 0.0f;
            r.siga[0] = 1.0f / zero; // raises the division-by-zero flag
        } else {
            // An infinite fitted Y without any flag raised is reported as an overflow, error 6.
            r.yfit[3] = std::numeric_limits<float>::infinity();
        }
    };
    EXPECT_FALSE(driver().run());
    ASSERT_EQ(dialogs.texts().size(), 1);
    // Only the start of the message is compared; the linear edition words it as an unanticipated
    // error that names lslinw as its source.
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QString::fromLatin1(c.expectedStart)))
        << dialogs.texts()[0].toStdString();
    EXPECT_EQ(store.FitParams, oldParams);
    EXPECT_EQ(reportText(), oldReport);
}

const QString CrLf = QStringLiteral("\r\n");

INSTANTIATE_TEST_SUITE_P(
    Cases, NonFiniteResults,
    ::testing::Values(
        NonFiniteCase{
            "QuorvexOverflow", Edition::NonLinear, false,
            "Error 6 -- Overflow   \r\nFloating Point Errors are often caused by inaccurate estimates"},
        NonFiniteCase{"QuorvexDivisionByZero", Edition::NonLinear, true,
                      "Error 11 -- Division by zero   \r\n"},
        NonFiniteCase{"TessalyOverflow", Edition::Linear, false,
                      "Unanticipated Error: Please report to Physics Department\r\n\r\nError number is  6\r\n"
                      "Error description is Overflow\r\nError source is lslinw\r\n"}),
    [](const auto& test) { return test.param.name; });

struct ActivationCase {
    const char* name;
    std::int16_t function;
    std::vector<float> x, y, sigma;
    std::vector<QString> messages; // beginnings, in order
};

void PrintTo(const ActivationCase& c, std::ostream* out) {
    *out << c.name;
}

class LinearActivationChecks : public FitDriverTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(LinearActivationChecks, ShowEveryFailedCheckInOrderAndSendTheUserHome) {
    const ActivationCase& c = GetParam();
    setUpWorkedExample(Edition::Linear);
    store.FunctionNumber = c.function;
    store.PointCount = static_cast<std::int16_t>(c.x.size());
    std::copy(c.x.begin(), c.x.end(), store.X.begin());
    std::copy(c.y.begin(), c.y.end(), store.Y.begin());
    std::copy(c.sigma.begin(), c.sigma.end(), store.YSigma.begin());
    // attempts starts at 5 to show that activate sets it back to 1 even when checks fail.
    driver().state().attempts = 5;
    const Activation activation = driver().activate();
    // Any failed check sends the user home, but none of them stops the activation.
    EXPECT_EQ(activation.sendHome, !c.messages.empty());
    EXPECT_FALSE(activation.stopped);
    const QStringList shown = dialogs.texts();
    ASSERT_EQ(shown.size(), static_cast<qsizetype>(c.messages.size())) << shown.join(u'\n').toStdString();
    for (std::size_t i = 0; i < c.messages.size(); ++i)
        EXPECT_TRUE(shown[static_cast<qsizetype>(i)].startsWith(c.messages[i]))
            << shown[static_cast<qsizetype>(i)].toStdString();
    EXPECT_EQ(driver().state().attempts, 1); // the later steps ran all the same
}

const QString ZeroSigma = QStringLiteral("At least one Yerror value is set to zero.");
const QString LogY = QStringLiteral("At least one Y value is <= 0.");
const QString LogX = QStringLiteral("At least one X value is <= 0.");
const QString InverseY = QStringLiteral("At least one Y value is zero.");
const QString InverseX = QStringLiteral("At least one X value is zero.");

INSTANTIATE_TEST_SUITE_P(
    Cases, LinearActivationChecks,
    ::testing::Values(
        ActivationCase{"CleanData", 2, {1, 2, 3}, {1, 2, 3}, {1, 1, 1}, {}},
        ActivationCase{"AllThreeForPower", 2, {0, 2, 3}, {-1, 2, 3}, {0, 1, 1}, {ZeroSigma, LogY, LogX}},
        ActivationCase{"InverseXAndY", 10, {0, 2, 3}, {0, 2, 3}, {1, 1, 1}, {InverseY, InverseX}},
        ActivationCase{"ZeroXForInverseX", 8, {0, 2, 3}, {1, 2, 3}, {1, 1, 1}, {InverseX}}),
    [](const auto& test) { return test.param.name; });

TEST_F(FitDriverTest, LogXFlagWithoutMessageStillSendsHome) {
    setUpWorkedExample(Edition::Linear);
    store.FunctionNumber = 7; // natural log: x <= 0 is flagged, but no message belongs to it
    store.X[0] = 0;
    EXPECT_TRUE(driver().activate().sendHome);
    // The flag alone sends the user home, with no dialog shown.
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(FitDriverTest, MissingIndividualErrorsStopTheActivation) {
    setUpWorkedExample(Edition::Linear);
    // Each of the three setups below stops the activation. The first two show a titled dialog, and
    // the third shows the message that function 5 cannot use X errors.
    store.YErrorSub = YSubIndividual;
    Activation a = driver().activate();
    EXPECT_TRUE(a.stopped && a.sendHome);
    ASSERT_EQ(dialogs.transcript().size(), 1u);
    EXPECT_EQ(dialogs.transcript()[0].title, QStringLiteral("Y errors not in program"));
    EXPECT_EQ(dialogs.transcript()[0].icon, MessageIcon::Critical);

    dialogs.clearTranscript();
    // The Y errors go back to a constant, so that only the X-error check can fail.
    store.YErrorSub = YSubConstant;
    session.XErrorsAllowed = true;
    store.XErrorMode = XModeIndividual;
    a = driver().activate();
    EXPECT_TRUE(a.stopped);
    EXPECT_EQ(dialogs.transcript().at(0).title, QStringLiteral("X errors not in program"));

    dialogs.clearTranscript();
    store.FunctionNumber = 5;
    a = driver().activate();
    EXPECT_TRUE(a.stopped);
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Tessaly cannot do fits using X Errors with this function.  Please choose "
                          "a different fitting function."});
}

} // namespace
} // namespace frontend
