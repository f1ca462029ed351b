/*
 * Builds the spreadsheet screen: a formula line (cell label and text box) above a grid that shows
 * the Workbook through SheetTableModel, and a bar of sheet tabs below. Menu items and toolbar
 * buttons call the workbook directly, driver_ for file and sheet work, and transfer_ for exchange
 * with the other screens. Selection, sheet, layout and cell changes travel both ways by signals:
 * grid changes go into the workbook in selectionFromGrid and header handlers, and workbook signals
 * redraw the grid. syncing_ is set around each push so the echo does not come straight back. Qt
 * rows, columns and tabs count from 0, while the workbook's rows, columns and sheets count from 1.
 */
#include "spreadsheet/frm_spread.h"

#include "screens/help_pages.h"
#include "session/helpers.h"
#include "spreadsheet/cell_reference.h"
#include "spreadsheet/frm_spread_opt.h"
#include "spreadsheet/number_text.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>

namespace frontend {

using namespace spreadsheet;

namespace {

// Typed text goes to the screen, which explains a formula it cannot read. A number in the General
// format shows as many digits as its column has room for, as spreadsheets do ("###" when not even
// one fits), instead of an elided text.
class CellDelegate final : public QStyledItemDelegate {
  public:
    // commit receives each cell's edited text, so the grid's edits pass through the screen instead
    // of being written into the model.
    CellDelegate(const Workbook& workbook, std::function<void(CellPos, const QString&)> commit,
                 QObject* parent)
        : QStyledItemDelegate(parent), workbook_(workbook), commit_(std::move(commit)) {}
    // Only a QLineEdit editor is read; for any other editor nothing is committed.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            commit_(SheetTableModel::cellOf(index), line->text());
    }

  protected:
    // Changes the displayed text only for a number in the General format (empty numberFormat)
    // whose usual text is wider than the cell; every other cell keeps the base class's text.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const CellPos cell = SheetTableModel::cellOf(index);
        const int sheet = workbook_.currentSheet();
        const Value value = workbook_.value(sheet, cell.row, cell.col);
        if (!value.isNumber() || !workbook_.format(sheet, cell.row, cell.col).numberFormat.isEmpty()) return;
        const QFontMetrics metrics(option->font);
        // The room the style leaves for the text: its margin on either side.
        const QStyle* style = option->widget ? option->widget->style() : QApplication::style();
        // The usable width is the cell width minus one focus-frame margin plus a pixel on each
        // side, minus one more pixel; e.g. width 64 and metric 2 give margin 3 and room 64 − 6 − 1
        // = 57.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option->widget) + 1;
        const int room = option->rect.width() - 2 * margin - 1;
        // Text that already fits is left untouched, so the shortening below only runs for
        // overflowing numbers.
        if (metrics.horizontalAdvance(option->text) <= room) return;
        // The predicate lets GeneralNumberTextFitting test each candidate text against the
        // measured room in this cell's font.
        option->text = GeneralNumberTextFitting(value.number(), [&metrics, room](const QString& text) {
            return metrics.horizontalAdvance(text) <= room;
        });
    }

  private:
    // Held by reference, so the workbook must outlive the delegate.
    const Workbook& workbook_;
    std::function<void(CellPos, const QString&)> commit_;
};

// The alignment buttons' pictures: lines of text standing left, centred or right.
QIcon AlignmentIcon(int lineAlign, bool across) {
    // A transparent 16×16 picture, the toolbar's icon size.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 1));
    for (int i = 0; i < 4; ++i) {
        // Four lines at y = 3, 6, 9, 12, long and short in turn. A 12-pixel line starts at x = 2
        // for every alignment. An 8-pixel line starts at 2 (left), 6 (right, ending at 13) or 4
        // (centred, ending at 11).
        const int length = i % 2 ? 8 : 12;
        const int x = lineAlign < 0 ? 2 : lineAlign > 0 ? 14 - length : 8 - length / 2;
        painter.drawLine(x, 3 + i * 3, x + length - 1, 3 + i * 3);
    }
    // Centring across a selection adds vertical bars at both edges to show the span.
    if (across) {
        painter.drawLine(0, 1, 0, 14);
        painter.drawLine(15, 1, 15, 14);
    }
    return QIcon(picture);
}

// Pixels on the screen for points, and column widths in characters for pixels.
double PixelsPerPoint(const QWidget& widget) {
    // 72 points to the inch, so a 96 dpi screen gives 96 / 72 ≈ 1.333 pixels per point.
    return widget.logicalDpiX() / 72.0;
}

// A range that reaches the sheet's last row or column ends at the last cell in use instead.
CellRange InUse(const Workbook& workbook, int sheet, CellRange range) {
    // Trims whole-row or whole-column selections before copying, filling or sorting. If the sheet
    // has no used range, the end collapses to the range's own start. std::max keeps the end from
    // ever falling before the start; e.g. rows 1..MaxRows with used rows ending at 40 become rows
    // 1..40.
    const std::optional<CellRange> used = workbook.book().sheet(sheet).usedRange();
    if (range.bottom == MaxRows) range.bottom = std::max(range.top, used ? used->bottom : range.top);
    if (range.right == MaxColumns) range.right = std::max(range.left, used ? used->right : range.left);
    return range;
}

} // namespace

void SheetView::keyPressEvent(QKeyEvent* event) {
    // Outside editing, Enter opens the current cell's editor instead of the table's default
    // handling.
    if (state() != EditingState && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        edit(currentIndex());
        return;
    }
    QTableView::keyPressEvent(event);
}

