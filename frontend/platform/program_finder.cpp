/*
 * Finds an executable by name on the PATH first, then in a fixed list of usual install folders,
 * and returns an empty string when neither holds it.
 */
#include "platform/program_finder.h"

#include <QStandardPaths>

namespace frontend {

const QStringList SystemProgramFinder::UsualFolders = {
    QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin"),  QStringLiteral("/bin"),
    QStringLiteral("/opt/local/bin"), QStringLiteral("/snap/bin"),
};

QString SystemProgramFinder::find(const QString& name) {
    const QString onPath = QStandardPaths::findExecutable(name);
    return onPath.isEmpty() ? QStandardPaths::findExecutable(name, UsualFolders) : onPath;
}

} // namespace frontend
