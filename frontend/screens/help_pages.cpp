/*
 * Maps each screen's help context number to the HTML page that answers it. Several contexts share
 * one page: About opens the contents page, and each sub-screen (data entry options, X error mode,
 * fitting function, print graph) opens its parent screen's page.
 */
#include "screens/help_pages.h"

namespace frontend {

// Builds a new map on each call. The keys are the HelpContext numbers, so a context left out here
// has no page in the map.
std::map<int, QString> HelpPageByContext() {
    return {
        {HelpContext::Contents, QStringLiteral("contents.html")},
        {HelpContext::Start, QStringLiteral("start.html")},
        {HelpContext::Home, QStringLiteral("home.html")},
        {HelpContext::About, QStringLiteral("contents.html")},
        {HelpContext::Data, QStringLiteral("data.html")},
        {HelpContext::DataEntryOptions, QStringLiteral("data.html")},
        {HelpContext::ErrorModes, QStringLiteral("errormodes.html")},
        {HelpContext::XErrorMode, QStringLiteral("errormodes.html")},
        {HelpContext::Fit, QStringLiteral("fit.html")},
        {HelpContext::FittingFunction, QStringLiteral("fit.html")},
        {HelpContext::UserFunction, QStringLiteral("userfunction.html")},
        {HelpContext::Graph, QStringLiteral("pgplot.html")},
        {HelpContext::PrintGraph, QStringLiteral("pgplot.html")},
        {HelpContext::Spreadsheet, QStringLiteral("spreadsheet.html")},
    };
}

} // namespace frontend
