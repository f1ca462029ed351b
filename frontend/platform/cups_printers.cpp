/*
 * Lists the CUPS queues, finds the default one, and submits files to a queue. Destinations fetches
 * the destination array once per call and frees it afterwards.
 */
#include "platform/system_services.h"

#include <cups/cups.h>

namespace frontend {
namespace {

// The destinations known to CUPS, freed when it goes out of scope.
class Destinations {
  public:
    // cupsGetDests fills dests_ and returns how many entries it holds; on failure that is 0, and
    // the loops run zero times.
    Destinations() { count_ = cupsGetDests(&dests_); }
    ~Destinations() { cupsFreeDests(count_, dests_); }
    // A copy would free the same array twice.
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;
    const cups_dest_t* begin() const { return dests_; }
    const cups_dest_t* end() const { return dests_ + count_; }

  private:
    cups_dest_t* dests_ = nullptr;
    int count_ = 0;
};

} // namespace

QStringList CupsPrinters::list() {
    QStringList names;
    // The temporary lives until the loop ends. Entries with an instance are variants of a queue,
    // so each queue is listed once.
    for (const cups_dest_t& dest : Destinations())
        if (!dest.instance) names << QString::fromLocal8Bit(dest.name);
    return names;
}

QString CupsPrinters::defaultPrinter() {
    for (const cups_dest_t& dest : Destinations())
        if (dest.is_default) return QString::fromLocal8Bit(dest.name);
    // An empty name means CUPS reports no default.
    return {};
}

bool CupsPrinters::sendRaw(const QString& printer, const QString& filePath, const QString& jobTitle) {
    cups_option_t* options = nullptr;
    // cupsAddOption returns the new option count. "raw" makes CUPS pass the file to the printer
    // without filtering it.
    const int optionCount = cupsAddOption("raw", "true", 0, &options);
    const int job = cupsPrintFile(printer.toLocal8Bit().constData(), filePath.toLocal8Bit().constData(),
                                  jobTitle.toLocal8Bit().constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    // cupsPrintFile returns the job id, or 0 when submission fails.
    return job > 0;
}

PrintOutcome CupsPrinters::printPdf(const QString& printer, const QString& filePath,
                                    const QString& jobTitle) {
    const int job = cupsPrintFile(printer.toLocal8Bit().constData(), filePath.toLocal8Bit().constData(),
                                  jobTitle.toLocal8Bit().constData(), 0, nullptr);
    if (job > 0) return {true, {}};
    // The failure carries CUPS's own text for the last error.
    return {false, QString::fromUtf8(cupsLastErrorString())};
}

} // namespace frontend
