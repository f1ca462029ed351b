// A CUPS daemon of a test's own, for tests that print through the real spooler without touching the
// machine's CUPS. Its configuration, socket, spool and logs live in one folder of the test; each
// queue added hands every job it receives, unchanged, to a capture backend that writes it into a
// folder as one file. While the object lives, the CUPS clients of this process (libcups, QPrinter,
// and lp / lpstat / lpadmin started from it) talk to this daemon and to no other.
//
//     QTemporaryDir folder;
//     PrivateCups cups(folder.path());
//     if (!cups.running()) GTEST_SKIP() << cups.error().toStdString();
//     ASSERT_TRUE(cups.addQueue("Lab")) << cups.error().toStdString();
//     ... print to "Lab" ...
//     const QStringList jobs = cups.waitForJobs("Lab", 1);   // the captured job files, oldest first
//
// Needs the packages cups-daemon, cups-client and cups. The daemon runs its backends as the user
// lp, so the folder given is made readable and traversable by others (its parents must be, as /tmp
// is); the socket's path must stay below 108 characters.
#ifndef FRONTEND_TESTSUPPORT_PRIVATE_CUPS_H
#define FRONTEND_TESTSUPPORT_PRIVATE_CUPS_H

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <chrono>

namespace frontend::testing {

class PrivateCups {
  public:
    // Starts the daemon in `folder`, which must exist and outlive the object.
    explicit PrivateCups(const QString& folder);
    // Stops the daemon and gives the process back its former CUPS server.
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool running() const { return error_.isEmpty(); }
    // What went wrong last (starting the daemon, adding a queue); empty while all is well.
    const QString& error() const { return error_; }
    // The socket the daemon listens on (what CUPS_SERVER names while the object lives).
    QString socketPath() const;

    // Adds an enabled queue that accepts jobs and captures them. The first queue added becomes the
    // default destination.
    bool addQueue(const QString& name);
    // Makes a queue refuse new jobs, as a printer taken out of service does.
    bool rejectJobs(const QString& name);

    // The files of the queue's captured jobs, oldest first, once there are at least `count` of
    // them or the time is up (then fewer are returned).
    QStringList waitForJobs(const QString& queue, int count,
                            std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;

  private:
    bool start();
    bool runClient(const QString& program, const QStringList& arguments);
    QString captureFolder(const QString& queue) const;

    QString root_;
    QProcess daemon_;
    QString error_;
    QByteArray formerServer_;
    bool hadFormerServer_ = false;
    bool hasQueue_ = false;
};

} // namespace frontend::testing

#endif
