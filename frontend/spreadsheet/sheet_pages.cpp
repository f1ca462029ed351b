/*
 * Lays out a sheet's print area, or its used range when no print area is set, as a grid of pages
 * and paints them. The constructor splits the columns and the rows separately into runs that fit
 * the room left after headings and footer, then pairs every column run with every row run, so the
 * pages go down the rows of one column band before moving across. paint draws one stored CellRange
 * in point units. print sets up that point scale on a device and calls paint for each page of each
 * copy.
 */
#include "spreadsheet/sheet_pages.h"

#include "spreadsheet/cell_reference.h"
#include "spreadsheet/sheet_table_model.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace frontend::spreadsheet {
namespace {

constexpr double HeadingWidth = 36;  // points: the row numbers' column
constexpr double HeadingHeight = 15; // points: the column letters' row
constexpr double FooterHeight = 20;  // points: the page number below the cells
constexpr double CellPadding = 2;    // points between a cell's border and its text

QFont PrintFont() {
    // The SansSerif hint lets another sans-serif face stand in where Arial is missing; 10 points
    // is the size for headings, footer and any cell whose format sets no font.
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(10);
    return font;
}

// The painter's unit is already one point: a font's size in points becomes its size in units, which
// the device would otherwise scale a second time by its resolution.
QFont OnPage(QFont font) {
    // A font whose point size is not set falls back to 10. Rounding turns 10.5 points into 11
    // units, and the floor of 1 keeps a tiny size from becoming 0.
    font.setPixelSize(std::max(1, qRound(font.pointSizeF() > 0 ? font.pointSizeF() : 10)));
    return font;
}

// Splits first..last into runs whose sizes (each at least one item) fit into `room`.
template <typename Size> std::vector<std::pair<int, int>> Runs(int first, int last, double room, Size size) {
    std::vector<std::pair<int, int>> runs;
    int start = first;
    double used = 0;
    // A run closes before item i only when i is not the run's first item, so an item larger than
    // room still gets a run of its own. Example: sizes 50, 60, 40 with room 100 give (first,
    // first) and (first+1, first+2). The run closes because 50 + 60 > 100, and then 60 + 40 = 100
    // still fits.
    for (int i = first; i <= last; ++i) {
        const double s = size(i);
        if (i > start && used + s > room) {
            runs.emplace_back(start, i - 1);
            start = i;
            used = 0;
        }
        used += s;
    }
    // The open run is always added, so a range with first <= last yields at least one run.
    runs.emplace_back(start, last);
    return runs;
}

} // namespace

// Example: 8.43 characters gives (59.01 + 5) × 0.75 ≈ 48.0 points; a zero or negative width takes
// no room at all.
double ColumnWidthPoints(double characters) {
    // A character of the default font is 7 pixels at 96 dpi, with 5 pixels of margin.
    return characters <= 0 ? 0 : (characters * 7 + 5) * 0.75;
}

SheetPages::SheetPages(const Workbook& workbook, int sheet, QSizeF pageSize, SheetPrintOptions options)
    : workbook_(workbook), sheet_(sheet), pageSize_(pageSize), options_(options) {
    area_ = workbook.printArea(sheet);
    // With neither a print area nor a used range, pages_ stays empty and count() is 0.
    if (!area_) area_ = workbook.book().sheet(sheet).usedRange();
    if (!area_) return;
    // The room for cells is the page less the footer, and less the heading column and row when
    // headings are on.
    const double width = pageSize.width() - (options.headings ? HeadingWidth : 0);
    const double height = pageSize.height() - FooterHeight - (options.headings ? HeadingHeight : 0);
    const auto columns = Runs(area_->left, area_->right, width,
                              [&](int col) { return ColumnWidthPoints(workbook.columnWidth(sheet, col)); });
    const auto rows =
        Runs(area_->top, area_->bottom, height, [&](int row) { return workbook.rowHeight(sheet, row); });
    // Column runs are outside and row runs inside. With 2 column runs and 3 row runs, pages 1–3
    // are the first band of columns from top to bottom, and pages 4–6 are the second.
    for (const auto& [left, right] : columns)
        for (const auto& [top, bottom] : rows)
            pages_.push_back({top, left, bottom, right});
}

void SheetPages::paint(QPainter& painter, int page) const {
    // page must be within 1..count(), because cells() indexes pages_ directly.
    const CellRange range = cells(page);
    const QFont base = OnPage(PrintFont());
    // The cells start after the heading column and row when these are shown.
    const double x0 = options_.headings ? HeadingWidth : 0;
    const double y0 = options_.headings ? HeadingHeight : 0;
    QPen grid(QColor(0xC0, 0xC0, 0xC0));
    grid.setWidthF(0.5);

    double y = y0;
    for (int row = range.top; row <= range.bottom; ++row) {
        const double h = workbook_.rowHeight(sheet_, row);
        double x = x0;
        if (options_.headings) {
            painter.setFont(base);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, y, HeadingWidth, h), Qt::AlignCenter, QString::number(row));
        }
        for (int col = range.left; col <= range.right; ++col) {
            const double w = ColumnWidthPoints(workbook_.columnWidth(sheet_, col));
            const QRectF cell(x, y, w, h);
            if (options_.gridlines) {
                painter.setPen(grid);
                painter.drawRect(cell);
            }
            const QString text = workbook_.displayText(sheet_, row, col);
            if (!text.isEmpty()) {
                // When CellFont returns nothing for a format without font settings, the shared
                // base font is used. Otherwise the format's font, built on the print font, is
                // turned into point units.
                const std::optional<QFont> font = CellFont(workbook_.format(sheet_, row, col), PrintFont());
                painter.setFont(font ? OnPage(*font) : base);
                painter.setPen(Qt::black);
                // The padding insets the text from the gridline on both sides, but not vertically.
                painter.drawText(cell.adjusted(CellPadding, 0, -CellPadding, 0),
                                 CellAlignment(workbook_, sheet_, row, col), text);
            }
            x += w;
        }
        y += h;
    }
    // The column letters and the footer are drawn after the cells, so the font and pen the last
    // cell left set are replaced here.
    painter.setFont(base);
    painter.setPen(Qt::black);
    if (options_.headings) {
        double x = x0;
        for (int col = range.left; col <= range.right; ++col) {
            const double w = ColumnWidthPoints(workbook_.columnWidth(sheet_, col));
            painter.drawText(QRectF(x, 0, w, HeadingHeight), Qt::AlignCenter, ColumnLetters(col));
            x += w;
        }
    }
    // The footer sits in the bottom FooterHeight points of the printable rectangle, a strip the
    // constructor kept free of cells.
    painter.drawText(QRectF(0, pageSize_.height() - FooterHeight, pageSize_.width(), FooterHeight),
                     Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Page %1").arg(page));
}

bool SheetPages::print(QPagedPaintDevice& device, int first, int last, int copies) const {
    // A last of 0 or beyond the count means the final page, and a first below 1 becomes 1.
    if (last <= 0 || last > count()) last = count();
    first = std::max(first, 1);
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // One painter unit is one point; the origin is the printable rectangle's corner.
    const double scale = device.logicalDpiX() / 72.0;
    painter.scale(scale, scale);
    // newPage is called only between pages: a successful begin already gives the device a first
    // page, so calling it before the first page would leave that page blank.
    bool firstPage = true;
    for (int copy = 1; copy <= copies; ++copy)
        for (int page = first; page <= last; ++page) {
            if (!firstPage) device.newPage();
            firstPage = false;
            paint(painter, page);
        }
    // end()'s result is returned, so a job that cannot be finished reports false.
    return painter.end();
}

} // namespace frontend::spreadsheet
