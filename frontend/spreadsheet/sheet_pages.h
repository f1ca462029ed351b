// A sheet on paper: its print area (or else every cell in use) cut into pages that hold whole
// columns and rows at their widths and heights, down the columns first and then across, each page
// painted with the cells as the grid shows them, optional gridlines and row and column headings, and
// the page number at the foot.
#ifndef FRONTEND_SPREADSHEET_SHEET_PAGES_H
#define FRONTEND_SPREADSHEET_SHEET_PAGES_H

#include "spreadsheet/workbook.h"

#include <QRectF>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace frontend::spreadsheet {

// A column width in characters as points on paper (and on the screen at 96 dpi, × 4/3 pixels).
double ColumnWidthPoints(double characters);

struct SheetPrintOptions {
    bool gridlines = true;
    bool headings = false;
};

class SheetPages {
  public:
    // The pages of `sheet` on paper whose printable rectangle is `pageSize` points.
    SheetPages(const Workbook& workbook, int sheet, QSizeF pageSize, SheetPrintOptions options);

    int count() const { return static_cast<int>(pages_.size()); }
    // The cells printed, or nothing for a sheet with nothing to print.
    std::optional<CellRange> area() const { return area_; }
    // The cells of page `page` (from 1).
    CellRange cells(int page) const { return pages_[static_cast<std::size_t>(page - 1)]; }
    // Paints page `page` with the painter's unit being one point, the origin at the printable
    // rectangle's top left corner.
    void paint(QPainter& painter, int page) const;

    // Every page (or pages first..last) on the device, one after another, `copies` times over.
    bool print(QPagedPaintDevice& device, int first = 1, int last = 0, int copies = 1) const;

  private:
    const Workbook& workbook_;
    int sheet_;
    QSizeF pageSize_;
    SheetPrintOptions options_;
    std::optional<CellRange> area_;
    std::vector<CellRange> pages_;
};

} // namespace frontend::spreadsheet

#endif
