// Builds the fit report document from a fit's input and result: the commentary, the table of
// points and the summary with the parameter table. It reads what it is given and shows nothing; the
// fit screen, the printing and the PDF and RTF writers each build the report they need from the
// fit driver's state (fit_driver.h) and a ReportContext.
#ifndef FRONTEND_FIT_REPORT_BUILDER_H
#define FRONTEND_FIT_REPORT_BUILDER_H

#include "fit/fit_state.h"
#include "fit/report_document.h"
#include "fit/report_layout.h"

#include <QDate>

namespace frontend {

// Report modes.
inline constexpr std::int16_t FullReport = 0;
inline constexpr std::int16_t FullReportForRtf = -1;
inline constexpr std::int16_t SummaryReport = -2;

inline constexpr std::int16_t IterationLimit = 99; // more iterations than this: the engine gave up

// Shown by the fit screen's run once per pass of the report's build (non-linear edition).
extern const QString IterationLimitMessage;
// The summary's note after a non-linear run that never left its estimates.
extern const QString StayedAtEstimatesNote;

// The function's description in the commentary and the summary; empty for an unknown number.
QString FunctionDescription(bool linearEdition, std::int16_t functionNumber, const QString& userFunctionText);

struct BuiltReport {
    ReportDocument document;
    ReportLayout layout;
    // 2 when the report was built a second time to start the summary on a fresh page.
    int passes = 1;
    int pageCount() const { return layout.pageCount(); }
};

// What the report says besides the fit: who, what, how, on which paper and which day.
struct ReportContext {
    Edition edition = Edition::NonLinear;
    QString names;
    QString experiment;
    bool advanced = false;          // the Advanced style shows the probability
    bool userFunctionInUse = false; // parameters are a1, a2 ... of the user-defined function
    QString userFunctionText;
    PageGeometry page;
    QDate today;
};

// The report's name of parameter i (from 1): "A" to "E", or "a1", "a2" ... of a user-defined function.
QString ParameterName(const ReportContext& context, int i);

// Builds the report in `mode`. A full report whose summary would run over a page break is built a
// second time with the summary on a fresh page.
BuiltReport BuildFitReport(const FitInput& input, const FitResult& result, const ReportContext& context,
                           std::int16_t mode);

} // namespace frontend

#endif