void SheetView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // The hint from the closed editor picks the move: Enter (SubmitModelCache) steps down, Tab
    // right and Shift+Tab left. The base is called with NoHint so that QTableView does not move by
    // itself and step decides alone.
    switch (hint) {
    case QAbstractItemDelegate::SubmitModelCache:
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        step(1, 0);
        return;
    case QAbstractItemDelegate::EditNextItem:
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        step(0, 1);
        return;
    case QAbstractItemDelegate::EditPreviousItem:
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        step(0, -1);
        return;
    default:
        QTableView::closeEditor(editor, hint);
    }
}

void SheetView::step(int rows, int columns) {
    // commitText sets holdPosition when a typed formula is refused. That commit runs before this
    // step, so the step is skipped once and the cursor stays on the faulty cell.
    if (holdPosition) {
        holdPosition = false;
        return;
    }
    const QModelIndex current = currentIndex();
    // Clamped to the model's bounds, so stepping from the last row or column stays put.
    const QModelIndex next =
        model()->index(std::clamp(current.row() + rows, 0, model()->rowCount() - 1),
                       std::clamp(current.column() + columns, 0, model()->columnCount() - 1));
    setCurrentIndex(next);
}

// transfer_ gets a callback that opens the options screen modally whenever the transfer code needs
// it.
FrmSpread::FrmSpread(const ScreenContext& context, Session& session, DataSet& dataSet, DataStore& store,
                     Printers& printers)
    : MainScreen(context, ScreenId::Spreadsheet, SpreadsheetHelpContext), session_(session), store_(store),
      printers_(printers), driver_(context.edition, session, workbook_, context.dialogs),
      transfer_(session, dataSet, store, workbook_, context.dialogs, driver_.state(), [this] {
          FrmSpreadOpt options(this->context(), session_, store_, this);
          runModal(options);
      }) {
    setObjectName(QStringLiteral("frmSpread"));
    setWindowIcon(EditionIcon(context));

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    auto* editLine = new QHBoxLayout;
    lblCell_ = new QLabel(central);
    lblCell_->setObjectName(QStringLiteral("lblCell"));
    lblCell_->setMinimumWidth(80);
    lblCell_->setFrameShape(QFrame::Panel);
    lblCell_->setFrameShadow(QFrame::Sunken);
    txtFormula_ = new QLineEdit(central);
    txtFormula_->setObjectName(QStringLiteral("txtFormula"));
    // Lets eventFilter catch Escape in the formula line.
    txtFormula_->installEventFilter(this);
    editLine->addWidget(lblCell_);
    editLine->addWidget(txtFormula_, 1);
    layout->addLayout(editLine);

    // The model always spans MaxRows × MaxColumns cells, whatever the sheet uses.
    model_ = new SheetTableModel(workbook_, MaxRows, MaxColumns, this);
    grid_ = new SheetView(central);
    grid_->setObjectName(QStringLiteral("F1Book1"));
    grid_->setModel(model_);
    // The delegate is parented to the grid and routes every committed edit through commitText.
    grid_->setItemDelegate(new CellDelegate(
        workbook_, [this](CellPos cell, const QString& text) { commitText(cell, text); }, grid_));
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // AnyKeyPressed lets typing into a selected cell start editing it, as in other spreadsheets.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->setWordWrap(false);
    // Column widths are stored in characters and row heights in points; both are turned into
    // pixels through points for this screen's dpi.
    grid_->horizontalHeader()->setDefaultSectionSize(
        qRound(ColumnWidthPoints(Workbook::DefaultColumnWidth) * PixelsPerPoint(*grid_)));
    grid_->verticalHeader()->setDefaultSectionSize(
        qRound(Workbook::DefaultRowHeight * PixelsPerPoint(*grid_)));
    // A small minimum keeps very low row heights from the workbook visible as set.
    grid_->verticalHeader()->setMinimumSectionSize(4);
    // The grid is watched for the Delete key and its viewport for Shift+right-click.
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    layout->addWidget(grid_, 1);

    tabs_ = new QTabBar(central);
    tabs_->setObjectName(QStringLiteral("tabSheets"));
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setExpanding(false);
    layout->addWidget(tabs_);

    buildMenus();
    buildButtons();

    // Both a changed selection and a moved current cell are copied into the workbook.
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionFromGrid(); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { selectionFromGrid(); });
    // Only selection changes of the shown sheet that this screen did not cause itself are pulled
    // back into the grid.
    connect(&workbook_, &Workbook::selectionChanged, this, [this](int sheet) {
        if (!syncing_ && sheet == this->sheet()) selectionToGrid();
    });
    connect(&workbook_, &Workbook::cellsChanged, this, [this](int sheet, const CellRange& range) {
        // The formula line is refreshed only when the changed range holds the active cell.
        if (sheet == this->sheet() && range.contains(activeCell())) showActiveCell();
    });
    connect(&workbook_, &Workbook::modifiedChanged, this, [this] { showCaption(); });
    connect(&workbook_, &Workbook::layoutChanged, this, [this](int sheet) {
        if (sheet == this->sheet()) showLayout();
    });
    connect(&workbook_, &Workbook::sheetsChanged, this, [this] { showSheetTabs(); });
    // Used for a switched sheet or a reset workbook: tabs, then sizes, then the selection of the
    // newly shown sheet.
    const auto showSheet = [this] {
        showSheetTabs();
        showLayout();
        selectionToGrid();
    };
    connect(&workbook_, &Workbook::currentSheetChanged, this, showSheet);
    connect(&workbook_, &Workbook::workbookReset, this, showSheet);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        // Tabs count from 0 and sheets from 1. A negative index (no tab) and changes made while
        // tabs are rebuilt are ignored.
        if (!syncing_ && index >= 0) workbook_.setCurrentSheet(index + 1);
    });
    connect(tabs_, &QTabBar::tabBarDoubleClicked, this, [this] { renameSheet(); });
    connect(txtFormula_, &QLineEdit::returnPressed, this, [this] {
        commitText(activeCell(), txtFormula_->text());
        grid_->setFocus();
    });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                if (syncing_) return;
                // Pixels to characters: pixels / pixels-per-point gives points, / 0.75 gives
                // pixels at 96 dpi, then (p − 5) / 7 gives characters. At 96 dpi a 64-pixel column
                // is 48 pt, 64 px, and (64 − 5) / 7 ≈ 8.43 characters. Very narrow columns are
                // held at 0.
                const double characters = (size / PixelsPerPoint(*grid_) / 0.75 - 5) / 7;
                workbook_.setColumnWidth(sheet(), section + 1, section + 1, std::max(0.0, characters));
            });
    connect(grid_->verticalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (!syncing_)
            workbook_.setRowHeight(sheet(), section + 1, section + 1, size / PixelsPerPoint(*grid_));
    });

    // Draws the first sheet before the window is shown.
    showSheet();
    showCaption();
    resize(900, 640);
    CentreOnScreen(*this);
}

