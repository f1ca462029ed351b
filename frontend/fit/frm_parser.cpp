/*
 * Builds the "Set up User Function" dialog and hands every value the user commits to a
 * UserFunctionDriver, which keeps the rules, so the dialog only moves text between its widgets and
 * the driver. The constructor lays out the widgets, then open() fills them from the driver and
 * showShelf() lists the saved functions of the FunctionShelf. Typed numbers reach the driver
 * through takeNumber: either when a box loses focus, through the event filter, or all at once
 * through takeEditedNumbers before Test Equation and Continue, so neither action runs while a
 * number is refused. Equation text crosses between the box's line feeds and the CR LF breaks of
 * the data set and files through EquationText and showEquation.
 */
#include "fit/frm_parser.h"

#include "screens/help_pages.h"

#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace frontend {
namespace {

// Auto-default is off, so a button that takes the focus does not become the dialog's default
// button for Enter.
QPushButton* MakeButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

QLabel* MakeLabel(const QString& name, const QString& caption) {
    auto* label = new QLabel(caption);
    label->setObjectName(name);
    return label;
}

QLineEdit* MakeBox(const QString& name, int width) {
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setFixedWidth(width);
    return box;
}

// The box's text with CR LF breaks, as the data set and the files hold it.
QString EquationText(const QPlainTextEdit& box) {
    // For example "a1*z" and "a2" on two lines become "a1*z\r\na2"; showEquation turns the text
    // back.
    return box.toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace

// The shelf is held by reference, so it must outlive the dialog. The driver gets the session, the
// data set and the context's dialogs.
FrmParser::FrmParser(const ScreenContext& context, Session& session, DataSet& dataSet,
                     const FunctionShelf& shelf, QWidget* parent)
    : ModalDialog(context, parent, HelpContext::UserFunction, Qt::Dialog),
      driver_(session, dataSet, context.dialogs), shelf_(shelf) {
    setObjectName(QStringLiteral("frmParser"));
    setWindowTitle(QStringLiteral("Set up User Function"));

    txtEquation_ = new QPlainTextEdit;
    txtEquation_->setObjectName(QStringLiteral("txtEquation"));
    txtEquation_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtEquation_->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtEquation_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtEquation_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the box instead of typing a tab character, so the tab order set at the end of the
    // constructor can start here.
    txtEquation_->setTabChangesFocus(true);
    txtEquation_->setMinimumWidth(520);
    auto* equationLabel = new QLabel(QStringLiteral(
        "Line 1: the function.  For analytic derivatives, line 2 is the derivative by a1, line 3 by a2 ..."));
    equationLabel->setWordWrap(true);

    lstShelf_ = new QTreeWidget;
    lstShelf_->setObjectName(QStringLiteral("lstShelf"));
    lstShelf_->setColumnCount(2);
    lstShelf_->setHeaderLabels({QStringLiteral("Saved function"), QStringLiteral("Y =")});
    lstShelf_->setRootIsDecorated(false);
    lstShelf_->setToolTip(QStringLiteral("Double-click a function to load it"));
    lstShelf_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    lstShelf_->setMinimumWidth(360);
    // Double-clicking a row loads that file's equation into the box through loadFromShelf.
    connect(lstShelf_, &QTreeWidget::itemDoubleClicked, this, &FrmParser::loadFromShelf);
    auto* shelfBox = new QGroupBox(QStringLiteral("&Your functions (double-click to load)"));
    shelfBox->setObjectName(QStringLiteral("fraShelf"));
    auto* shelfLayout = new QVBoxLayout(shelfBox);
    shelfLayout->addWidget(lstShelf_);
    // The folder is shown with native separators and can be selected, so the user can copy the
    // path.
    auto* shelfFolder =
        MakeLabel(QStringLiteral("lblShelfFolder"), QDir::toNativeSeparators(shelf_.folder()));
    shelfFolder->setWordWrap(true);
    shelfFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    shelfLayout->addWidget(shelfFolder);

    auto* equationColumn = new QVBoxLayout;
    equationColumn->addWidget(
        MakeLabel(QStringLiteral("lblNameZ"), QStringLiteral("Independent variable must be named Z")));
    equationColumn->addWidget(txtEquation_, 1);
    equationColumn->addWidget(equationLabel);
    auto* top = new QHBoxLayout;
    top->addLayout(equationColumn, 3);
    top->addWidget(shelfBox, 2);

    auto* derivative = new QGroupBox(QStringLiteral("Derivative Type"));
    derivative->setObjectName(QStringLiteral("fraDerivative"));
    optAnalyDeriv_ = new QRadioButton(QStringLiteral("analytic "));
    optAnalyDeriv_->setObjectName(QStringLiteral("optAnalyDeriv"));
    optNumDeriv_ = new QRadioButton(QStringLiteral("numerical"));
    optNumDeriv_->setObjectName(QStringLiteral("optNumDeriv"));
    // Analytic is checked before the toggled connection below exists, so this default never
    // reaches the driver; open() later sets the stored choice.
    optAnalyDeriv_->setChecked(true);
    auto* derivativeLayout = new QVBoxLayout(derivative);
    derivativeLayout->addWidget(optAnalyDeriv_);
    derivativeLayout->addWidget(optNumDeriv_);
    // Only the analytic button is connected. Both buttons share one parent and so are exclusive,
    // and checking numerical sends toggled(false) here. When open() checks the stored choice, the
    // driver gets its own value back.
    connect(optAnalyDeriv_, &QRadioButton::toggled, this, [this](bool on) { driver_.setAnalytic(on); });

    txtNterms_ = MakeBox(QStringLiteral("txtNterms"), 50);
    // Every number box gets this filter, so its text goes to the driver as soon as the box loses
    // focus.
    txtNterms_->installEventFilter(this);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(txtNterms_);
    countRow->addWidget(
        MakeLabel(QStringLiteral("lblNterms"), QStringLiteral("number of parameters in function")));
    countRow->addStretch();

    auto* parameters = new QGridLayout;
    // Slot i goes to row i % Rows and to column group i / Rows, and each group takes four grid
    // columns: label, box, hold box and an empty spacer. If Rows were 5, slot 7 would sit in row
    // 2, grid columns 4 to 6.
    constexpr int Rows = ParamSlots / 2;
    for (int i = 0; i < ParamSlots; ++i) {
        // std::array is indexed with size_t; the int i is kept for the object names and captions.
        const std::size_t k = static_cast<std::size_t>(i);
        auto* label = MakeLabel(QStringLiteral("lblParam_%1").arg(i), QStringLiteral("a%1").arg(i + 1));
        txtParamVal_[k] = MakeBox(QStringLiteral("txtParamVal_%1").arg(i), 110);
        txtParamVal_[k]->installEventFilter(this);
        label->setBuddy(txtParamVal_[k]);
        chkPrm_[k] = new QCheckBox;
        chkPrm_[k]->setObjectName(QStringLiteral("chkPrm_%1").arg(i));
        chkPrm_[k]->setToolTip(QStringLiteral("Hold a%1 constant").arg(i + 1));
        const int column = (i / Rows) * 4;
        parameters->addWidget(label, i % Rows, column);
        parameters->addWidget(txtParamVal_[k], i % Rows, column + 1);
        parameters->addWidget(chkPrm_[k], i % Rows, column + 2);
    }
    // Column 3 is the spacer between the two column groups, so the groups don't touch.
    parameters->setColumnMinimumWidth(3, 24);
    auto* parameterBox = new QVBoxLayout;
    auto* instruction =
        MakeLabel(QStringLiteral("lblParam_10"),
                  QStringLiteral("Enter parameter estimates and number of parameters in boxes"));
    instruction->setWordWrap(true);
    parameterBox->addWidget(instruction);
    parameterBox->addLayout(countRow);
    parameterBox->addLayout(parameters);
    parameterBox->addWidget(MakeLabel(QStringLiteral("lblConstParm"),
                                      QStringLiteral("Check small box to hold parameter constant")));

    txtZVar_ = MakeBox(QStringLiteral("txtZVar"), 110);
    txtZVar_->installEventFilter(this);
    lblParseVal_ = MakeLabel(QStringLiteral("lblParseVal"), QString());
    lblParseVal_->setFrameShape(QFrame::Panel);
    lblParseVal_->setFrameShadow(QFrame::Sunken);
    lblParseVal_->setMinimumWidth(140);
    lblParseVal_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* cmdParseVal = MakeButton("cmdParseVal", QStringLiteral("&Test Equation"));
    connect(cmdParseVal, &QPushButton::clicked, this, &FrmParser::testEquation);
    auto* cmdClear = MakeButton("cmdClear", QStringLiteral("C&lear"));
    // Clear only empties the result label; the equation and the numbers stay.
    connect(cmdClear, &QPushButton::clicked, lblParseVal_, &QLabel::clear);
    chkMapRoot_ = new QCheckBox(QStringLiteral("&Map imaginary SQRT to zero"));
    chkMapRoot_->setObjectName(QStringLiteral("chkMapRoot"));
    // clicked, unlike toggled, fires only for the user's own clicks. open() never sets this box,
    // so it starts unchecked.
    connect(chkMapRoot_, &QCheckBox::clicked, this, [this](bool on) { driver_.mapRoots(on); });
    auto* test = new QGridLayout;
    test->addWidget(txtZVar_, 0, 0);
    test->addWidget(
        MakeLabel(QStringLiteral("lblZVar"), QStringLiteral("test value for independent variable Z")), 0, 1,
        1, 2);
    test->addWidget(cmdParseVal, 1, 0);
    test->addWidget(lblParseVal_, 1, 1);
    test->addWidget(cmdClear, 1, 2);
    test->addWidget(chkMapRoot_, 2, 0, 1, 3);
    auto* testBox = new QGroupBox(QStringLiteral("Test"));
    testBox->setLayout(test);

    auto* leftColumn = new QVBoxLayout;
    leftColumn->addWidget(derivative);
    leftColumn->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addLayout(leftColumn);
    middle->addLayout(parameterBox, 1);
    middle->addWidget(testBox);

    auto* cmdEqFile = MakeButton("cmdEqFile", QStringLiteral("&Open Eq File"));
    connect(cmdEqFile, &QPushButton::clicked, this, &FrmParser::openEquationFile);
    auto* cmdSaveEq = MakeButton("cmdSaveEq", QStringLiteral("&Save Eq File"));
    connect(cmdSaveEq, &QPushButton::clicked, this, &FrmParser::saveEquationFile);
    auto* cmdContinue = MakeButton("cmdContinue", QStringLiteral("&Continue"));
    connect(cmdContinue, &QPushButton::clicked, this, &FrmParser::continueClicked);
    auto* cmdCancel = MakeButton("cmdCancel", QStringLiteral("C&ancel"));
    // Cancel goes through the reject override, which tells the driver to cancel before closing.
    connect(cmdCancel, &QPushButton::clicked, this, &FrmParser::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdEqFile);
    buttons->addWidget(cmdSaveEq);
    buttons->addStretch();
    buttons->addWidget(cmdContinue);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    // Tab goes from the equation to the count, through each estimate and its hold box, to the test.
    setTabOrder(txtEquation_, txtNterms_);
    // Each estimate is followed by its own hold box, so Tab walks a1, hold a1, a2, hold a2 and so
    // on before reaching the test value.
    QWidget* previous = txtNterms_;
    for (std::size_t i = 0; i < ParamSlots; ++i) {
        setTabOrder(previous, txtParamVal_[i]);
        setTabOrder(txtParamVal_[i], chkPrm_[i]);
        previous = chkPrm_[i];
    }
    setTabOrder(previous, txtZVar_);
    setTabOrder(txtZVar_, cmdParseVal);
    txtEquation_->setFocus();

    // This is the class's own open(), which fills the controls from the driver's stored state; it
    // does not show the dialog.
    open();
    showShelf();
}

void FrmParser::open() {
    // Optional fields that are empty leave their box as built. The hold boxes are always set.
    const EditorOpening view = driver_.open();
    (view.analytic ? optAnalyDeriv_ : optNumDeriv_)->setChecked(true);
    if (view.equation) showEquation(*view.equation);
    if (view.paramCountText) txtNterms_->setText(*view.paramCountText);
    for (std::size_t i = 0; i < ParamSlots; ++i) {
        if (view.estimateTexts[i]) txtParamVal_[i]->setText(*view.estimateTexts[i]);
        chkPrm_[i]->setChecked(view.held[i]);
    }
}

void FrmParser::showShelf() {
    // The list is cleared and rebuilt, so a call after saving shows the new file and no
    // duplicates.
    lstShelf_->clear();
    for (const ShelfEntry& entry : shelf_.entries()) {
        auto* item = new QTreeWidgetItem(lstShelf_, {entry.name, entry.function});
        // Column 0 keeps the file's full path in UserRole, where loadFromShelf reads it back.
        item->setData(0, Qt::UserRole, entry.path);
        item->setToolTip(1, entry.function);
    }
}

void FrmParser::showEquation(const QString& text) {
    // The box holds its lines with line feeds; the data set and the files with CR LF.
    QString lines = text;
    // CR LF is replaced first, then any lone CR. So "a\r\nb\rc" becomes "a\nb\nc". Replacing CR
    // first would turn each CR LF into two breaks.
    txtEquation_->setPlainText(
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'));
}

// The filter is installed on the count, the estimate boxes and the Z box. qobject_cast keeps
// anything else out of takeNumber.
bool FrmParser::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Focus going to a message box or a menu is not the user leaving the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            if (auto* box = qobject_cast<QLineEdit*>(watched)) takeNumber(box);
    }
    // The event is always passed on, so the box still loses focus normally; a refusal pulls the
    // focus back through takeNumber.
    return ModalDialog::eventFilter(watched, event);
}

bool FrmParser::takeNumber(QLineEdit* box) {
    // An empty box is left as it is; an unedited one keeps every digit of the value it shows.
    if (!box->isModified() || box->text().trimmed().isEmpty()) return true;
    const QString text = box->text().trimmed();
    bool taken = false;
    // The box is matched by identity to tell the driver which value the text is.
    if (box == txtNterms_)
        taken = driver_.takeParamCount(text);
    else if (box == txtZVar_)
        taken = driver_.takeZValue(text);
    else
        for (int i = 0; i < ParamSlots; ++i)
            if (box == txtParamVal_[static_cast<std::size_t>(i)]) taken = driver_.takeEstimate(i, text);
    // A refused number takes the focus back to its box, even from inside the focus-out that
    // reported it.
    if (!taken) box->setFocus();
    return taken;
}

bool FrmParser::takeEditedNumbers() {
    // The count comes first, then Z, then the estimates in slot order. The first refusal stops the
    // loop, so the user sees one message at a time.
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{txtNterms_, txtZVar_})
        if (!takeNumber(box)) return false;
    for (QLineEdit* box : txtParamVal_)
        if (!takeNumber(box)) return false;
    return true;
}

