// RptPrnt: the print values that a print command and the print dialog share while the dialog is
// open, and the print procedure that shows the dialog until it is left other than by Printer Setup.
// The values move with a direction code, as the store's do: IntoStore (0) stores, OutOfStore (1)
// fetches.
#ifndef FRONTEND_FIT_RPT_PRNT_H
#define FRONTEND_FIT_RPT_PRNT_H

#include <cstdint>
#include <functional>

namespace frontend {

struct PrintValues {
    std::int16_t copies = 1;
    std::int16_t firstPage = 1;
    std::int16_t lastPage = 1;
    std::int16_t pageCount = 0;
    bool allPages = true;
    bool cancelled = false;
    bool operator==(const PrintValues&) const = default;
};

class RptPrnt {
  public:
    void StorePrintValues(PrintValues& values, std::int16_t direction);
    void StorePrinterSetup(bool& requested, std::int16_t direction);

  private:
    PrintValues values_;
    bool printerSetup_ = false;
};

// Stores `values` and shows the dialog (which fetches and stores them itself) again and again while
// it was left through Printer Setup; returns the values as the dialog last stored them. The caller
// prints nothing when they say cancelled.
PrintValues RunPrintProcedure(RptPrnt& module, PrintValues values, const std::function<void()>& showDialog);

} // namespace frontend

#endif
