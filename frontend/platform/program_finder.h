// ProgramFinder: where an outside program (Ghostscript, a PostScript viewer) is installed.
#ifndef FRONTEND_PLATFORM_PROGRAM_FINDER_H
#define FRONTEND_PLATFORM_PROGRAM_FINDER_H

#include <QString>
#include <QStringList>

namespace frontend {

class ProgramFinder {
  public:
    virtual ~ProgramFinder() = default;
    // The full path of the executable `name`, or empty when it is not installed.
    virtual QString find(const QString& name) = 0;
};

// Looks on the PATH, then in the folders where programs are usually installed when the PATH of a
// program started from a desktop menu lacks them.
class SystemProgramFinder final : public ProgramFinder {
  public:
    static const QStringList UsualFolders;
    QString find(const QString& name) override;
};

} // namespace frontend

#endif
