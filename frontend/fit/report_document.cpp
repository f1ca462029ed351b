/*
 * Reads the text form of a report table into columns and rows, and flattens a report document into
 * lines. The first ';'-separated row holds one column format per '|' cell, and every later row is
 * cut or padded to that column count.
 */
#include "fit/report_document.h"

#include <numeric>

namespace frontend {
namespace {

TableColumn ParseColumnFormat(QString format) {
    format = format.trimmed();
    TableColumn column;
    if (!format.isEmpty()) {
        // A leading '<', '^' or '>' sets the alignment and is removed; '>1800' gives a
        // right-aligned 1800, while '350' keeps TableColumn's default alignment.
        switch (format.front().unicode()) {
        case u'<':
            column.alignment = CellAlignment::Left;
            format.remove(0, 1);
            break;
        case u'^':
            column.alignment = CellAlignment::Centre;
            format.remove(0, 1);
            break;
        case u'>':
            column.alignment = CellAlignment::Right;
            format.remove(0, 1);
            break;
        default:
            break;
        }
    }
    // A width that is not a number reads as 0, and a negative one is raised to 0.
    column.widthTwips = std::max(0, format.toInt());
    return column;
}

} // namespace

int ReportTable::widthTwips() const {
    return std::accumulate(columns.begin(), columns.end(), 0,
                           [](int sum, const TableColumn& c) { return sum + c.widthTwips; });
}

ReportTable ParseTableText(const QString& tableText) {
    QStringList rows = tableText.split(u';');
    if (!rows.isEmpty() && rows.back().isEmpty()) rows.removeLast(); // the closing ";"
    ReportTable table;
    if (rows.isEmpty()) return table;
    for (const QString& format : rows.front().split(u'|'))
        table.columns.push_back(ParseColumnFormat(format));
    const qsizetype columnCount = static_cast<qsizetype>(table.columns.size());
    for (qsizetype r = 1; r < rows.size(); ++r) {
        QStringList cells = rows[r].split(u'|');
        // A row with too many cells loses the extra ones; a short row, like the spacer " |", is
        // padded with empty cells.
        if (cells.size() > columnCount) cells.resize(columnCount);
        while (cells.size() < columnCount)
            cells << QString();
        table.rows.push_back(cells);
    }
    return table;
}

QStringList ReportDocument::plainText() const {
    QStringList lines;
    for (const ReportBlock& block : blocks_) {
        if (const auto* paragraph = std::get_if<ReportParagraph>(&block.content)) {
            lines << paragraph->text;
        } else if (const auto* table = std::get_if<ReportTable>(&block.content)) {
            // The format row is not among the rows, so it never appears in the plain text.
            for (const QStringList& row : table->rows)
                lines << row.join(u'|');
        }
    }
    return lines;
}

} // namespace frontend
