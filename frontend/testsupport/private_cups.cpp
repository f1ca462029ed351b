/*
 * Runs a private CUPS scheduler in a folder of its own so tests can print without touching the
 * system's printers. The constructor records CUPS_SERVER and calls start. start lays out the
 * folders, lets the daemon's lp user into them, links the system's filters, and writes both
 * configuration files plus a capture backend. It then launches cupsd in the foreground, points
 * CUPS_SERVER and libcups at the private socket, and polls lpstat -r until the scheduler answers.
 * addQueue creates printers whose jobs land as files in per-queue capture folders, and waitForJobs
 * polls those folders. The destructor stops the daemon and restores the environment.
 */
#include "private_cups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cups/cups.h>
#include <sys/stat.h>

namespace frontend::testing {
namespace {

// Compared against the encoded byte length, so non-ASCII folder names are measured as they reach
// the socket.
constexpr int MaxSocketPath = 107; // sun_path holds 108 bytes with the terminating NUL

// Called by the daemon with no arguments to list its devices, and with the job's id, user, title,
// copies, options and (maybe) file to print one job into the folder named by its device URI. The
// job is written under a temporary name and renamed, so a reader never sees half of it.
const char* const CaptureBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Test capture"'; exit 0; fi
umask 022
folder=${DEVICE_URI#capture:}
job=$(printf '%06d' "$1")
if [ -n "$6" ]; then cat "$6" > "$folder/.job-$job"; else cat > "$folder/.job-$job"; fi || exit 1
mv "$folder/.job-$job" "$folder/job-$job"
)";

// Succeeds only if the file opens, every byte is written and the permissions are applied. Any
// existing content is truncated.
bool WriteFile(const QString& path, const QByteArray& text, QFile::Permissions permissions) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size() &&
           file.setPermissions(permissions);
}

// Readable and traversable by every user (the daemon's helpers run as lp).
bool OpenToAll(const QString& path, bool writable) {
    // 0777 for folders the daemon writes into (logs, temp files, capture output) and 0755 for the
    // rest.
    return ::chmod(QFile::encodeName(path).constData(), writable ? 0777 : 0755) == 0;
}

} // namespace

// root_ is the absolute folder/cups, so every path derived from it is absolute. If start fails,
// error_ holds the reason.
PrivateCups::PrivateCups(const QString& folder)
    : root_(QDir(folder).absoluteFilePath(QStringLiteral("cups"))) {
    // Whether the variable was set is kept apart from its value, so the destructor can tell an
    // unset variable from an empty one.
    hadFormerServer_ = qEnvironmentVariableIsSet("CUPS_SERVER");
    formerServer_ = qgetenv("CUPS_SERVER");
    if (!start()) daemon_.kill();
}

// A graceful stop is tried first, with up to 10 s for cupsd to exit. Only then is it killed, with
// a further 5 s wait.
PrivateCups::~PrivateCups() {
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        if (!daemon_.waitForFinished(10000)) {
            daemon_.kill();
            daemon_.waitForFinished(5000);
        }
    }
    // The environment is restored whether or not start succeeded, since start may have changed it
    // before failing.
    if (hadFormerServer_)
        qputenv("CUPS_SERVER", formerServer_);
    else
        qunsetenv("CUPS_SERVER");
    cupsSetServer(nullptr); // libcups reads the variable again
}

QString PrivateCups::socketPath() const {
    return root_ + QStringLiteral("/cups.sock");
}

QString PrivateCups::captureFolder(const QString& queue) const {
    return root_ + QStringLiteral("/out-") + queue;
}

