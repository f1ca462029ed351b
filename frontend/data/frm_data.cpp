/*
 * Builds the data screen window, with its menus, buttons, error-mode label and a table view over
 * PointTableModel, and forwards every user action to DataDriver before redrawing. After most
 * actions showData refreshes the grid from driver_.grid(), the Enter Data button, the Graph and
 * Fit menu entries, the save state and the caption. eventFilter catches key presses on the grid
 * and turns Delete, Enter or F2, typed characters and End into the driver's delete and edit calls;
 * focus changes remember and restore the current cell. activate refreshes everything when the
 * screen comes up, except while refreshSuppressed_ is set.
 */
#include "data/frm_data.h"

#include "data/frm_data_entry_options.h"
#include "screens/help_pages.h"
#include "session/helpers.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>

namespace frontend {
namespace {

QPushButton* MakeButton(QWidget* parent, const QString& objectName, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

} // namespace

FrmData::FrmData(const ScreenContext& context, Session& session, DataSet& dataSet)
    : MainScreen(context, ScreenId::Data, HelpContext::Data), session_(session),
      driver_(context.edition, session, dataSet, context.dialogs) {
    setObjectName(QStringLiteral("frmData"));
    setWindowFlags(WithoutCloseBox(Qt::Window));
    setWindowIcon(EditionIcon(context));

    QMenuBar* bar = menuBar();
    windowMenu_ = std::make_unique<WindowMenu>(
        *this, *bar,
        std::initializer_list<WindowMenu::Entry>{
            {ScreenId::Home, QStringLiteral("&Home Screen"), QStringLiteral("mnuWinHome")},
            {ScreenId::Spreadsheet, QStringLiteral("&Spreadsheet"), QStringLiteral("mnuWinSpread")},
            {ScreenId::Graph, QStringLiteral("&PGPlot Graph"), QStringLiteral("mnuWinPGPlot")},
            {ScreenId::Fit, QStringLiteral("Fit Screen"), QStringLiteral("mnuWinFit")}});
    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    QAction* direct = options->addAction(QStringLiteral("&Direct Spreadsheet Entry"));
    direct->setObjectName(QStringLiteral("DirectDataEntry"));
    // The item is disabled when the navigator has no spreadsheet screen.
    direct->setEnabled(context.navigator.hasScreen(ScreenId::Spreadsheet));
    connect(direct, &QAction::triggered, this,
            [this] { navigator().showScreen(ScreenId::Spreadsheet, this, true); });
    AddHelpMenu(*this, *bar);

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QGridLayout(central);

    cmdEnterData_ = MakeButton(central, QStringLiteral("cmdEnterData"), QStringLiteral("&Enter Data"));
    cmdEnterData_->setDefault(true);
    auto* cmdEdit = MakeButton(central, QStringLiteral("cmdEdit"), QStringLiteral("Edit/Delete Data &Point"));
    auto* cmdAddPoint = MakeButton(central, QStringLiteral("cmdAddPoint"), QStringLiteral("&Add Point"));
    auto* cmdSwitchXY = MakeButton(central, QStringLiteral("cmdSwitchXY"), QStringLiteral("&Switch X  && Y"));
    auto* cmdClearData =
        MakeButton(central, QStringLiteral("cmdClearData"), QStringLiteral("&Clear Data in Program"));
    cmdSaveData_ = MakeButton(central, QStringLiteral("cmdSaveData"), QStringLiteral("Save Data to &File"));
    // The Save button starts off; showSaveState turns it on once the data set holds data.
    SetGoState(*cmdSaveData_, false);
    auto* cmdContinue =
        MakeButton(central, QStringLiteral("cmdContinue"), QStringLiteral("Continue (Ho&me)"));
    lblErrorMode_ = new QLabel(QStringLiteral("Error Mode"), central);
    lblErrorMode_->setObjectName(QStringLiteral("lblErrorMode"));
    lblErrorMode_->setFrameShape(QFrame::Panel);
    lblErrorMode_->setFrameShadow(QFrame::Sunken);
    lblErrorMode_->setAlignment(Qt::AlignCenter);
    lblErrorMode_->setMinimumHeight(40);

    auto* buttons = new QVBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{cmdEnterData_, cmdEdit, cmdAddPoint, cmdSwitchXY,
                                                           cmdClearData, cmdSaveData_, lblErrorMode_})
        buttons->addWidget(widget);
    buttons->addStretch();
    buttons->addWidget(cmdContinue);

