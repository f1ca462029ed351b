/*
 * Builds the modal dialog for choosing a fitting function and the initial estimates, and passes
 * what the user does to its driver. Each function option is a radio button beside a formula
 * picture; each estimate box sits in a frame with its letter and a hold check box. On first show
 * activate() loads the stored estimates, option and holds, and choosing a function enables as many
 * boxes as the function has parameters. Estimates reach the driver when a box loses the focus and
 * again on Continue, whose outcome closes the dialog, runs the user-function editor or puts the
 * focus on the box at fault.
 */
#include "fit/frm_fit_fn.h"

#include "screens/help_pages.h"
#include "screens/screen_parts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace frontend {
namespace {

// The formula pictures beside the options, a little over half the home screen's size.
constexpr QSize PictureSize(240, 26);

// The functions that can be fitted with X errors have dark blue captions.
const QColor XErrorCaptionColour(0x00, 0x00, 0x80); // &H00800000& (blue, green, red)

// Shown above the options when linear() is false; the other text, used when it is true, also
// explains the blue captions.
const QString NonLinearInstruction = QStringLiteral("Please select a fitting function.  Then, enter your "
                                                    "initial estimate  for each parameter.  THESE ESTIMATES "
                                                    "ARE CRITICAL FOR NON-LINEAR FITS!  If you want to hold "
                                                    "a parameter constant, check the box by it.  NOTE:  "
                                                    "Unless your lab writeup or your instructor has told you "
                                                    "to hold a parameter constant, you probably do not "
                                                    "need to.");
const QString LinearInstruction = QStringLiteral("Please select a fitting function.  Then, enter your "
                                                 "initial estimate  for each parameter.  If you want to "
                                                 "hold a parameter constant, check the box by it.  NOTE:  "
                                                 "Unless your lab writeup or your instructor has told "
                                                 "you to hold a parameter constant, you probably do not need "
                                                 "to.  Functions shown in BLUE support fits using X "
                                                 "errors.");

} // namespace

