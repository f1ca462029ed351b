/*
 * Builds and drives the home screen. Its two text boxes write straight into the session, and a
 * column of buttons each has a status label or the fitting-function picture beside it. A bottom
 * row holds Graph, Fit and Quit, and the File, Style, Error Type and Help menus sit above.
 * activate refreshes every label, check and button state from the session and the data set's
 * record each time the screen is shown, while the buttons hand control to the navigator's screens
 * and dialogs. Closing the window runs the quit sequence, which may offer to save and then unloads
 * every other screen before the navigator ends.
 */
#include "start/frm_home.h"

#include "data/data_file.h"
#include "screens/help_pages.h"
#include "screens/screen_parts.h"
#include "session/helpers.h"
#include "start/error_type.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>

namespace frontend {
namespace {

// dataName shows this when the set holds no data. saveData compares the name with
// UntitledDataName, not with this text.
const QString NoDataName = QStringLiteral("No Data in Program");

// Each button gets the same minimum width of 150 so the left column lines up.
QPushButton* MakeButton(QWidget* parent, const QString& objectName, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    button->setMinimumWidth(150);
    return button;
}

QLabel* MakeLabel(QWidget* parent, const QString& objectName, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    return label;
}

} // namespace

FrmHome::FrmHome(const ScreenContext& context, Session& session, DataSet& dataSet)
    : MainScreen(context, ScreenId::Home, HelpContext::Home), session_(session), dataSet_(dataSet) {
    setObjectName(QStringLiteral("frmHome"));
    const bool linear = context.edition == Edition::Linear;
    setWindowIcon(EditionIcon(context));

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(16);

    txtName_ = new QLineEdit(central);
    txtName_->setObjectName(QStringLiteral("txtName"));
    txtExp_ = new QLineEdit(central);
    txtExp_->setObjectName(QStringLiteral("txtExp"));
    grid->addWidget(MakeLabel(central, QStringLiteral("lblName"), QStringLiteral("Name(s):")), 0, 0);
    grid->addWidget(txtName_, 0, 1, 1, 2);
    grid->addWidget(MakeLabel(central, QStringLiteral("lblExperiment"), QStringLiteral("Experiment:")), 1, 0);
    grid->addWidget(txtExp_, 1, 1, 1, 2);
    grid->setRowMinimumHeight(2, 8);

    cmdEnterData_ = MakeButton(central, QStringLiteral("cmdEnterData"), QStringLiteral("&Data"));
    cmdMode_ = MakeButton(central, QStringLiteral("cmdMode"), QStringLiteral("&Y Error Type"));
    cmdXMode_ = MakeButton(central, QStringLiteral("cmdXMode"), QStringLiteral("&X Error Type"));
    cmdFctn_ = MakeButton(central, QStringLiteral("cmdFctn"), QStringLiteral("Fitting F&unction"));
    cmdSaveData_ = MakeButton(central, QStringLiteral("cmdSaveData"), QStringLiteral("S&ave Data to File"));
    cmdSpread_ = MakeButton(central, QStringLiteral("cmdSpread"), QStringLiteral("&Spreadsheet"));
    cmdPGPlot_ = MakeButton(central, QStringLiteral("cmdPGPlot"), QStringLiteral("&PGPlot Graph "));
    cmdFit_ = MakeButton(central, QStringLiteral("cmdFit"), QStringLiteral("Fi&t"));
    cmdQuit_ = MakeButton(central, QStringLiteral("cmdQuit"), QStringLiteral("&Quit"));

    lblDataInProgram_ =
        MakeLabel(central, QStringLiteral("lblDataInProgram"), QStringLiteral("No data in program"));
    lblErrorMode_ =
        MakeLabel(central, QStringLiteral("lblErrorMode"), QStringLiteral("Y Error Type not set"));
    lblXErrorMode_ =
        MakeLabel(central, QStringLiteral("lblXErrorMode"), QStringLiteral("X Error Type not set"));
    lblSaveData_ = MakeLabel(central, QStringLiteral("lblSaveData"), QStringLiteral("No data in program"));
    picFitFunc_ = MakeLabel(central, QStringLiteral("picFitFunc"), QString());
    // The pictures are 48 high and 240 to 444 wide, drawn on white in a sunken frame; the widest
    // (Imag Z, 444) is scaled down to the box's 390.
    picFitFunc_->setFrameShape(QFrame::Panel);
    picFitFunc_->setFrameShadow(QFrame::Sunken);
    picFitFunc_->setFixedSize(390 + 2 * picFitFunc_->frameWidth(), 48 + 2 * picFitFunc_->frameWidth());
    picFitFunc_->setAlignment(Qt::AlignCenter);
    picFitFunc_->setAutoFillBackground(true);
    QPalette white = picFitFunc_->palette();
    white.setColor(QPalette::Window, Qt::white);
    picFitFunc_->setPalette(white);
    auto* helpMessage =
        MakeLabel(central, QStringLiteral("lblHelpMessage"), QStringLiteral("Press F1 at any time for Help"));

    // The buttons take rows 3 to 8, and each status widget spans columns 1 and 2 beside its
    // button. Spreadsheet has none. After the loop row is 9, a gap of 8, so the bottom buttons go
    // in row 10 and the help line in row 11.
    const struct {
        QPushButton* button;
        QWidget* beside;
    } rows[] = {{cmdEnterData_, lblDataInProgram_}, {cmdMode_, lblErrorMode_},
                {cmdXMode_, lblXErrorMode_},        {cmdFctn_, picFitFunc_},
                {cmdSaveData_, lblSaveData_},       {cmdSpread_, nullptr}};
    int row = 3;
    for (const auto& entry : rows) {
        grid->addWidget(entry.button, row, 0);
        if (entry.beside) grid->addWidget(entry.beside, row, 1, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
        ++row;
    }
    auto* lastRow = new QHBoxLayout;
    for (QPushButton* button : {cmdPGPlot_, cmdFit_, cmdQuit_})
        lastRow->addWidget(button);
    grid->setRowMinimumHeight(row++, 8);
    grid->addLayout(lastRow, row++, 0, 1, 3);
    grid->addWidget(helpMessage, row, 0, 1, 3, Qt::AlignHCenter);
    // Column 2 takes all spare width, so labels stay next to their buttons.
    grid->setColumnStretch(2, 1);

    // Graph, Fit and Save start in their stop state; activate and showSaveState set them later.
    for (QPushButton* button : {cmdPGPlot_, cmdFit_})
        SetGoState(*button, false);
    SetBackColour(*cmdSaveData_, StopColour);

    buildMenus();
    // Only the linear edition offers X errors, so its button and label are hidden otherwise.
    if (!linear) {
        cmdXMode_->hide();
        lblXErrorMode_->hide();
    }

    // The lambdas hold a reference to the context's navigator, so the navigator must outlive this
    // screen.
    Navigator& screens = context.navigator;
    // Every edit goes straight into the session, including the setText calls in activate, which
    // write back the same value.
    connect(txtName_, &QLineEdit::textChanged, this, [this](const QString& text) { session_.Names = text; });
    connect(txtExp_, &QLineEdit::textChanged, this,
            [this](const QString& text) { session_.Experiment = text; });
    connect(cmdEnterData_, &QPushButton::clicked, this,
            [this, &screens] { screens.showScreen(ScreenId::Data, this); });
    connect(cmdMode_, &QPushButton::clicked, this, [this] { openDialog(DialogId::YErrorMode); });
    connect(cmdXMode_, &QPushButton::clicked, this, [this] { openDialog(DialogId::XErrorMode); });
    connect(cmdFctn_, &QPushButton::clicked, this, [this] { openDialog(DialogId::FittingFunction); });
    connect(cmdSaveData_, &QPushButton::clicked, this, &FrmHome::saveData);
    connect(cmdSpread_, &QPushButton::clicked, this,
            [this, &screens] { screens.showScreen(ScreenId::Spreadsheet, this, true); });
    connect(cmdPGPlot_, &QPushButton::clicked, this,
            [this, &screens] { screens.showScreen(ScreenId::Graph, this); });
    connect(cmdFit_, &QPushButton::clicked, this,
            [this, &screens] { screens.showScreen(ScreenId::Fit, this, true); });
    connect(cmdQuit_, &QPushButton::clicked, this, &QWidget::close);
    // A button stays disabled when the navigator has no such dialog or screen.
    cmdMode_->setEnabled(screens.hasDialog(DialogId::YErrorMode));
    cmdFctn_->setEnabled(screens.hasDialog(DialogId::FittingFunction));
    cmdSpread_->setEnabled(screens.hasScreen(ScreenId::Spreadsheet));

    resize(600, 402);
    CentreOnScreen(*this);
}

void FrmHome::buildMenus() {
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    QMenu* style = options->addMenu(QStringLiteral("&Style"));
    style->setObjectName(QStringLiteral("mnuStyle"));
    mnuStandard_ = style->addAction(QStringLiteral("Standard"));
    mnuStandard_->setObjectName(QStringLiteral("mnuStandard"));
    mnuAdvanced_ = style->addAction(QStringLiteral("Advanced"));
    mnuAdvanced_->setObjectName(QStringLiteral("mnuAdvanced"));
    for (QAction* item : {mnuStandard_, mnuAdvanced_})
        item->setCheckable(true);
    connect(mnuStandard_, &QAction::triggered, this, &FrmHome::setStandardStyle);
    connect(mnuAdvanced_, &QAction::triggered, this, &FrmHome::setAdvancedStyle);

    QMenu* errorType = bar->addMenu(QStringLiteral("&Error Type"));
    errorType->setObjectName(QStringLiteral("mnuErrorType"));
    mnuYFit_ = errorType->addAction(QStringLiteral("Use &Y Errors only in Fit (default)"));
    mnuYFit_->setObjectName(QStringLiteral("mnuYFit"));
    mnuXYFit_ = errorType->addAction(QStringLiteral("Allow both &X and Y Errors in Fit"));
    mnuXYFit_->setObjectName(QStringLiteral("mnuXYFit"));
    for (QAction* item : {mnuYFit_, mnuXYFit_})
        item->setCheckable(true);
    // Y errors only starts checked, to match the menu's default.
    mnuYFit_->setChecked(true);
    connect(mnuYFit_, &QAction::triggered, this, &FrmHome::useYErrorsOnly);
    connect(mnuXYFit_, &QAction::triggered, this, &FrmHome::allowXAndYErrors);
    // The Error Type menu is shown only in the linear edition.
    errorType->menuAction()->setVisible(context().edition == Edition::Linear);

    AddHelpMenu(*this, *bar);
}

// Runs every time the screen is shown, so each status is read again from the session and the
// record.
void FrmHome::activate() {
    const Session& session = session_;
    const DataStore& store = dataSet_.record();

    showStyleChecks();
    // Graph is shown again on every activation, whatever the style; setStyle is what hides it in
    // the Standard style.
    cmdPGPlot_->setVisible(true);

    // The X Error Type button works only while X errors are allowed and the dialog exists.
    cmdXMode_->setEnabled(session.XErrorsAllowed && navigator().hasDialog(DialogId::XErrorMode));
    lblXErrorMode_->setText(XModeLabel(session, store));
    cmdFit_->setToolTip(session.XErrorsAllowed ? QStringLiteral("Fits using both X and Y Errors")
                                               : QStringLiteral("Fits using only Y Errors "));

    txtName_->setText(session.Names);
    txtExp_->setText(session.Experiment);
    // When YModeLabel gives nothing, the label keeps the text it already had.
    if (const std::optional<QString> text = YModeLabel(session, store)) lblErrorMode_->setText(*text);

    if (session.DataInProgram)
        lblDataInProgram_->setText(StrStyle(dataSet_.pointCount()) + QStringLiteral(" data points"));
    else
        lblDataInProgram_->setText(QStringLiteral("No data in program"));
    // Graph is ready only with data in the program and a graph screen to open.
    SetGoState(*cmdPGPlot_, session.DataInProgram && navigator().hasScreen(ScreenId::Graph));

    ShowPicture(*picFitFunc_, FunctionPictureFile(context(), session.FunctionChosen, store.FunctionNumber));
    showFitState();
    // The Save button and label are refreshed through the navigator rather than by calling
    // showSaveState here.
    navigator().refreshSaveState();

    showCaption();
}

QString FrmHome::dataName() {
    return dataSet_.holdsData() ? dataSet_.name() : NoDataName;
}

void FrmHome::showCaption() {
    setWindowTitle(DataScreenCaption(context().edition, QStringLiteral("Home Screen"), dataName()));
}

// Three states: no data, with the button stopped; data saved; and data not saved.
void FrmHome::showSaveState() {
    const Session& session = session_;
    SetGoState(*cmdSaveData_, session.DataInProgram);
    if (!session.DataInProgram)
        lblSaveData_->setText(QStringLiteral("No Data in Program"));
    else
        lblSaveData_->setText(session.DataSaved ? QStringLiteral("Data in program saved")
                                                : QStringLiteral("Data in program NOT saved"));
}

void FrmHome::showStyleChecks() {
    const bool advanced = session_.Advanced;
    mnuStandard_->setChecked(!advanced);
    mnuAdvanced_->setChecked(advanced);
}

// Fit is ready only when FitReady holds for the session and the navigator has a Fit screen.
void FrmHome::showFitState() {
    SetGoState(*cmdFit_, FitReady(session_) && navigator().hasScreen(ScreenId::Fit));
}

void FrmHome::setStandardStyle() {
    setStyle(false);
}

void FrmHome::setAdvancedStyle() {
    setStyle(true);
}

// In the Standard style the Graph button is hidden, and in Advanced it is shown.
void FrmHome::setStyle(bool advanced) {
    session_.Advanced = advanced;
    showStyleChecks();
    cmdPGPlot_->setVisible(advanced);
}

// Flips the stored style and updates the menu checks to match.
void FrmHome::toggleStyle() {
    session_.Advanced = !session_.Advanced;
    showStyleChecks();
}

// No question is asked here. The X error controls are disabled and the checks, label, tooltip and
// Fit state are set by this screen.
void FrmHome::useYErrorsOnly() {
    UseYErrorsOnly(dataSet_);
    mnuYFit_->setChecked(true);
    mnuXYFit_->setChecked(false);
    cmdXMode_->setEnabled(false);
    lblXErrorMode_->setText(QStringLiteral("X Errors not enabled"));
    cmdFit_->setToolTip(QStringLiteral("Fits using only Y Errors"));
    showFitState();
}

void FrmHome::allowXAndYErrors() {
    // The menu checks its item on the click; it stays as it was unless X errors become allowed.
    mnuXYFit_->setChecked(session_.XErrorsAllowed);
    // AllowXErrors may ask the user. On Kept the item keeps the check set just above.
    const AllowXErrorsOutcome outcome = AllowXErrors(dataSet_, dialogs());
    if (outcome == AllowXErrorsOutcome::Kept) return;
    // The text matches the label's starting text for an unset Y mode.
    if (outcome == AllowXErrorsOutcome::AllowedYModeReset)
        lblErrorMode_->setText(QStringLiteral("Y Error Type not set"));
    mnuXYFit_->setChecked(true);
    mnuYFit_->setChecked(false);
    cmdXMode_->setEnabled(navigator().hasDialog(DialogId::XErrorMode));
    lblXErrorMode_->setText(XModeLabel(session_, dataSet_.record()));
    cmdFit_->setToolTip(QStringLiteral("Fits using both X and Y Errors"));
    showFitState();
}

// When makeDialog gives no dialog, nothing happens. Otherwise the dialog runs modally and is
// destroyed when runModal returns.
void FrmHome::openDialog(DialogId id) {
    if (std::unique_ptr<QDialog> dialog = navigator().makeDialog(id, this)) runModal(*dialog);
}

// An untitled data set offers no preset name. Cancelling the file dialog returns false, and the
// caption and save state are refreshed only after a successful save.
bool FrmHome::saveData() {
    const QString name = dataName();
    const QString preset = name == UntitledDataName ? QString() : name;
    const std::optional<QString> path = dialogs().saveFile(SaveDataFileRequest(preset));
    if (!path) return false;
    const bool saved = SaveDataFile(dataSet_, dialogs(), context().edition, *path);
    if (saved) {
        navigator().refreshSaveState();
        showCaption();
    }
    return saved;
}

// Returns true only when no screen other than this one is still loaded.
bool FrmHome::quitSequence() {
    Navigator& screens = navigator();
    Session& session = session_;
    if (session.DataInProgram && !session.DataSaved) {
        const MessageAnswer answer = dialogs().message(
            QStringLiteral("Save changes in Data file ") + session.CrLf + dataName() +
                QStringLiteral(" before quitting?"),
            MessageButtons::YesNoCancel, MessageIcon::Question, QStringLiteral("Save Changes in Data?"));
        if (answer == MessageAnswer::Cancel) return false;
        if (answer == MessageAnswer::Yes) {
            // saveData's result is not used here; DataSaved is checked instead, so a cancelled or
            // failed save stops the quit.
            saveData();
            if (!session.DataSaved) return false;
        }
    }
    // Help is closed before any screen is unloaded.
    context().help.quit();

    // Every other screen unloads; a screen that keeps itself loaded stops the quitting as QuitRefused does.
    while (!session.QuitRefused) {
        // The list is fetched again on each pass, because each unload changes it.
        const std::vector<MainScreen*> loaded = screens.loadedScreens();
        const auto other =
            std::find_if(loaded.begin(), loaded.end(), [this](MainScreen* s) { return s != this; });
        if (other == loaded.end()) return true;
        if (!screens.unload(*other)) break;
    }
    // QuitRefused is reset so the next attempt to quit starts fresh.
    session.QuitRefused = false;
    return false;
}

// Answers with the quit sequence's result.
bool FrmHome::queryUnload() {
    return quitSequence();
}

// The navigator ends only when the base class has accepted the close.
void FrmHome::closeEvent(QCloseEvent* event) {
    MainScreen::closeEvent(event);
    if (event->isAccepted()) navigator().end();
}

} // namespace frontend
