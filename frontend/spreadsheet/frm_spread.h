// The spreadsheet screen frmSpread: a grid over the workbook with sheet tabs and an edit line, the
// image buttons, the menus and the screen's dialogs. The rules live in the drivers beside it: the
// screen's own (spread_driver.h) and the transfers with the session (sheet_transfer.h).
#ifndef FRONTEND_SPREADSHEET_FRM_SPREAD_H
#define FRONTEND_SPREADSHEET_FRM_SPREAD_H

#include "platform/printers.h"
#include "screens/main_screen.h"
#include "screens/screen_parts.h"
#include "session/data_set.h"
#include "spreadsheet/sheet_table_model.h"
#include "spreadsheet/sheet_transfer.h"
#include "spreadsheet/spread_dialogs.h"
#include "spreadsheet/spread_driver.h"

#include <QTableView>
#include <memory>

class QLabel;
class QLineEdit;
class QTabBar;

namespace frontend {

// The grid: typing or F2 or Enter starts editing a cell; Enter ends it and moves down, Tab moves right.
class SheetView final : public QTableView {
    Q_OBJECT
  public:
    using QTableView::QTableView;
    // Set when a typed text was refused: the cell stays current when the editor closes.
    bool holdPosition = false;
    bool editing() const { return state() == EditingState; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

  private:
    void step(int rows, int columns);
};

class FrmSpread final : public MainScreen {
    Q_OBJECT
  public:
    FrmSpread(const ScreenContext& context, Session& session, DataSet& dataSet, DataStore& store,
              Printers& printers);
    ~FrmSpread() override;

    void activate() override;

    spreadsheet::Workbook& workbook() { return workbook_; }
    SpreadDriver& driver() { return driver_; }
    SheetView& grid() const { return *grid_; }
    const SheetPageSetup& pageSetup() const { return pageSetup_; }

  protected:
    bool queryUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildMenus();
    void buildButtons();
    QAction* addItem(QMenu& menu, const char* name, const QString& caption, void (FrmSpread::*slot)(),
                     const QKeySequence& shortcut = {});

    // File
    void fileNew();
    void fileOpen();
    void fileSave();
    void fileSaveAs();
    void pageSetupDialog();
    void setPrintArea();
    void printPreview();
    void print();
    void fileExit();
    // Edit
    void cut();
    void copy();
    void paste();
    void pasteValues();
    void clearSelection();
    void deleteRows();
    void deleteColumns();
    void fillDown();
    void fillRight();
    void find();
    void replace();
    void findOrReplace(bool withReplace);
    void goTo();
    // Insert, Format, Data, Sheet
    void insertRows();
    void insertColumns();
    void alignmentDialog();
    void fontDialog();
    void numberDialog();
    void columnWidthDialog();
    void rowHeightDialog();
    void sortDialog();
    void align(spreadsheet::CellFormat::Horizontal horizontal);
    void insertSheet();
    void deleteSheet();
    void renameSheet();
    void getData();
    void fitResults();
    void selectData();
    void moveSelection();
    void parseText();
    void spreadsheetHelp();

    int sheet() const { return workbook_.currentSheet(); }
    const spreadsheet::Selection& selection() const { return workbook_.selection(sheet()); }
    spreadsheet::CellPos activeCell() const { return selection().active; }
    // The single range of the selection; nothing (after the message) for several.
    std::optional<spreadsheet::CellRange> singleRange();
    void paste(bool valuesOnly);
    // A typed text into a cell; a formula that cannot be read is explained and left in the edit line.
    void commitText(spreadsheet::CellPos cell, const QString& text);
    void moveTo(spreadsheet::CellPos cell);
    void showCaption();
    // The grid's selection into the workbook, and the workbook's into the grid.
    void selectionFromGrid();
    void selectionToGrid();
    void showActiveCell();
    void showSheetTabs();
    void showLayout();
    // The pages of the current sheet with the page setup.
    spreadsheet::SheetPages pages() const;

    Session& session_;
    DataStore& store_;
    Printers& printers_;
    spreadsheet::Workbook workbook_;
    SpreadDriver driver_;
    SheetTransfer transfer_;
    SheetPageSetup pageSetup_;
    // The cells copied last, with the clipboard text they gave: pasting that text pastes them with
    // their formulas.
    std::optional<spreadsheet::CellClip> clip_;
    QString clipText_;
    bool syncing_ = false;
    std::map<int, bool> customColumns_, customRows_;

    std::unique_ptr<WindowMenu> windowMenu_;
    spreadsheet::SheetTableModel* model_;
    SheetView* grid_;
    QTabBar* tabs_;
    QLabel* lblCell_;
    QLineEdit* txtFormula_;
    QAction* mnuDataGetData_ = nullptr;
    QAction* mnuDataFit_ = nullptr;
};

} // namespace frontend

#endif
