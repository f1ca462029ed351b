// The data screen's logic without its widgets: reading a file, typed entry, editing a cell, deleting
// points, switching X and Y, clearing and saving, with every question and message. It works on the
// data set and keeps nothing of it but the points being typed; the screen (frm_data.h) wires its
// buttons, keys and grid to it and shows grid() in the grid.
#ifndef FRONTEND_DATA_DATA_DRIVER_H
#define FRONTEND_DATA_DATA_DRIVER_H

#include "data/point_table_model.h"
#include "platform/dialogs.h"
#include "session/data_set.h"

#include <exception>
#include <functional>

namespace frontend {

enum class DeleteOutcome {
    LeftToGrid, // not a selection of whole rows: the grid does with the key what it does
    Kept,       // a refusal or Cancel: the points stay
    Deleted,
};

class DataDriver {
  public:
    DataDriver(Edition edition, Session& session, DataSet& dataSet, Dialogs& dialogs);

    const DataSet& dataSet() const { return dataSet_; }
    // The grid's columns follow the Error Type: an X error column while X errors are allowed.
    bool xErrorColumn() const { return dataSet_.session().XErrorsAllowed; }
    int columnCount() const { return PointColumnCount(xErrorColumn()); }
    // What the grid shows: the data set's points with the sigmas their modes give (FillGrid), or,
    // while points are typed, those typed so far.
    GridRows grid() const;
    // The caption: "Quorvex -- Data Screen [name] ".
    QString caption() const;

    // What the activation says when the error mode asks for individual errors that are missing.
    void askForMissingErrors();
    // "Unexpected error--Please inform Physics Dept." with the error's description.
    void showUnexpectedError(const std::exception& error);

    // Enter Data from a disk file: the open dialog (offering the last file it returned), then the reader.
    void enterFromFile();
    // Typed entry after the n points in the program (0 starts a new data set). `shown` runs whenever
    // the typed points change, so that the grid shows them. The points go into the data set when the
    // entry finishes; fewer than 3 points are discarded.
    void typeInPoints(std::int16_t n, const std::function<void()>& shown);
    // Add Point: typed entry continuing after the last point.
    void addPoint(const std::function<void()>& shown);
    // Editing the cell of `row` and `column` (from 0): the input box first offers `offered`.
    void editCell(int row, int column, const QString& offered);
    // The Delete key on a selection: the rectangle of rows and columns (from 0) that holds it, and
    // whether the selected cells fill it.
    DeleteOutcome deleteSelection(bool oneRectangle, int firstRow, int lastRow, int firstColumn,
                                  int lastColumn);
    void switchXY();
    // Clear Data in Program: unsaved points go only after the user agrees; false when they stay.
    bool clear();
    // Save Data to File: the save dialog and the writer; true when saved.
    bool save();
    // What the Edit/Delete Data Point button explains.
    QString editHelp() const;

  private:
    Edition edition_;
    Session& session_;
    DataSet& dataSet_;
    Dialogs& dialogs_;
    QString lastDialogFile_;
    // The points of a typed entry that has not finished.
    PointArrays typed_;
    bool typing_ = false;
    bool typedYShown_ = false;
    bool typedXShown_ = false;
};

} // namespace frontend

#endif
