// The shelf of saved functions: a folder of the user's own (under the user's data folder) that holds
// equation files. The editor lists it, loads a file from it with a double-click and saves into it
// first. The first start fills it with a few functions every laboratory uses.
#ifndef FRONTEND_FIT_FUNCTION_SHELF_H
#define FRONTEND_FIT_FUNCTION_SHELF_H

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace frontend {

// A function the program ships: its name (the file's base name), the function and its derivatives by
// a1 .. a(paramCount), one a line.
struct ShippedFunction {
    QString name;
    std::int16_t paramCount;
    QStringList lines;
};
const std::vector<ShippedFunction>& ShippedFunctions();

// One equation file of the shelf.
struct ShelfEntry {
    QString path;
    QString name;     // the file name without ".eqf"
    QString function; // the file's first line
};

class FunctionShelf {
  public:
    // "functions" in the program's data folder of this user.
    static QString UserFolder();

    explicit FunctionShelf(QString folder) : folder_(std::move(folder)) {}
    const QString& folder() const { return folder_; }

    // On the first start (the folder does not exist yet): creates the folder with the shipped
    // functions. A folder that exists is left as the user keeps it.
    void stock() const;
    // The ".eqf" files of the folder in the order of their names.
    std::vector<ShelfEntry> entries() const;

  private:
    QString folder_;
};

} // namespace frontend

#endif
