// The fit report on paper and in PDF: the pages the preview shows, painted by the same layout onto a
// PDF writer or a printer, so what is printed or saved is what the student saw.
#ifndef FRONTEND_FIT_REPORT_OUTPUT_H
#define FRONTEND_FIT_REPORT_OUTPUT_H

#include "fit/report_layout.h"
#include "platform/printers.h"

#include <vector>

class QIODevice;
class QPagedPaintDevice;

namespace frontend {

// The pages (0-based) that printing pages firstPage to lastPage (1-based) with `copies` copies sends,
// in order: the whole range once for each copy, so the copies come out collated.
std::vector<int> PrintPlan(int firstPage, int lastPage, int copies);

// Paints `pages` (0-based, in order, one sheet each) on a printer or PDF writer, whose page is set
// to the layout's paper with no margins of its own. False when the device cannot be painted on.
bool PaintPages(const ReportLayout& layout, QPagedPaintDevice& device, const std::vector<int>& pages);

// Every page as a PDF document written into `out`. The text stays text, in its own fonts, embedded.
bool WriteReportPdf(const ReportLayout& layout, QIODevice& out, const QString& title, const QString& creator);

// Prints the planned pages as one job on `printer`: they are painted on a QPrinter into a PDF file
// in `tempFolder`, which the spooler converts for the printer and which is removed afterwards.
PrintOutcome PrintReport(const ReportLayout& layout, const std::vector<int>& plan, Printers& printers,
                         const QString& printer, const QString& tempFolder, const QString& jobTitle);

} // namespace frontend

#endif
