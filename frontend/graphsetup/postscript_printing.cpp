/*
 * Checks and sends the graph's PostScript or PDF file to a named printer, and reports each outcome
 * through dialogs_. print reads the whole PostScript file first, then checks that the printer is
 * in the system list, then sends the file raw. printPdf skips the read and hands the PDF to the
 * printer's ordinary print path. Both show the same confirmation message on success. The name last
 * left in the printer list is kept in remembered_ and offered first by initialPrinter.
 */
#include "graphsetup/postscript_printing.h"

#include <QFile>
#include <QFileInfo>

namespace frontend {
namespace {

const QString CrLf = QStringLiteral("\r\n");

struct ReadError {
    int number;
    QString description;
};

// The failure as a classic run-time error number and its description.
ReadError Describe(const QFile& file) {
    // Tested in order. A missing file gives 53. An opened file with no error can only have failed
    // by being empty, which gives 62. Any other failure gives 75 with Qt's error text.
    if (!QFileInfo::exists(file.fileName())) return {53, QStringLiteral("File not found")};
    if (file.error() == QFileDevice::NoError) return {62, QStringLiteral("Input past end of file")}; // empty
    return {75, QStringLiteral("Path/File access error: ") + file.errorString()};
}

} // namespace

PostScriptPrinting::PostScriptPrinting(Dialogs& dialogs, Printers& printers, QString productWord)
    : dialogs_(dialogs), printers_(printers), productWord_(std::move(productWord)) {}

QString PostScriptPrinting::initialPrinter() {
    // An empty remembered name falls back to the system's default printer.
    return remembered_.isEmpty() ? printers_.defaultPrinter() : remembered_;
}

bool PostScriptPrinting::ReadPSFile(const QString& fileName) {
    QFile file(fileName);
    // All three must hold: the file opens, has at least one byte, and raised no error while being
    // read; an empty file fails.
    if (file.open(QIODevice::ReadOnly) && !file.readAll().isEmpty() && file.error() == QFileDevice::NoError)
        return true;
    const ReadError error = Describe(file);
    dialogs_.message(QStringLiteral("Unexpected error--") + productWord_ +
                     QStringLiteral(" was unable to open the PGPlot PostScript file containing this graph.") +
                     CrLf + QStringLiteral("Please inform the Physics Dept.") + CrLf + CrLf +
                     QStringLiteral("Error number is ") + QString::number(error.number) + CrLf +
                     QStringLiteral("Error description is ") + error.description + CrLf +
                     QStringLiteral("Error source is ") + productWord_);
    return false;
}

bool PostScriptPrinting::printerKnown(const QString& printer) {
    // The name must match an entry of the current list exactly; otherwise no send is attempted.
    if (printers_.list().contains(printer)) return true;
    dialogs_.message(productWord_ + QStringLiteral(" was unable to open the printer ") + printer + CrLf +
                     QStringLiteral("Please inform the Physics Dept. if this problem persists."));
    return false;
}

void PostScriptPrinting::reportSent(const QString& printer) {
    dialogs_.message(
        productWord_ + QStringLiteral(" has sent your graph to the printer ") + printer +
        QStringLiteral(".  This printing routine is new--please report any problems to the Physics "
                       "Department."));
}

bool PostScriptPrinting::SendPSFile(const QString& file, const QString& printer) {
    if (!printerKnown(printer)) return false;
    if (!printers_.sendRaw(printer, file, GraphJobTitle)) {
        dialogs_.message(productWord_ +
                         QStringLiteral(" was unable to send the PostScript file to the printer ") + printer +
                         CrLf + QStringLiteral("Be sure the printer is turned on and operating properly."));
        return false;
    }
    return true;
}

bool PostScriptPrinting::print(const QString& postScriptFile, const QString& printer) {
    // The read comes first, so an unreadable file is reported before the printer is checked. The
    // closing message follows only when both steps succeed.
    if (!ReadPSFile(postScriptFile) || !SendPSFile(postScriptFile, printer)) return false;
    reportSent(printer);
    return true;
}

bool PostScriptPrinting::printPdf(const QString& pdfFile, const QString& printer) {
    if (!printerKnown(printer)) return false;
    // When the job is refused, outcome.reason is placed between the printer name and the advice
    // line of the message.
    const PrintOutcome outcome = printers_.printPdf(printer, pdfFile, GraphJobTitle);
    if (!outcome.accepted) {
        dialogs_.message(productWord_ + QStringLiteral(" was unable to send the graph to the printer ") +
                         printer + CrLf + outcome.reason + CrLf +
                         QStringLiteral("Be sure the printer is turned on and operating properly."));
        return false;
    }
    reportSent(printer);
    return true;
}

} // namespace frontend