FrmSpread::~FrmSpread() = default;

// Gives each menu item an object name, a shortcut only when one is given, and connects it to its
// member slot.
QAction* FrmSpread::addItem(QMenu& menu, const char* name, const QString& caption, void (FrmSpread::*slot)(),
                            const QKeySequence& shortcut) {
    QAction* action = menu.addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void FrmSpread::buildMenus() {
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    addItem(*file, "mnuFileNew", QStringLiteral("&New"), &FrmSpread::fileNew);
    addItem(*file, "mnuFileOpen", QStringLiteral("&Open"), &FrmSpread::fileOpen);
    addItem(*file, "mnuFileSave", QStringLiteral("&Save (Excel .xlsx format)"), &FrmSpread::fileSave);
    addItem(*file, "mnuFileSaveAs", QStringLiteral("Save &As (Excel .xlsx format)"), &FrmSpread::fileSaveAs);
    file->addSeparator();
    addItem(*file, "mnuFilePageSetup", QStringLiteral("Page Set&up"), &FrmSpread::pageSetupDialog);
    addItem(*file, "mnuFilePrintArea", QStringLiteral("Set Prin&t Area from Selection"),
            &FrmSpread::setPrintArea);
    addItem(*file, "mnuFilePrintPreview", QStringLiteral("Print Pre&view"), &FrmSpread::printPreview);
    addItem(*file, "mnuFilePrint", QStringLiteral("&Print"), &FrmSpread::print);
    file->addSeparator();
    addItem(*file, "mnuFileExit", QStringLiteral("E&xit"), &FrmSpread::fileExit);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    // Actions made by the undo stack, so they follow its state without further code here.
    QAction* undo = workbook_.undoStack()->createUndoAction(this, QStringLiteral("&Undo"));
    undo->setObjectName(QStringLiteral("mnuEditUndo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = workbook_.undoStack()->createRedoAction(this, QStringLiteral("Re&do"));
    redo->setObjectName(QStringLiteral("mnuEditRedo"));
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    addItem(*edit, "mnuEditCut", QStringLiteral("Cu&t"), &FrmSpread::cut, QKeySequence(Qt::CTRL | Qt::Key_X));
    addItem(*edit, "mnuEditCopy", QStringLiteral("&Copy"), &FrmSpread::copy,
            QKeySequence(Qt::CTRL | Qt::Key_C));
    // qOverload picks paste() without arguments, because paste(bool) also exists.
    addItem(*edit, "mnuEditPaste", QStringLiteral("&Paste"), qOverload<>(&FrmSpread::paste),
            QKeySequence(Qt::CTRL | Qt::Key_V));
    addItem(*edit, "mnuEditPasteVal", QStringLiteral("Paste &Values"), &FrmSpread::pasteValues);
    addItem(*edit, "mnuEditClear", QStringLiteral("Cle&ar"), &FrmSpread::clearSelection);
    edit->addSeparator();
    addItem(*edit, "mnuEditFillDown", QStringLiteral("Fill Dow&n"), &FrmSpread::fillDown,
            QKeySequence(Qt::CTRL | Qt::Key_D));
    addItem(*edit, "mnuEditFillRight", QStringLiteral("Fill R&ight"), &FrmSpread::fillRight,
            QKeySequence(Qt::CTRL | Qt::Key_R));
    addItem(*edit, "mnuEditDelRow", QStringLiteral("Delete &Row"), &FrmSpread::deleteRows);
    addItem(*edit, "mnuEditDelCol", QStringLiteral("Delete C&ol"), &FrmSpread::deleteColumns);
    edit->addSeparator();
    addItem(*edit, "mnuEditFind", QStringLiteral("&Find"), &FrmSpread::find,
            QKeySequence(Qt::CTRL | Qt::Key_F));
    addItem(*edit, "mnuEditReplace", QStringLiteral("R&eplace"), &FrmSpread::replace,
            QKeySequence(Qt::CTRL | Qt::Key_H));
    addItem(*edit, "mnuEditGoTo", QStringLiteral("&Go To"), &FrmSpread::goTo,
            QKeySequence(Qt::CTRL | Qt::Key_G));

    QMenu* insert = bar->addMenu(QStringLiteral("&Insert"));
    insert->setObjectName(QStringLiteral("mnuInsert"));
    addItem(*insert, "mnuInsertRow", QStringLiteral("&Row"), &FrmSpread::insertRows);
    addItem(*insert, "mnuInsertColumn", QStringLiteral("&Column"), &FrmSpread::insertColumns);

    QMenu* format = bar->addMenu(QStringLiteral("F&ormat"));
    format->setObjectName(QStringLiteral("mnuFormat"));
    addItem(*format, "mnuFormatAlignment", QStringLiteral("&Alignment"), &FrmSpread::alignmentDialog);
    addItem(*format, "mnuFormatFont", QStringLiteral("&Font"), &FrmSpread::fontDialog);
    addItem(*format, "mnuFormatNumber", QStringLiteral("&Number"), &FrmSpread::numberDialog);
    addItem(*format, "mnuFormatColWidth", QStringLiteral("Column &Width"), &FrmSpread::columnWidthDialog);
    addItem(*format, "mnuFormatRowHeight", QStringLiteral("Row &Height"), &FrmSpread::rowHeightDialog);

    QMenu* dataMenu = bar->addMenu(QStringLiteral("&Data"));
    dataMenu->setObjectName(QStringLiteral("mnuData"));
    addItem(*dataMenu, "mnuDataSort", QStringLiteral("S&ort Selection"), &FrmSpread::sortDialog);
    dataMenu->addSeparator();
    // Kept so that activate and moveSelection can enable them from the session's state.
    mnuDataGetData_ = addItem(*dataMenu, "mnuDataGetData", QStringLiteral("Get &Data from Data Screen"),
                              &FrmSpread::getData);
    mnuDataFit_ = addItem(*dataMenu, "mnuDataFit", QStringLiteral("Get &Fit results from Fit Screen"),
                          &FrmSpread::fitResults);
    addItem(*dataMenu, "mnuDataSelect", QStringLiteral("&Select Data"), &FrmSpread::selectData);
    addItem(*dataMenu, "mnuDataMove", QStringLiteral("&Move Selection to Data Screen"),
            &FrmSpread::moveSelection);
    addItem(*dataMenu, "mnuDataParse", QStringLiteral("Parse Te&xt to Columns"), &FrmSpread::parseText);

    QMenu* sheets = bar->addMenu(QStringLiteral("&Sheet"));
    sheets->setObjectName(QStringLiteral("mnuSheet"));
    addItem(*sheets, "mnuSheetInsert", QStringLiteral("&Insert Sheet"), &FrmSpread::insertSheet);
    addItem(*sheets, "mnuSheetDelete", QStringLiteral("&Delete Sheet"), &FrmSpread::deleteSheet);
    addItem(*sheets, "mnuSheetRename", QStringLiteral("&Rename Sheet"), &FrmSpread::renameSheet);

    windowMenu_ = std::make_unique<WindowMenu>(
        *this, *bar,
        std::initializer_list<WindowMenu::Entry>{
            {ScreenId::Home, QStringLiteral("&Home Screen"), QStringLiteral("mnuWindowHome")},
            {ScreenId::Data, QStringLiteral("&Data Screen"), QStringLiteral("mnuWindowData")},
            {ScreenId::Graph, QStringLiteral("&PGPlot Graph"), QStringLiteral("mnuWindowPGPlot")},
            {ScreenId::Fit, QStringLiteral("&Fit Screen"), QStringLiteral("mnuWindowFit")}});
    AddHelpMenu(*this, *bar);
    // The spreadsheet's own help item goes under the Help menu, taken as the bar's last menu.
    QMenu* help = bar->actions().back()->menu();
    help->addSeparator();
    addItem(*help, "mnuSpreadHelp", QStringLiteral("&Spreadsheet Help"), &FrmSpread::spreadsheetHelp);
}

void FrmSpread::buildButtons() {
    QToolBar* buttons = addToolBar(QStringLiteral("Buttons"));
    buttons->setObjectName(QStringLiteral("tlbButtons"));
    buttons->setMovable(false);
    buttons->setIconSize(QSize(16, 16));
    // Tips start with a space; the button text is trimmed while the tooltip keeps it. slot is auto
    // so that it takes member pointers and lambdas alike.
    const auto add = [this, buttons](const char* name, const QIcon& icon, const QString& tip, auto slot) {
        QAction* action = buttons->addAction(icon, tip.trimmed());
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(tip);
        connect(action, &QAction::triggered, this, slot);
    };
    QStyle* look = style();
    add("imgNew", look->standardIcon(QStyle::SP_FileIcon), QStringLiteral(" New file"), &FrmSpread::fileNew);
    add("imgOpen", look->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral(" Open file"),
        &FrmSpread::fileOpen);
    add("imgSave", look->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral(" Save file"),
        &FrmSpread::fileSave);
    buttons->addSeparator();
    add("imgCut", QIcon::fromTheme(QStringLiteral("edit-cut")), QStringLiteral(" Cut"), &FrmSpread::cut);
    add("imgCopy", QIcon::fromTheme(QStringLiteral("edit-copy")), QStringLiteral(" Copy"), &FrmSpread::copy);
    add("imgPaste", QIcon::fromTheme(QStringLiteral("edit-paste")), QStringLiteral(" Paste"),
        qOverload<>(&FrmSpread::paste));
    buttons->addSeparator();
    add("imgPrint", QIcon::fromTheme(QStringLiteral("document-print")), QStringLiteral(" Print"),
        &FrmSpread::print);
    buttons->addSeparator();
    add("imgLeft", AlignmentIcon(-1, false), QStringLiteral(" Align left"),
        [this] { align(CellFormat::Horizontal::Left); });
    add("imgCenter", AlignmentIcon(0, false), QStringLiteral(" Align center"),
        [this] { align(CellFormat::Horizontal::Center); });
    add("imgRight", AlignmentIcon(1, false), QStringLiteral(" Align Right"),
        [this] { align(CellFormat::Horizontal::Right); });
    add("imgCenterAcross", AlignmentIcon(0, true), QStringLiteral(" Center across selected columns"),
        [this] { align(CellFormat::Horizontal::CenterAcrossSelection); });
}

void FrmSpread::activate() {
    SpreadState& state = driver_.state();
    // skipNextActivation suppresses exactly one activation and is then cleared.
    if (state.skipNextActivation) {
        state.skipNextActivation = false;
        return;
    }
    showCaption();
    // Graph and Data items follow whether data is loaded; Fit items follow FitReady and FitDone.
    windowMenu_->setVisible(ScreenId::Graph, true);
    windowMenu_->setEnabled(ScreenId::Graph, session_.DataInProgram);
    mnuDataGetData_->setEnabled(session_.DataInProgram);
    windowMenu_->setEnabled(ScreenId::Fit, FitReady(session_));
    mnuDataFit_->setEnabled(session_.FitDone);
    grid_->setFocus();
}

bool FrmSpread::queryUnload() {
    const bool visible = isVisible();
    // driver_ decides whether closing may go ahead. A visible screen hands over to the Home screen
    // before it goes.
    if (!driver_.mayClose(visible)) return false;
    if (visible) navigator().showScreen(ScreenId::Home, this);
    return true;
}

bool FrmSpread::eventFilter(QObject* watched, QEvent* event) {
    // Escape in the edit line gives up what was typed there.
    if (watched == txtFormula_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        showActiveCell();
        grid_->setFocus();
        return true;
    }
    // Delete outside editing clears the contents of every selected range. The event is consumed so
    // the table does not handle it too.
    if (watched == grid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && !grid_->editing()) {
        workbook_.clear(sheet(), selection().ranges, ClearPart::Contents);
        return true;
    }
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Shift+right-click turns on the session's Advanced mode, shows the Graph window entry and
        // swallows the click.
        if (mouse->button() == Qt::RightButton && mouse->modifiers() == Qt::ShiftModifier) {
            session_.Advanced = true;
            windowMenu_->setVisible(ScreenId::Graph, true);
            return true;
        }
    }
    return MainScreen::eventFilter(watched, event);
}

void FrmSpread::showCaption() {
    setWindowTitle(driver_.caption());
}

// --- the grid

void FrmSpread::commitText(CellPos cell, const QString& text) {
    // setCellText returns an error only when the text cannot be stored.
    if (const std::optional<FormulaError> error = workbook_.setCellText(sheet(), cell, text)) {
        // Set only when the text came from the grid's editor. The commit there runs before the
        // editor is closed, so the following step is cancelled; from the formula line nothing
        // steps.
        grid_->holdPosition = grid_->editing();
        // Error positions count from 0; the message adds 1, e.g. position 4 is reported as
        // character 5.
        dialogs().message(QStringLiteral("The formula in cell ") + CellReference(cell) +
                              QStringLiteral(" cannot be used: ") + error->message +
                              QStringLiteral(" (at character ") + QString::number(error->position + 1) +
                              QStringLiteral(")."),
                          MessageButtons::Ok, MessageIcon::Exclamation);
        // The refused text is put back into the formula line with the cursor at the error, clamped
        // into the text, so it can be corrected there.
        moveTo(cell);
        txtFormula_->setText(text);
        txtFormula_->setFocus();
        txtFormula_->setCursorPosition(std::clamp(error->position, 0, static_cast<int>(text.size())));
    }
}

void FrmSpread::moveTo(CellPos cell) {
    // The workbook's selectionChanged signal carries this into the grid; only scrolling is done
    // here.
    workbook_.setSelection(sheet(), Selection::Of(cell));
    grid_->scrollTo(model_->indexOf(cell));
}

void FrmSpread::selectionFromGrid() {
    // Ignores grid changes this screen makes itself in selectionToGrid.
    if (syncing_) return;
    const QModelIndex current = grid_->currentIndex();
    const CellPos active = current.isValid() ? SheetTableModel::cellOf(current) : CellPos{};
    Selection chosen;
    // Cleared because a default Selection may already hold a range.
    chosen.ranges.clear();
    for (const QItemSelectionRange& range : grid_->selectionModel()->selection())
        chosen.ranges.push_back({range.top() + 1, range.left() + 1, range.bottom() + 1, range.right() + 1});
    if (chosen.ranges.empty()) chosen.ranges.push_back(CellRange::Of(active));
    chosen.active = active;
    // Prevents the workbook's selectionChanged from pushing the same selection back into the grid.
    syncing_ = true;
    workbook_.setSelection(sheet(), chosen);
    syncing_ = false;
    showActiveCell();
}

void FrmSpread::selectionToGrid() {
    const Selection& chosen = selection();
    QItemSelection cells;
    for (const CellRange& range : chosen.ranges)
        cells.select(model_->indexOf(range.topLeft()), model_->indexOf({range.bottom, range.right}));
    syncing_ = true;
    // NoUpdate moves the current cell without touching the selection; ClearAndSelect then replaces
    // the whole selection. syncing_ stops both grid signals from writing back to the workbook.
    grid_->selectionModel()->setCurrentIndex(model_->indexOf(chosen.active), QItemSelectionModel::NoUpdate);
    grid_->selectionModel()->select(cells, QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
    showActiveCell();
}

void FrmSpread::showActiveCell() {
    const CellPos cell = activeCell();
    lblCell_->setText(CellReference(cell));
    // Shows the cell's input text, i.e. a formula as typed rather than its value.
    txtFormula_->setText(workbook_.inputText(sheet(), cell.row, cell.col));
}

void FrmSpread::showSheetTabs() {
    // Stops currentChanged from switching the workbook's sheet while tabs are removed, added and
    // renamed.
    syncing_ = true;
    // Surplus tabs are removed from the end; missing ones are added and then every tab is renamed.
    while (tabs_->count() > workbook_.sheetCount())
        tabs_->removeTab(tabs_->count() - 1);
    for (int sheet = 1; sheet <= workbook_.sheetCount(); ++sheet) {
        if (sheet > tabs_->count()) tabs_->addTab(QString());
        tabs_->setTabText(sheet - 1, workbook_.sheetName(sheet));
    }
    tabs_->setCurrentIndex(sheet() - 1);
    syncing_ = false;
}

void FrmSpread::showLayout() {
    // Stops sectionResized from writing pixel-rounded sizes back into the workbook while sizes are
    // applied.
    syncing_ = true;
    const double pixels = PixelsPerPoint(*grid_);
    QHeaderView& across = *grid_->horizontalHeader();
    QHeaderView& down = *grid_->verticalHeader();
    // Sections sized for the previously shown sheet go back to the default before this sheet's own
    // sizes are applied. customColumns_ and customRows_ remember which ones to reset next time.
    for (const auto& entry : customColumns_)
        across.resizeSection(entry.first - 1, across.defaultSectionSize());
    for (const auto& entry : customRows_)
        down.resizeSection(entry.first - 1, down.defaultSectionSize());
    customColumns_.clear();
    customRows_.clear();
    const Sheet& shown = workbook_.book().sheet(sheet());
    for (const auto& [col, width] : shown.columnWidths) {
        across.resizeSection(col - 1, qRound(ColumnWidthPoints(width) * pixels));
        customColumns_[col] = true;
    }
    for (const auto& [row, height] : shown.rowHeights) {
        down.resizeSection(row - 1, qRound(height * pixels));
        customRows_[row] = true;
    }
    syncing_ = false;
}

std::optional<CellRange> FrmSpread::singleRange() {
    return driver_.singleRange();
}

// --- File

void FrmSpread::fileNew() {
    if (driver_.newWorkbook()) showCaption();
}

void FrmSpread::fileOpen() {
    if (driver_.open()) showCaption();
}

void FrmSpread::fileSave() {
    if (driver_.save()) showCaption();
    if (isVisible()) grid_->setFocus();
}

void FrmSpread::fileSaveAs() {
    if (driver_.saveAs()) showCaption();
    if (isVisible()) grid_->setFocus();
}

void FrmSpread::pageSetupDialog() {
    // Page setup lives on this screen, not in the workbook, and is kept only when the dialog is
    // accepted.
    PageSetupDialog dialog(context(), pageSetup_, this);
    if (runModal(dialog) == QDialog::Accepted) pageSetup_ = dialog.setup();
}

void FrmSpread::setPrintArea() {
    if (const std::optional<CellRange> range = singleRange()) workbook_.setPrintArea(sheet(), *range);
}

SheetPages FrmSpread::pages() const {
    // Pages are laid out over the printable area in points.
    return SheetPages(workbook_, sheet(), pageSetup_.layout.paintRect(QPageLayout::Point).size(),
                      pageSetup_.options);
}

void FrmSpread::printPreview() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(pageSetup_.layout);
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("dlgPrintPreview"));
    preview.setWindowTitle(QStringLiteral("Print Preview - ") + workbook_.sheetName(sheet()));
    // Laid out once. The lambda captures it by reference, which holds only because the preview
    // runs modally inside this function.
    const SheetPages sheetPages = pages();
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&sheetPages](QPrinter* target) { sheetPages.print(*target); });
    runModal(preview);
}