    model_ = new PointTableModel(this);
    grdData_ = new QTableView(central);
    grdData_->setObjectName(QStringLiteral("grdData"));
    grdData_->setModel(model_);
    QFont courier(QStringLiteral("Courier New"), 8);
    courier.setStyleHint(QFont::Monospace);
    grdData_->setFont(courier);
    // The grid never edits in place; edits go through editCell and the driver's input box, which
    // key presses and double clicks start.
    grdData_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdData_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Every row as high as the first, so that 16000 rows scroll without measuring them.
    grdData_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is the font's height plus 6 pixels.
    grdData_->verticalHeader()->setDefaultSectionSize(grdData_->fontMetrics().height() + 6);
    grdData_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The filter sees the grid's key and focus events before the table view does.
    grdData_->installEventFilter(this);
    layout->addWidget(grdData_, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->setColumnStretch(0, 1);

    connect(cmdEnterData_, &QPushButton::clicked, this, &FrmData::enterData);
    connect(cmdEdit, &QPushButton::clicked, this, [this] { dialogs().message(driver_.editHelp()); });
    // While points are typed the callback redraws only the grid; showData then refreshes the
    // buttons and the caption once the entry has finished.
    connect(cmdAddPoint, &QPushButton::clicked, this, [this] {
        driver_.addPoint([this] { showGrid(); });
        showData();
    });
    connect(cmdSwitchXY, &QPushButton::clicked, this, [this] {
        driver_.switchXY();
        showData();
    });
    connect(cmdClearData, &QPushButton::clicked, this, [this] {
        // clear returns false when the user keeps the points, and nothing is redrawn. After
        // clearing, the remembered cell is reset so that focus-in does not restore a row that no
        // longer exists.
        if (!driver_.clear()) return;
        showData();
        grdData_->setCurrentIndex(model_->index(0, 0));
        rememberedRow_ = rememberedColumn_ = 0;
        grdData_->setFocus();
    });
    connect(cmdSaveData_, &QPushButton::clicked, this, [this] {
        // refreshSaveState runs only after a successful save, while the caption is updated either
        // way.
        if (driver_.save()) navigator().refreshSaveState();
        setWindowTitle(driver_.caption());
        grdData_->setFocus();
    });
    connect(cmdContinue, &QPushButton::clicked, this, &FrmData::continueHome);
    connect(grdData_, &QTableView::doubleClicked, this, [this](const QModelIndex& cell) { editCell(cell); });

    resize(720, 520);
    CentreOnScreen(*this);
}

FrmData::~FrmData() = default;

void FrmData::activate() {
    // While enterData holds this flag, an activation is skipped once and clears the flag.
    if (refreshSuppressed_) {
        refreshSuppressed_ = false;
        return;
    }
    try {
        const Session& session = driver_.dataSet().session();
        // The label changes only when YModeLabel gives text; otherwise the earlier text stays.
        if (const std::optional<QString> text = YModeLabel(session, driver_.dataSet().record()))
            lblErrorMode_->setText(*text);
        setWindowTitle(driver_.caption());
        windowMenu_->setVisible(ScreenId::Graph, true);
        windowMenu_->setEnabled(ScreenId::Graph, session.DataInProgram);
        windowMenu_->setEnabled(ScreenId::Fit, FitReady(session));
        // The model's column count is set before sizeColumns so that the width is divided among
        // the right number of columns.
        model_->setXErrorColumn(driver_.xErrorColumn());
        sizeColumns();
        showGrid();
        if (!session.DataInProgram) rememberedRow_ = rememberedColumn_ = 0;
        // Runs after the grid is shown, so that the points are visible while the question is
        // asked.
        driver_.askForMissingErrors();
        navigator().refreshSaveState();
        grdData_->setFocus();
    } catch (const std::exception& error) {
        driver_.showUnexpectedError(error);
    }
}

void FrmData::showSaveState() {
    SetGoState(*cmdSaveData_, driver_.dataSet().holdsData());
}

void FrmData::showGrid() {
    model_->show(driver_.grid());
}

void FrmData::showData() {
    const Session& session = driver_.dataSet().session();
    showGrid();
    cmdEnterData_->setEnabled(!session.DataInProgram);
    windowMenu_->setEnabled(ScreenId::Graph, session.DataInProgram);
    windowMenu_->setEnabled(ScreenId::Fit, FitReady(session));
    navigator().refreshSaveState();
    setWindowTitle(driver_.caption());
}

void FrmData::sizeColumns() {
    const int columns = model_->columnCount();
    // Before the view has a viewport width, 400 is assumed. Example: a width of 500, a vertical
    // header of 40 and 4 columns give (500 - 40 - 18) / 4 = 110 each, and narrow windows never go
    // below 40.
    const int width = grdData_->viewport()->width() > 0 ? grdData_->width() : 400;
    // 270 twips: room for the vertical scroll bar.
    const int each = std::max(40, (width - grdData_->verticalHeader()->width() - 18) / columns);
    for (int column = 0; column < columns; ++column)
        grdData_->setColumnWidth(column, each);
}

void FrmData::resizeEvent(QResizeEvent* event) {
    MainScreen::resizeEvent(event);
    sizeColumns();
}

void FrmData::enterData() {
    // Set before the modal options dialog so that activations during it do no refresh; showData at
    // the end does the refresh instead. Neither entry flag means nothing is entered.
    refreshSuppressed_ = true;
    try {
        FrmDataEntryOptions options(context(), session_, this);
        runModal(options);
        if (session_.EntryFromFile)
            driver_.enterFromFile();
        else if (session_.EntryFromKeyboard)
            driver_.typeInPoints(0, [this] { showGrid(); });
        // Resetting the remembered cell makes focus return to the first cell.
        rememberedRow_ = rememberedColumn_ = 0;
    } catch (const std::exception& error) {
        driver_.showUnexpectedError(error);
    }
    refreshSuppressed_ = false;
    showData();
    grdData_->setFocus();
}

void FrmData::editCell(const QModelIndex& cell, const QString& typed) {
    if (!cell.isValid()) return;
    // The input box offers the typed text, or else what the cell shows.
    driver_.editCell(cell.row(), cell.column(),
                     typed.isEmpty() ? model_->data(cell, Qt::DisplayRole).toString() : typed);
    showData();
}

void FrmData::deleteSelection() {
    QItemSelectionModel& selection = *grdData_->selectionModel();
    // Without data, Delete only collapses the selection to the current cell.
    if (!driver_.dataSet().holdsData()) {
        selection.select(grdData_->currentIndex(), QItemSelectionModel::ClearAndSelect);
        return;
    }
    const QModelIndexList cells = selection.selectedIndexes();
    if (cells.isEmpty()) return;
    // These are the bounds of all selected cells. Example: rows 2 to 4 in columns 0 and 1 are 6
    // cells, and 3 × 2 = 6 makes one rectangle; rows 2 and 4 picked with Ctrl are 4 cells against
    // 6, so they are not.
    int r1 = cells.front().row(), r2 = r1, c1 = cells.front().column(), c2 = c1;
    for (const QModelIndex& cell : cells) {
        r1 = std::min(r1, cell.row());
        r2 = std::max(r2, cell.row());
        c1 = std::min(c1, cell.column());
        c2 = std::max(c2, cell.column());
    }
    // Cells that do not fill their bounding rectangle are more than one group.
    const bool oneRectangle =
        static_cast<long long>(cells.size()) == static_cast<long long>(r2 - r1 + 1) * (c2 - c1 + 1);
    // Only Deleted clears the selection and redraws; Kept and LeftToGrid leave the grid as it was.
    if (driver_.deleteSelection(oneRectangle, r1, r2, c1, c2) != DeleteOutcome::Deleted) return;
    selection.clearSelection();
    showData();
}

void FrmData::continueHome() {
    navigator().showScreen(ScreenId::Home, this);
}

bool FrmData::closeButtonUnloads() {
    // Returning false keeps the screen from being unloaded; closing it goes to the Home screen
    // instead.
    continueHome();
    return false;
}

void FrmData::toggleStyle() {
    ToggleStyle(session_, *windowMenu_);
}

bool FrmData::eventFilter(QObject* watched, QEvent* event) {
    if (watched != grdData_) return MainScreen::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Delete is consumed here whatever the driver's outcome.
        if (key->key() == Qt::Key_Delete) {
            deleteSelection();
            return true;
        }
        const QModelIndex cell = grdData_->currentIndex();
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_F2) {
            editCell(cell);
            return true;
        }
        // Typing into a cell starts editing it with what was typed.
        const QString typed = key->text();
        // A printable, non-space character without Ctrl, Alt or Meta starts an edit; Shift is
        // allowed, so capitals and symbols count.
        if (!typed.isEmpty() && typed.front().isPrint() && !typed.front().isSpace() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            editCell(cell, typed);
            return true;
        }
        // End without Shift, and with data, goes to the last column of the current row, or of row
        // 0 when there is no current cell; any other End goes on to the table view.
        if (key->key() == Qt::Key_End && !(key->modifiers() & Qt::ShiftModifier) &&
            driver_.dataSet().holdsData()) {
            const int row = std::max(grdData_->currentIndex().row(), 0);
            grdData_->setCurrentIndex(model_->index(row, model_->columnCount() - 1));
            return true;
        }
        break;
    }
    case QEvent::FocusOut:
        // Records the current cell, which is -1 when there is none; focus-in restores it only when
        // both values are at least 0.
        rememberedRow_ = grdData_->currentIndex().row();
        rememberedColumn_ = grdData_->currentIndex().column();
        break;
    case QEvent::FocusIn:
        if (rememberedRow_ >= 0 && rememberedColumn_ >= 0)
            grdData_->setCurrentIndex(model_->index(rememberedRow_, rememberedColumn_));
        break;
    default:
        break;
    }
    // Every other event, including keys not handled above, goes on to the base filter.
    return MainScreen::eventFilter(watched, event);
}

} // namespace frontend
