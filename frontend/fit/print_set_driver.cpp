/*
 * Works on a copy of RptPrnt's print values. The constructor reads them out of the store, and the
 * dialog's range choices, boxes and scroll bar change only the copy. ok, cancel and printerSetup
 * write the copy back into the store. A box's text is taken only after accepted has parsed it with
 * TrapInt and checked it against the page count, the first page or MaxCopies.
 */
#include "fit/print_set_driver.h"

#include "session/helpers.h"
#include "session/store.h"
#include "session/utilcore_calls.h"

namespace frontend {
namespace {

constexpr qsizetype MaxBoxText = 20; // what trapint is given of a box

} // namespace

PrintSetDriver::PrintSetDriver(RptPrnt& module) : module_(module) {
    module_.StorePrintValues(values_, OutOfStore);
}

bool PrintSetDriver::onePage() const {
    // With pageCount 5, firstPage 5 and allPages set, only the last page prints and this is true;
    // firstPage 3 with the same values gives false.
    return values_.pageCount == 1 || (values_.firstPage == values_.pageCount && values_.allPages);
}

QString PrintSetDriver::allCaption() const {
    if (onePage()) return QStringLiteral("All (one page)");
    return QStringLiteral("All") + StrStyle(values_.pageCount) + QStringLiteral(" pages");
}

QString PrintSetDriver::boxText(Box box) const {
    switch (box) {
    case Box::From:
        return QString::number(values_.firstPage);
    case Box::To:
        return QString::number(values_.lastPage);
    case Box::Copies:
        return QString::number(values_.copies);
    }
    return {};
}

void PrintSetDriver::chooseAll() {
    values_.firstPage = 1;
    values_.lastPage = values_.pageCount;
    values_.allPages = true;
}

void PrintSetDriver::choosePages(const QString& fromText, const QString& toText) {
    // Each box is checked on its own and a refused text keeps the old value; the last page is
    // checked against the first page as it stands after the first box was handled.
    if (const auto first = accepted(Box::From, fromText)) values_.firstPage = *first;
    if (const auto last = accepted(Box::To, toText)) values_.lastPage = *last;
    values_.allPages = false;
}

std::optional<std::int16_t> PrintSetDriver::accepted(Box box, const QString& text) const {
    // TrapInt sees at most the first 20 characters of the trimmed text; when it yields no number
    // the box refuses the text.
    const std::optional<std::int16_t> value = TrapInt(text.trimmed().left(MaxBoxText));
    if (!value) return std::nullopt;
    switch (box) {
    case Box::From:
        if (*value <= 0 || *value > values_.pageCount) return std::nullopt;
        break;
    case Box::To:
        if (*value <= 0 || *value > values_.pageCount || *value < values_.firstPage) return std::nullopt;
        break;
    case Box::Copies:
        if (*value < 1 || *value > MaxCopies) return std::nullopt;
        break;
    }
    return value;
}

bool PrintSetDriver::leave(Box box, const QString& text) {
    const std::optional<std::int16_t> value = accepted(box, text);
    if (!value) return false;
    switch (box) {
    case Box::From:
        values_.firstPage = *value;
        break;
    case Box::To:
        values_.lastPage = *value;
        break;
    case Box::Copies:
        values_.copies = *value;
        break;
    }
    return true;
}

void PrintSetDriver::scrollCopies(int copies) {
    if (copies >= 1 && copies <= MaxCopies) values_.copies = static_cast<std::int16_t>(copies);
}

void PrintSetDriver::ok() {
    module_.StorePrintValues(values_, IntoStore);
}

void PrintSetDriver::cancel() {
    // A cancel still writes the values back, marked cancelled, so the stored values record the
    // cancel.
    values_.cancelled = true;
    module_.StorePrintValues(values_, IntoStore);
}

void PrintSetDriver::printerSetup() {
    // Marks in the store that printer setup was asked for, then stores the current values as OK
    // does.
    bool requested = true;
    module_.StorePrinterSetup(requested, IntoStore);
    module_.StorePrintValues(values_, IntoStore);
}

} // namespace frontend
