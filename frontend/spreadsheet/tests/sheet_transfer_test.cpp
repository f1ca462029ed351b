// The Data menu's transfers between the sheet and the session, without widgets: the options dialog
// is played by a function that answers as the student would.
#include "spreadsheet/sheet_transfer.h"

#include "cell_texts.h"
#include "session_conversation.h"
#include "spreadsheet/spread_driver.h"

namespace frontend {
namespace {

using namespace spreadsheet;
using spreadsheet::testing_cells::At;
using spreadsheet::testing_cells::Shown;
using spreadsheet::testing_cells::Type;

// This inherits the conversation fixture. When each test ends, every scripted answer must have
// been used and the dialogs must have recorded no problem.
class SheetTransferTest : public testing_conversation::SessionConversation {
  protected:
    // The options dialog answers with these roles for the chosen columns (nothing: Cancel).
    void chooseRoles(std::vector<int> roles) {
        // Entry i of roles is the role of the i-th selected column. An entry of 0 or less gives
        // that column no role.
        answerRoles = [roles] { return std::optional<std::vector<int>>(roles); };
    }
    // This plays the options dialog. It reads the sheet choices out of the store, keeps a copy for
    // the checks, applies the scripted answer and writes the choices back. The store is the only
    // path between the transfer and the dialog.
    void options() {
        ++optionsShown;
        // The transfer must already have set skipNextActivation when the dialog opens.
        EXPECT_TRUE(state.skipNextActivation) << "the screen does not refresh behind the dialog";
        SheetChoices choices;
        StoreSheetChoices(store, choices.names, choices.choices, OutOfStore);
        shownChoices = choices;
        const std::optional<std::vector<int>> roles = answerRoles();
        if (!roles) {
            // Cancel is reported through the column count being set to CancelledCount, not through
            // a separate flag.
            choices.columnCount() = CancelledCount;
        } else {
            // Every role from RoleX to RoleXError is cleared first, so a role left out of the
            // answer holds no column from earlier choices. Positions are 1-based: {RoleX, RoleY}
            // puts X at column 1 and Y at column 2.
            for (int role = RoleX; role <= RoleXError; ++role)
                choices.position(role) = NoPosition;
            for (std::size_t i = 0; i < roles->size(); ++i)
                if ((*roles)[i] > 0) choices.position((*roles)[i]) = static_cast<std::int16_t>(i + 1);
        }
        StoreSheetChoices(store, choices.names, choices.choices, IntoStore);
    }

