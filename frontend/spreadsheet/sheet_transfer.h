// The spreadsheet's Data menu without its widgets: the session's points and the last fit's results
// into the sheet, the Select Data aid, moving selected columns into the session as X, Y, Y errors and
// X errors (with every check, question and message, in order), and splitting text into columns.
//
// A move reads the columns into copies of the points and gives them to the data set in one step, so
// that a refusal changes nothing of the session; only what the move has already settled about the
// errors (the individual errors entered, a changed error mode) stays when it stops part-way.
#ifndef FRONTEND_SPREADSHEET_SHEET_TRANSFER_H
#define FRONTEND_SPREADSHEET_SHEET_TRANSFER_H

#include "platform/dialogs.h"
#include "session/data_set.h"
#include "spreadsheet/workbook.h"

#include <functional>

namespace frontend {

struct SpreadState;

// The column choices the options dialog works on (SheetTexts and SheetChoices of the store).
struct SheetChoices {
    std::array<QString, 4> names;
    std::array<std::int16_t, 6> choices{}; // X, Y, Y-error, X-error positions; column count; rows

    std::int16_t& position(int role) { return choices[static_cast<std::size_t>(role - 1)]; }
    std::int16_t position(int role) const { return choices[static_cast<std::size_t>(role - 1)]; }
    std::int16_t& columnCount() { return choices[4]; }
    std::int16_t columnCount() const { return choices[4]; }
    std::int16_t& rowCount() { return choices[5]; }
    std::int16_t rowCount() const { return choices[5]; }
};

// Roles of a chosen column (the options dialog's buttons).
inline constexpr int RoleX = 1;
inline constexpr int RoleY = 2;
inline constexpr int RoleYError = 3;
inline constexpr int RoleXError = 4;
inline constexpr std::int16_t NoPosition = -2;
inline constexpr std::int16_t CancelledCount = -2;

// The separators that split a text into fields: blank and tab, until Select Data's row input makes
// them blank, comma and tab.
inline const QString DefaultSeparators = QStringLiteral(" \t");
inline const QString RowInputSeparators = QStringLiteral(" ,\t");

class SheetTransfer {
  public:
    // Shows the options dialog modal: it reads the choices from the store and stores the answer.
    using OptionsDialog = std::function<void()>;

    SheetTransfer(Session& session, DataSet& dataSet, DataStore& store, spreadsheet::Workbook& workbook,
                  Dialogs& dialogs, SpreadState& state, OptionsDialog optionsDialog);

    // Get Data from Data Screen: headings and points from the active cell.
    void getData();
    // Get Fit results from Fit Screen: a new sheet with the parameters.
    void fitResults();
    // Select Data: the columns of the selection over rows the user types.
    void selectData();
    // Move Selection to Data Screen; true when the data set took the columns.
    bool moveSelection();
    // Parse Text to Columns.
    void parseText();

  private:
    struct Column {
        int col;
        int firstRow;
        int rows;
    };
    // The columns of the selection in order (each range left to right); nothing after a refusal.
    // `regionsText` starts the too-many-regions message.
    std::optional<std::vector<Column>> collectColumns(int maximum, const QString& regionsPrefix,
                                                      bool forMove);
    bool askErrorMode(bool y);
    // Reads a chosen column into `values`; false (the cell made active, the message shown) at a
    // cell that is not a number.
    bool readColumn(const Column& column, int rows, Floats& values);

    Session& session_;
    DataSet& dataSet_;
    DataStore& store_;
    spreadsheet::Workbook& workbook_;
    Dialogs& dialogs_;
    SpreadState& state_;
    OptionsDialog optionsDialog_;
    QString separators_ = DefaultSeparators;
};

// The texts of the options dialog: "Spreadsheet columns B and D are  selected. ...".
QString ColumnsText(const SheetChoices& choices, const QString& crLf);

} // namespace frontend

#endif
