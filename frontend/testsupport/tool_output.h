// Runs a command-line tool that a test checks its output with (pdfinfo, pdftotext, unrtf, gs, python3)
// and returns the bytes it wrote on its standard output, or nothing when it could not run or failed;
// and what the PDF tools say of a PDF file.
#ifndef FRONTEND_TESTSUPPORT_TOOL_OUTPUT_H
#define FRONTEND_TESTSUPPORT_TOOL_OUTPUT_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace frontend::testing {

std::optional<QByteArray> ToolOutput(const QString& program, const QStringList& arguments);

// The text pdftotext finds on each page of a PDF file, blanks run together (empty when it failed).
QStringList PdfPageTexts(const QString& pdf);
// A field of what pdfinfo says of a PDF file ("Pages", "Page size", "Title"), empty when missing.
QString PdfInfo(const QString& pdf, const char* field);

} // namespace frontend::testing

#endif
