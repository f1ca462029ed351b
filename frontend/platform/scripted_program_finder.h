// A ProgramFinder for tests: the programs a test says are installed, and the names asked for.
#ifndef FRONTEND_PLATFORM_SCRIPTED_PROGRAM_FINDER_H
#define FRONTEND_PLATFORM_SCRIPTED_PROGRAM_FINDER_H

#include "platform/program_finder.h"

#include <QMap>

namespace frontend {

class ScriptedProgramFinder final : public ProgramFinder {
  public:
    void install(const QString& name, const QString& path) { installed_.insert(name, path); }
    QString find(const QString& name) override {
        asked_ << name;
        return installed_.value(name);
    }
    const QStringList& asked() const { return asked_; }

  private:
    QMap<QString, QString> installed_;
    QStringList asked_;
};

} // namespace frontend

#endif
