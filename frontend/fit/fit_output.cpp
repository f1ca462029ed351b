/*
 * Serves the fit screen's output commands from the driver's report and state. Printing sends the
 * laid-out report through the print procedure and the print settings dialog to the printer. The
 * PDF and RTF saves write the report's bytes through TextFile, and the export writes the points
 * and fitted curve for a graph. resultsText sums up the parameters and chi-square. Each failure
 * goes to one error box that names the number, the description and the menu it came from.
 */
#include "fit/fit_output.h"

#include "data/text_file.h"
#include "fit/fit_export.h"
#include "fit/frm_print_set.h"
#include "fit/report_output.h"
#include "fit/report_rtf.h"
#include "fit/results_text.h"
#include "session/helpers.h"

#include <QBuffer>

namespace frontend {
namespace {

// The number an unexpected-error box gives a print the spooler refused.
constexpr long long PrinterErrorNumber = 482;

const QString PdfFilter = QStringLiteral("All Files (*.*)|*.*|Report Files (*.pdf)|*.pdf");
const QString RtfFilter = QStringLiteral("All Files (*.*)|*.*|Report Files (*.rtf)|*.rtf");
const QString ExportFilter = QStringLiteral("All Files (*.*)|*.*|SigmaPlot Files (*.sig)|*.dat");

} // namespace

FitOutput::FitOutput(FitDriver& driver, Dialogs& dialogs, OutputServices services, QString productWord,
                     QWidget* dialogParent)
    : driver_(driver), dialogs_(dialogs), services_(services), productWord_(std::move(productWord)),
      dialogParent_(dialogParent), printer_(services.printers, dialogs) {}

// Without a fit every item is off. With a fit, the summary-page item is on when the report has at
// least two pages, or when it was already on.
FileMenuState FitOutput::fileMenu(bool fitDone, FileMenuState current) const {
    if (!fitDone) return {};
    return {true, true, driver_.report().pageCount() >= 2 || current.printSummaryPage};
}

void FitOutput::showFailure(long long number, const QString& description, const QString& source) {
    const QString crLf = QStringLiteral("\r\n");
    dialogs_.message(QStringLiteral("Unexpected error--Please inform Physics Dept.") + crLf +
                     QStringLiteral("Error number is ") + StrStyle(number) + crLf +
                     QStringLiteral("Error description is ") + description + crLf +
                     QStringLiteral("Error source is ") + source);
}

void FitOutput::print(bool summaryPageOnly) {
    const BuiltReport& report = driver_.report();
    const auto pages = static_cast<std::int16_t>(report.pageCount());
    // A report with no pages prints nothing and shows no dialog.
    if (pages == 0) return;
    PrintValues values;
    values.copies = 1;
    values.allPages = true;
    values.pageCount = values.lastPage = pages;
    // The summary page is the last one: with 3 pages it prints page 3 only.
    values.firstPage = summaryPageOnly ? pages : std::int16_t(1);
    // The procedure can show the print settings dialog modally through this callback; the values
    // it returns replace the ones set above.
    values = RunPrintProcedure(rptPrnt_, values, [this] {
        FrmPrintSet dialog(rptPrnt_, printer_, dialogs_, dialogParent_);
        dialogs_.runModal(dialog);
    });
    if (values.cancelled) return;
    const PrintOutcome outcome =
        printer_.print(report.layout, PrintPlan(values.firstPage, values.lastPage, values.copies),
                       services_.tempDir.path(), productWord_ + QStringLiteral(" Fit Report"));
    // A print the spooler refused gets the fixed error number and names the menu item it came
    // from.
    if (!outcome.accepted)
        showFailure(PrinterErrorNumber, outcome.reason,
                    summaryPageOnly ? QStringLiteral("mnuFileSumPage") : QStringLiteral("mnuPrFit"));
}

std::optional<QString> FitOutput::askSaveName(const QString& title, const QString& filter, int filterIndex,
                                              const QString& fileName) {
    FileDialogRequest request;
    request.title = title;
    request.filter = filter;
    request.filterIndex = filterIndex;
    request.fileName = fileName;
    // The dialog asks before overwriting a file, and the chosen folder must exist.
    request.flags = PromptBeforeOverwrite | HideReadOnly | PathMustExist;
    return dialogs_.saveFile(request);
}

bool FitOutput::saveBytes(const QString& path, const QByteArray& bytes, const QString& source) {
    TextFile file;
    file.SaveBytes(path, bytes);
    if (file.ErrorNum == 0) return true;
    showFailure(file.ErrorNum, file.ErrorMsg, source);
    return false;
}

void FitOutput::savePdf() {
    const std::optional<QString> path =
        askSaveName(QStringLiteral("Save Fit Report to PDF File"), PdfFilter, 2, {});
    if (!path) return;
    // The PDF is drawn into memory first, so the file is written only after the drawing succeeded.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    if (!WriteReportPdf(driver_.report().layout, pdf, QStringLiteral("Fit Report"), productWord_)) {
        showFailure(0, QStringLiteral("The report could not be drawn as PDF."), QStringLiteral("mnuSaveRpt"));
        return;
    }
    saveBytes(*path, pdf.data(), QStringLiteral("mnuSaveRpt"));
}

