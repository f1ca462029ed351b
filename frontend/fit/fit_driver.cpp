/*
 * Checks the fit screen's data when it becomes active and runs one fit at a time. activate reads
 * the input from the data set into state_.input and shows a message for each failed check. request
 * turns that input and the last result into an engine request, and run hands it to the engines,
 * then stores a successful result in state_.result and the data set and rebuilds report_.
 * state_.attempts links the runs: activate sets it to 1, and a run past IterationLimit raises it,
 * which changes where the next non-linear run starts. All messages go through dialogs_, and the
 * report's date comes from today_.
 */
#include "fit/fit_driver.h"

#include "session/helpers.h"

#include <array>
#include <cmath>

namespace frontend {
namespace {

// In the non-linear edition, an outcome with one of these numbers gets the short error box with
// the estimate note instead of the unanticipated-error box.
constexpr int OverflowError = 6;
constexpr int DivisionByZeroError = 11;

// lslinw's X-error array for a run without X errors: two zeros.
constexpr std::array<float, 2> NoXErrors{};

// Put after the short non-linear error text, and before the details in the non-linear
// unanticipated-error box.
const QString FloatingPointNote =
    QStringLiteral("Floating Point Errors are often caused by inaccurate estimates of function parameters.  "
                   "Reasonably accurate estimates are important for non-linear fits.");

// The axis name appears twice, so "Y" gives "The Y error mode is set for separate Y errors for
// each data point ...".
QString MissingErrorsText(const char* axis) {
    const QString a = QString::fromLatin1(axis);
    return QStringLiteral("The ") + a + QStringLiteral(" error mode is set for separate ") + a +
           QStringLiteral(
               " errors for each data point, but those errors have not yet been entered.  Please either "
               "enter them on the data screen, or enter them in the spreadsheet and transfer them to the "
               "data screen.");
}

// A number joined into a message: up to seven significant digits, one leading blank when not negative.
QString MessageNumber(float value) {
    // Seven significant digits: 1234567.8 gives "1234568", and 2.0 gives "2". The blank is added
    // before it for values that are not negative.
    const QString digits = QString::number(static_cast<double>(value), 'g', 7);
    return value < 0 ? digits : u' ' + digits;
}

} // namespace

// today_ defaults to the current date; setToday replaces it. report_ starts as an empty document
// laid out on the locale's page.
FitDriver::FitDriver(Edition edition, DataSet& dataSet, Dialogs& dialogs, FitEngines& engines)
    : edition_(edition), dataSet_(dataSet), dialogs_(dialogs), engines_(engines), page_(PageForLocale()),
      today_([] { return QDate::currentDate(); }), report_{ReportDocument(), ReportLayout(page_)} {}

// The empty document is laid out with the current page_, so a page set by setPage applies here.
void FitDriver::clearReport() {
    report_ = BuiltReport{ReportDocument(), ReportLayout(page_)};
}

// today_ is called on every build, so a fixed clock gives a fixed report date.
ReportContext FitDriver::reportContext() const {
    const Session& session = dataSet_.session();
    return {edition_,
            session.Names,
            session.Experiment,
            session.Advanced,
            session.UserFnInUse,
            dataSet_.record().UserFunctionText,
            page_,
            today_()};
}

Activation FitDriver::activate() {
    // The input is read again on each activation, so changes made on other screens are seen;
    // state_.result keeps the last run.
    FitInput& in = state_.input;
    in = ReadFitInput(dataSet_);
    const Session& session = dataSet_.session();

    // Only functions 1 to 4 take X errors. This check stops at once, asks for home and also clears
    // runMenuApplies.
    if (in.xErrorsAllowed && (in.function.number < 1 || in.function.number > 4)) {
        dialogs_.message(
            QStringLiteral("Tessaly cannot do fits using X Errors with this function.  Please choose a "
                           "different fitting function."));
        return {true, true, false};
    }
    // Stops and asks for home, but runMenuApplies stays true.
    if (in.yMode.individual() && !session.YErrorsEntered) {
        dialogs_.message(MissingErrorsText("Y"), MessageButtons::Ok, MessageIcon::Critical,
                         QStringLiteral("Y errors not in program"));
        return {true, true};
    }
    // Individual X errors matter only when X errors are allowed at all.
    if (in.xErrorsAllowed && in.xMode.individual() && !session.XErrorsEntered) {
        dialogs_.message(MissingErrorsText("X"), MessageButtons::Ok, MessageIcon::Critical,
                         QStringLiteral("X errors not in program"));
        return {true, true};
    }

    // 100 points or fewer give the full report; 101 or more give the summary.
    state_.options.fullReport = in.pointCount <= 100;

    Activation result;
    const std::int16_t f = in.function.number;
    // One call checks all points. Each flag it sets is handled below without stopping, so several
    // messages can follow each other.
    const ZeroChecks zeros = engines_.checkZeros(in.x, in.y, in.ySigma, in.pointCount, in.capacity, f);
    if (zeros.ySigma) {
        const QString refusal = QStringLiteral("At least one Yerror value is set to zero.  The program "
                                               "divides by these values in order to find the "
                                               "reduced chi-squared  value--hence YError values of zero are "
                                               "not allowed.  Please check your data and "
                                               "YError values and try again.");
        // The refusal ends with the first point whose Y error is zero, or with nothing when none
        // is found one point at a time.
        dialogs_.message(refusal + firstZeroYErrorPoint());
        result.sendHome = true;
    }
    // Functions 2 and 3 take logarithms of Y, and 9 and 10 divide by it. For any other function
    // the flag still asks for home, with no message.
    if (linear() && zeros.y) {
        if (f == 2 || f == 3)
            dialogs_.message(QStringLiteral(
                "At least one Y value is <= 0.  The program takes logarithms of these values for this "
                "fitting "
                "function, and so negative or zero values are not permitted.  Please check your data and try "
                "again."));
        else if (f == 9 || f == 10)
            dialogs_.message(QStringLiteral(
                "At least one Y value is zero.  Zero Y values are not allowed for inverse Y fitting "
                "functions, since "
                "they would force the program to divide by zero.  Please check your data and try again."));
        result.sendHome = true;
    }
    // Function 2 takes logarithms of X, and 8, 10 and 11 divide by it. Other functions ask for
    // home without a message.
    if (linear() && zeros.x) {
        if (f == 2)
            dialogs_.message(QStringLiteral(
                "At least one X value is <= 0.  The program takes logarithms of these values for this "
                "fitting "
                "function, and so negative or zero values are not permitted.  Please check your data and try "
                "again."));
        else if (f == 8 || f == 10 || f == 11)
            dialogs_.message(QStringLiteral(
                "At least one X value is zero.  Zero X values are not allowed for inverse X fitting "
                "functions, since "
                "they would force the program to divide by zero.  Please check  your data and try again."));
        result.sendHome = true;
    }
    // Set even when a check asked for home, so the next run counts from a first attempt.
    state_.attempts = 1;
    return result;
}

QString FitDriver::firstZeroYErrorPoint() {
    const FitInput& in = state_.input;
    // checkZeros runs on one-point spans, so the first point it flags is reported, numbered from
    // 1. A negative pointCount checks nothing and gives an empty string.
    for (std::size_t k = 0; k < static_cast<std::size_t>(std::max<std::int16_t>(in.pointCount, 0)); ++k) {
        const std::span<const float> x(&in.x[k], 1), y(&in.y[k], 1), sigma(&in.ySigma[k], 1);
        if (engines_.checkZeros(x, y, sigma, 1, 1, in.function.number).ySigma)
            return dataSet_.session().CrLf + dataSet_.session().CrLf +
                   QStringLiteral("The first such point is point") + StrStyle(static_cast<long long>(k + 1)) +
                   QStringLiteral(": X =") + MessageNumber(in.x[k]) + QStringLiteral(", Y =") +
                   MessageNumber(in.y[k]) + u'.';
    }
    return {};
}

FitRequest FitDriver::request() const {
    const FitInput& in = state_.input;
    FitRequest r;
    r.x = in.x;
    r.y = in.y;
    r.ySigma = in.ySigma;
    r.pointCount = in.pointCount;
    r.capacity = in.capacity;
    r.yKind = in.yMode.kind;
    r.functionNumber = in.function.number;
    r.paramCount = in.function.paramCount;
    r.heldCount = in.function.heldCount;
    r.varyFlags = in.function.varyFlags;
    // A non-linear run after one that stopped at the iteration limit goes on from the fitted values;
    // a held parameter always starts from its estimate.
    r.params = !linear() && state_.attempts < 2 ? in.initialParams : state_.result.params;
    // A flag of 0 marks a held parameter, which is put back to its estimate whatever the start
    // values were.
    for (std::size_t i = 0; i < ParamSlots; ++i)
        if (in.function.varyFlags[i] == 0) r.params[i] = in.initialParams[i];

    // The non-linear edition always uses Lsnonw. The linear edition with X errors uses Lybanon or
    // Joliette for function 4, as the quadratic option says, and Lslinw for the others. Without X
    // errors it uses Lslinw with two zero X errors.
    if (!linear()) {
        r.engine = FitEngine::Lsnonw;
    } else if (in.xErrorsAllowed && state_.options.useXErrors) {
        r.xSigma = in.xSigma;
        if (in.function.number != 4)
            r.engine = FitEngine::Lslinw;
        else if (state_.options.quadraticAlgorithm == LybanonAlgorithm)
            r.engine = FitEngine::Lybanon;
        else
            r.engine = FitEngine::Joliette;
    } else {
        r.xSigma = NoXErrors;
        r.engine = FitEngine::Lslinw;
    }
    return r;
}

void FitDriver::showRunError(const FitOutcome& outcome, FitEngine engine) {
    const QString& crlf = dataSet_.session().CrLf;
    const int number = outcome.errorNumber;
    // Only the non-linear edition gets the short box: error number, engine message, then the note
    // on estimates.
    if (!linear() && (number == OverflowError || number == DivisionByZeroError)) {
        dialogs_.message(QStringLiteral("Error %1 -- %2   ").arg(number).arg(outcome.message) + crlf +
                         FloatingPointNote);
        return;
    }
    // The linear edition leaves the note out. The box names the number, the engine's message and
    // the engine that ran.
    dialogs_.message((linear() ? QString() : FloatingPointNote) + QStringLiteral("Unanticipated Error:") +
                     QStringLiteral(" Please report to Physics Department") + crlf + crlf +
                     QStringLiteral("Error number is ") + StrStyle(number) + crlf +
                     QStringLiteral("Error description is ") + outcome.message + crlf +
                     QStringLiteral("Error source is ") + QString::fromLatin1(EngineName(engine)) + crlf);
}

// Refusals and run errors return before anything is stored, so the data set, state_.result and
// report_ keep the last successful fit.
bool FitDriver::run() {
    const FitRequest fit = request();
    const FitOutcome outcome = engines_.fit(fit);
    if (outcome.status == FitStatus::Refused) {
        // The value and the engine's reason in one box, so that the reason is read with it.
        QString text = QStringLiteral("chisq:  ") + MessageNumber(outcome.chiSquare);
        if (!linear()) text += dataSet_.session().CrLf + outcome.message;
        dialogs_.message(text);
        return false;
    }
    if (outcome.status == FitStatus::RunError) {
        showRunError(outcome, fit.engine);
        return false;
    }

    const FitInput& in = state_.input;
    FitResult result;
    // Only the FittedValues part of result is assigned from the outcome; the fields set below
    // start from their defaults.
    static_cast<FittedValues&>(result) = outcome;
    result.usedXErrors = in.xErrorsAllowed && state_.options.useXErrors;
    if (fit.engine == FitEngine::Joliette) result.xErrorMethod = QStringLiteral("Joliette");
    if (fit.engine == FitEngine::Lybanon) result.xErrorMethod = QStringLiteral("Lybanon");
    const std::size_t points = static_cast<std::size_t>(std::max<std::int16_t>(in.pointCount, 0));
    // With no Y errors given, the reported errors are scaled by sqrt(chi-square): a chi-square of
    // 4 doubles each one. Otherwise they are reported as entered.
    const float scale = in.yMode.kind == YKindNone ? std::sqrt(result.chiSquare) : 1.0f;
    // Both arrays are sized to the whole input array; entries past pointCount stay 0.
    result.reportedYSigma.assign(in.ySigma.size(), 0.0f);
    result.residuals.assign(in.ySigma.size(), 0.0f);
    for (std::size_t i = 0; i < points; ++i) {
        result.reportedYSigma[i] = in.yMode.kind == YKindNone ? in.ySigma[i] * scale : in.ySigma[i];
        result.residuals[i] = in.y[i] - result.yCalc[i];
    }
    // Stored first, because recordFit and buildReport both read state_.result.
    state_.result = std::move(result);
    dataSet_.recordFit(state_.result.chiSquare, state_.result.params, state_.result.paramErrors);

    buildReport(reportMode());
    // Going past the limit makes the next non-linear request start from these fitted params (see
    // request).
    if (state_.result.iterations > IterationLimit) ++state_.attempts;
    return true;
}

void FitDriver::buildReport(std::int16_t mode) {
    report_ = BuildFitReport(state_.input, state_.result, reportContext(), mode);
    // In the non-linear edition, a fit that passed the iteration limit shows the message once for
    // each of the report's passes.
    if (!linear() && state_.result.iterations > IterationLimit)
        for (int pass = 0; pass < report_.passes; ++pass)
            dialogs_.message(IterationLimitMessage);
}

} // namespace frontend
