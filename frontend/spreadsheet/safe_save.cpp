#include "spreadsheet/safe_save.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace frontend::spreadsheet {
namespace {

// The permissions a newly created file would get.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

FileError SystemFileError(int code) {
    switch (code) {
    case ENOENT:
    case ENOTDIR:
        return {76, QStringLiteral("Path not found")};
    case EACCES:
    case EPERM:
    case EROFS:
        return {70, QStringLiteral("Permission denied")};
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return {61, QStringLiteral("Disk full")};
    case EIO:
        return {57, QStringLiteral("Device I/O error")};
    case EMFILE:
    case ENFILE:
        return {67, QStringLiteral("Too many files")};
    default:
        return {75, QStringLiteral("Path/File access error")};
    }
}

std::optional<FileError>
SaveSafely(const QString& path,
           const std::function<std::optional<FileError>(const QString& temporaryPath)>& write) {
    if (path.isEmpty()) return SystemFileError(ENOENT);
    const QFileInfo target(path);
    const QString finalName = target.isSymLink() && target.exists() ? target.canonicalFilePath() : path;
    const QByteArray finalPath = QFile::encodeName(finalName);
    struct stat old {};
    const bool replacing = ::stat(finalPath.constData(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) return SystemFileError(EISDIR);

    const QFileInfo finalInfo(finalName);
    const QString folder = finalInfo.absolutePath();
    QByteArray temporaryPath =
        QFile::encodeName(folder + QStringLiteral("/.") + finalInfo.fileName() + QStringLiteral(".XXXXXX"));
    const int created = ::mkstemp(temporaryPath.data());
    if (created < 0) return SystemFileError(errno);
    ::close(created);
    const auto abandon = [&temporaryPath](FileError error) {
        ::unlink(temporaryPath.constData());
        return std::optional<FileError>(std::move(error));
    };

    if (auto error = write(QFile::decodeName(temporaryPath))) return abandon(std::move(*error));

    const int fd = ::open(temporaryPath.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return abandon(SystemFileError(errno));
    const bool flushed =
        ::fchmod(fd, replacing ? (old.st_mode & 07777) : NewFileMode()) == 0 && ::fsync(fd) == 0;
    const int flushError = errno;
    if (::close(fd) != 0 || !flushed) return abandon(SystemFileError(flushed ? errno : flushError));
    if (::rename(temporaryPath.constData(), finalPath.constData()) != 0)
        return abandon(SystemFileError(errno));
    // The rename itself reaches the disk with the folder.
    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return std::nullopt;
}

std::optional<FileError> SaveBytesSafely(const QString& path, const QByteArray& bytes) {
    return SaveSafely(path, [&bytes](const QString& temporaryPath) -> std::optional<FileError> {
        const int fd = ::open(QFile::encodeName(temporaryPath).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) return SystemFileError(errno);
        const char* data = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t written = ::write(fd, data, static_cast<std::size_t>(left));
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) {
                const int error = errno;
                ::close(fd);
                return SystemFileError(error);
            }
            data += written;
            left -= written;
        }
        if (::close(fd) != 0) return SystemFileError(errno);
        return std::nullopt;
    });
}

} // namespace frontend::spreadsheet