void FrmParser::testEquation() {
    if (!takeEditedNumbers()) return;
    QTextCursor cursor = txtEquation_->textCursor();
    const QString selection =
        cursor.selectedText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    // The selection is cleared in the box once it has been read, and the cursor stays where it
    // was.
    if (!selection.isEmpty()) {
        cursor.clearSelection();
        txtEquation_->setTextCursor(cursor);
    }
    // With no value returned, the result label keeps its previous text.
    if (const std::optional<QString> value = driver_.test(EquationText(*txtEquation_), selection))
        lblParseVal_->setText(*value);
}

void FrmParser::continueClicked() {
    if (!takeEditedNumbers()) return;
    // The parameter count and the derivative type reached the driver earlier, through takeNumber
    // and the toggled handler, so the form carries only the equation, the trimmed estimate texts
    // and the hold states.
    EditorForm form;
    form.equation = EquationText(*txtEquation_);
    for (std::size_t i = 0; i < ParamSlots; ++i) {
        form.estimateTexts[i] = txtParamVal_[i]->text().trimmed();
        form.held[i] = chkPrm_[i]->isChecked();
    }
    const EditorContinue outcome = driver_.continueWith(form);
    switch (outcome.next) {
    case EditorContinue::Next::Close:
        accept();
        break;
    // The driver names a hold box by its slot index, and the focus goes there while the dialog
    // stays open.
    case EditorContinue::Next::StayOnHold:
        chkPrm_[static_cast<std::size_t>(outcome.box)]->setFocus();
        break;
    // The dialog stays open and the focus stays where it is.
    case EditorContinue::Next::Stay:
        break;
    }
}

void FrmParser::reject() {
    // The driver is told first, then the dialog closes as rejected.
    driver_.cancel();
    ModalDialog::reject();
}

void FrmParser::openEquationFile() {
    if (const std::optional<QString> equation = driver_.openFile()) showEquation(*equation);
}

void FrmParser::saveEquationFile() {
    // The save goes into the shelf's folder; on success the list is rebuilt so the new file shows.
    if (driver_.saveFile(EquationText(*txtEquation_), shelf_.folder())) showShelf();
}

void FrmParser::loadFromShelf(QTreeWidgetItem* item) {
    // A double-click can report no item; such a call does nothing.
    if (!item) return;
    if (const std::optional<QString> equation = driver_.loadFile(item->data(0, Qt::UserRole).toString()))
        showEquation(*equation);
}

} // namespace frontend