    // Points 1..n of the data set: x = i, y = 10 i, individual errors 0.5.
    void holdPoints(int n) {
        // Zeros sets up the arrays, and count is then set explicitly so that exactly n points are
        // held.
        PointArrays points = PointArrays::Zeros(static_cast<std::int16_t>(n));
        points.count = static_cast<std::int16_t>(n);
        for (int i = 0; i < n; ++i) {
            points.x[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
            points.y[static_cast<std::size_t>(i)] = static_cast<float>(10 * (i + 1));
        }
        dataSet.replacePoints(points, false, false);
    }
    // Numbers down a column of sheet 1 from `top`: first, first + step, ...
    void column(int col, int top, int rows, double first, double step = 1) {
        std::vector<std::vector<Value>> values;
        for (int i = 0; i < rows; ++i)
            values.push_back({Value::Number(first + step * i)});
        // All rows are written as one edit named "numbers". Example: column(3, 2, 25, 0.5, 0.25)
        // fills C2:C26 with 0.5, 0.75, … 6.5.
        workbook.setValues(1, {top, col}, values, "numbers");
    }
    void select(std::vector<CellRange> ranges) {
        // The active cell is the top-left cell of the first range.
        const CellPos active = ranges.front().topLeft();
        workbook.setSelection(1, {std::move(ranges), active});
    }
    // Points are numbered from 1 while the store's arrays count from 0.
    float x(int point) const { return store.X[static_cast<std::size_t>(point - 1)]; }
    float y(int point) const { return store.Y[static_cast<std::size_t>(point - 1)]; }
    float ySigma(int point) const { return store.YSigma[static_cast<std::size_t>(point - 1)]; }

    // The transfer is declared last so that it is built after every member it is given, including
    // the callback that reaches options() through this.
    DataSet dataSet{session, store};
    Workbook workbook;
    SpreadState state;
    // Unless a test chooses roles, the dialog answers Cancel.
    std::function<std::optional<std::vector<int>>()> answerRoles = [] { return std::nullopt; };
    int optionsShown = 0;
    SheetChoices shownChoices;
    SheetTransfer transfer{session, dataSet, store, workbook, dialogs, state, [this] { options(); }};
};

TEST_F(SheetTransferTest, OneColumnOfAsManyRowsAsPointsReplacesX) {
    holdPoints(25);
    // 25 rows match the 25 points held, so the single column replaces X. x(25) = 0.5 + 0.25 * 24 =
    // 6.5.
    column(3, 2, 25, 0.5, 0.25);
    select({{2, 3, 26, 3}});
    chooseRoles({RoleX});
    // Points are already held, so the transfer asks whether to overwrite them, and Ok lets it go
    // on.
    dialogs.answer(MessageAnswer::Ok);
    ASSERT_TRUE(transfer.moveSelection());
    EXPECT_EQ(
        dialogs.texts(),
        (QStringList{"The data currently in the program will be overwritten by the spreadsheet selection.",
                     "Data in selected columns have been transferred to the Data screen."}));
    // The dialog names each selected column by its letter.
    EXPECT_EQ(shownChoices.names[0], "C");
    EXPECT_EQ(shownChoices.columnCount(), 1);
    EXPECT_EQ(shownChoices.rowCount(), 25);
    EXPECT_EQ(store.PointCount, 25);
    EXPECT_EQ(x(1), 0.5f);
    EXPECT_EQ(x(25), 6.5f);
    EXPECT_EQ(y(25), 250.f) << "Y stays";
    EXPECT_FALSE(state.skipNextActivation);
    // After a transfer the selection shrinks to the top-left cell of the range it used.
    EXPECT_EQ(workbook.selection(1), Selection::Of(At("C2")));
}

TEST_F(SheetTransferTest, ColumnsOfDifferentRowsWithEqualCountsArePairedRowByRow) {
    // The ranges start on different rows but have equal counts, so they pair by position. Point i
    // takes B(2 + i) as X and D(4 + i) = 100 + (i - 1) = 99 + i as Y.
    column(2, 3, 10, 1);   // B3:B12 = 1..10
    column(4, 5, 10, 100); // D5:D14 = 100..109
    select({{3, 2, 12, 2}, {5, 4, 14, 4}});
    chooseRoles({RoleX, RoleY});
    ASSERT_TRUE(transfer.moveSelection());
    // No data were held, so there is no overwrite question, only the closing message.
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Data in selected columns have been transferred to the Data screen."});
    EXPECT_TRUE(session.DataInProgram);
    EXPECT_EQ(store.PointCount, 10);
    // Capacity becomes 100 even though only 10 points are read.
    EXPECT_EQ(store.Capacity, 100);
    EXPECT_EQ(dataSet.name(), "Untitled");
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(x(i), static_cast<float>(i)) << "B(2 + i)";
        EXPECT_EQ(y(i), static_cast<float>(99 + i)) << "D(4 + i)";
    }
}

TEST_F(SheetTransferTest, RefusalsInTheirOrderLeaveTheSessionAsItWas) {
    holdPoints(5);
    const PointArrays before = dataSet.points();
    struct Case {
        const char* what;
        std::vector<CellRange> ranges;
        QString message;
    };
    // Each case breaks a different rule, and its message is expected alone. The doubled blanks
    // before numbers belong to the expected texts.
    const Case cases[] = {
        {"four regions",
         {{1, 1, 5, 1}, {1, 2, 5, 2}, {1, 3, 5, 3}, {1, 4, 5, 4}},
         "Cannot select more than  3 regions--please try again."},
        {"four columns",
         {{1, 1, 5, 4}},
         "No more than  3 data columns may be selected in the current error mode.  Please check your "
         "selection"},
        {"a column twice",
         {{1, 2, 5, 2}, {7, 2, 11, 2}},
         "Cannot have more than one selection in the same column.  Please check your selection."},
        {"unequal rows",
         {{1, 1, 5, 1}, {1, 2, 6, 2}},
         "The same number of rows (data points) must be selected in each column.  Please check your "
         "selection."},
        {"two rows",
         {{1, 1, 2, 2}},
         "The program needs at least three data points, but fewer than  three rows are selected.  Please "
         "check "
         "your selection."},
        {"16001 rows",
         {{1, 1, 16001, 2}},
         "A maximum of  16000 data points are allowed in the program \r\nbut  16001 points are selected in "
         "the "
         "spreadsheet.\r\nPlease check your selection."},
        {"one column, other count",
         {{1, 1, 6, 1}},
         "There are  5 data points in the program, but  6 rows are selected here.  These values must be "
         "equal if "
         "only one column is selected in the spreadsheet; please check your selection."},
    };
    for (const Case& c : cases) {
        dialogs.clearTranscript();
        select(c.ranges);
        EXPECT_FALSE(transfer.moveSelection()) << c.what;
        EXPECT_EQ(dialogs.texts(), QStringList{c.message}) << c.what;
    }
    // No case reached the options dialog, so every one of these checks runs before the dialog.
    EXPECT_EQ(optionsShown, 0);

    // The dialog cancelled; the overwrite question cancelled; a cell that is not a number.
    column(1, 1, 5, 1);
    column(2, 1, 5, 1);
    Type(workbook, 1, "B3", "n/a");
    select({{1, 1, 5, 2}});
    dialogs.clearTranscript();
    EXPECT_FALSE(transfer.moveSelection());
    EXPECT_EQ(dialogs.texts(), QStringList{"No data transferred to Data Screen"});
    chooseRoles({RoleX, RoleY});
    dialogs.clearTranscript();
    dialogs.answer(MessageAnswer::Cancel);
    EXPECT_FALSE(transfer.moveSelection());
    EXPECT_EQ(dialogs.texts().back(), "No data transferred from spreadsheet");
    dialogs.clearTranscript();
    dialogs.answer(MessageAnswer::Ok);
    EXPECT_FALSE(transfer.moveSelection());
    EXPECT_EQ(dialogs.texts().back(), "Spreadsheet cell B3 does not contain a number  or a formula that "
                                      "returns a number.  Please check this "
                                      "cell and edit as appropriate.");
    // On that refusal the selection moves to the offending cell.
    EXPECT_EQ(workbook.selection(1), Selection::Of(At("B3"))) << "the cell is shown to the student";

    const PointArrays after = dataSet.points();
    EXPECT_EQ(after.count, before.count);
    EXPECT_EQ(after.x, before.x);
    // None of the refused attempts changed the points held.
    EXPECT_EQ(after.y, before.y);

    // Without data in the program.
    dataSet.clear();
    // With no data held, a single column cannot be used, and several columns must include both X
    // and Y. Each pass rewrites C1:C5 before it tries.
    for (const auto& [ranges, roles, message] :
         {std::tuple{
              std::vector<CellRange>{{1, 1, 5, 1}}, std::vector<int>{RoleX},
              QString("There are no data in the program, and only one column  is selected; please select at "
                      "least 2 columns.")},
          std::tuple{
              std::vector<CellRange>{{1, 1, 5, 1}, {1, 3, 5, 3}}, std::vector<int>{RoleX, RoleYError},
              QString("There are no data currently in the program, and so the selected columns must include "
                      "both X and Y data.  Please check your selection and try again.")}}) {
        chooseRoles(roles);
        select(ranges);
        column(3, 1, 5, 1);
        dialogs.clearTranscript();
        EXPECT_FALSE(transfer.moveSelection());
        EXPECT_EQ(dialogs.texts(), QStringList{message});
    }
    // DataInProgram stays false because every attempt was refused.
    EXPECT_FALSE(session.DataInProgram);
}

TEST_F(SheetTransferTest, SixteenThousandRowsGrowTheCapacity) {
    holdPoints(20);
    column(1, 1, 16000, 1);
    // Column B holds 2 + 2 * (row - 1), so y(16000) = 2 + 2 * 15999 = 32000.
    column(2, 1, 16000, 2, 2);
    select({{1, 1, 16000, 2}});
    chooseRoles({RoleX, RoleY});
    // The first Ok answers the question about 20 points against 16000 rows, shown first in the
    // transcript. The second Ok answers the question that follows it.
    dialogs.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    ASSERT_TRUE(transfer.moveSelection());
    EXPECT_EQ(dialogs.transcript().front().text,
              "There are  20 data points in the program, but  16000 rows are selected here.  Do you want to "
              "stop and "
              "check your selection?\r\n\r\nPlease press OK to continue, or Cancel to stop and check your "
              "selection.");
    EXPECT_EQ(dialogs.transcript().front().title, "Move selection to Data Screen");
    // Reading 16000 points grows the store's capacity to match.
    EXPECT_EQ(store.Capacity, 16000);
    EXPECT_EQ(store.PointCount, 16000);
    EXPECT_EQ(y(16000), 32000.f);
}

TEST_F(SheetTransferTest, AYErrorColumnInPercentModeAsksToResetTheModeAndNoKeepsPercentErrors) {
    holdPoints(4);
    // The percent mode is set with 0.1, so sigma is one tenth of Y.
    dataSet.setYMode({YKindGiven, YSubPercentage, 0.1f}, true);
    column(1, 1, 4, 200, 100); // new Y: 200, 300, 400, 500
    column(2, 1, 4, 1);        // individual errors 1..4
    select({{1, 1, 4, 2}});
    chooseRoles({RoleY, RoleYError});
    // Ok answers the overwrite question and No answers the mode question, which keeps percent
    // errors.
    dialogs.answer(MessageAnswer::Ok).answer(MessageAnswer::No);
    ASSERT_TRUE(transfer.moveSelection()) << dialogs.texts().join("|").toStdString();
    const DialogRecord& question = dialogs.transcript()[1];
    EXPECT_EQ(question.title, "Reset Y Error Mode?");
    EXPECT_EQ(question.text,
              "The Y Error Mode is currently percent error.  \r\n\r\nDo you want to reset the Y "
              "Error Mode to 'separate Y error \r\nfor each Data Point'?  Otherwise, you will need to "
              "set \r\nthe Error Mode manually from the Home screen.");
    EXPECT_EQ(question.buttons, MessageButtons::YesNoCancel);
    EXPECT_TRUE(session.YErrorsEntered);
    EXPECT_EQ(store.YErrorKind, YKindGiven);
    EXPECT_EQ(store.YErrorSub, YSubPercentage);
    // Y is now 200..500, so sigma is 0.1 * 200 = 20 and 0.1 * 500 = 50. The error column is still
    // stored raw: YErrorsRaw[2] is 3.
    EXPECT_FLOAT_EQ(ySigma(1), 20.f) << "10 % of the new Y";
    EXPECT_FLOAT_EQ(ySigma(4), 50.f);
    EXPECT_EQ(store.YErrorsRaw[2], 3.f);

    // Yes makes the errors individual; Cancel keeps the errors read, changes no values.
    column(2, 1, 4, 5);
    select({{1, 1, 4, 2}});
    dialogs.clearTranscript();
    dialogs.answer(MessageAnswer::Ok).answer(MessageAnswer::Yes);
    ASSERT_TRUE(transfer.moveSelection()) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(store.YErrorSub, YSubIndividual);
    EXPECT_FALSE(store.YModeByDialog);
    EXPECT_EQ(ySigma(2), 6.f);

    column(1, 1, 4, 7);
    column(2, 1, 4, 0.5);
    dataSet.setYMode({YKindGiven, YSubConstant, 2}, true);
    select({{1, 1, 4, 2}});
    dialogs.clearTranscript();
    dialogs.answer(MessageAnswer::Ok).answer(MessageAnswer::Cancel);
    // Cancel on the mode question refuses the whole transfer.
    EXPECT_FALSE(transfer.moveSelection());
    EXPECT_TRUE(dialogs.transcript()[1].text.startsWith(
        "The Error Mode is currently 'same constant error for each Y'.  \r\n\r\nDo you want"));
    // Column A was rewritten to 7..10, but Y keeps the 200 read earlier. The raw errors 0.5 from
    // column B are still stored.
    EXPECT_EQ(y(1), 200.f) << "values change only at the end";
    EXPECT_EQ(store.YErrorsRaw[0], 0.5f) << "the individual errors read are kept";
}

TEST_F(SheetTransferTest, FitResultsGoToANewSheet) {
    struct Case {
        std::int16_t yKind;
        bool chiSquareRow;
    };
    // The Reduced Chi-squared row is written only when Y errors are given. Both kinds run in one
    // test, each on a fresh sheet.
    for (const Case& c : {Case{YKindGiven, true}, Case{YKindNone, false}}) {
        holdPoints(5);
        dataSet.setYMode({c.yKind, YSubConstant, 1}, true);
        dataSet.chooseFunction({3, 2, 0, {1, 1}});
        dataSet.recordFit(1.25f, {2.5f, 0.1f}, {0.25f, 0.01f});
        const int sheets = workbook.sheetCount();
        // The results go to a new sheet, which becomes the current sheet.
        transfer.fitResults();
        const int sheet = workbook.currentSheet();
        EXPECT_EQ(workbook.sheetCount(), sheets + 1);
        EXPECT_EQ(Shown(workbook, sheet, "A1"), "Fit Results");
        EXPECT_EQ(Shown(workbook, sheet, "A2"), "A = ");
        EXPECT_EQ(Shown(workbook, sheet, "B2"), "2.5");
        EXPECT_EQ(Shown(workbook, sheet, "C2"), "+-");
        EXPECT_EQ(Shown(workbook, sheet, "D3"), "0.01") << "the float as typed, not 0.00999999977648258";
        EXPECT_EQ(Shown(workbook, sheet, "A5"), c.chiSquareRow ? "Reduced Chi-squared = " : "");
        EXPECT_EQ(Shown(workbook, sheet, "D5"), c.chiSquareRow ? "1.25" : "");
        // A single undo removes the new sheet together with everything written on it.
        workbook.undoStack()->undo();
        EXPECT_EQ(workbook.sheetCount(), sheets) << "one step undoes it";
    }
}

TEST_F(SheetTransferTest, GetDataWritesHeadingsAndPointsAtTheActiveCell) {
    holdPoints(3);
    dataSet.allowXErrors(true);
    dataSet.setYMode({YKindGiven, YSubIndividual, 0}, true);
    dataSet.setXMode({XModeIndividual, 0}, true);
    for (int i = 0; i < 3; ++i) {
        dataSet.setYError(i, 0.5f);
        dataSet.setXError(i, 0.1f);
    }
    // The active cell C3 lies inside B2:D9. Writing starts at the active cell, not at the range's
    // corner.
    workbook.setSelection(1, {{CellRange{2, 2, 9, 4}}, At("C3")});
    transfer.getData();
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Data will be placed in spreadsheet starting at the current active "
                          "cell, C3\r\nAnything in these cells will be overwritten"});
    const QStringList row3{Shown(workbook, 1, "C3"), Shown(workbook, 1, "D3"), Shown(workbook, 1, "E3"),
                           Shown(workbook, 1, "F3")};
    // Headings fill row 3 from C: X, Xerr, Y, Yerr, bold and centered (D3 is checked). Points fill
    // rows 4 to 6, so row 6 holds point 3: x = 3 and y = 30.
    EXPECT_EQ(row3, (QStringList{"X", "Xerr", "Y", "Yerr"}));
    EXPECT_TRUE(workbook.format(1, 3, 4).bold);
    EXPECT_EQ(workbook.format(1, 3, 4).horizontal, CellFormat::Horizontal::Center);
    EXPECT_EQ(Shown(workbook, 1, "C6"), "3");
    EXPECT_EQ(Shown(workbook, 1, "D6"), "0.1");
    EXPECT_EQ(Shown(workbook, 1, "E6"), "30");
    EXPECT_EQ(Shown(workbook, 1, "F6"), "0.5");
}

