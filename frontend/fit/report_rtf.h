// The fit report as an RTF document for word processors, written from the report document itself:
// each paragraph in its font, size and weight; each table as an RTF table with the document's column
// widths and alignments and no borders; the page breaks; the paper and margins of the layout.
#ifndef FRONTEND_FIT_REPORT_RTF_H
#define FRONTEND_FIT_REPORT_RTF_H

#include "fit/report_document.h"
#include "fit/report_layout.h"

#include <QByteArray>

namespace frontend {

// The whole RTF text. It is plain 7-bit ASCII: characters of the Windows Latin-1 page are written as
// their code ("\'b1" is the plus-minus sign), any other as its Unicode number.
QByteArray ReportRtf(const ReportDocument& document, const PageGeometry& page);

} // namespace frontend

#endif
