/*
 * Writes a file whole through a sibling file: writeWholeFile checks the target with isReplaceable,
 * creates path + "." + six random characters + ".part" with createUniqueFile, fills it with
 * writeAll and fsync, checks the target again, renames the sibling over it and flushes the folder
 * with syncFolder. If a step fails after the sibling exists, the sibling is removed and the old
 * file is left as it was.
 */
#include <common/whole_file.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace common {
namespace {

// Each try draws one of 62^6 names; createUniqueFile gives up after 100 names that already exist.
constexpr int kNameAttempts = 100;
constexpr std::string_view kNameCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string randomPart() {
    // Seeded once per process from std::random_device; each call then draws six characters from
    // kNameCharacters.
    static std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kNameCharacters.size() - 1);
    std::string part(6, ' ');
    for (char& c : part)
        c = kNameCharacters[pick(generator)];
    return part;
}

// The folder that syncFolder flushes: "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".".
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return false;
        // Without this check, a write that returns zero bytes for a non-empty buffer would loop
        // forever, so it is reported as EIO.
        if (put == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

int syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    // A file system that cannot flush a folder says so with EINVAL or ENOTSUP; there is nothing more to do.
    const int error = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP ? 0 : errno;
    ::close(fd);
    return error;
}

std::optional<CreatedFile> createUniqueFile(std::string_view prefix, std::string_view suffix) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string path = std::string(prefix) + randomPart() + std::string(suffix);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) return CreatedFile{std::move(path), fd};
        // Only a name clash is retried. O_EXCL with O_CREAT also refuses an existing link, so a
        // link counts as a clash. Any other error, such as a missing folder, ends the search at
        // once.
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

bool isReplaceable(const std::string& path) {
    struct stat info {};
    // lstat, not stat: a link at path is seen as a link and refused, whatever it points to. A
    // missing path (ENOENT) is replaceable; any other lstat error is not.
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
    return S_ISREG(info.st_mode);
}

bool writeWholeFile(const std::string& path, std::string_view bytes) {
    // A trailing slash names a folder, not a file that could be replaced.
    if (path.empty() || path.back() == '/' || !isReplaceable(path)) return false;
    const std::optional<CreatedFile> part = createUniqueFile(path + ".", ".part");
    if (!part) return false;
    // fsync comes before the rename so that the renamed file already has its bytes on disk. close
    // runs even after a failed write, so the descriptor is not left open.
    const bool written = writeAll(part->fd, bytes) && ::fsync(part->fd) == 0;
    const bool closed = ::close(part->fd) == 0;
    // Checked once more just before the rename, which never writes through what it replaces.
    if (written && closed && isReplaceable(path) && std::rename(part->path.c_str(), path.c_str()) == 0)
        return syncFolder(folderOf(path)) == 0;
    std::remove(part->path.c_str());
    return false;
}

} // namespace common