bool FitOutput::saveRtf() {
    const std::optional<QString> path =
        askSaveName(QStringLiteral("Save Fit Report to Word (RTF) File"), RtfFilter, 2, {});
    if (!path) return false;
    // The report is rebuilt as the full report for RTF and stays that way after the save. The
    // method returns true once a name was chosen, whether or not the write succeeded.
    driver_.buildReport(FullReportForRtf);
    const BuiltReport& report = driver_.report();
    saveBytes(*path, ReportRtf(report.document, report.layout.geometry()), QStringLiteral("mnuSaveRtf"));
    return true;
}

void FitOutput::exportFit() {
    const std::optional<QString> path =
        askSaveName(QStringLiteral("Export Fit Results for Graph"), ExportFilter, 1, lastExportName_);
    if (!path) return;
    lastExportName_ = *path;
    const FitState& state = driver_.state();
    const FitInput& in = state.input;
    const FitResult& result = state.result;
    // A negative pointCount exports no points, only the curve.
    const auto points = static_cast<std::size_t>(std::max<std::int16_t>(in.pointCount, 0));
    ExportData data;
    data.x = std::span(in.x).first(points);
    data.y = std::span(in.y).first(points);
    data.ySigma = std::span(in.ySigma).first(points);
    data.xErrorsUsed = result.usedXErrors;
    if (data.xErrorsUsed) data.xSigma = std::span(in.xSigma).first(points);
    data.curve = FittedCurve(driver_.reportContext().edition == Edition::Linear, in.function.number,
                             in.function.paramCount, result.params);
    if (const std::optional<QString> failure = SaveExport(ExportRows(data), *path))
        showFailure(TextFile::ErrorSaveFailed, *failure, QStringLiteral("mnuExport"));
}

QString FitOutput::resultsText() const {
    const FitState& state = driver_.state();
    const ReportContext context = driver_.reportContext();
    // The count is kept between 0 and ParamSlots, so the spans below never run past the parameter
    // arrays.
    const int count = std::clamp<int>(state.input.function.paramCount, 0, ParamSlots);
    ResultsSummary summary;
    for (int i = 1; i <= count; ++i)
        summary.names << ParameterName(context, i);
    summary.values = std::span(state.result.params).first(static_cast<std::size_t>(count));
    summary.errors = std::span(state.result.paramErrors).first(static_cast<std::size_t>(count));
    summary.chiSquare = state.result.chiSquare;
    // Without Y errors the chi-square is reported as a variance, and the probability is given only
    // with Y errors in Advanced mode.
    summary.variance = state.input.yMode.kind == YKindNone;
    if (!summary.variance && context.advanced) summary.probability = state.result.probability;
    return ResultsText(summary);
}

} // namespace frontend
