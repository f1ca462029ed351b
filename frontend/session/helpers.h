// Small helpers shared by the screens.
#ifndef FRONTEND_SESSION_HELPERS_H
#define FRONTEND_SESSION_HELPERS_H

#include "session/session.h"

#include <optional>

namespace frontend {

// True when a fit may start: data, a Y error mode and a function, and with X errors allowed an X
// error mode too.
bool FitReady(const Session& session);

// The product word: "Tessaly" for "LIN", "Quorvex" for "NON", empty otherwise.
QString EditionWord(const QString& editionCode);
QString EditionWord(Edition edition);

// The caption of a screen that shows the data set's name: "Quorvex -- Home Screen [name] ".
QString DataScreenCaption(Edition edition, const QString& screenName, const QString& dataName);

// The Y error mode as the home and data screens' label shows it; nothing when the label keeps its
// text (mode not set, or "none" while no Y mode is set).
std::optional<QString> YModeLabel(const Session& session, const DataStore& store);
// The X error mode label of the home screen.
QString XModeLabel(const Session& session, const DataStore& store);

// An integer as it is joined into a message: one leading blank when it is not negative (" 16000").
QString StrStyle(long long value);

} // namespace frontend

#endif
