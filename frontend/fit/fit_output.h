// The ways a fit leaves the fit screen: the report printed (all pages or the summary page), saved as
// PDF or RTF, the fit exported for a graphing program, and the results copied as text. Each command
// reads the fit driver's state and report; it shows its file dialogs and messages through Dialogs and
// knows nothing of the screen's menus.
//
// A cancelled dialog ends a command silently. A save, export or print that fails says why in one box,
// and a failed save or export leaves any file of that name as it was.
#ifndef FRONTEND_FIT_FIT_OUTPUT_H
#define FRONTEND_FIT_FIT_OUTPUT_H

#include "fit/fit_driver.h"
#include "fit/report_printer.h"
#include "fit/rpt_prnt.h"
#include "platform/temp_dir.h"

class QWidget;

namespace frontend {

// Where the fit screen's output goes besides files.
struct OutputServices {
    Printers& printers;
    TempDir& tempDir;
};

// What the File menu offers when it opens.
struct FileMenuState {
    bool exportFit = false;
    bool printReport = false;
    bool printSummaryPage = false;
};

class FitOutput {
  public:
    FitOutput(FitDriver& driver, Dialogs& dialogs, OutputServices services, QString productWord,
              QWidget* dialogParent);

    // The File menu opening: with a fit, export and print; the summary page alone once the report has
    // two pages or more (a one-page report leaves that item as it was).
    FileMenuState fileMenu(bool fitDone, FileMenuState current) const;

    // Print Fit Report (every page) and Print Fit Summary Page (the last page) through the print
    // dialog, to the report's printer.
    void print(bool summaryPageOnly);
    // The report as shown (full or summary) as a PDF file.
    void savePdf();
    // The full report as an RTF file; the driver then holds the full report, which the screen shows.
    // True when the report was built again.
    bool saveRtf();
    // The points beside 201 points of the fitted curve, for a graphing program.
    void exportFit();
    // The parameters, their uncertainties, the reduced chi-square and (when the report shows it) the
    // probability as tab-separated lines.
    QString resultsText() const;

  private:
    // "Unexpected error--Please inform Physics Dept." with the number, the reason and the command.
    void showFailure(long long number, const QString& description, const QString& source);
    std::optional<QString> askSaveName(const QString& title, const QString& filter, int filterIndex,
                                       const QString& fileName);
    bool saveBytes(const QString& path, const QByteArray& bytes, const QString& source);

    FitDriver& driver_;
    Dialogs& dialogs_;
    OutputServices services_;
    QString productWord_;
    QWidget* dialogParent_;
    RptPrnt rptPrnt_;
    ReportPrinter printer_;
    QString lastExportName_;
};

} // namespace frontend

#endif
