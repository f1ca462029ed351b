/*
 * Keeps the printer that reports go to. `name_` stays unset until it is first asked for, then
 * takes the system's default; `setup` replaces it with the choice made in `FrmPrinterSetup`;
 * `print` sends the plan through `PrintReport` to that printer.
 */
#include "fit/report_printer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace frontend {

QString ReportPrinter::name() {
    // The default is looked up once and kept, even when it is empty, so later calls do not ask
    // again.
    if (!name_) name_ = printers_.defaultPrinter();
    return *name_;
}

bool ReportPrinter::setup() {
    FrmPrinterSetup dialog(printers_.list(), name());
    // Cancel or an empty choice keeps the current printer.
    if (dialogs_.runModal(dialog) != QDialog::Accepted || dialog.chosen().isEmpty()) return false;
    name_ = dialog.chosen();
    return true;
}

PrintOutcome ReportPrinter::print(const ReportLayout& layout, const std::vector<int>& plan,
                                  const QString& tempFolder, const QString& jobTitle) {
    const QString printer = name();
    // Without a printer nothing is painted and no file is made.
    if (printer.isEmpty()) return {false, QStringLiteral("No printer is installed.")};
    return PrintReport(layout, plan, printers_, printer, tempFolder, jobTitle);
}

FrmPrinterSetup::FrmPrinterSetup(const QStringList& printers, const QString& current, QWidget* parent)
    : QDialog(parent), cboPrinter_(new QComboBox) {
    setObjectName(QStringLiteral("frmPrinterSetup"));
    setWindowTitle(QStringLiteral("Printer Setup"));
    cboPrinter_->setObjectName(QStringLiteral("cboPrinter"));
    cboPrinter_->addItems(printers);
    // A current name missing from the list gives index −1, which becomes the first entry.
    cboPrinter_->setCurrentIndex(static_cast<int>(std::max<qsizetype>(0, printers.indexOf(current))));
    cboPrinter_->setMinimumContentsLength(24);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    // With no printers OK is disabled, so Cancel is the only way out.
    ok->setEnabled(!printers.isEmpty());
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Printer:"), cboPrinter_);
    if (printers.isEmpty()) form->addRow(new QLabel(QStringLiteral("No printer is installed.")));
    form->addRow(buttons);
    form->setSizeConstraint(QLayout::SetFixedSize);
}

QString FrmPrinterSetup::chosen() const {
    return cboPrinter_->currentText();
}

} // namespace frontend