// The dialog keeps its close box, which cancels like the Cancel button.
FrmFitFn::FrmFitFn(const ScreenContext& context, Session& session, DataSet& dataSet, QWidget* parent)
    : ModalDialog(context, parent, HelpContext::FittingFunction, Qt::Dialog),
      driver_(context.edition, session, dataSet, context.dialogs) {
    setObjectName(QStringLiteral("frmFitFn"));
    setWindowTitle(QStringLiteral("Choose Fitting Function"));
    // The option captions for the edition, indexed by option number.
    const auto& options = FunctionOptionsOf(context.edition);

    auto* Label1 = new QLabel(linear() ? LinearInstruction : NonLinearInstruction);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);

    auto* functions = new QGridLayout;
    auto* group = new QButtonGroup(this);
    // Option i gets button id i, so idClicked hands chooseFunction() the option index; its picture
    // is number i + 1, so option 0 shows picture 1.
    for (int i = 0; i < FunctionOptions; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(options[static_cast<std::size_t>(i)].caption));
        option->setObjectName(QStringLiteral("optFitFunc_%1").arg(i));
        // With linear(), the first XErrorOptions options get the dark blue caption.
        if (linear() && i < XErrorOptions) {
            QPalette palette = option->palette();
            palette.setColor(QPalette::WindowText, XErrorCaptionColour);
            option->setPalette(palette);
        }
        group->addButton(option, i);
        optFitFunc_[static_cast<std::size_t>(i)] = option;
        auto* picture = new QLabel;
        picture->setObjectName(QStringLiteral("picFitFunc_%1").arg(i));
        picture->setFixedSize(PictureSize);
        ShowPicture(*picture, FunctionPictureFile(context, true, static_cast<std::int16_t>(i + 1)));
        functions->addWidget(option, i, 0);
        functions->addWidget(picture, i, 1);
    }
    connect(group, &QButtonGroup::idClicked, this, &FrmFitFn::chooseFunction);
    // Without linear(), the user-defined option stays off until setUserFunctionEditor() supplies
    // an editor.
    if (!linear()) optFitFunc_[UserDefinedOption]->setEnabled(false);

    auto* parameters = new QVBoxLayout;
    for (int i = 0; i < EstimateBoxes; ++i) {
        // Box i takes the i-th letter from A: box 0 is A, box 2 is C.
        const QChar letter(u'A' + i);
        auto* frame = new QFrame;
        frame->setObjectName(QStringLiteral("fraPrm_%1").arg(i));
        frame->setFrameShape(QFrame::StyledPanel);
        auto* row = new QHBoxLayout(frame);
        auto* label = new QLabel(QString(letter) + QStringLiteral(" = "));
        label->setObjectName(QStringLiteral("lblPrm_%1").arg(i));
        auto* box = new QLineEdit;
        box->setObjectName(QStringLiteral("txtPrm_%1").arg(i));
        // The dialog filters the box's events to catch FocusOut, see eventFilter().
        box->installEventFilter(this);
        box->setMinimumWidth(120); // room for "-1.23E+03" and more
        auto* hold = new QCheckBox(QStringLiteral("Hold ") + letter + QStringLiteral(" Constant?"));
        hold->setObjectName(QStringLiteral("chkPrm_%1").arg(i));
        row->addWidget(label);
        row->addWidget(box);
        row->addWidget(hold);
        parameters->addWidget(frame);
        fraPrm_[static_cast<std::size_t>(i)] = frame;
        lblPrm_[static_cast<std::size_t>(i)] = label;
        txtPrm_[static_cast<std::size_t>(i)] = box;
        chkPrm_[static_cast<std::size_t>(i)] = hold;
        if (linear()) {
            // A change of what is held, or of a held estimate, makes the last fit stale.
            connect(hold, &QCheckBox::clicked, this, [this] { driver_.holdChanged(); });
            // clicked is not emitted by setChecked(), and activate() fills the boxes before it
            // checks any hold, so loading stored values does not call holdChanged().
            connect(box, &QLineEdit::textChanged, this, [this, hold] {
                if (hold->isChecked()) driver_.holdChanged();
            });
        }
    }
    // Shown only when linear() is false and the chosen function is above 10, see chooseFunction().
    lblSpecFunc_ = new QLabel(QStringLiteral("Push Continue to set up user-defined  function"));
    lblSpecFunc_->setObjectName(QStringLiteral("lblSpecFunc"));
    lblSpecFunc_->setVisible(false);
    parameters->addWidget(lblSpecFunc_);
    parameters->addStretch();

    auto* cmdContinue = new QPushButton(QStringLiteral("&Continue"));
    cmdContinue->setObjectName(QStringLiteral("cmdContinue"));
    // As the default button, Continue is pressed by Enter in a box.
    cmdContinue->setDefault(true);
    connect(cmdContinue, &QPushButton::clicked, this, &FrmFitFn::continueClicked);
    auto* cmdCancel = new QPushButton(QStringLiteral("C&ancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Cancel rejects the dialog without calling continueWith().
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdContinue);
    buttons->addWidget(cmdCancel);

    auto* columns = new QHBoxLayout;
    columns->addLayout(functions);
    columns->addLayout(parameters);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(columns);
    layout->addLayout(buttons);
}

// With linear() the user-defined option stays enabled as built; otherwise it is enabled only when
// showEditor is non-empty.
void FrmFitFn::setUserFunctionEditor(std::function<void()> showEditor) {
    showEditor_ = std::move(showEditor);
    if (!linear()) optFitFunc_[UserDefinedOption]->setEnabled(static_cast<bool>(showEditor_));
}

// activate() runs on the first show only; later shows keep what the dialog holds.
void FrmFitFn::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) activate();
}

