// Printing the graph's PostScript file: the printer list of the print dialog and the job itself,
// sent unchanged (raw) to a PostScript printer. Messages go through Dialogs; the dialog's widgets
// live in the screen.
#ifndef FRONTEND_GRAPHSETUP_POSTSCRIPT_PRINTING_H
#define FRONTEND_GRAPHSETUP_POSTSCRIPT_PRINTING_H

#include "platform/dialogs.h"
#include "platform/printers.h"

#include <QString>
#include <QStringList>

namespace frontend {

// The name the spooler shows for a graph's job.
inline const QString GraphJobTitle = QStringLiteral("MyDoc");

class PostScriptPrinting {
  public:
    PostScriptPrinting(Dialogs& dialogs, Printers& printers, QString productWord);

    // The printers of the system, and the one the list shows first: the name left in the list the
    // last time, else the default printer.
    QStringList printerNames() { return printers_.list(); }
    QString initialPrinter();
    // Leaving the list remembers its text for the rest of the run.
    void rememberPrinter(const QString& name) { remembered_ = name; }

    // OK: reads the file and sends it to the printer as one raw job. True after the closing message
    // (the dialog closes); false after a message that says what failed (the dialog stays open).
    bool print(const QString& postScriptFile, const QString& printer);

    // OK by the Ghostscript route: the PDF that Ghostscript made of the graph goes to the printer as
    // an ordinary job, converted by the spooler for that printer. The same messages as print().
    bool printPdf(const QString& pdfFile, const QString& printer);

    // Reads the whole file, to be sure it can be printed; false after the message.
    bool ReadPSFile(const QString& file);
    // Sends the file to the printer; false after the message.
    bool SendPSFile(const QString& file, const QString& printer);

  private:
    bool printerKnown(const QString& printer);
    void reportSent(const QString& printer);

    Dialogs& dialogs_;
    Printers& printers_;
    QString productWord_;
    QString remembered_;
};

} // namespace frontend

#endif
