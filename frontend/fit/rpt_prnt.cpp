/*
 * Keeps the print values and the Printer Setup flag between a print command and its dialog, and
 * shows the dialog again and again until it is closed without asking for Printer Setup.
 */
#include "fit/rpt_prnt.h"

#include "session/store.h"

namespace frontend {

void RptPrnt::StorePrintValues(PrintValues& values, std::int16_t direction) {
    if (direction == IntoStore)
        values_ = values;
    else if (direction == OutOfStore)
        values = values_;
}

void RptPrnt::StorePrinterSetup(bool& requested, std::int16_t direction) {
    if (direction == IntoStore)
        printerSetup_ = requested;
    else if (direction == OutOfStore)
        requested = printerSetup_;
}

PrintValues RunPrintProcedure(RptPrnt& module, PrintValues values, const std::function<void()>& showDialog) {
    for (;;) {
        // The cancelled flag is cleared before each showing, so a cancel from a pass that went on
        // to Printer Setup does not carry into the next pass.
        values.cancelled = false;
        module.StorePrintValues(values, IntoStore);
        showDialog();
        bool setup = false;
        module.StorePrinterSetup(setup, OutOfStore);
        module.StorePrintValues(values, OutOfStore);
        if (!setup) return values;
        // Resetting the flag in the module matters: without it, a pass whose dialog never touches
        // the flag would read the old true and loop again.
        setup = false;
        module.StorePrinterSetup(setup, IntoStore);
    }
}

} // namespace frontend
