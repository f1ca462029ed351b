/*
 * Builds and runs the dialog that picks the printer for the graph file. The printer box is filled
 * from the printing service's list, and the initial printer is selected. The title and texts
 * depend on the route. Each change of choice is passed back to the service to be remembered. OK
 * sends the file by the route's method and closes the dialog only when that call reports success.
 * Browse Printers opens the system's printer dialog.
 */
#include "graphsetup/frm_print_ps.h"

#include "screens/help_pages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace frontend {
namespace {

// Word-wrapped label with an object name; its parent deletes it with the dialog.
QLabel* Label(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

} // namespace

FrmPrintPS::FrmPrintPS(const ScreenContext& context, PostScriptPrinting& printing, QString file,
                       PrintRoute route, QWidget* parent)
    : ModalDialog(context, parent, HelpContext::PrintGraph), printing_(printing), file_(std::move(file)),
      route_(route) {
    // The route decides the title, the prompt and which explanatory labels follow the printer box.
    const bool postScript = route == PrintRoute::PostScript;
    setObjectName(QStringLiteral("frmPrintPS"));
    setWindowTitle(postScript ? QStringLiteral("Print graph to PostScript Printer")
                              : QStringLiteral("Print graph (GhostScript)"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        Label(this, QStringLiteral("lblChoose"),
              postScript ? QStringLiteral(" Please choose a <span style=\"color:red\">PostScript</span>"
                                          " printer from the drop-down box below.")
                         : QStringLiteral(" Please choose a printer from the drop-down box below.")));
    cboPr_ = new QComboBox(this);
    cboPr_->setObjectName(QStringLiteral("cboPr"));
    cboPr_->addItems(printing_.printerNames());
    const QString initial = printing_.initialPrinter();
    // The initial printer may not be among the system's names. It is inserted at the top so the
    // next line can select it instead of leaving the first listed printer chosen. An empty name is
    // not inserted.
    if (!initial.isEmpty() && cboPr_->findText(initial) < 0) cboPr_->insertItem(0, initial);
    cboPr_->setCurrentText(initial);
    layout->addWidget(cboPr_);
    if (postScript) {
        layout->addWidget(
            Label(this, QStringLiteral("lblWarning"),
                  QStringLiteral(
                      "If the printer does not support PostScript, you will get several pages of PostScript "
                      "commands instead of a graph.  Most networked laser printers at Tamberlin do support "
                      "PostScript.  Most InkJet printers do not.  If you are in doubt, one can sometimes get "
                      "printer information by clicking on the Browse Printers button and then choosing "
                      "Properties.")));
        layout->addWidget(Label(
            this, QStringLiteral("lblGSView"),
            QStringLiteral("You can also use GSView (if it is installed on your system) to print to both "
                           "PostScript and non-PostScript printers--see the on-line help for details, or try "
                           "the GSView button on the PGPlot screen.")));
    } else {
        layout->addWidget(
            Label(this, QStringLiteral("lblWarning"),
                  QStringLiteral("GhostScript has prepared the graph for the printer: any printer "
                                 "will do, PostScript or not.")));
    }
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* browse = new QPushButton(QStringLiteral("Browse Printers"), this);
    browse->setObjectName(QStringLiteral("cmdBrowse"));
    for (QPushButton* button : {ok, cancel, browse})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    // Connected only after the box is filled and set, so that filling it does not remember
    // whichever printer was listed first.
    connect(cboPr_, &QComboBox::currentTextChanged, this,
            [this](const QString& name) { printing_.rememberPrinter(name); });
    connect(ok, &QPushButton::clicked, this, &FrmPrintPS::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, &FrmPrintPS::browsePrinters);
}

void FrmPrintPS::ok() {
    const QString printer = cboPr_->currentText();
    // Remembered again here because the change signal never fires when the user keeps the initial
    // choice.
    printing_.rememberPrinter(printer);
    const bool sent = route_ == PrintRoute::PostScript ? printing_.print(file_, printer)
                                                       : printing_.printPdf(file_, printer);
    // When sending fails the dialog stays open, so another printer can be chosen or the dialog can
    // be cancelled.
    if (sent) accept();
}

// The system's printer dialog, for the printers' properties; what is chosen there is not used.
void FrmPrintPS::browsePrinters() {
    // The dialog needs a printer object; this local one is discarded afterwards, along with the
    // settings made in the dialog.
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgPrinterSetup"));
    context_.dialogs.runModal(dialog);
}

} // namespace frontend
