/*
 * Turns two points on a laid-out page into a run of text pieces, and that run back into copied
 * text or highlight boxes. The selection holds only two indices into the page's piece list, so
 * every call must be given the same layout and page index again. PiecesOf checks the page index.
 * NearestPiece maps a point to a piece by first finding its line and then the closest piece across
 * it. The boxes come from PieceArea, which measures each piece in its own font.
 */
#include "fit/report_selection.h"

#include <QFontMetricsF>

#include <cmath>

namespace frontend {
namespace {

// A null result for a page index outside the layout lets each caller return early instead of
// indexing past the vector.
const std::vector<ReportLayout::Text>* PiecesOf(const ReportLayout& layout, int index) {
    if (index < 0 || index >= layout.pageCount()) return nullptr;
    return &layout.pages()[static_cast<std::size_t>(index)].texts;
}

// The piece nearest a point in reading order: on the first line that does not end above the point
// (else the last line), the piece nearest it across. -1 on an empty page.
int NearestPiece(const std::vector<ReportLayout::Text>& pieces, QPointF point) {
    if (pieces.empty()) return -1;
    std::size_t lineStart = 0;
    // Pieces come line by line, left to right: find the line, then the piece on it.
    for (std::size_t i = 0; i < pieces.size();) {
        std::size_t end = i;
        // Pieces with exactly the same baseline y count as one line, so the pieces of a line must
        // share the very same baseline value.
        while (end < pieces.size() && pieces[end].baseline.y() == pieces[i].baseline.y())
            ++end;
        lineStart = i;
        // When the point is below every line, lineStart is left at the last line's first piece, so
        // a drag past the end of the text still reaches the last line.
        if (PieceArea(pieces[i]).bottom() >= point.y()) break;
        i = end;
    }
    int nearest = static_cast<int>(lineStart);
    double best = INFINITY;
    for (std::size_t i = lineStart;
         i < pieces.size() && pieces[i].baseline.y() == pieces[lineStart].baseline.y(); ++i) {
        const QRectF area = PieceArea(pieces[i]);
        // Only the horizontal gap counts, and it is zero inside a piece. On a tie the earlier
        // piece wins, because the test is strict. For example, with pieces spanning 100–200 and
        // 300–400 and the point at 260, the gaps are 60 and 40, so the second piece is chosen.
        const double distance = point.x() < area.left()    ? area.left() - point.x()
                                : point.x() > area.right() ? point.x() - area.right()
                                                           : 0.0;
        if (distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

} // namespace

QRectF PieceArea(const ReportLayout::Text& piece) {
    const QFontMetricsF metrics(LayoutFont(piece.font));
    // The top of the box is the baseline minus the font's ascent, its width is the advance of the
    // untrimmed text, and its height is the font's full line height.
    return {piece.baseline.x(), piece.baseline.y() - metrics.ascent(), metrics.horizontalAdvance(piece.text),
            metrics.height()};
}

void ReportSelection::select(const ReportLayout& layout, int index, QPointF from, QPointF to) {
    clear();
    const auto* pieces = PiecesOf(layout, index);
    if (!pieces || pieces->empty()) return;
    const int a = NearestPiece(*pieces, from), b = NearestPiece(*pieces, to);
    // Ordering the two ends lets a drag run upward or backward and still keep first_ <= last_.
    first_ = std::min(a, b);
    last_ = std::max(a, b);
}

void ReportSelection::selectAll(const ReportLayout& layout, int index) {
    clear();
    const auto* pieces = PiecesOf(layout, index);
    if (!pieces || pieces->empty()) return;
    first_ = 0;
    last_ = static_cast<int>(pieces->size()) - 1;
}

QString ReportSelection::text(const ReportLayout& layout, int index) const {
    const auto* pieces = PiecesOf(layout, index);
    // If the page now has fewer pieces than when the selection was made, nothing is copied rather
    // than reading past the list.
    if (isEmpty() || !pieces || last_ >= static_cast<int>(pieces->size())) return {};
    QString text;
    for (int i = first_; i <= last_; ++i) {
        const ReportLayout::Text& piece = (*pieces)[static_cast<std::size_t>(i)];
        // A tab goes between pieces on the same baseline and a line break between different
        // baselines, so that table cells land in spreadsheet columns.
        if (i > first_)
            text +=
                piece.baseline.y() == (*pieces)[static_cast<std::size_t>(i - 1)].baseline.y() ? u'\t' : u'\n';
        text += piece.text.trimmed();
    }
    return text + u'\n';
}

std::vector<QRectF> ReportSelection::areas(const ReportLayout& layout, int index) const {
    const auto* pieces = PiecesOf(layout, index);
    std::vector<QRectF> result;
    if (isEmpty() || !pieces) return result;
    // Unlike text, this still returns the boxes of the selected pieces that remain when the page
    // has shrunk.
    for (int i = first_; i <= last_ && i < static_cast<int>(pieces->size()); ++i)
        result.push_back(PieceArea((*pieces)[static_cast<std::size_t>(i)]));
    return result;
}

} // namespace frontend
