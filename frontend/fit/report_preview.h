// The report view of the fit screen: one page of the laid-out report at a time, scaled to the
// view's width, in a scroll area (the arrow keys scroll the page). Dragging the mouse over the page
// selects its text (report_selection.h), which the fit screen's Edit menu copies.
#ifndef FRONTEND_FIT_REPORT_PREVIEW_H
#define FRONTEND_FIT_REPORT_PREVIEW_H

#include "fit/report_layout.h"
#include "fit/report_selection.h"

#include <QScrollArea>
#include <optional>

namespace frontend {

class ReportPreview final : public QScrollArea {
    Q_OBJECT
  public:
    explicit ReportPreview(QWidget* parent = nullptr);

    // Shows the first page of a new layout (the view keeps its own reference; the layout must live on).
    void setLayout(const ReportLayout* layout);
    int pageCount() const { return layout_ ? layout_->pageCount() : 0; }
    int currentPage() const { return page_; } // 1-based
    void setCurrentPage(int page);

    // The selection on the page shown; a new layout or another page drops it.
    bool hasSelection() const { return !selection_.isEmpty(); }
    void selectAll();
    // The selected text, pieces of a line separated by tabs, one line per line.
    QString selectedText() const;

  signals:
    void selectionChanged(bool hasSelection);
    // Shift + right mouse button on the page.
    void styleToggleRequested();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void resizePage();
    // A point of the page widget in the layout's twips.
    QPointF twips(QPointF point) const;
    void select(QPointF to);
    void clearSelection();

    const ReportLayout* layout_ = nullptr;
    int page_ = 1;
    QWidget* paper_;
    ReportSelection selection_;
    std::optional<QPointF> dragStart_; // in twips, while the left button is down on the page
};

} // namespace frontend

#endif
