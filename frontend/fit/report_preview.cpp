/*
 * Shows one page of a `ReportLayout` on a plain child widget, `paper_`, whose paint and mouse
 * events are handled through an event filter. `paper_` takes the viewport's width and keeps the
 * paper's proportions. The ratio of that width to the paper width in twips scales painting from
 * twips to pixels and, inverted, mouse positions from pixels to twips. The selection always
 * belongs to page `page_` − 1. `dragStart_` holds the press point in twips while a drag is under
 * way.
 */
#include "fit/report_preview.h"

#include <QMouseEvent>
#include <QPainter>

namespace frontend {

// `paper_` is created without a parent; `setWidget` gives it to the scroll area.
ReportPreview::ReportPreview(QWidget* parent) : QScrollArea(parent), paper_(new QWidget) {
    setObjectName(QStringLiteral("vsPrn"));
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignHCenter);
    paper_->installEventFilter(this);
    paper_->setCursor(Qt::IBeamCursor);
    setWidget(paper_);
}

void ReportPreview::setLayout(const ReportLayout* layout) {
    layout_ = layout;
    // `page_` returns to 1 even when the layout is null.
    page_ = 1;
    clearSelection();
    // The new layout's paper can have other proportions, so the page is resized before it is
    // repainted.
    resizePage();
    paper_->update();
}

void ReportPreview::setCurrentPage(int page) {
    // Without a layout, or for a page out of range, the current page stays.
    if (!layout_ || page < 1 || page > layout_->pageCount()) return;
    page_ = page;
    clearSelection();
    paper_->update();
}

void ReportPreview::selectAll() {
    if (!layout_) return;
    selection_.selectAll(*layout_, page_ - 1);
    paper_->update();
    emit selectionChanged(hasSelection());
}

QString ReportPreview::selectedText() const {
    return layout_ ? selection_.text(*layout_, page_ - 1) : QString();
}

void ReportPreview::clearSelection() {
    // The drag ends even when nothing is selected. The signal goes out only when a selection
    // existed, so listeners do not get repeated false.
    dragStart_.reset();
    if (selection_.isEmpty()) return;
    selection_.clear();
    paper_->update();
    emit selectionChanged(false);
}

QPointF ReportPreview::twips(QPointF point) const {
    // A page 816 pixels wide on Letter (12240 twips) gives a scale of 1/15, so the point (100, 50)
    // becomes (1500, 750).
    const double scale = layout_ ? paper_->width() / layout_->geometry().paperTwips.width() : 1.0;
    return point / scale;
}

void ReportPreview::select(QPointF to) {
    if (!layout_ || !dragStart_) return;
    selection_.select(*layout_, page_ - 1, *dragStart_, twips(to));
    paper_->update();
    emit selectionChanged(hasSelection());
}

void ReportPreview::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    resizePage();
}

void ReportPreview::resizePage() {
    const QSizeF paper = layout_ ? layout_->geometry().paperTwips : LetterPage().paperTwips;
    // The viewport's width less 20, but at least 200: a viewport of 836 gives 816 × 1154 on A4.
    const int width = std::max(200, viewport()->width() - 20);
    paper_->resize(width, static_cast<int>(width * paper.height() / paper.width()));
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the paint event, so the plain widget does not paint over the page.
    if (watched == paper_ && event->type() == QEvent::Paint) {
        QPainter painter(paper_);
        // `paint` does not fill the paper, so it is made white here.
        painter.fillRect(paper_->rect(), Qt::white);
        if (layout_) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            const double scale = paper_->width() / layout_->geometry().paperTwips.width();
            painter.scale(scale, scale);
            layout_->paint(painter, page_ - 1);
            QColor highlight = palette().color(QPalette::Highlight);
            highlight.setAlpha(90);
            // The highlight goes over the text at alpha 90, so the text shows through.
            for (const QRectF& area : selection_.areas(*layout_, page_ - 1))
                painter.fillRect(area, highlight);
        }
        return true;
    }
    const QEvent::Type type = event->type();
    if (watched != paper_ ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return QScrollArea::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        // Only Shift with no other modifier counts.
        if (mouse->button() == Qt::RightButton && mouse->modifiers() == Qt::ShiftModifier) {
            emit styleToggleRequested();
            return true;
        }
        if (mouse->button() == Qt::LeftButton) {
            clearSelection();
            dragStart_ = twips(mouse->position());
            // Focus moves to the view so that its keys, such as the arrows, act on it.
            setFocus(Qt::MouseFocusReason);
            return true;
        }
        break;
    case QEvent::MouseMove:
        // Moving without the left button held does nothing.
        if (dragStart_ && (mouse->buttons() & Qt::LeftButton)) {
            select(mouse->position());
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton && dragStart_) {
            // A click without movement selects nothing; after a drag, the release point ends the
            // selection.
            if (twips(mouse->position()) != *dragStart_) select(mouse->position());
            dragStart_.reset();
            return true;
        }
        break;
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace frontend
