// Cells by their reference in the tests: typing into them, and what they show and hold as typed.
#ifndef FRONTEND_SPREADSHEET_TESTS_CELL_TEXTS_H
#define FRONTEND_SPREADSHEET_TESTS_CELL_TEXTS_H

#include "spreadsheet/cell_reference.h"
#include "spreadsheet/workbook.h"

#include <gtest/gtest.h>

namespace frontend::spreadsheet::testing_cells {

inline CellPos At(const char* reference) {
    const auto cell = ParseCellReference(QString::fromLatin1(reference));
    EXPECT_TRUE(cell) << reference;
    return cell.value_or(CellPos{});
}

inline void Type(Workbook& book, int sheet, const char* reference, const QString& text) {
    const auto error = book.setCellText(sheet, At(reference), text);
    ASSERT_FALSE(error) << reference << ": " << error->message.toStdString();
}

// What the edit line shows for the cell.
inline QString Input(const Workbook& book, int sheet, const char* reference) {
    const CellPos cell = At(reference);
    return book.inputText(sheet, cell.row, cell.col);
}

// What the cell shows.
inline QString Shown(const Workbook& book, int sheet, const char* reference) {
    const CellPos cell = At(reference);
    return book.displayText(sheet, cell.row, cell.col);
}

} // namespace frontend::spreadsheet::testing_cells

#endif
