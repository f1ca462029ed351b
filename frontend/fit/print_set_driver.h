// The rules of the print dialog ("Print Fit Report") without its widgets: what it shows when it
// loads, and what each range choice, box and button does to the print values kept by RptPrnt.
#ifndef FRONTEND_FIT_PRINT_SET_DRIVER_H
#define FRONTEND_FIT_PRINT_SET_DRIVER_H

#include "fit/rpt_prnt.h"

#include <QString>
#include <optional>

namespace frontend {

inline constexpr std::int16_t MaxCopies = 20;

class PrintSetDriver {
  public:
    enum class Box { From, To, Copies };

    // Loading: the values the print command stored.
    explicit PrintSetDriver(RptPrnt& module);

    const PrintValues& values() const { return values_; }
    // The report counts as one page when it has one, or when only its last page (the summary) is
    // printed: then the page range cannot be chosen.
    bool onePage() const;
    // "All (one page)", or "All " + the page count + " pages".
    QString allCaption() const;
    // What a box shows: the first page, the last page, the copies.
    QString boxText(Box box) const;

    // "All": every page. "Pages": the range in the page boxes (what they hold is always a taken value
    // unless the student is typing in one; then the range it had stays).
    void chooseAll();
    void choosePages(const QString& fromText, const QString& toText);
    // Typing in a page box means a range of pages.
    void pageTyped() { values_.allPages = false; }
    // Leaving a box: true when its text is taken. False when it is refused: the dialog beeps, shows
    // boxText(box) again with the text selected and keeps the focus there. A page outside 1 to the
    // page count (or a last page before the first) and copies outside 1 to 20 are refused.
    bool leave(Box box, const QString& text);
    // The copies scroll bar.
    void scrollCopies(int copies);

    // OK, Cancel and Printer Setup store the values for the print procedure.
    void ok();
    void cancel();
    void printerSetup();

  private:
    // The number a box holds if it is one that box takes, else nothing.
    std::optional<std::int16_t> accepted(Box box, const QString& text) const;

    RptPrnt& module_;
    PrintValues values_;
};

} // namespace frontend

#endif
