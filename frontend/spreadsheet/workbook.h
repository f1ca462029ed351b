// The workbook behind the spreadsheet screen: numbered sheets with names, cells holding numbers,
// texts, logical values or formulas, formats, column widths, row heights, print areas and
// selections. Every edit is one step of the undo stack; formulas are recalculated after each edit,
// only those that depend on what changed. Sheets, rows and columns are numbered from 1.
#ifndef FRONTEND_SPREADSHEET_WORKBOOK_H
#define FRONTEND_SPREADSHEET_WORKBOOK_H

#include "spreadsheet/book.h"
#include "spreadsheet/calculator.h"

#include <QObject>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <optional>

namespace frontend::spreadsheet {

// What a typed text means: a formula ("=..."), a number (with a decimal point whatever the
// locale), TRUE or FALSE, a text (a leading apostrophe keeps any text a text), or nothing.
struct CellInput {
    FormulaPtr formula;
    Value value;
};
std::variant<CellInput, FormulaError> ReadCellInput(const QString& typed, const Book& book);

// A value as a cell with a format shows it.
QString ShownText(const Value& value, const CellFormat& format);

enum class ClearPart { All, Contents, Formats };

// What Find and Replace look for: a text within the cells' typed texts (formulas as typed) or
// within what they show, in either case or matching it, as part of a cell or as the whole cell.
struct FindOptions {
    QString text;
    bool matchCase = false;
    bool wholeCell = false;
    bool inShownValues = false; // else in the typed texts
};

struct SortKey {
    int column = 1;
    bool ascending = true;
};

// Cells copied from a sheet, to be pasted elsewhere with their formulas adjusted.
struct CellClip {
    CellRange source;
    struct Entry {
        int row, col; // offsets from the range's top left cell
        Cell cell;
    };
    std::vector<Entry> cells;
};

class Workbook final : public QObject {
    Q_OBJECT
  public:
    static constexpr int NewSheetCount = 5;
    static constexpr double DefaultColumnWidth = 8.43; // characters
    static constexpr double DefaultRowHeight = 15;     // points

    // A new workbook of 5 empty sheets.
    explicit Workbook(QObject* parent = nullptr);
    ~Workbook() override;

    const Book& book() const { return book_; }
    QUndoStack* undoStack() { return &undo_; }

    // Replaces everything with 5 empty sheets; nothing to undo, not modified.
    void newWorkbook();
    // Replaces everything with a book read from a file, recalculated; a book of fewer than 2 sheets
    // gets sheets up to 5. Nothing to undo, not modified, sheet 1 current.
    void adopt(Book book);

    // Changed since it was new, opened or last marked saved (undoing back to that state clears it).
    bool isModified() const { return !undo_.isClean(); }
    void markSaved() { undo_.setClean(); }

    // Sheets.
    int sheetCount() const { return book_.sheetCount(); }
    QString sheetName(int sheet) const { return book_.sheet(sheet).name(); }
    int currentSheet() const { return current_; }
    void setCurrentSheet(int sheet);
    // Inserts an empty sheet before `sheet` (sheetCount() + 1 appends), named SheetN, and makes it
    // current; returns its number.
    int insertSheet(int sheet);
    // Deletes a sheet; formulas that referred to it show #REF!. False for the only sheet.
    bool deleteSheet(int sheet);
    // Renames a sheet (formulas that refer to it show the new name); returns why the name was
    // refused (Book::sheetNameProblem), or an empty text.
    QString renameSheet(int sheet, const QString& name);

    // Cells.
    const Cell* cell(int sheet, int row, int col) const { return book_.sheet(sheet).find(row, col); }
    Value value(int sheet, int row, int col) const;
    bool hasFormula(int sheet, int row, int col) const;
    // What the edit line shows: "=A1*2", "0.1" (every digit), a text (with a leading apostrophe
    // when it would otherwise read as something else), or nothing.
    QString inputText(int sheet, int row, int col) const;
    // What the cell shows: the value in the cell's number format.
    QString displayText(int sheet, int row, int col) const;
    const CellFormat& format(int sheet, int row, int col) const;

    // Edits; each is one undo step. A cell's typed text: a formula that cannot be read is refused
    // with the reason and changes nothing.
    std::optional<FormulaError> setCellText(int sheet, CellPos cell, const QString& typed);
    void setCellValue(int sheet, CellPos cell, const Value& value);
    // A block of values from `topLeft` rightwards and downwards (cells past the sheet's edge are
    // left out).
    void setValues(int sheet, CellPos topLeft, const std::vector<std::vector<Value>>& rows,
                   const QString& description);
    void clear(int sheet, const std::vector<CellRange>& ranges, ClearPart part = ClearPart::All);
    // Changes the format of every cell of the ranges (of a whole row or column, the cells in use).
    void setFormat(int sheet, const std::vector<CellRange>& ranges,
                   const std::function<void(CellFormat&)>& change, const QString& description);

