/*
 * Runs a command-line tool and keeps its standard output only when it ran to a normal exit with
 * code 0 within two minutes. The two PDF helpers build on this: one splits pdftotext's text into
 * pages, the other picks one "Field: value" line out of pdfinfo's report.
 */
#include "tool_output.h"

#include <QProcess>
#include <QRegularExpression>

namespace frontend::testing {

std::optional<QByteArray> ToolOutput(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    // A timeout, a crash or a nonzero exit code all give nullopt, so callers cannot tell those
    // apart.
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return tool.readAllStandardOutput();
}

QStringList PdfPageTexts(const QString& pdf) {
    const std::optional<QByteArray> text =
        ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!text) return {};
    QStringList pages = QString::fromUtf8(*text).split(u'\f');
    // Text ending in a form feed splits with an empty last piece: "a\fb\f" gives "a", "b", "", and
    // dropping it leaves two pages.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    for (QString& page : pages)
        page = page.simplified();
    return pages;
}

QString PdfInfo(const QString& pdf, const char* field) {
    const QString info =
        QString::fromUtf8(ToolOutput(QStringLiteral("pdfinfo"), {pdf}).value_or(QByteArray()));
    // MultilineOption lets ^ and $ match at each line, so "Pages:   3" yields "3"; a missing field
    // yields an empty string.
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(QString::fromLatin1(field)),
                                  QRegularExpression::MultilineOption);
    return line.match(info).captured(1).trimmed();
}

} // namespace frontend::testing
