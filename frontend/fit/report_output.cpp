/*
 * Sends laid-out pages to paged devices. `PaintPages` is the shared step: it sets the device's
 * page to the layout's paper with no margins, scales the painter so that one unit is one twip, and
 * paints each listed page on its own sheet. `WriteReportPdf` passes it every page through a
 * `QPdfWriter`. `PrintReport` passes it a plan, such as one from `PrintPlan`, through a `QPrinter`
 * writing a temporary PDF, which `Printers::printPdf` then sends.
 */
#include "fit/report_output.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryFile>

#include <numeric>

namespace frontend {
namespace {

constexpr double TwipsPerPoint = 20.0;

// The layout's paper with no margins: the layout keeps its own.
QPageLayout PaperOf(const ReportLayout& layout) {
    // Twips divided by 20 are points: Letter's 12240 twips are 612 pt.
    const QSizeF paper = layout.geometry().paperTwips / TwipsPerPoint;
    // `FuzzyMatch` lets a size close to a standard one be taken as that standard size.
    return QPageLayout(QPageSize(paper, QPageSize::Point, QString(), QPageSize::FuzzyMatch),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

std::vector<int> AllPages(const ReportLayout& layout) {
    std::vector<int> pages(static_cast<std::size_t>(layout.pageCount()));
    std::iota(pages.begin(), pages.end(), 0);
    return pages;
}

} // namespace

// First page 2, last page 3 and 2 copies give {1, 2, 1, 2}; no copies, or a first page after the
// last, give an empty plan.
std::vector<int> PrintPlan(int firstPage, int lastPage, int copies) {
    std::vector<int> plan;
    for (int copy = 0; copy < copies; ++copy)
        for (int page = firstPage; page <= lastPage; ++page)
            plan.push_back(page - 1);
    return plan;
}

bool PaintPages(const ReportLayout& layout, QPagedPaintDevice& device, const std::vector<int>& pages) {
    // The page layout is set before `begin`, so the first sheet already has the layout's paper.
    device.setPageLayout(PaperOf(layout));
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const double scale = device.logicalDpiX() / TwipsPerInch;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // `begin` has already opened the first sheet, so a new one is started only between pages.
        if (i > 0) device.newPage();
        // Save and restore keep the scale from compounding from one page to the next.
        painter.save();
        painter.scale(scale, scale);
        layout.paint(painter, pages[i]);
        painter.restore();
    }
    return painter.end();
}

bool WriteReportPdf(const ReportLayout& layout, QIODevice& out, const QString& title,
                    const QString& creator) {
    QPdfWriter writer(&out);
    writer.setTitle(title);
    writer.setCreator(creator);
    return PaintPages(layout, writer, AllPages(layout));
}

PrintOutcome PrintReport(const ReportLayout& layout, const std::vector<int>& plan, Printers& printers,
                         const QString& printer, const QString& tempFolder, const QString& jobTitle) {
    // The file is removed when `document` is destroyed as this function returns, so `printPdf`
    // must be finished with it by then.
    QTemporaryFile document(QDir(tempFolder).filePath(QStringLiteral("fitreport-XXXXXX.pdf")));
    if (!document.open()) return {false, QStringLiteral("The print file cannot be made in ") + tempFolder};
    // It is opened only so that a file with a unique name exists; closing it lets `QPrinter` write
    // to that path.
    document.close();
    QPrinter paper(QPrinter::HighResolution);
    paper.setOutputFormat(QPrinter::PdfFormat);
    paper.setOutputFileName(document.fileName());
    // Full page stops the printer from adding margins of its own; the layout's margins are already
    // in the drawing.
    paper.setFullPage(true);
    paper.setDocName(jobTitle);
    if (!PaintPages(layout, paper, plan))
        return {false, QStringLiteral("The print file cannot be written in ") + tempFolder};
    return printers.printPdf(printer, document.fileName(), jobTitle);
}

} // namespace frontend