void FrmSpread::print() {
    const SheetPages sheetPages = pages();
    // An empty sheet or no printers stop before the print dialog opens.
    if (sheetPages.count() == 0) {
        dialogs().message(QStringLiteral("There is nothing on this sheet to print."));
        return;
    }
    const QStringList printers = printers_.list();
    if (printers.isEmpty()) {
        dialogs().message(QStringLiteral("No printer is set up on this computer."));
        return;
    }
    PrintSheetDialog dialog(context(), printers, printers_.defaultPrinter(), sheetPages.count(), this);
    if (runModal(dialog) != QDialog::Accepted) return;

    // The pages go to the spooler as one PDF document, which it converts for the printer.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/spreadsheet-print-XXXXXX"));
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    const QString title =
        QFileInfo(driver_.state().fileName).fileName() + QStringLiteral(" - ") + workbook_.sheetName(sheet());
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    pdf.setPageLayout(pageSetup_.layout);
    pdf.setDocName(title);
    // The failure message stands if the folder cannot be made or the pages cannot be written;
    // otherwise the printers' outcome replaces it.
    PrintOutcome outcome{false, QStringLiteral("The print file cannot be written in ") + QDir::tempPath()};
    if (folder.isValid() && sheetPages.print(pdf, dialog.firstPage(), dialog.lastPage(), dialog.copies()))
        outcome = printers_.printPdf(dialog.printer(), path, title);
    if (!outcome.accepted)
        dialogs().message(QStringLiteral("The sheet could not be printed on ") + dialog.printer() +
                          QStringLiteral(": ") + outcome.reason);
}

