/*
 * Presents whichever sheet of a workbook is current to Qt's item views. Model indexes count from 0
 * and cells from 1; cellOf and indexOf convert between them. data reads the display text, input
 * text, alignment and font from the workbook on each call. setData writes typed text back through
 * setCellText. The workbook's signals drive dataChanged for edited cells, or a full reset when the
 * current sheet, the sheet list or the whole workbook changes. CellAlignment and CellFont also
 * serve the printed pages.
 */
#include "spreadsheet/sheet_table_model.h"

#include "spreadsheet/cell_reference.h"

#include <QFont>

namespace frontend::spreadsheet {

Qt::Alignment CellAlignment(const Workbook& workbook, int sheet, int row, int col) {
    const CellFormat& format = workbook.format(sheet, row, col);
    // Any vertical setting other than Top or Center, including the default, aligns to the bottom.
    const Qt::Alignment vertical = format.vertical == CellFormat::Vertical::Top      ? Qt::AlignTop
                                   : format.vertical == CellFormat::Vertical::Center ? Qt::AlignVCenter
                                                                                     : Qt::AlignBottom;
    switch (format.horizontal) {
    case CellFormat::Horizontal::Left:
        return Qt::AlignLeft | vertical;
    case CellFormat::Horizontal::Right:
        return Qt::AlignRight | vertical;
    case CellFormat::Horizontal::Center:
    // Centring across a selection is shown as plain centring within the one cell.
    case CellFormat::Horizontal::CenterAcrossSelection:
        return Qt::AlignHCenter | vertical;
    case CellFormat::Horizontal::General:
        break;
    }
    // Numbers to the right, logical and error values centred, texts to the left.
    switch (workbook.value(sheet, row, col).kind()) {
    case Value::Kind::Number:
        return Qt::AlignRight | vertical;
    case Value::Kind::Logical:
    case Value::Kind::Error:
        return Qt::AlignHCenter | vertical;
    // Text, empty cells and any other kind of value go to the left.
    default:
        return Qt::AlignLeft | vertical;
    }
}

std::optional<QFont> CellFont(const CellFormat& format, const QFont& base) {
    // Nothing is returned only when the format sets none of bold, italic, underline, family or a
    // positive size, so that views keep their own font.
    if (!format.bold && !format.italic && !format.underline && format.fontFamily.isEmpty() &&
        format.fontSize <= 0)
        return std::nullopt;
    QFont font = base;
    if (!format.fontFamily.isEmpty()) font.setFamily(format.fontFamily);
    if (format.fontSize > 0) font.setPointSizeF(format.fontSize);
    // Bold, italic and underline are always taken from the format once a font is built, so a bold
    // base becomes plain unless the format says bold.
    font.setBold(format.bold);
    font.setItalic(format.italic);
    font.setUnderline(format.underline);
    return font;
}

SheetTableModel::SheetTableModel(Workbook& workbook, int rows, int columns, QObject* parent)
    : QAbstractTableModel(parent), workbook_(workbook), rows_(std::clamp(rows, 1, MaxRows)),
      columns_(std::clamp(columns, 1, MaxColumns)) {
    connect(&workbook_, &Workbook::cellsChanged, this, &SheetTableModel::cellsChanged);
    // The reset is empty because the row and column counts stay the same; views still drop what
    // they cached and re-read every cell of the sheet that is now current.
    const auto reset = [this] {
        beginResetModel();
        endResetModel();
    };
    connect(&workbook_, &Workbook::currentSheetChanged, this, reset);
    connect(&workbook_, &Workbook::workbookReset, this, reset);
    // A renamed or deleted sheet changes what formulas show in the edit line.
    connect(&workbook_, &Workbook::sheetsChanged, this, reset);
}

int SheetTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: only the invisible root has rows and columns.
    return parent.isValid() ? 0 : rows_;
}

int SheetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant SheetTableModel::data(const QModelIndex& index, int role) const {
    // This check rejects indexes from another model and indexes that have a parent.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const CellPos cell = cellOf(index);
    const int sheet = workbook_.currentSheet();
    switch (role) {
    case Qt::DisplayRole:
        return workbook_.displayText(sheet, cell.row, cell.col);
    case Qt::EditRole:
        // The edit role gives the typed text, such as a formula, rather than the computed display
        // text.
        return workbook_.inputText(sheet, cell.row, cell.col);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(CellAlignment(workbook_, sheet, cell.row, cell.col));
    case Qt::FontRole:
        // Here the base font is a default QFont, whereas printing builds the cell's font on the
        // print font.
        if (const std::optional<QFont> font = CellFont(workbook_.format(sheet, cell.row, cell.col)))
            return *font;
        return {};
    default:
        return {};
    }
}

bool SheetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // setCellText returns an error for text it cannot take; the result is true only when it
    // returned none.
    return !workbook_.setCellText(workbook_.currentSheet(), cellOf(index), value.toString()).has_value();
}

Qt::ItemFlags SheetTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant SheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0) return {};
    if (orientation == Qt::Horizontal)
        return section < columns_ ? QVariant(ColumnLetters(section + 1)) : QVariant();
    return section < rows_ ? QVariant(section + 1) : QVariant();
}

void SheetTableModel::cellsChanged(int sheet, const CellRange& range) {
    // Changes to other sheets are ignored because only the current sheet is shown. range counts
    // cells from 1: a change that starts beyond the shown rows or columns is dropped, and one
    // reaching past them is clipped. Example: with rows_ 100, a change to rows 90..150 signals
    // model rows 89..99.
    if (sheet != workbook_.currentSheet() || range.top > rows_ || range.left > columns_) return;
    emit dataChanged(index(range.top - 1, range.left - 1),
                     index(std::min(range.bottom, rows_) - 1, std::min(range.right, columns_) - 1));
}

} // namespace frontend::spreadsheet
