#include "spreadsheet/safe_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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

// A save writes `.name.XXXXXX` beside `name` (mkostemp fills in the six characters).
bool IsTemporaryOf(const QString& entry, const QString& fileName) {
    const QString prefix = u'.' + fileName + u'.';
    if (entry.size() != prefix.size() + 6 || !entry.startsWith(prefix)) return false;
    for (qsizetype i = prefix.size(); i < entry.size(); ++i) {
        const char16_t c = entry[i].unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) return false;
    }
    return true;
}

// Removes the temporaries of `fileName` that no save writes any more: a save keeps its temporary
// locked until the rename, so one that can be locked was left by a save that never finished.
void RemoveStaleTemporaries(const QString& folder, const QString& fileName) {
    const QDir dir(folder);
    for (const QString& entry :
         dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!IsTemporaryOf(entry, fileName)) continue;
        const QByteArray path = QFile::encodeName(dir.filePath(entry));
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

// Makes a rename in the folder durable; a file system that cannot flush folders is left to itself.
int SyncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    const int error = ::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP ? errno : 0;
    ::close(fd);
    return error;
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
SaveSafely(const QString& path, const std::function<std::optional<FileError>(const TemporaryFile&)>& write) {
    if (path.isEmpty()) return SystemFileError(ENOENT);
    // Replace what a link points to, not the link.
    const QFileInfo target(path);
    const QString finalName = target.isSymLink() && target.exists() ? target.canonicalFilePath() : path;
    const QByteArray finalPath = QFile::encodeName(finalName);
    struct stat old {};
    const bool replacing = ::stat(finalPath.constData(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) return SystemFileError(EISDIR);

    const QFileInfo finalInfo(finalName);
    RemoveStaleTemporaries(finalInfo.absolutePath(), finalInfo.fileName());
    QByteArray temporaryPath = QFile::encodeName(finalInfo.absolutePath() + QStringLiteral("/.") +
                                                 finalInfo.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temporaryPath.data(), O_CLOEXEC);
    if (fd < 0) return SystemFileError(errno);
    // Held until the rename: the mark of a save in progress (a file system without locks has none).
    ::flock(fd, LOCK_EX | LOCK_NB);
    const auto abandon = [&](FileError error) {
        ::unlink(temporaryPath.constData());
        ::close(fd);
        return std::optional<FileError>(std::move(error));
    };
    if (auto error = write({QFile::decodeName(temporaryPath), fd})) return abandon(std::move(*error));
    if (::fchmod(fd, replacing ? (old.st_mode & 07777) : NewFileMode()) != 0)
        return abandon(SystemFileError(errno));
    if (::fsync(fd) != 0) return abandon(SystemFileError(errno));
    if (::rename(temporaryPath.constData(), finalPath.constData()) != 0)
        return abandon(SystemFileError(errno));
    ::close(fd);
    if (const int error = SyncFolder(QFile::encodeName(finalInfo.absolutePath())))
        return SystemFileError(error);
    return std::nullopt;
}

std::optional<FileError> SaveBytesSafely(const QString& path, const QByteArray& bytes) {
    return SaveSafely(path, [&bytes](const TemporaryFile& file) -> std::optional<FileError> {
        const char* data = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t written = ::write(file.fd, data, static_cast<std::size_t>(left));
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) return SystemFileError(errno);
            data += written;
            left -= written;
        }
        return std::nullopt;
    });
}

} // namespace frontend::spreadsheet