void FrmSpread::fileExit() {
    unload();
}

// --- Edit

void FrmSpread::copy() {
    const std::optional<CellRange> range = singleRange();
    if (!range) return;
    // Whole rows or columns are trimmed to the used area before copying.
    const CellRange cells = InUse(workbook_, sheet(), *range);
    // Both the cells and their text are kept. paste compares the clipboard's text with clipText_
    // to tell whether the clipboard still holds this copy.
    clip_ = workbook_.copy(sheet(), cells);
    clipText_ = workbook_.copyText(sheet(), cells);
    QGuiApplication::clipboard()->setText(clipText_);
}

void FrmSpread::cut() {
    const std::optional<CellRange> range = singleRange();
    if (!range) return;
    copy();
    // Clears the untrimmed range after copying it.
    workbook_.clear(sheet(), {*range});
}

void FrmSpread::paste() {
    paste(false);
}

void FrmSpread::pasteValues() {
    paste(true);
}

void FrmSpread::paste(bool valuesOnly) {
    const QString text = QGuiApplication::clipboard()->text();
    // An empty clipboard pastes nothing.
    if (text.isEmpty()) return;
    // Pastes at the top-left cell of the first selected range.
    const CellPos at = selection().ranges.front().topLeft();
    // While the clipboard still holds this screen's copy, clip_ is pasted and valuesOnly applies.
    // Any other text is pasted as text, where valuesOnly has no effect. A non-empty result is a
    // refusal shown to the person.
    const QString refused = clip_ && text == clipText_ ? workbook_.paste(*clip_, sheet(), at, valuesOnly)
                                                       : workbook_.pasteText(sheet(), at, text);
    if (!refused.isEmpty()) dialogs().message(refused);
}

