/*
 * Turns a document's blocks into pages of placed text, all in twips, and paints those pages.
 * `extend` walks the blocks from `laidOut_` on, sending paragraphs to `addParagraph`, tables to
 * `addTable` and page breaks to `startPage`. Both adders call `reserve` before each line or row,
 * so a new page starts when the next one would pass `contentBottom`. `y_` is the shared cursor,
 * the top of the next line on the last page. `paint` and `RenderPage` only read `pages_`, building
 * each text's font again with `LayoutFont`.
 */
#include "fit/report_layout.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace frontend {
namespace {

// Lets `LayoutFont` size fonts in twips: 11 pt becomes a pixel size of 220.
constexpr double TwipsPerPoint = 20.0;
constexpr double HalfInch = 720.0;
// Tab stops fall at every multiple of half an inch: 720, 1440, 2160 and so on.
constexpr double TabStop = 720.0;
// Space above and below the text of a table row.
constexpr double CellPadding = 10.0;
// Space between a table cell's text and its column's edge.
constexpr double CellInset = 60.0;

PageGeometry PageOf(QSizeF paperTwips) {
    return {paperTwips, QMarginsF(HalfInch, HalfInch, HalfInch, HalfInch)};
}

} // namespace

PageGeometry LetterPage() {
    return PageOf({8.5 * TwipsPerInch, 11.0 * TwipsPerInch});
}
PageGeometry A4Page() {
    // 210 mm / 25.4 × 1440 ≈ 11905.5 twips wide and 297 mm ≈ 16837.8 twips high, not rounded.
    return PageOf({210.0 / 25.4 * TwipsPerInch, 297.0 / 25.4 * TwipsPerInch});
}

// Every measurement system other than `ImperialUSSystem` gets A4.
PageGeometry PageForLocale() {
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? LetterPage() : A4Page();
}

QFont LayoutFont(const ReportFont& font) {
    QFont f(font.name);
    // The style hint picks a fallback family when the named font is missing: a typewriter face for
    // any name containing "courier" in any case, sans serif for the rest.
    f.setStyleHint(font.name.contains(QStringLiteral("courier"), Qt::CaseInsensitive) ? QFont::TypeWriter
                                                                                      : QFont::SansSerif);
    // One font pixel is one twip, so a painter scaled to twips draws the text at its point size.
    f.setPixelSize(static_cast<int>(std::lround(font.pointSize * TwipsPerPoint)));
    f.setBold(font.bold);
    // Metrics at the layout's own size, not snapped to a screen's pixels.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Starting a page here means `pages_` is never empty, which `reserve` and the adders need for
// `pages_.back()`; an empty document still has one page.
ReportLayout::ReportLayout(const PageGeometry& geometry) : geometry_(geometry) {
    startPage();
}

ReportLayout::ReportLayout(const ReportDocument& document, const PageGeometry& geometry)
    : ReportLayout(geometry) {
    extend(document);
}

// `laidOut_` persists between calls, so calling again with the same document places only the
// blocks added since.
void ReportLayout::extend(const ReportDocument& document) {
    const std::vector<ReportBlock>& blocks = document.blocks();
    for (; laidOut_ < blocks.size(); ++laidOut_) {
        const ReportBlock& block = blocks[laidOut_];
        if (const auto* paragraph = std::get_if<ReportParagraph>(&block.content)) {
            addParagraph(*paragraph, block.font);
        } else if (const auto* table = std::get_if<ReportTable>(&block.content)) {
            addTable(*table, block.font);
        } else {
            // A page break always starts a new page, so two breaks in a row leave a blank page.
            startPage();
        }
    }
}

void ReportLayout::startPage() {
    pages_.emplace_back();
    y_ = geometry_.marginsTwips.top();
}

void ReportLayout::reserve(double height) {
    // Empty paragraphs move `y_` without adding texts, so they make the page count as used. On a
    // page that is still empty, an item taller than the content area is placed at once instead of
    // first leaving a blank page.
    const bool pageEmpty = pages_.back().texts.empty() && y_ == geometry_.marginsTwips.top();
    // On Letter, `contentBottom` is 15840 − 720 = 15120; with `y_` at 14900 and a height of 276,
    // 15176 > 15120 and a new page starts.
    if (!pageEmpty && y_ + height > geometry_.contentBottom()) startPage();
}

void ReportLayout::addParagraph(const ReportParagraph& paragraph, const ReportFont& font) {
    const QFont qfont = LayoutFont(font);
    const QFontMetricsF metrics(qfont);
    const double lineHeight = metrics.height();
    // An empty paragraph is a blank line: it takes one line height and can itself move on to a new
    // page.
    if (paragraph.text.isEmpty()) {
        reserve(lineHeight);
        y_ += lineHeight;
        return;
    }
    // `QTextLayout` only finds where lines wrap at the content width; x positions are computed
    // below by hand.
    QTextLayout textLayout(paragraph.text, qfont);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setTabStopDistance(TabStop);
    textLayout.setTextOption(option);
    textLayout.beginLayout();
    for (QTextLine line = textLayout.createLine(); line.isValid(); line = textLayout.createLine()) {
        // The width must be set before `textStart` and `textLength` give the line's text.
        line.setLineWidth(geometry_.contentWidth());
        // Reserving per line lets a long paragraph continue on the next page.
        reserve(lineHeight);
        // A tab moves on to the next tab stop; the pieces between tabs are placed one by one.
        const QStringList pieces = paragraph.text.mid(line.textStart(), line.textLength()).split(u'\t');
        double x = 0;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            // Moves to the next stop strictly after x: 0 → 720, 1000 → 1440, and 720 → 1440.
            if (i > 0) x = (std::floor(x / TabStop) + 1) * TabStop;
            if (!pieces[i].isEmpty())
                pages_.back().texts.push_back(
                    {{geometry_.marginsTwips.left() + x, y_ + metrics.ascent()}, pieces[i], font});
            // Empty pieces add no width, so consecutive tabs each move on one stop.
            x += metrics.horizontalAdvance(pieces[i]);
        }
        y_ += lineHeight;
    }
    textLayout.endLayout();
}

