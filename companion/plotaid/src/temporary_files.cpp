// The temporary graph files: removing them, writing the data file, checking for a path.
#include <common/whole_file.h>
#include <plotaid/plotaid.h>
#include <utilcore/utilcore.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace plotaid {
namespace {

// Builds every file name in the temporary directory, $TMPDIR when it is set and not empty, else
// /tmp, always ending in '/'. The directory is read again for each name, so a change of TMPDIR
// takes effect at the next call. removeAll attempts every listed name and reports -1 if any of
// them remains. myexist trims a fixed 80-character field to a path before calling stat. pgdat
// formats each point with data2str, strips the blank padding, ends the line with CR LF and hands
// the whole text to writeWholeFile in one call.
std::string temporaryDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    if (folder.back() != '/') folder += '/';
    return folder;
}

// 0 when the file is gone afterwards, -1 when it is still there.
int16_t removeFile(const std::string& path) {
    // errno is read only after remove has failed. ENOENT means the file was already gone, which
    // counts as success.
    if (std::remove(path.c_str()) == 0 || errno == ENOENT) return 0;
    return -1;
}

// A failure does not stop the loop, so every name is still attempted.
int16_t removeAll(std::initializer_list<const char*> names) {
    int16_t status = 0;
    for (const char* name : names)
        if (removeFile(temporaryDirectory() + name) != 0) status = -1;
    return status;
}

} // namespace
} // namespace plotaid

extern "C" {

void deltemp(int16_t* status) {
    const int16_t result = plotaid::removeAll({"pgtemp.dat", "pgtemp.cfg", "pgtemp.ps"});
    if (status) *status = result;
}

void deltemp2(int16_t* status) {
    const int16_t result = plotaid::removeAll({"pgtemp2.dat"});
    if (status) *status = result;
}

void myexist(const char* path, int16_t* status) {
    std::string name;
    if (path != nullptr) {
        // Exactly PLOTAID_PATH_LEN characters are viewed, so the field must have that many
        // readable bytes even when a NUL comes earlier.
        std::string_view field(path, PLOTAID_PATH_LEN);
        // With no NUL, find returns npos and the whole field is kept.
        field = field.substr(0, field.find('\0'));
        // For an all-blank field, find_last_not_of returns npos, and npos + 1 is 0, so the name is
        // empty.
        name = field.substr(0, field.find_last_not_of(' ') + 1);
    }
    struct stat info {};
    // stat succeeds for folders as well as files. An empty name is never passed to it.
    const bool exists = !name.empty() && ::stat(name.c_str(), &info) == 0;
    if (status) *status = exists ? -1 : 0;
}

void pgdat(const float* x, const float* y, const float* yerr, const int16_t* n, const int16_t* yerrFlag) {
    // A negative n leaves count below 1, so no lines are written and the file is empty.
    const int count = (n && x && y) ? *n : 0;
    const bool withErrors = yerrFlag && *yerrFlag != 0 && yerr;
    const int16_t layout = withErrors ? 1 : 0;
    const float noError = 0.0f;
    std::string text;
    text.reserve(static_cast<size_t>(count > 0 ? count : 0) * 40);
    char line[UTILCORE_LINE_LEN];
    for (int i = 0; i < count; ++i) {
        int16_t status = 0;
        // When errors are off, yerr is never indexed, and the address of noError is passed in its
        // place.
        data2str(line, &x[i], &y[i], withErrors ? &yerr[i] : &noError, &noError, &layout, &status);
        // The line is scanned back from its full width to drop its trailing blanks.
        std::size_t used = UTILCORE_LINE_LEN;
        while (used > 0 && line[used - 1] == ' ')
            --used;
        text.append(line, used);
        text += "\r\n";
    }
    common::writeWholeFile(plotaid::temporaryDirectory() + "pgtemp.dat", text);
}

} // extern "C"