TEST_F(SheetTransferTest, SelectDataBuildsTheSelectionFromTheTypedRows) {
    // A single cell is not a column selection, so selectData refuses it.
    select({{1, 2, 1, 2}});
    transfer.selectData();
    EXPECT_TRUE(
        dialogs.texts().back().startsWith("You must first select from one to three data columns \r\n"));

    select({CellRange::WholeColumns(2, 2), CellRange::WholeColumns(4, 4)});
    dialogs.clearTranscript();
    // The typed answers are used in the order given, one for each input box the transfer shows.
    dialogs.type("3").type("12, 3");
    transfer.selectData();
    EXPECT_EQ(dialogs.transcript()[0].title, "Select data rows:");
    EXPECT_EQ(dialogs.transcript()[0].defaultText, " ");
    EXPECT_EQ(dialogs.transcript()[1].text, "Data Entry Error, please try again.");
    EXPECT_EQ(dialogs.transcript()[2].defaultText, "3");
    // The typed rows apply to both whole columns, giving B3:B12 and D3:D12.
    EXPECT_EQ(SelectionReference(workbook.selection(1)), "B3:B12,D3:D12");

    dialogs.clearTranscript();
    dialogs.cancelInput();
    transfer.selectData();
    EXPECT_EQ(SelectionReference(workbook.selection(1)), "B3:B12,D3:D12") << "Cancel leaves the selection";
}