void ReportLayout::addTable(const ReportTable& table, const ReportFont& font) {
    const QFont qfont = LayoutFont(font);
    const QFontMetricsF metrics(qfont);
    // The font's height plus 10 twips above and 10 below.
    const double rowHeight = metrics.height() + 2 * CellPadding;
    for (const QStringList& row : table.rows) {
        // Rows are reserved one at a time, so a table can break between rows.
        reserve(rowHeight);
        double left = geometry_.marginsTwips.left();
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            const TableColumn& column = table.columns[c];
            // Indexing by column relies on every row having exactly one cell per column.
            const QString& text = row[static_cast<qsizetype>(c)];
            if (!text.trimmed().isEmpty()) {
                const double width = metrics.horizontalAdvance(text);
                double x = left + CellInset;
                // With a 2000-twip column and a 500-twip text, x is left + 60 for Left, left + 750
                // for Centre (no inset) and left + 1440 for Right.
                if (column.alignment == CellAlignment::Centre) x = left + (column.widthTwips - width) / 2;
                if (column.alignment == CellAlignment::Right)
                    x = left + column.widthTwips - CellInset - width;
                pages_.back().texts.push_back({{x, y_ + CellPadding + metrics.ascent()}, text, font});
            }
            left += column.widthTwips;
        }
        y_ += rowHeight;
    }
}

void ReportLayout::paint(QPainter& painter, int index) const {
    // An out-of-range index paints nothing.
    if (index < 0 || index >= pageCount()) return;
    painter.save();
    painter.setPen(Qt::black);
    for (const Text& text : pages_[static_cast<std::size_t>(index)].texts) {
        painter.setFont(LayoutFont(text.font));
        painter.drawText(text.baseline, text.text);
    }
    painter.restore();
}

QImage RenderPage(const ReportLayout& layout, int index, double dotsPerInch) {
    // At 96 dpi the scale is 96 / 1440 = 1/15, so a Letter page of 12240 × 15840 twips becomes 816
    // × 1056 pixels.
    const double scale = dotsPerInch / TwipsPerInch;
    const QSizeF paper = layout.geometry().paperTwips;
    QImage image(static_cast<int>(std::ceil(paper.width() * scale)),
                 static_cast<int>(std::ceil(paper.height() * scale)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    layout.paint(painter, index);
    return image;
}

} // namespace frontend