void FrmSpread::clearSelection() {
    workbook_.clear(sheet(), selection().ranges, ClearPart::Contents);
}

void FrmSpread::deleteRows() {
    driver_.deleteRows();
}

void FrmSpread::deleteColumns() {
    driver_.deleteColumns();
}

void FrmSpread::fillDown() {
    // Fills over the single selected range, trimmed to the used area.
    if (const std::optional<CellRange> range = singleRange())
        workbook_.fillDown(sheet(), InUse(workbook_, sheet(), *range));
}

void FrmSpread::fillRight() {
    if (const std::optional<CellRange> range = singleRange())
        workbook_.fillRight(sheet(), InUse(workbook_, sheet(), *range));
}

void FrmSpread::find() {
    findOrReplace(false);
}

void FrmSpread::replace() {
    findOrReplace(true);
}

void FrmSpread::findOrReplace(bool withReplace) {
    FindDialog::Actions actions;
    // Searches from the active cell and moves there on a hit. An empty search text returns false
    // with no message.
    actions.findNext = [this](const FindOptions& options) {
        if (options.text.isEmpty()) return false;
        if (const std::optional<CellPos> found = workbook_.findNext(sheet(), activeCell(), options)) {
            moveTo(*found);
            return true;
        }
        dialogs().message(QStringLiteral("Cannot find \"") + options.text +
                          QStringLiteral("\" on this sheet."));
        return false;
    };
    // Replaces at the active cell, then goes on to the next hit.
    actions.replace = [this, findNext = actions.findNext](const FindOptions& options, const QString& with) {
        workbook_.replace(sheet(), activeCell(), options, with);
        findNext(options);
    };
    actions.replaceAll = [this](const FindOptions& options, const QString& with) {
        // With no search text nothing is replaced and the count is 0; the count is reported either
        // way.
        const int count = options.text.isEmpty() ? 0 : workbook_.replaceAll(sheet(), options, with);
        dialogs().message(StrStyle(count).trimmed() + (count == 1 ? QStringLiteral(" cell was changed.")
                                                                  : QStringLiteral(" cells were changed.")));
        return count;
    };
    FindDialog dialog(context(), withReplace, actions, this);
    runModal(dialog);
}

