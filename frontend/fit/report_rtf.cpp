#include "fit/report_rtf.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace frontend {
namespace {

// Unicode characters of the Windows Latin-1 page at its codes 0x80 to 0x9F (0 where the page has none);
// codes 0xA0 to 0xFF are the same in both.
constexpr char16_t Windows1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                          0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::optional<unsigned char> Windows1252Code(char16_t c) {
    if (c >= 0xA0 && c <= 0xFF) return static_cast<unsigned char>(c);
    for (unsigned i = 0; i < 32; ++i)
        if (Windows1252High[i] == c && c != 0) return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

QByteArray Escaped(const QString& text) {
    QByteArray out;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c == u'\n') {
            out += "\\line ";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            // other control characters have no place in a paragraph
        } else if (const auto code = Windows1252Code(c)) {
            out += QByteArray("\\'") + QByteArray::number(*code, 16).rightJustified(2, '0');
        } else {
            // RTF numbers are signed 16-bit; a "?" stands for the character in readers without Unicode.
            out += "\\u" + QByteArray::number(static_cast<std::int16_t>(c)) + "\\'3f";
        }
    }
    return out;
}

// For each table block, the width of the widest table of the run of tables it belongs to (tables
// that follow each other with nothing between them); 0 for other blocks.
std::vector<int> TableRunWidths(const std::vector<ReportBlock>& blocks) {
    std::vector<int> widths(blocks.size(), 0);
    std::size_t start = 0;
    while (start < blocks.size()) {
        std::size_t end = start;
        int widest = 0;
        for (; end < blocks.size(); ++end) {
            const auto* table = std::get_if<ReportTable>(&blocks[end].content);
            if (!table) break;
            widest = std::max(widest, table->widthTwips());
        }
        for (std::size_t i = start; i < end; ++i)
            widths[i] = widest;
        start = std::max(end, start + 1);
    }
    return widths;
}

QByteArray Twips(double value) {
    return QByteArray::number(static_cast<long long>(std::lround(value)));
}

class RtfWriter {
  public:
    explicit RtfWriter(const ReportDocument& document) {
        for (const ReportBlock& block : document.blocks())
            fontNumber(block.font.name);
    }

    QByteArray write(const ReportDocument& document, const PageGeometry& page) {
        QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\deftab720\n{\\fonttbl";
        for (int i = 0; i < fonts_.size(); ++i) {
            const bool fixedPitch = fonts_[i].contains(QStringLiteral("courier"), Qt::CaseInsensitive);
            rtf += "{\\f" + QByteArray::number(i) + (fixedPitch ? "\\fmodern\\fprq1" : "\\fswiss\\fprq2") +
                   "\\fcharset0 " + Escaped(fonts_[i]) + ";}";
        }
        rtf += "}\n\\paperw" + Twips(page.paperTwips.width()) + "\\paperh" + Twips(page.paperTwips.height()) +
               "\\margl" + Twips(page.marginsTwips.left()) + "\\margr" + Twips(page.marginsTwips.right()) +
               "\\margt" + Twips(page.marginsTwips.top()) + "\\margb" + Twips(page.marginsTwips.bottom()) +
               "\n";
        const std::vector<ReportBlock>& blocks = document.blocks();
        const std::vector<int> runWidths = TableRunWidths(blocks);
        bool pageBreak = false;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const ReportBlock& block = blocks[i];
            if (std::holds_alternative<ReportPageBreak>(block.content)) {
                pageBreak = true;
                continue;
            }
            if (const auto* paragraph = std::get_if<ReportParagraph>(&block.content)) {
                rtf += "\\pard\\plain" + QByteArray(pageBreak ? "\\pagebb" : "") +
                       characterFormat(block.font) + ' ' + Escaped(paragraph->text) + "\\par\n";
            } else if (const auto* table = std::get_if<ReportTable>(&block.content)) {
                // A table cannot carry the break itself: an empty paragraph at the top of the new page does.
                if (pageBreak) rtf += "\\pard\\plain\\pagebb" + characterFormat(block.font) + "\\par\n";
                rtf += tableRows(*table, block.font, runWidths[i]);
            }
            pageBreak = false;
        }
        rtf += "}\n";
        return rtf;
    }

  private:
    int fontNumber(const QString& name) {
        for (int i = 0; i < fonts_.size(); ++i)
            if (fonts_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
        fonts_ << name;
        return static_cast<int>(fonts_.size() - 1);
    }

    QByteArray characterFormat(const ReportFont& font) {
        return "\\f" + QByteArray::number(fontNumber(font.name)) + "\\fs" +
               QByteArray::number(font.pointSize * 2) + (font.bold ? "\\b" : "");
    }

    // Word processors join tables that follow each other into one, and stretch its narrower rows to
    // the widest; so each row is filled up to `width` with an empty cell.
    QByteArray tableRows(const ReportTable& table, const ReportFont& font, int width) {
        // A column of no width whose cells are all blank only moves the rest along; it is left out.
        std::vector<std::size_t> shown;
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            bool blank = true;
            for (const QStringList& row : table.rows)
                blank = blank && row[static_cast<qsizetype>(c)].trimmed().isEmpty();
            if (table.columns[c].widthTwips > 0 || !blank) shown.push_back(c);
        }
        QByteArray rowFormat = "\\trowd\\trgaph60\\trleft0";
        int right = 0;
        for (std::size_t c : shown) {
            right += table.columns[c].widthTwips;
            rowFormat += "\\cellx" + QByteArray::number(right);
        }
        const bool filler = right < width;
        if (filler) rowFormat += "\\cellx" + QByteArray::number(width);
        QByteArray rtf;
        for (const QStringList& row : table.rows) {
            rtf += rowFormat + '\n';
            for (std::size_t c : shown) {
                rtf += "\\pard\\plain\\intbl" + alignment(table.columns[c].alignment) +
                       characterFormat(font) + ' ' + Escaped(row[static_cast<qsizetype>(c)]) + "\\cell\n";
            }
            if (filler) rtf += "\\pard\\plain\\intbl" + characterFormat(font) + "\\cell\n";
            rtf += "\\row\n";
        }
        return rtf;
    }

    static QByteArray alignment(CellAlignment a) {
        switch (a) {
        case CellAlignment::Centre:
            return "\\qc";
        case CellAlignment::Right:
            return "\\qr";
        case CellAlignment::Left:
            break;
        }
        return "\\ql";
    }

    QStringList fonts_;
};

} // namespace

QByteArray ReportRtf(const ReportDocument& document, const PageGeometry& page) {
    return RtfWriter(document).write(document, page);
}

} // namespace frontend