TEST_F(SheetTransferTest, ParseSplitsLinesIntoColumnsAfterOneQuestion) {
    // Blanks and tabs both separate the pieces.
    Type(workbook, 1, "B2", "1 2 3");
    Type(workbook, 1, "B3", "4\t5 6");
    select({{2, 2, 5, 2}});
    dialogs.answer(MessageAnswer::Ok);
    // Only one question is asked, showing the first line split by tabs. The lines after it are
    // parsed without asking.
    transfer.parseText();
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"Data will be parsed into  3 columns as shown.  Any data present in the  3 "
                           "columns to the right of selection will be overwritten.\r\n\r\n1\t2\t3",
                           "No data in to parse in current cell; Please check selection."}));
    EXPECT_EQ(Shown(workbook, 1, "D2"), "3");
    // The pieces fill the row from the selected column on. B3 "4\t5 6" gives C3 = 5, and B2 "1 2
    // 3" gives D2 = 3.
    EXPECT_EQ(workbook.value(1, 3, 3).number(), 5.0);
    // The empty B4 stops the parse with a message and leaves the selection on B4.
    EXPECT_EQ(workbook.selection(1), Selection::Of(At("B4"))) << "the empty cell stopped it";

    dialogs.clearTranscript();
    // This selects C2:D3, which is two columns, so the parse is refused.
    select({{2, 3, 3, 4}});
    transfer.parseText();
    EXPECT_EQ(dialogs.texts(), QStringList{"Please select only a single region of one column."});
}

} // namespace
} // namespace frontend
