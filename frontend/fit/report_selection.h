// Selecting text on a page of the report, as the report view lets a student do with the mouse: the
// pieces of text (a line of a paragraph, a table cell) from the one nearest the point where the drag
// began to the one nearest where it ended, in reading order. Copied, the pieces of one line are
// separated by tabs and the lines by line breaks, so that a table pastes into a spreadsheet in columns.
#ifndef FRONTEND_FIT_REPORT_SELECTION_H
#define FRONTEND_FIT_REPORT_SELECTION_H

#include "fit/report_layout.h"

#include <QRectF>

namespace frontend {

class ReportSelection {
  public:
    // Nothing selected.
    bool isEmpty() const { return first_ < 0; }
    void clear() { first_ = last_ = -1; }

    // The pieces of page `index` (0-based) between two points of the page, in twips.
    void select(const ReportLayout& layout, int index, QPointF from, QPointF to);
    // Every piece of page `index`.
    void selectAll(const ReportLayout& layout, int index);

    // The selected pieces as text: tabs between the pieces of a line, a line break after each line.
    QString text(const ReportLayout& layout, int index) const;
    // Where the selected pieces lie on the page, in twips (for painting the highlight).
    std::vector<QRectF> areas(const ReportLayout& layout, int index) const;

  private:
    int first_ = -1, last_ = -1; // pieces of the page, first_ <= last_
};

// The box of one piece of text on its page, in twips.
QRectF PieceArea(const ReportLayout::Text& piece);

} // namespace frontend

#endif
