/*
 * Builds the "Print Fit Report" dialog over a PrintSetDriver, which keeps the print values and
 * their rules. The dialog loads its controls from the driver and then passes each user change back
 * to it. A loading_ flag, cleared in showEvent, keeps the handlers quiet until the dialog is on
 * screen. A box's text is checked when the box loses focus, and again in accept for the box that
 * still has focus. A refused box beeps, shows the driver's value again and regains focus through a
 * queued call.
 */
#include "fit/frm_print_set.h"

#include "fit/report_printer.h"
#include "platform/dialogs.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace frontend {
namespace {

// A click in the box selects all of its text.
class SelectOnClickEdit final : public QLineEdit {
  public:
    explicit SelectOnClickEdit(const char* name) {
        setObjectName(QString::fromLatin1(name));
        setMaximumWidth(60);
    }

  protected:
    // The base press places the cursor and drops any selection, so selectAll has to come after it.
    void mousePressEvent(QMouseEvent* event) override {
        QLineEdit::mousePressEvent(event);
        selectAll();
    }
};

QPushButton* Button(const QString& text, const char* name) {
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

// All controls are made in the initializer list, so the loading code in the body can use every one
// of them.
FrmPrintSet::FrmPrintSet(RptPrnt& module, ReportPrinter& printer, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), driver_(module), printer_(printer), dialogs_(dialogs), lblPrinterName_(new QLabel),
      optAll_(new QRadioButton), optPages_(new QRadioButton(QStringLiteral("Pages"))),
      txtFrom_(new SelectOnClickEdit("txtFrom")), txtTo_(new SelectOnClickEdit("txtTo")),
      txtNumCopies_(new SelectOnClickEdit("txtNumCopies")), vsbNumCopies_(new QScrollBar(Qt::Vertical)) {
    setObjectName(QStringLiteral("frmPrintSet"));
    setWindowTitle(QStringLiteral("Print Fit Report"));

    auto* printerFrame = new QGroupBox(QStringLiteral("Printer"));
    printerFrame->setObjectName(QStringLiteral("fraPrinter"));
    lblPrinterName_->setObjectName(QStringLiteral("lblPrinterName"));
    lblPrinterName_->setFrameShape(QFrame::Panel);
    lblPrinterName_->setFrameShadow(QFrame::Sunken);
    lblPrinterName_->setMinimumWidth(200);
    QPushButton* setupButton = Button(QStringLiteral("Printer Setup"), "cmdPrintSetUp");
    auto* printerRow = new QHBoxLayout(printerFrame);
    printerRow->addWidget(lblPrinterName_, 1);
    printerRow->addWidget(setupButton);

    auto* rangeFrame = new QGroupBox(QStringLiteral("Print Range"));
    rangeFrame->setObjectName(QStringLiteral("fraPrintRange"));
    optAll_->setObjectName(QStringLiteral("optPrintRange_0"));
    optPages_->setObjectName(QStringLiteral("optPrintRange_1"));
    auto* range = new QGridLayout(rangeFrame);
    range->addWidget(optAll_, 0, 0, 1, 5);
    range->addWidget(optPages_, 1, 0);
    range->addWidget(new QLabel(QStringLiteral("from")), 1, 1);
    range->addWidget(txtFrom_, 1, 2);
    range->addWidget(new QLabel(QStringLiteral("to")), 1, 3);
    range->addWidget(txtTo_, 1, 4);

    auto* copiesFrame = new QGroupBox(QStringLiteral("Copies"));
    copiesFrame->setObjectName(QStringLiteral("fraCopies"));
    vsbNumCopies_->setObjectName(QStringLiteral("vsbNumCopies"));
    // The bar runs from 20 at its top to 1 at its bottom, so that its upper arrow raises the count:
    // its value is the copies with a minus sign.
    vsbNumCopies_->setRange(-MaxCopies, -1);
    vsbNumCopies_->setSingleStep(1);
    vsbNumCopies_->setPageStep(1);
    // The bar is as tall as the copies box plus 6 pixels, so it stays a small spinner beside it.
    vsbNumCopies_->setFixedHeight(txtNumCopies_->sizeHint().height() + 6);
    auto* copies = new QHBoxLayout(copiesFrame);
    auto* copiesLabel = new QLabel(QStringLiteral("Number of &copies:"));
    copiesLabel->setBuddy(txtNumCopies_);
    copies->addWidget(copiesLabel);
    copies->addWidget(txtNumCopies_);
    copies->addWidget(vsbNumCopies_);
    copies->addStretch(1);

    QPushButton* ok = Button(QStringLiteral("OK"), "cmdOK");
    ok->setDefault(true);
    QPushButton* cancel = Button(QStringLiteral("Cancel"), "cmdCancel");
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);

    auto* frames = new QVBoxLayout;
    frames->addWidget(printerFrame);
    frames->addWidget(rangeFrame);
    frames->addWidget(copiesFrame);
    auto* whole = new QHBoxLayout(this);
    whole->addLayout(frames, 1);
    whole->addLayout(buttons);
    whole->setSizeConstraint(QLayout::SetFixedSize);

    // Loading: the values of the print command.
    lblPrinterName_->setText(printer_.name());
    vsbNumCopies_->setValue(-driver_.values().copies);
    txtNumCopies_->setText(driver_.boxText(PrintSetDriver::Box::Copies));
    optAll_->setText(driver_.allCaption());
    // With a single page, Pages can't be chosen and the range boxes are read-only, though they
    // still show the driver's text.
    if (driver_.onePage()) {
        optPages_->setEnabled(false);
        txtFrom_->setReadOnly(true);
        txtTo_->setReadOnly(true);
    }
    (driver_.values().allPages ? optAll_ : optPages_)->setChecked(true);
    txtFrom_->setText(driver_.boxText(PrintSetDriver::Box::From));
    txtTo_->setText(driver_.boxText(PrintSetDriver::Box::To));

    connect(optAll_, &QRadioButton::toggled, this, [this](bool on) {
        // Only the button being turned on acts; the matching toggled(false) of the other button is
        // ignored.
        if (on && !loading_) driver_.chooseAll();
    });
    connect(optPages_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !loading_) driver_.choosePages(txtFrom_->text(), txtTo_->text());
    });
    for (QLineEdit* box : {txtFrom_, txtTo_}) {
        // textEdited fires for typing only, not for setText. pageTyped runs first, then checking
        // Pages makes its handler pass both box texts to choosePages.
        connect(box, &QLineEdit::textEdited, this, [this] {
            if (loading_) return;
            driver_.pageTyped();
            optPages_->setChecked(true);
        });
    }
    for (QLineEdit* box : {txtFrom_, txtTo_, txtNumCopies_})
        box->installEventFilter(this);
    connect(vsbNumCopies_, &QScrollBar::valueChanged, this, [this](int value) {
        if (loading_) return;
        // The value is negated back into a copy count before it reaches the driver.
        driver_.scrollCopies(-value);
        // The box is rewritten from the driver, so it shows the count the driver kept.
        txtNumCopies_->setText(driver_.boxText(PrintSetDriver::Box::Copies));
    });
    connect(ok, &QPushButton::clicked, this, &FrmPrintSet::accept);
    connect(cancel, &QPushButton::clicked, this, &FrmPrintSet::reject);
    connect(setupButton, &QPushButton::clicked, this, &FrmPrintSet::printerSetup);
}

