// The data screen's driver without its widgets: the conversation of typed entry, editing and
// deleting, and what the grid is told to show.
#include "data/data_driver.h"

#include "platform/scripted_services.h"
#include "session/number_format.h"

#include <gtest/gtest.h>
#include <qstring_printer.h>

namespace frontend {
namespace {

// Each test gets a freshly started session with the Linear edition, an empty store, a data set
// over both, scripted dialogs and a driver. Member order matters here, since dataSet and driver
// hold references to members declared before them.
class DataDriverTest : public testing::Test {
  protected:
    DataDriverTest() {
        StartUp(session, store, "/opt/fit");
        session.Edition = EditionCode(Edition::Linear);
        dialogs.setProductWord("Tessaly");
    }

    // Typed entry of the answers; the number of rows the grid showed after each change.
    std::vector<int> typeIn(std::initializer_list<const char*> answers, std::int16_t after = 0) {
        for (const char* answer : answers)
            dialogs.type(QString::fromLatin1(answer));
        std::vector<int> rowsShown;
        // The callback runs on each grid refresh and records the row count, so the first entry is
        // 0, taken before any point arrives.
        driver.typeInPoints(after, [&] { rowsShown.push_back(driver.grid().rows); });
        return rowsShown;
    }

    Session session;
    DataStore store;
    DataSet dataSet{session, store};
    ScriptedDialogs dialogs;
    DataDriver driver{Edition::Linear, session, dataSet, dialogs};
};

TEST_F(DataDriverTest, TypedPointsShowAsTheyComeAndGoToTheDataSetAtTheEnd) {
    dataSet.setYMode({YKindGiven, YSubPercentage, 0.1f}, true);
    std::vector<int> shown;
    // Two points and then Cancel: the callback sees 0, 1 and 2 rows, and because fewer than three
    // points were typed nothing reaches the data set.
    dialogs.type("1, 10").type("2, 20").cancelInput();
    driver.typeInPoints(0, [&] {
        shown.push_back(driver.grid().rows);
        EXPECT_FALSE(session.DataInProgram) << "nothing partial is stored";
    });
    dialogs.clearTranscript();
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(session.DataInProgram) << "Cancel with fewer than 3 points discards them";
    EXPECT_EQ(driver.grid().rows, 0);

    EXPECT_EQ(typeIn({"1, 10", "2, 20", "3, 30", "*"}), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(store.PointCount, 3);
    EXPECT_EQ(dataSet.name(), "Untitled");
    const GridRows rows = driver.grid();
    ASSERT_EQ(rows.rows, 3);
    EXPECT_TRUE(rows.ySigmaShown);
    EXPECT_FALSE(rows.xSigmaShown);
    EXPECT_EQ(rows.y, &store.Y) << "the grid shows the data set itself";
    // The percentage mode's 0.1 times the third point's Y of 30 gives a Y sigma of 3.0.
    EXPECT_FLOAT_EQ((*rows.ySigma)[2], 3.0f);

    // Add Point goes on after the last point with its number.
    typeIn({"4, 40", "*"}, 3);
    // Starting after point 3, the fourth point is typed and the next prompt, the one answered by
    // the asterisk, asks for point 5.
    EXPECT_EQ(
        dialogs.transcript().back().text,
        "Please enter X and Y for\r\ndata point  5\r\nseparated by a comma:\r\n\r\nPlease enter asterisk (*) "
        "when done.");
    EXPECT_EQ(store.PointCount, 4);
    // In the same way, 0.1 times the new Y of 40 gives 4.0.
    EXPECT_FLOAT_EQ(store.YSigma[3], 4.0f);
}

TEST_F(DataDriverTest, TypedXAndYErrorsNeedFourNumbers) {
    dataSet.allowXErrors(true);
    dataSet.setYMode({YKindGiven, YSubIndividual, 0}, true);
    dataSet.setXMode({XModeIndividual, 0}, true);
    // The first answer has only three numbers where four are needed, so it is refused with the
    // entry error message and the following four-number answers are taken.
    typeIn({"1, 2, 3", "1, 0.1, 2, 0.2", "2, 0.1, 4, 0.2", "3, 0.1, 6, 0.2", "*"});
    EXPECT_EQ(dialogs.transcript()[0].text.left(37), "Please enter X, Xerr, Y, and Yerr for");
    EXPECT_EQ(dialogs.texts()[1], "Data Entry Error, please try again.");
    EXPECT_TRUE(session.XErrorsEntered && session.YErrorsEntered);
    EXPECT_FLOAT_EQ(store.XSigma[2], 0.1f);
    EXPECT_FLOAT_EQ(store.YSigma[2], 0.2f);
    EXPECT_TRUE(driver.grid().xSigmaShown);
}

TEST_F(DataDriverTest, EditingACellAsksUntilTheValueFitsItsColumn) {
    dataSet.allowXErrors(true);
    dataSet.setXMode({XModeIndividual, 0}, true);
    dataSet.setYMode({YKindGiven, YSubConstant, 0.5f}, true);
    typeIn({"1, 0.1, 2", "2, 0.1, 4", "3, 0.1, 6", "*"});
    dialogs.clearTranscript();

    // In the four-column layout, column 3 is Y error; in constant mode it cannot be edited, so
    // only a message appears and no input box.
    driver.editCell(0, 3, FormatCell(0.5f)); // Y error in a constant mode
    // The value -1 is refused for an X error, and its text is offered again as the next input
    // box's default before 0.3 is accepted.
    dialogs.type("-1").type("0.3");
    driver.editCell(1, 1, FormatCell(0.1f)); // X error
    // Row 7 lies past the three points, so no dialog appears at all.
    driver.editCell(7, 0, {});               // below the points: nothing
    EXPECT_EQ(dialogs.texts(),
              (QStringList{
                  "Y Error can't be edited in current error mode", "Please edit point.",
                  "The X error cannot be zero or negative; The program divides by these values in order to "
                  "find the reduced chi-squared value--hence X Error values of zero are not allowed.  "
                  "Please try again",
                  "Please edit point."}));
    EXPECT_EQ(dialogs.transcript()[3].defaultText, "-1") << "a refused value comes back";
    EXPECT_FLOAT_EQ(store.XErrorsRaw[1], 0.3f);
    EXPECT_FLOAT_EQ(store.XSigma[1], 0.3f);
}

TEST_F(DataDriverTest, DeleteWorksOnWholeRowsOnly) {
    typeIn({"1,1", "2,2", "3,3", "4,4", "*"});
    dialogs.clearTranscript();
    // Only columns 0 to 1 of the three are selected, so the driver returns LeftToGrid without any
    // message.
    EXPECT_EQ(driver.deleteSelection(true, 1, 2, 0, 1), DeleteOutcome::LeftToGrid) << "X and Y only";
    EXPECT_EQ(driver.deleteSelection(false, 1, 2, 0, 2), DeleteOutcome::Kept);
    // Rows 3 to 4 take in row 4, past the four points typed, so the empty-row message appears.
    EXPECT_EQ(driver.deleteSelection(true, 3, 4, 0, 2), DeleteOutcome::Kept);
    dialogs.answer(MessageAnswer::Cancel);
    // Rows 1 and 2 are shown as points 2 to 3 in the confirmation. Cancel keeps them, while Ok
    // removes them and leaves points 1 and 4, so X[1] becomes 4.
    EXPECT_EQ(driver.deleteSelection(true, 1, 2, 0, 2), DeleteOutcome::Kept);
    dialogs.answer(MessageAnswer::Ok);
    EXPECT_EQ(driver.deleteSelection(true, 1, 2, 0, 2), DeleteOutcome::Deleted);
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"Please select only one group of rows to delete",
                           "At least one empty row is selected.  Please try again.",
                           "Data points  2 to  3 will be deleted", "Data points  2 to  3 will be deleted"}));
    EXPECT_EQ(store.PointCount, 2);
    EXPECT_EQ(store.X[1], 4.0f);
}

} // namespace
} // namespace frontend
