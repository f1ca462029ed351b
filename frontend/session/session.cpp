/*
 * Gives the edition code and the program path, and puts the session record and the stored error
 * modes into their starting state.
 */
#include "session/session.h"

#include "session/store.h"

#include <QDir>

namespace frontend {

QString EditionCode(Edition edition) {
    return edition == Edition::Linear ? QStringLiteral("LIN") : QStringLiteral("NON");
}

QString ProgramPath(const QString& programFolder) {
    QString path = programFolder.trimmed();
    if (!path.endsWith(QDir::separator())) path += QDir::separator();
    return path;
}

void StartUp(Session& session, DataStore& store, const QString& programFolder) {
    std::int16_t yKind = YKindNotSet, ySub = 0, xMode = XModeNotSet;
    float yValue = 0, xValue = 0;
    bool notByDialog = false;
    // The not-set modes are written through the store operations, with both byDialog flags false.
    StoreYMode(store, yKind, ySub, yValue, IntoStore, notByDialog);
    StoreXMode(store, xMode, xValue, IntoStore, notByDialog);

    // A default Session makes every flag false and every string empty before CrLf and AppPath are
    // filled in.
    session = Session{};
    session.CrLf = QStringLiteral("\r\n");
    session.AppPath = ProgramPath(programFolder);
}

} // namespace frontend
