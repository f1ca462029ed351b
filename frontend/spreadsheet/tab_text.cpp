#include "spreadsheet/tab_text.h"

namespace frontend::spreadsheet {
namespace {

bool EndsField(QStringView text, qsizetype i, QChar separator) {
    return i >= text.size() || text[i] == separator || text[i] == u'\n' || text[i] == u'\r';
}

} // namespace

std::vector<QStringList> ReadTabText(QStringView text, QChar separator) {
    std::vector<QStringList> rows;
    QStringList row;
    qsizetype i = 0;
    // The last search for a closing quotation mark: from where, and what it found (-1: none).
    // Fields that start with a quotation mark but are not quoted reuse it, so text with many of
    // them is still read in one pass.
    qsizetype searchedFrom = -1, quoteAt = -1;
    const auto nextQuote = [&](qsizetype from) {
        if (searchedFrom < 0 || from < searchedFrom || (quoteAt >= 0 && from > quoteAt)) {
            searchedFrom = from;
            quoteAt = text.indexOf(u'"', from);
        }
        return quoteAt;
    };
    while (i < text.size()) {
        QString field;
        bool quoted = false;
        if (text[i] == u'"') {
            // Find the closing quotation mark: a single one, not a doubled one.
            qsizetype j = i + 1;
            QString inner;
            while (true) {
                const qsizetype q = nextQuote(j);
                if (q < 0) break;
                if (q + 1 < text.size() && text[q + 1] == u'"') {
                    inner += text.sliced(j, q + 1 - j);
                    j = q + 2;
                    continue;
                }
                if (EndsField(text, q + 1, separator)) {
                    inner += text.sliced(j, q - j);
                    field = inner;
                    quoted = true;
                    i = q + 1;
                }
                break;
            }
        }
        if (!quoted) {
            const qsizetype start = i;
            while (!EndsField(text, i, separator))
                ++i;
            field = text.sliced(start, i - start).toString();
        }
        row << field;
        if (i >= text.size()) break;
        if (text[i] == separator) {
            ++i;
            if (i >= text.size()) row << QString(); // a separator at the very end leaves an empty field
            continue;
        }
        // A line break ends the row.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        ++i;
        rows.push_back(std::move(row));
        row = QStringList();
    }
    if (!row.isEmpty()) rows.push_back(std::move(row));
    return rows;
}

QString WriteTabText(const std::vector<QStringList>& rows) {
    QString text;
    for (const QStringList& row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i) text += u'\t';
            const QString& field = row[i];
            const bool quote = field.contains(u'\t') || field.contains(u'\n') || field.contains(u'\r') ||
                               field.contains(u'"');
            if (quote) {
                QString inner = field;
                inner.replace(u'"', QStringLiteral("\"\""));
                text += u'"' + inner + u'"';
            } else {
                text += field;
            }
        }
        text += u'\n';
    }
    return text;
}

} // namespace frontend::spreadsheet
