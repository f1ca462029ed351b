// Runs a command-line tool that a test checks its output with (pdfinfo, pdftotext, unrtf, gs, python3)
// and returns the bytes it wrote on its standard output, or nothing when it could not run or failed.
#ifndef FRONTEND_TESTSUPPORT_TOOL_OUTPUT_H
#define FRONTEND_TESTSUPPORT_TOOL_OUTPUT_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace frontend::testing {

std::optional<QByteArray> ToolOutput(const QString& program, const QStringList& arguments);

} // namespace frontend::testing

#endif
