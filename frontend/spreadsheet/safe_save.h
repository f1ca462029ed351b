// Saving a file without ever destroying the old one before the new one is complete: the new
// content goes into a temporary file `.name.XXXXXX` in the same folder, locked while it is being
// written, flushed to the disk and renamed over the old file (keeping its permissions; a link is
// followed to the file it names), and the folder is flushed. Temporaries that an interrupted save
// left (unlocked ones) are removed first. The same steps as the data files' TextFile::Save.
#ifndef FRONTEND_SPREADSHEET_SAFE_SAVE_H
#define FRONTEND_SPREADSHEET_SAFE_SAVE_H

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace frontend::spreadsheet {

// A failure as the user is told about it: a run-time error number and its description.
struct FileError {
    int number = 0;
    QString description;
};

// The error for a system error code (errno): 76 "Path not found", 70 "Permission denied", 61 "Disk
// full", 57 "Device I/O error", 67 "Too many files", else 75 "Path/File access error".
FileError SystemFileError(int code);

// The temporary file a save writes: its path, and a descriptor open for writing.
struct TemporaryFile {
    QString path;
    int fd;
};

// Saves `path` through `write`, which fills the empty temporary file (through its descriptor or
// its path) and returns an error or nothing. Returns the first error; unless it came after the
// rename (flushing the folder), the old file is then as it was and the temporary file is gone.
std::optional<FileError>
SaveSafely(const QString& path, const std::function<std::optional<FileError>(const TemporaryFile&)>& write);

// Saves `bytes` as the whole content of `path`, as SaveSafely does.
std::optional<FileError> SaveBytesSafely(const QString& path, const QByteArray& bytes);

} // namespace frontend::spreadsheet

#endif