    // Whole rows and columns; these return why they were refused (cells would be pushed off the
    // sheet, or the span lies outside it), or an empty text.
    QString insertRows(int sheet, int at, int count);
    QString deleteRows(int sheet, int first, int count);
    QString insertColumns(int sheet, int at, int count);
    QString deleteColumns(int sheet, int first, int count);

    // Copies the first row of the range into the rows below it, or the first column into the
    // columns to its right, relative references adjusted.
    void fillDown(int sheet, const CellRange& range);
    void fillRight(int sheet, const CellRange& range);
    // Sorts the rows of a range by the keys (columns of the sheet): numbers before texts before
    // logical values before errors, empty cells last; equal rows keep their order.
    void sort(int sheet, const CellRange& range, const std::vector<SortKey>& keys);

    // The internal clipboard: formulas keep their relative references relative.
    CellClip copy(int sheet, const CellRange& range) const;
    // Pastes at `topLeft`, replacing the clip's rectangle; `valuesOnly` pastes the values (formula
    // results) into the cells and keeps their formats. Returns why it was refused, or an empty text.
    QString paste(const CellClip& clip, int sheet, CellPos topLeft, bool valuesOnly);
    // The range as tab-separated text, cells as shown, as other programs paste it.
    QString copyText(int sheet, const CellRange& range) const;
    // Pastes tab-separated text from other programs, each field read as if typed (a field that is
    // a broken formula stays text). Returns why it was refused, or an empty text.
    QString pasteText(int sheet, CellPos topLeft, const QString& text);

    // Find and replace. The next cell after `after` (by rows, left to right, going round to the
    // sheet's start) whose text holds what is looked for; nothing when no cell does.
    std::optional<CellPos> findNext(int sheet, CellPos after, const FindOptions& find) const;
    // Replaces what is looked for in the typed text of one cell, or of every cell of the sheet (one
    // undo step), and returns how many cells changed. A cell whose new text would be a formula that
    // cannot be read is left as it was.
    int replace(int sheet, CellPos cell, const FindOptions& find, const QString& replacement);
    int replaceAll(int sheet, const FindOptions& find, const QString& replacement);

    // Layout.
    double columnWidth(int sheet, int col) const;
    double rowHeight(int sheet, int row) const;
    void setColumnWidth(int sheet, int first, int last, double width);
    void setRowHeight(int sheet, int first, int last, double height);
    std::optional<CellRange> printArea(int sheet) const { return book_.sheet(sheet).printArea; }
    void setPrintArea(int sheet, std::optional<CellRange> area);

    // Selection of each sheet (not an edit: no undo, not a change of the workbook).
    const Selection& selection(int sheet) const { return book_.sheet(sheet).selection; }
    // Ranges off the sheet are left out; an active cell outside the ranges becomes the first
    // range's top left cell.
    void setSelection(int sheet, Selection selection);

  signals:
    void cellsChanged(int sheet, frontend::spreadsheet::CellRange range);
    void sheetsChanged(); // count, order or names
    void currentSheetChanged(int sheet);
    void layoutChanged(int sheet); // column widths, row heights, print area
    void selectionChanged(int sheet);
    void modifiedChanged(bool modified);
    void workbookReset(); // everything replaced (new workbook, opened file)

  private:
    struct CellChange {
        int sheet; // id
        int row, col;
        Cell before, after;
    };
    class CellsCommand;
    class StructureCommand;
    class InsertSheetCommand;
    class DeleteSheetCommand;
    class RenameSheetCommand;
    class LayoutCommand;

    struct Layout {
        std::map<int, double> columnWidths, rowHeights;
        std::optional<CellRange> printArea;
    };

    int idOf(int sheet) const { return book_.sheet(sheet).id(); }
    // Pushes the changes of cells as one undo step; cells that do not change are left out.
    void pushCells(std::vector<CellChange> changes, const QString& description);
    void applyCells(const std::vector<CellChange>& changes, bool after);
    QString changeStructure(int sheet, bool rows, int at, int count);
    void applyStructure(const StructuralChange& change, std::vector<CellChange>& record, Layout& before);
    void revertStructure(const StructuralChange& change, const std::vector<CellChange>& record,
                         const Layout& before);
    void applyLayout(int sheetId, const Layout& layout);
    void recalculateEverything();
    // After sheets came or went: the current sheet (within the sheets there are) and the signals.
    void sheetsRearranged(int current);
    void announce(const ChangedArea& area);
    void fill(int sheet, const CellRange& range, bool down);
    bool matches(int sheet, int row, int col, const FindOptions& find) const;
    // The change of one cell by a replacement, if it matches and the result can be read.
    std::optional<CellChange> replacement(int sheet, int row, int col, const FindOptions& find,
                                          const QString& replacement) const;

    Book book_;
    Calculator calculator_{book_};
    QUndoStack undo_;
    int current_ = 1;
};

} // namespace frontend::spreadsheet

#endif