bool PrivateCups::start() {
    // The length is checked before any folder is made, so a path that is too long leaves nothing
    // behind.
    if (QFile::encodeName(socketPath()).size() > MaxSocketPath) {
        error_ = QStringLiteral("the socket path is too long for a local socket: ") + socketPath();
        return false;
    }
    const QDir root(root_);
    // The empty entry makes root_ itself.
    for (const char* sub : {"", "/log", "/spool", "/cache", "/state", "/tmp", "/serverbin/backend"}) {
        if (!QDir().mkpath(root_ + QString::fromLatin1(sub))) {
            error_ = QStringLiteral("cannot make the folder ") + root_ + QString::fromLatin1(sub);
            return false;
        }
    }
    // The parent of root_ is opened too, because lp must be able to traverse into the tree. The &&
    // chain stops at the first chmod that fails.
    bool opened = OpenToAll(QFileInfo(root_).absolutePath(), false) && OpenToAll(root_, false) &&
                  OpenToAll(root_ + QStringLiteral("/serverbin"), false) &&
                  OpenToAll(root_ + QStringLiteral("/serverbin/backend"), false);
    for (const char* sub : {"/log", "/tmp"})
        opened = opened && OpenToAll(root_ + QString::fromLatin1(sub), true);
    if (!opened) {
        error_ = QStringLiteral("cannot open the folders to the daemon's user");
        return false;
    }
    // The system's filters and helpers, and a backend of our own.
    for (const char* sub : {"filter", "daemon", "cgi-bin", "notifier", "monitor", "driver"}) {
        const QString link = root_ + QStringLiteral("/serverbin/") + QString::fromLatin1(sub);
        if (!QFileInfo::exists(link))
            QFile::link(QStringLiteral("/usr/lib/cups/") + QString::fromLatin1(sub), link);
    }
    // Equivalent to mode 0755 for the backend script. The configuration files get 0644.
    const QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::ExeOther;
    const QFile::Permissions readable =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QByteArray r = root_.toLocal8Bit();
    const QByteArray logs = "ErrorLog " + r + "/log/error_log\nAccessLog " + r + "/log/access_log\nPageLog " +
                            r + "/log/page_log\n";
    // The daemon listens only on the private socket and does not browse or share printers. Every
    // location, /admin included, allows all, so lpadmin needs no credentials.
    const QByteArray cupsd = "Listen " + socketPath().toLocal8Bit() +
                             "\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultShared No\n" + logs +
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n";
    // Every server path points into root_ except DataDir, which uses the system's shared data.
    const QByteArray files = "ServerRoot " + r + "\nRequestRoot " + r + "/spool\nCacheDir " + r +
                             "/cache\nStateDir " + r + "/state\nTempDir " + r + "/tmp\nServerBin " + r +
                             "/serverbin\nDataDir /usr/share/cups\nUser lp\nGroup lp\n" + logs;
    if (!WriteFile(root_ + QStringLiteral("/cupsd.conf"), cupsd, readable) ||
        !WriteFile(root_ + QStringLiteral("/cups-files.conf"), files, readable) ||
        !WriteFile(root_ + QStringLiteral("/serverbin/backend/capture"), CaptureBackend, executable)) {
        error_ = QStringLiteral("cannot write the daemon's configuration in ") + root_;
        return false;
    }

    daemon_.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground so QProcess owns it. -c and -s name the two generated
    // configuration files.
    daemon_.start(QStringLiteral("cupsd"), {QStringLiteral("-f"), QStringLiteral("-c"), root_ + "/cupsd.conf",
                                            QStringLiteral("-s"), root_ + "/cups-files.conf"});
    if (!daemon_.waitForStarted(10000)) {
        error_ = QStringLiteral("cupsd does not start (install cups-daemon): ") + daemon_.errorString();
        return false;
    }
    // The variable reaches the client programs started later, and cupsSetServer redirects libcups
    // inside this process.
    qputenv("CUPS_SERVER", socketPath().toLocal8Bit());
    cupsSetServer(socketPath().toLocal8Bit().constData());

    // Ready when the scheduler answers on its socket.
    QElapsedTimer clock;
    clock.start();
    // Polls for up to 20 s, stopping early if the daemon exits. The socket file alone is not
    // enough: lpstat -r must report "is running".
    while (clock.elapsed() < 20000) {
        if (daemon_.state() == QProcess::NotRunning) break;
        if (QFileInfo::exists(socketPath())) {
            QProcess status;
            status.start(QStringLiteral("lpstat"), {QStringLiteral("-r")});
            if (status.waitForFinished(5000) && status.exitCode() == 0 &&
                status.readAllStandardOutput().contains("is running"))
                return true;
        }
        QThread::msleep(50);
    }
    // Channels are merged, so this holds the daemon's own output and errors.
    error_ = QStringLiteral("cupsd did not come up: ") + QString::fromLocal8Bit(daemon_.readAll());
    return false;
}

// Fails on a 20 s timeout, a crash or a non-zero exit code. The client's output and Qt's error
// string are kept in error_.
bool PrivateCups::runClient(const QString& program, const QStringList& arguments) {
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(program, arguments);
    if (!client.waitForFinished(20000) || client.exitStatus() != QProcess::NormalExit ||
        client.exitCode() != 0) {
        error_ = program + u' ' + arguments.join(u' ') + QStringLiteral(" failed: ") +
                 QString::fromLocal8Bit(client.readAll()) + client.errorString();
        return false;
    }
    return true;
}

// The capture folder must exist and be writable by lp before lpadmin points the queue's capture:
// URI at it.
bool PrivateCups::addQueue(const QString& name) {
    if (!running()) return false;
    const QString out = captureFolder(name);
    if (!QDir().mkpath(out) || !OpenToAll(out, true)) {
        error_ = QStringLiteral("cannot make the capture folder ") + out;
        return false;
    }
    if (!runClient(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"),
                                               QStringLiteral("-v"), "capture:" + out}))
        return false;
    // Only the first queue added here is made the default, and hasQueue_ is set only after that
    // succeeds.
    if (!hasQueue_ && !runClient(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name})) return false;
    hasQueue_ = true;
    return true;
}

// The queue stays defined but refuses new jobs.
bool PrivateCups::rejectJobs(const QString& name) {
    return running() && runClient(QStringLiteral("cupsreject"), {name});
}

// Returns as soon as at least count finished jobs exist, or returns whatever is there once the
// timeout has passed, so the list can be shorter than count.
QStringList PrivateCups::waitForJobs(const QString& queue, int count,
                                     std::chrono::milliseconds timeout) const {
    const QDir out(captureFolder(queue));
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // The backend names its files by the job's id, zero-padded, so the names sort as the jobs came.
        const QStringList names = out.entryList({QStringLiteral("job-*")}, QDir::Files, QDir::Name);
        // The folder is listed before the timeout is checked, so even a zero timeout returns one
        // listing.
        if (names.size() >= count || clock.elapsed() > timeout.count()) {
            QStringList paths;
            for (const QString& name : names)
                paths << out.absoluteFilePath(name);
            return paths;
        }
        QThread::msleep(100);
    }
}

} // namespace frontend::testing