void FrmSpread::goTo() {
    QString offered = RangeReference(selection().ranges.front());
    // Asks again until the answer is a valid range or the person cancels or leaves it blank. A
    // wrong answer is offered back for correction.
    for (;;) {
        const std::optional<QString> typed =
            dialogs().input(QStringLiteral("Go to the cell or range (such as B3 or B3:D12):"),
                            QStringLiteral("Go To"), offered);
        if (!typed || typed->trimmed().isEmpty()) return;
        if (const std::optional<CellRange> range = ParseRangeReference(*typed)) {
            workbook_.setSelection(sheet(), Selection::Of(*range));
            grid_->scrollTo(model_->indexOf(range->topLeft()));
            return;
        }
        dialogs().message(QStringLiteral("\"") + typed->trimmed() +
                          QStringLiteral("\" is not a cell or a range of this sheet."));
        offered = *typed;
    }
}

// --- Insert, Format, Data, Sheet

void FrmSpread::insertRows() {
    const CellRange& range = selection().ranges.front();
    // Inserts as many rows as the first range spans, at its top; selecting rows 3..5 inserts 3
    // rows at row 3.
    const QString refused = workbook_.insertRows(sheet(), range.top, range.rows());
    if (!refused.isEmpty()) dialogs().message(refused);
}

void FrmSpread::insertColumns() {
    const CellRange& range = selection().ranges.front();
    const QString refused = workbook_.insertColumns(sheet(), range.left, range.columns());
    if (!refused.isEmpty()) dialogs().message(refused);
}

