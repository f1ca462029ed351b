// Printers: the system's printer list, raw jobs (the file goes to the printer unchanged) and PDF
// documents (the spooler converts them for the printer).
#ifndef FRONTEND_PLATFORM_PRINTERS_H
#define FRONTEND_PLATFORM_PRINTERS_H

#include <QString>
#include <QStringList>

namespace frontend {

// What the spooler answered to a job.
struct PrintOutcome {
    bool accepted = false;
    QString reason; // why the job was refused, in the spooler's words
};

class Printers {
  public:
    virtual ~Printers() = default;
    virtual QStringList list() = 0;
    // The default printer's name, empty when there is none.
    virtual QString defaultPrinter() = 0;
    // Sends the file's bytes to the printer as one job; false when the job was not accepted.
    virtual bool sendRaw(const QString& printer, const QString& filePath, const QString& jobTitle) = 0;
    // Sends a PDF file as one job. The file may be removed once this returns.
    virtual PrintOutcome printPdf(const QString& printer, const QString& filePath,
                                  const QString& jobTitle) = 0;
};

} // namespace frontend

#endif
