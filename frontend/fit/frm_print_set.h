// The print dialog "Print Fit Report": the printer with its Printer Setup button, the page range
// (All or Pages from / to) and the copies (a box and a scroll bar whose upper arrow raises the count).
// The rules are PrintSetDriver's; the dialog wires its controls to it, beeps at a refused box and
// puts the taken value back.
#ifndef FRONTEND_FIT_FRM_PRINT_SET_H
#define FRONTEND_FIT_FRM_PRINT_SET_H

#include "fit/print_set_driver.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace frontend {

class Dialogs;
class ReportPrinter;

class FrmPrintSet final : public QDialog {
    Q_OBJECT
  public:
    FrmPrintSet(RptPrnt& module, ReportPrinter& printer, Dialogs& dialogs, QWidget* parent = nullptr);

    void accept() override; // OK
    void reject() override; // Cancel, Escape and the window's close box alike

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Leaving a box: the driver takes its text, or the dialog beeps and puts the value back.
    bool leaveBox(QLineEdit* box);
    PrintSetDriver::Box boxOf(const QLineEdit* box) const;
    void printerSetup();

    PrintSetDriver driver_;
    ReportPrinter& printer_;
    Dialogs& dialogs_;
    bool loading_ = true; // until the dialog is shown, the change handlers keep quiet
    QLabel* lblPrinterName_;
    QRadioButton *optAll_, *optPages_;
    QLineEdit *txtFrom_, *txtTo_, *txtNumCopies_;
    QScrollBar* vsbNumCopies_;
};

} // namespace frontend

#endif
