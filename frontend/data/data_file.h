// Data files: the writer SaveDataFile and the reader ReadDataFile of the text data file.
//
// The file: an optional title line, then one point per line with 2 (X Y), 3 (X Y Yerr) or 4
// (X Xerr Y Yerr) numbers separated by blanks, commas or tabs, up to the end of the file or the
// first empty line. The first data line fixes the number of fields for the whole file.
#ifndef FRONTEND_DATA_DATA_FILE_H
#define FRONTEND_DATA_DATA_FILE_H

#include "platform/dialogs.h"
#include "session/data_set.h"

namespace frontend {

// The numbers of a line whose fields are separated by blanks, commas or tabs (a run of them counts as
// one, and separators at either end are ignored), or nothing when a field is not a number. The data
// file reader and the data screen's typed entry read their lines so.
std::optional<std::vector<float>> ReadNumbers(QStringView line);

// The open dialog for a data file (all files offered first) and the save dialog (data files first),
// with the preset file name, if any.
FileDialogRequest OpenDataFileRequest();
FileDialogRequest SaveDataFileRequest(const QString& presetName);

// Writes the data set to path, CR LF after every line; the title line holds the session's names and
// experiment, and a message names the edition's product word. On success the data set is saved
// under path (DataSaved, its name) and the result is true; the caller then refreshes the Save
// buttons (RefreshSaveState). A failure shows "File Save Error" and leaves the old file, the name
// and DataSaved as they were.
bool SaveDataFile(DataSet& dataSet, Dialogs& dialogs, Edition edition, const QString& path);

enum class ReadOutcome {
    Read,          // the points are the data set, named after path and saved
    OpenFailed,    // the file could not be read; nothing changed
    Cancelled,     // Cancel in the four-column question; nothing changed
    Unreadable,    // a bad line after the first: the data set was cleared
    TooManyPoints, // more than MaxPoints data lines; nothing changed
    TooLarge,      // the file is far larger than any data file can be; nothing was read or changed
};

// Reads path into the data set, whose sigmas follow its error modes; errors that are not positive are
// reported, and kept. Every message goes through `dialogs`. The caller shows the points and updates
// its buttons.
ReadOutcome ReadDataFile(DataSet& dataSet, Dialogs& dialogs, const QString& path);

} // namespace frontend

#endif