// Reads the driver after open(): the stored estimate texts, when there are any, fill every box,
// then come the stored option and the holds.
void FrmFitFn::activate() {
    activated_ = true;
    driver_.open();
    if (const auto texts = driver_.estimateTexts())
        for (std::size_t i = 0; i < EstimateBoxes; ++i)
            txtPrm_[i]->setText((*texts)[i]);
    for (QRadioButton* option : optFitFunc_) {
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
    // A negative option means none is stored: every estimate box stays disabled until a function
    // is chosen.
    if (const int option = driver_.storedOption(); option >= 0) {
        optFitFunc_[static_cast<std::size_t>(option)]->setChecked(true);
        chooseFunction(option);
    } else {
        enableParameters(0);
    }
    // Holds are only set here, never cleared.
    for (int i = 0; i < EstimateBoxes; ++i)
        if (driver_.held(i)) chkPrm_[static_cast<std::size_t>(i)]->setChecked(true);
}

// Box i is enabled exactly when i < count: count 2 enables A and B and disables the rest.
void FrmFitFn::enableParameters(int count) {
    for (int i = 0; i < EstimateBoxes; ++i) {
        const bool on = i < count;
        const std::size_t k = static_cast<std::size_t>(i);
        for (QWidget* w : std::initializer_list<QWidget*>{fraPrm_[k], lblPrm_[k], txtPrm_[k], chkPrm_[k]})
            w->setEnabled(on);
    }
}

void FrmFitFn::chooseFunction(int option) {
    driver_.choose(option);
    // The count is read from the driver after choose(), so it matches the new function.
    enableParameters(driver_.paramCount());
    txtPrm_[0]->setFocus();
    if (!linear()) lblSpecFunc_->setVisible(driver_.chosen() > 10);
}

// Focus leaving an estimate box hands its text to takeEstimate(); the event itself still goes on
// to QDialog's filter.
bool FrmFitFn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        for (int i = 0; i < EstimateBoxes; ++i)
            if (watched == txtPrm_[static_cast<std::size_t>(i)]) takeEstimate(i);
    }
    return QDialog::eventFilter(watched, event);
}

// Returns false only when driver_.takeEstimate() rejects the text, and then puts the focus back in
// that box.
bool FrmFitFn::takeEstimate(int box) {
    QLineEdit* edit = txtPrm_[static_cast<std::size_t>(box)];
    // An empty box is left for Continue to judge (Standard style asks for every estimate).
    if (edit->text().trimmed().isEmpty() || !edit->isEnabled()) return true;
    // A box the user did not edit shows the stored estimate rounded; the estimate keeps every digit.
    if (!edit->isModified()) return true;
    if (driver_.takeEstimate(box, edit->text())) return true;
    edit->setFocus();
    return false;
}

// Boxes are checked in order up to the function's parameter count, capped at EstimateBoxes, and
// the first rejected one stops Continue. With 3 parameters, boxes A to C are checked.
void FrmFitFn::continueClicked() {
    // The box being edited loses the focus to the button first.
    for (int i = 0; i < std::min<int>(driver_.paramCount(), EstimateBoxes); ++i)
        if (!takeEstimate(i)) return;

    // Every box, enabled or not, goes into the form with its hold state.
    EstimateForm form;
    for (std::size_t i = 0; i < EstimateBoxes; ++i) {
        form.texts[i] = txtPrm_[i]->text();
        form.held[i] = chkPrm_[i]->isChecked();
    }
    using Next = ContinueOutcome::Next;
    const ContinueOutcome outcome = driver_.continueWith(form);
    switch (outcome.next) {
    case Next::Close:
        accept();
        break;
    // The editor, when one was set, runs before the dialog is accepted.
    case Next::RunEditorAndClose:
        if (showEditor_) showEditor_();
        accept();
        break;
    // The dialog stays open with the focus on the box or check box the outcome names.
    case Next::StayOnEstimate:
        txtPrm_[static_cast<std::size_t>(outcome.box)]->setFocus();
        break;
    case Next::StayOnHold:
        chkPrm_[static_cast<std::size_t>(outcome.box)]->setFocus();
        break;
    // The dialog stays open and the focus does not move.
    case Next::Stay:
        break;
    }
}

} // namespace frontend