void FrmSpread::align(CellFormat::Horizontal horizontal) {
    workbook_.setFormat(
        sheet(), selection().ranges,
        [horizontal](CellFormat& format) {
            // Each alignment button also turns off wrapping and sets bottom vertical alignment.
            format.horizontal = horizontal;
            format.wrap = false;
            format.vertical = CellFormat::Vertical::Bottom;
        },
        QStringLiteral("Alignment"));
}

void FrmSpread::alignmentDialog() {
    const CellPos cell = activeCell();
    // The dialog starts from the active cell's format, and its choices are applied to every
    // selected range.
    AlignmentDialog dialog(context(), workbook_.format(sheet(), cell.row, cell.col), this);
    if (runModal(dialog) != QDialog::Accepted) return;
    workbook_.setFormat(
        sheet(), selection().ranges, [&dialog](CellFormat& format) { dialog.apply(format); },
        QStringLiteral("Alignment"));
}

void FrmSpread::fontDialog() {
    const CellPos cell = activeCell();
    const CellFormat& current = workbook_.format(sheet(), cell.row, cell.col);
    // Starts from the active cell's font, or the grid's font when CellFont gives none.
    QFontDialog dialog(CellFont(current, grid_->font()).value_or(grid_->font()), this);
    dialog.setObjectName(QStringLiteral("dlgFont"));
    if (runModal(dialog) != QDialog::Accepted) return;
    const QFont font = dialog.selectedFont();
    workbook_.setFormat(
        sheet(), selection().ranges,
        [&font](CellFormat& format) {
            format.fontFamily = font.family();
            format.fontSize = font.pointSizeF();
            format.bold = font.bold();
            format.italic = font.italic();
            format.underline = font.underline();
        },
        QStringLiteral("Font"));
}

void FrmSpread::numberDialog() {
    const CellPos cell = activeCell();
    NumberFormatDialog dialog(context(), workbook_.format(sheet(), cell.row, cell.col).numberFormat, this);
    if (runModal(dialog) != QDialog::Accepted) return;
    const QString code = dialog.code();
    workbook_.setFormat(
        sheet(), selection().ranges, [&code](CellFormat& format) { format.numberFormat = code; },
        QStringLiteral("Number format"));
}

namespace {

// Asks for a size until the answer is a number within 0..maximum; nothing on Cancel.
std::optional<double> AskSize(Dialogs& dialogs, const QString& prompt, const QString& title, double current,
                              double maximum) {
    // The current size is offered with at most 6 significant digits.
    QString offered = QString::number(current, 'g', 6);
    for (;;) {
        const std::optional<QString> typed = dialogs.input(prompt, title, offered);
        if (!typed || typed->trimmed().isEmpty()) return std::nullopt;
        bool ok = false;
        const double size = typed->trimmed().toDouble(&ok);
        // Accepts 0 to maximum inclusive. A non-number or a value out of range is explained and
        // re-asked with the typed text.
        if (ok && size >= 0 && size <= maximum) return size;
        dialogs.message(QStringLiteral("Please enter a number from 0 to ") + QString::number(maximum) +
                        QStringLiteral("."));
        offered = *typed;
    }
}

} // namespace

void FrmSpread::columnWidthDialog() {
    const CellRange& range = selection().ranges.front();
    // The offered width is the first range's left column; the answer is applied to the columns of
    // every selected range, at most 255 characters.
    if (const std::optional<double> width =
            AskSize(dialogs(), QStringLiteral("Column width (in characters):"),
                    QStringLiteral("Column Width"), workbook_.columnWidth(sheet(), range.left), 255))
        for (const CellRange& each : selection().ranges)
            workbook_.setColumnWidth(sheet(), each.left, each.right, *width);
}

void FrmSpread::rowHeightDialog() {
    const CellRange& range = selection().ranges.front();
    // Same as column width, in points, up to 409.
    if (const std::optional<double> height =
            AskSize(dialogs(), QStringLiteral("Row height (in points):"), QStringLiteral("Row Height"),
                    workbook_.rowHeight(sheet(), range.top), 409))
        for (const CellRange& each : selection().ranges)
            workbook_.setRowHeight(sheet(), each.top, each.bottom, *height);
}

void FrmSpread::sortDialog() {
    const std::optional<CellRange> range = singleRange();
    if (!range) return;
    // The sort dialog gets the trimmed range, and the same range is sorted.
    const CellRange cells = InUse(workbook_, sheet(), *range);
    SortDialog dialog(context(), cells, this);
    if (runModal(dialog) == QDialog::Accepted) workbook_.sort(sheet(), cells, dialog.keys());
}

void FrmSpread::insertSheet() {
    workbook_.insertSheet(sheet());
}

void FrmSpread::deleteSheet() {
    driver_.deleteSheet();
}

void FrmSpread::renameSheet() {
    driver_.renameSheet();
}

void FrmSpread::getData() {
    transfer_.getData();
}

void FrmSpread::fitResults() {
    transfer_.fitResults();
}

void FrmSpread::selectData() {
    transfer_.selectData();
}

void FrmSpread::moveSelection() {
    // After a successful move the menu states are refreshed as in activate, and the navigator
    // updates its save state.
    if (!transfer_.moveSelection()) return;
    windowMenu_->setEnabled(ScreenId::Graph, session_.DataInProgram);
    mnuDataGetData_->setEnabled(session_.DataInProgram);
    windowMenu_->setEnabled(ScreenId::Fit, FitReady(session_));
    mnuDataFit_->setEnabled(session_.FitDone);
    navigator().refreshSaveState();
}

void FrmSpread::parseText() {
    transfer_.parseText();
}

void FrmSpread::spreadsheetHelp() {
    context().help.showContext(SpreadsheetHelpContext);
}

} // namespace frontend
