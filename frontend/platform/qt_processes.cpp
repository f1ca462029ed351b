#include "platform/system_services.h"

#include <QProcess>

namespace frontend {
namespace {

// The child's standard output goes where ours goes, so a talkative child never fills a pipe nobody
// reads; its standard error is kept for the messages it explains a failure with.
void Prepare(QProcess& process) {
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
}

ProcessRun Ended(QProcess& process) {
    ProcessRun run;
    run.started = true;
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = run.crashed ? -1 : process.exitCode();
    run.errorOutput = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

} // namespace

bool QtProcesses::start(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

bool QtProcesses::startWatched(const QString& program, const QStringList& arguments, Finished finished) {
    auto* process = new QProcess(&watched_);
    Prepare(*process);
    QObject::connect(process, &QProcess::finished, process, [process, finished = std::move(finished)] {
        finished(Ended(*process));
        process->deleteLater();
    });
    process->start(program, arguments);
    if (process->waitForStarted(-1)) return true;
    delete process;
    return false;
}

ProcessRun QtProcesses::run(const QString& program, const QStringList& arguments) {
    QProcess process;
    Prepare(process);
    process.start(program, arguments);
    if (!process.waitForStarted(-1)) return {};
    process.waitForFinished(-1);
    return Ended(process);
}

} // namespace frontend