void FrmPrintSet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The base showEvent runs first, then loading_ is cleared and the handlers start acting.
    loading_ = false;
}

PrintSetDriver::Box FrmPrintSet::boxOf(const QLineEdit* box) const {
    if (box == txtFrom_) return PrintSetDriver::Box::From;
    if (box == txtTo_) return PrintSetDriver::Box::To;
    // Any other box is taken as Copies; the filter is only on the three boxes.
    return PrintSetDriver::Box::Copies;
}

bool FrmPrintSet::leaveBox(QLineEdit* box) {
    const PrintSetDriver::Box which = boxOf(box);
    if (driver_.leave(which, box->text())) {
        // Setting the bar fires valueChanged when the value differs, which passes the same count
        // to scrollCopies and rewrites the box from the driver.
        if (which == PrintSetDriver::Box::Copies) vsbNumCopies_->setValue(-driver_.values().copies);
        return true;
    }
    dialogs_.beep();
    box->setText(driver_.boxText(which));
    // Back into the box once the focus has finished moving away (and the box has dropped its selection).
    QMetaObject::invokeMethod(
        box,
        [box] {
            box->setFocus(Qt::OtherFocusReason);
            box->selectAll();
        },
        Qt::QueuedConnection);
    return false;
}

bool FrmPrintSet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !loading_) {
        // Leaving the box, not the window: another program or a menu taking the focus is no answer.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            leaveBox(static_cast<QLineEdit*>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

void FrmPrintSet::accept() {
    // Enter in a box presses OK without leaving the box: its text is taken (or refused) first.
    for (QLineEdit* box : {txtFrom_, txtTo_, txtNumCopies_})
        if (box->hasFocus() && !leaveBox(box)) return;
    // Each box that had focus has now been taken, and the driver confirms the values before the
    // dialog closes as accepted.
    driver_.ok();
    QDialog::accept();
}

void FrmPrintSet::reject() {
    driver_.cancel();
    QDialog::reject();
}

void FrmPrintSet::printerSetup() {
    driver_.printerSetup();
    // The dialog is hidden while the printer setup runs. done(Rejected) then closes it without the
    // reject override, so driver_.cancel is not called; the driver has been told through
    // printerSetup.
    hide();
    printer_.setup();
    QDialog::done(QDialog::Rejected);
}

} // namespace frontend
