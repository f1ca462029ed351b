// The printer the fit report goes to: the system's default printer until Printer Setup chooses
// another one, which then stays while the fit screen is loaded. Printer Setup is a small dialog of
// our own (frmPrinterSetup) listing the system's printers.
#ifndef FRONTEND_FIT_REPORT_PRINTER_H
#define FRONTEND_FIT_REPORT_PRINTER_H

#include "fit/report_output.h"
#include "platform/dialogs.h"
#include "platform/printers.h"

#include <QDialog>
#include <optional>

class QComboBox;

namespace frontend {

class ReportPrinter {
  public:
    ReportPrinter(Printers& printers, Dialogs& dialogs) : printers_(printers), dialogs_(dialogs) {}

    // The printer's name; empty when the system has none.
    QString name();
    // Shows Printer Setup; true when a printer was chosen (it becomes this printer).
    bool setup();
    // Prints the planned pages of the layout as one job (report_output.h).
    PrintOutcome print(const ReportLayout& layout, const std::vector<int>& plan, const QString& tempFolder,
                       const QString& jobTitle);

  private:
    Printers& printers_;
    Dialogs& dialogs_;
    std::optional<QString> name_;
};

// Printer Setup: the system's printers in a list, the current one chosen.
class FrmPrinterSetup final : public QDialog {
    Q_OBJECT
  public:
    FrmPrinterSetup(const QStringList& printers, const QString& current, QWidget* parent = nullptr);
    QString chosen() const;

  private:
    QComboBox* cboPrinter_;
};

} // namespace frontend

#endif
