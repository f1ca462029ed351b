// The current sheet of a workbook as a table model for a QTableView: each cell's shown text, its
// typed text for editing, its alignment and font; an edit goes back to the workbook as typed text
// (one undo step). The model follows the workbook's current sheet and every change of its cells.
#ifndef FRONTEND_SPREADSHEET_SHEET_TABLE_MODEL_H
#define FRONTEND_SPREADSHEET_SHEET_TABLE_MODEL_H

#include "spreadsheet/workbook.h"

#include <QAbstractTableModel>
#include <QFont>
#include <optional>

namespace frontend::spreadsheet {

// Where a cell's text stands: its format's alignment, or by its value (numbers right, logical and
// error values centred, texts left).
Qt::Alignment CellAlignment(const Workbook& workbook, int sheet, int row, int col);
// The font of a cell's format on top of `base`; nothing when the format keeps the base font.
std::optional<QFont> CellFont(const CellFormat& format, const QFont& base = QFont());

class SheetTableModel final : public QAbstractTableModel {
    Q_OBJECT
  public:
    // Shows rows 1..rows and columns 1..columns of each sheet (the whole sheet unless told less).
    explicit SheetTableModel(Workbook& workbook, int rows = MaxRows, int columns = MaxColumns,
                             QObject* parent = nullptr);

    // The cell of an index, and the index of a cell.
    static CellPos cellOf(const QModelIndex& index) { return {index.row() + 1, index.column() + 1}; }
    QModelIndex indexOf(CellPos cell) const { return index(cell.row - 1, cell.col - 1); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Typed text into a cell; false (nothing changed) for a formula that cannot be read.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Column letters across, row numbers down.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    void cellsChanged(int sheet, const CellRange& range);

    Workbook& workbook_;
    int rows_;
    int columns_;
};

} // namespace frontend::spreadsheet

#endif
