// Tab-separated text, as spreadsheets exchange it through the clipboard and in text files: fields
// separated by tabs, rows by line breaks (CR LF, LF or CR); a field that holds a tab, a line break
// or a quotation mark is written in quotation marks with inner ones doubled.
#ifndef FRONTEND_SPREADSHEET_TAB_TEXT_H
#define FRONTEND_SPREADSHEET_TAB_TEXT_H

#include <QStringList>
#include <vector>

namespace frontend::spreadsheet {

// The rows of fields of a text. A field that starts with a quotation mark and has its closing one
// before the next separator or line break is unquoted; any other field is taken as it stands. A
// line break at the very end ends the last row and adds no empty one. The separator is a tab, or a
// comma for comma-separated text.
std::vector<QStringList> ReadTabText(QStringView text, QChar separator = u'\t');

// Rows of fields as text, each row ended by a line feed.
QString WriteTabText(const std::vector<QStringList>& rows);

} // namespace frontend::spreadsheet

#endif
