// Processes: starting other programs with an argument list (never through a shell).
#ifndef FRONTEND_PLATFORM_PROCESSES_H
#define FRONTEND_PLATFORM_PROCESSES_H

#include <QString>
#include <QStringList>
#include <functional>

namespace frontend {

// How a program that was waited for ended.
struct ProcessRun {
    bool started = false;
    bool crashed = false; // ended by a signal, not by itself
    int exitCode = -1;
    QString errorOutput; // what it wrote to its standard error
    bool succeeded() const { return started && !crashed && exitCode == 0; }
};

class Processes {
  public:
    using Finished = std::function<void(const ProcessRun&)>;

    virtual ~Processes() = default;
    // Starts the program and returns at once; it runs on after this program ends. False when it could
    // not be started.
    virtual bool start(const QString& program, const QStringList& arguments) = 0;
    // Starts the program and returns at once; `finished` is called from the event loop when it has
    // ended. False (and no call) when it could not be started.
    virtual bool startWatched(const QString& program, const QStringList& arguments, Finished finished) = 0;
    // Starts the program and waits for its end.
    virtual ProcessRun run(const QString& program, const QStringList& arguments) = 0;
};

} // namespace frontend

#endif
