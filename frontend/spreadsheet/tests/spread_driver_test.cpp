// The spreadsheet screen's rules without its widgets: the file commands with their questions and
// flags, the delete confirmations and closing.
#include "spreadsheet/spread_driver.h"

#include "cell_texts.h"
#include "session_conversation.h"

#include <QFile>
#include <QTemporaryDir>

namespace frontend {
namespace {

using namespace spreadsheet;
using spreadsheet::testing_cells::At;
using spreadsheet::testing_cells::Shown;
using spreadsheet::testing_cells::Type;

// The fixture puts a SpreadDriver over its own Workbook, using the `session` and scripted
// `dialogs` that come from the SessionConversation base. Each test gets a fresh temporary folder,
// so every file it writes is gone afterwards. `workbook` is declared before `driver`, so it
// already exists when the driver's initializer receives it.
class SpreadDriverTest : public testing_conversation::SessionConversation {
  protected:
    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    // Writes the bytes exactly as given, with no text encoding. The ASSERT_TRUE here only returns
    // from this helper, so a failed open is recorded and the calling test then goes on.
    void write(const char* name, const QByteArray& bytes) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Only sheet 1 is touched, as in every test here.
    void select(const CellRange& range) { workbook.setSelection(1, Selection::Of(range)); }

    QTemporaryDir folder;
    Workbook workbook;
    SpreadDriver driver{Edition::NonLinear, session, workbook, dialogs};
};

TEST_F(SpreadDriverTest, NewAndOpenAskBeforeAChangedWorkbookGoes) {
    EXPECT_EQ(driver.caption(), "Quorvex -- Spreadsheet [Untitled] ");
    // The empty transcript shows that no message was shown at all.
    EXPECT_TRUE(driver.newWorkbook()) << "an unchanged workbook goes without a question";
    EXPECT_EQ(dialogs.transcript().size(), 0u);

    Type(workbook, 1, "A1", "12");
    // The scripted answer has to be queued before the command, because the question is asked
    // inside newWorkbook.
    dialogs.answer(MessageAnswer::Cancel);
    EXPECT_FALSE(driver.newWorkbook());
    EXPECT_EQ(dialogs.transcript().back().title, "New File");
    EXPECT_EQ(dialogs.transcript().back().icon, MessageIcon::Critical);
    EXPECT_EQ(dialogs.transcript().back().text,
              "The Contents of the entire workbook (all sheets) will be erased.\r\n\r\n"
              "Are you sure you want to create a new, empty workbook?");
    EXPECT_EQ(Shown(workbook, 1, "A1"), "12");

    // Open: the same question, then a cancelled dialog keeps everything.
    dialogs.answer(MessageAnswer::Ok).cancelFile();
    EXPECT_FALSE(driver.open());
    EXPECT_TRUE(dialogs.texts().back().endsWith("Are you sure you want to open a different workbook?"));
    EXPECT_EQ(dialogs.transcript().back().file.filter,
              "Spreadsheet Files (*.xlsx;*.xls;*.ods;*.csv;*.txt)|*.xlsx;*.xls;*.ods;*.csv;*.txt|"
              "Excel Workbooks (*.xlsx;*.xls)|*.xlsx;*.xls|All Files (*.*)|*.*");
    EXPECT_EQ(Shown(workbook, 1, "A1"), "12");
    // A cancelled open leaves the changed flag as it was.
    EXPECT_TRUE(driver.changed());

    dialogs.answer(MessageAnswer::Ok);
    EXPECT_TRUE(driver.newWorkbook());
    EXPECT_EQ(Shown(workbook, 1, "A1"), "");
    EXPECT_FALSE(driver.changed());
    // A new workbook always has five sheets.
    EXPECT_EQ(workbook.sheetCount(), 5);
}

TEST_F(SpreadDriverTest, ATabSeparatedFileIsSavedUnderANewNameAsAWorkbook) {
    write("runs.txt", "t\tv\n1\t2.5\n2\t3.75\n");
    dialogs.chooseFile(path("runs.txt"));
    ASSERT_TRUE(driver.open());
    EXPECT_EQ(driver.state().fileType, WorkbookFileType::TabText);
    // saveAsRequested is set for a tab-text file. The Save below shows its effect: Save asks for a
    // name instead of writing back over the text file.
    EXPECT_TRUE(driver.state().saveAsRequested);
    EXPECT_TRUE(driver.state().hasFile);
    EXPECT_EQ(driver.caption(), "Quorvex -- Spreadsheet [" + path("runs.txt") + "] ");
    EXPECT_EQ(Shown(workbook, 1, "B3"), "3.75");

    // Save asks for a name, offering the file's name as a workbook; a name without an ending gets .xlsx.
    dialogs.chooseFile(path("runs"));
    ASSERT_TRUE(driver.save());
    const DialogRecord& asked = dialogs.transcript().back();
    EXPECT_EQ(asked.kind, DialogKind::SaveFile);
    // The offered name swaps the file's ending: runs.txt becomes runs.xlsx.
    EXPECT_EQ(asked.defaultText, path("runs.xlsx"));
    EXPECT_EQ(asked.file.filter, "Excel Workbook (*.xlsx)|*.xlsx|All Files (*.*)|*.*");
    EXPECT_EQ(asked.file.flags, PromptBeforeOverwrite | HideReadOnly | PathMustExist);
    // The user typed plain "runs", and the driver added .xlsx to it.
    EXPECT_EQ(driver.state().fileName, path("runs.xlsx"));
    EXPECT_EQ(driver.state().lastSavedName, path("runs.xlsx"));
    EXPECT_EQ(driver.state().fileType, WorkbookFileType::Xlsx);
    EXPECT_FALSE(driver.state().saveAsRequested);
    EXPECT_FALSE(driver.changed());

    // The next Save writes to that file without asking.
    Type(workbook, 1, "C2", "=A2*B2");
    // The transcript is cleared so that the emptiness check sees only this Save.
    dialogs.clearTranscript();
    ASSERT_TRUE(driver.save());
    EXPECT_TRUE(dialogs.transcript().empty());
    // ReadWorkbookFile returns a variant, and OpenedWorkbook is the alternative for success.
    auto reread = ReadWorkbookFile(path("runs.xlsx"));
    ASSERT_TRUE(std::holds_alternative<OpenedWorkbook>(reread));
    EXPECT_EQ(std::get<OpenedWorkbook>(reread).type, WorkbookFileType::Xlsx);
    Workbook check;
    check.adopt(std::move(std::get<OpenedWorkbook>(reread).book));
    // Row 2 of the text file held 1 and 2.5, so =A2*B2 reads back from the saved file as 1 * 2.5 =
    // 2.5.
    EXPECT_EQ(Shown(check, 1, "C2"), "2.5");
}

TEST_F(SpreadDriverTest, AOneSheetWorkbookOpensWithFiveSheetsAndAnUnreadableFileLeavesANewOne) {
    // The one-sheet file is written directly, not through the driver. The test expects a false
    // result here and then opens the file.
    ASSERT_FALSE(WriteWorkbookFile(Book::WithSheets(1), path("one.xlsx"), WorkbookFileType::Xlsx, 1));
    dialogs.chooseFile(path("one.xlsx"));
    ASSERT_TRUE(driver.open());
    EXPECT_EQ(workbook.sheetCount(), 5);
    EXPECT_FALSE(driver.state().saveAsRequested);

    // The file has an .xlsx ending, but its contents cannot be read as a workbook.
    write("broken.xlsx", QByteArrayLiteral("PK\x03\x04 not really a zip"));
    Type(workbook, 1, "A1", "7");
    // A1 was just changed, so OK must first answer the discard question before the file is chosen.
    dialogs.answer(MessageAnswer::Ok).chooseFile(path("broken.xlsx"));
    // open still reports true when the read fails; the outcome is judged by the message and the
    // state below.
    ASSERT_TRUE(driver.open());
    EXPECT_TRUE(dialogs.texts().back().startsWith("Error Number  20011 "))
        << dialogs.texts().back().toStdString();
    EXPECT_TRUE(dialogs.texts().back().endsWith("used in another program."));
    // After a failed read the driver holds a new Untitled workbook: no file, unchanged, and the
    // typed 7 is gone.
    EXPECT_EQ(driver.state().fileName, "Untitled");
    EXPECT_FALSE(driver.state().hasFile);
    EXPECT_FALSE(driver.changed());
    EXPECT_EQ(Shown(workbook, 1, "A1"), "");
}

TEST_F(SpreadDriverTest, AFailedSaveSaysWhyAndKeepsTheWorkbookChanged) {
    Type(workbook, 1, "A1", "1");
    // The folder does not exist, so writing there fails.
    dialogs.chooseFile(path("no such folder/book.xlsx"));
    EXPECT_FALSE(driver.save());
    EXPECT_TRUE(dialogs.texts().back().startsWith("Error Number  76"))
        << dialogs.texts().back().toStdString();
    EXPECT_TRUE(driver.changed());
    // The refused file name is not adopted.
    EXPECT_FALSE(driver.state().hasFile);
}

TEST_F(SpreadDriverTest, DeleteConfirmationsNameTheRowsAndColumns) {
    // A CellRange is written {top row, left column, bottom row, right column}. So column 27 shows
    // as AA (A to Z cover 1 to 26), and column 52 as AZ (26 + 26).
    struct Case {
        CellRange range;
        bool columns;
        QStringList texts;
    };
    // The expected texts include the double space before row numbers. A single-column case records
    // two texts, while the A-to-C case records one.
    const Case cases[] = {
        {{1, 27, 1, 27}, true, {"Column AA", "Column AA will be deleted"}},
        {{4, 52, 9, 52}, true, {"Column AZ", "Column AZ will be deleted"}},
        {{2, 1, 2, 3}, true, {"Columns A to C will be deleted"}},
        {{5, 2, 5, 2}, false, {"Row  5 will be deleted"}},
        {{3, 1, 7, 2}, false, {"Rows  3 to  7 will be deleted"}},
    };
    for (const Case& c : cases) {
        // The transcript is cleared on each pass, so texts() holds only that case's dialogs.
        dialogs.clearTranscript();
        select(c.range);
        dialogs.answer(MessageAnswer::Cancel);
        EXPECT_FALSE(c.columns ? driver.deleteColumns() : driver.deleteRows());
        EXPECT_EQ(dialogs.texts(), c.texts);
        EXPECT_EQ(dialogs.transcript().back().title, c.columns ? "Delete Column(s)" : "Delete Row(s)");
    }

    Type(workbook, 1, "A1", "a");
    Type(workbook, 1, "B1", "b");
    Type(workbook, 1, "C1", "c");
    // Deleting column B shifts C to the left, so B1 then shows "c".
    select({1, 2, 1, 2});
    dialogs.answer(MessageAnswer::Ok);
    EXPECT_TRUE(driver.deleteColumns());
    EXPECT_EQ(Shown(workbook, 1, "B1"), "c");

    // Two ranges, A1 and C3, with C3 active. The refusal comes before any question, which is why
    // no answer is queued and texts() holds that single message.
    workbook.setSelection(1, {{CellRange::Of(At("A1")), CellRange::Of(At("C3"))}, At("C3")});
    dialogs.clearTranscript();
    EXPECT_FALSE(driver.deleteRows());
    EXPECT_EQ(dialogs.texts(), QStringList{"You can select only one range for this command"});
}

TEST_F(SpreadDriverTest, SheetsAreDeletedAfterTheQuestionAndRenamedToNamesAFileCanHold) {
    dialogs.answer(MessageAnswer::Cancel);
    // The title is checked even after Cancel: the question is asked, and the sheet count stays at
    // five.
    EXPECT_FALSE(driver.deleteSheet());
    EXPECT_EQ(dialogs.transcript().back().title, "Delete Worksheet");
    EXPECT_EQ(workbook.sheetCount(), 5);
    dialogs.answer(MessageAnswer::Ok);
    EXPECT_TRUE(driver.deleteSheet());
    EXPECT_EQ(workbook.sheetCount(), 4);

    // Two names are queued. The first is refused and the prompt comes again, and the second is
    // accepted.
    dialogs.type("Run 1/2").type("Run 1");
    EXPECT_TRUE(driver.renameSheet());
    // The first prompt sits three records from the end, so exactly one record lies between it and
    // the repeated prompt. Its default is the current sheet's name, Sheet2.
    EXPECT_EQ(dialogs.transcript()[dialogs.transcript().size() - 3].defaultText, "Sheet2");
    EXPECT_EQ(dialogs.transcript().back().defaultText, "Run 1/2") << "the refused name is offered again";
    EXPECT_EQ(workbook.sheetName(workbook.currentSheet()), "Run 1");
    // An empty name makes renameSheet return false and keeps the old name.
    dialogs.type("");
    EXPECT_FALSE(driver.renameSheet());
    EXPECT_EQ(workbook.sheetName(workbook.currentSheet()), "Run 1");
}

TEST_F(SpreadDriverTest, ClosingWithUnsavedChanges) {
    struct Case {
        bool visible;
        MessageAnswer answer;
        bool closes;
        bool quitRefused;
    };
    // Each row reads: visible, answer, closes, quitRefused. Only a hidden screen answered with
    // Cancel sets the session's QuitRefused flag; a visible screen's Cancel leaves it clear.
    const Case cases[] = {
        {true, MessageAnswer::No, true, false},
        {true, MessageAnswer::Cancel, false, false},
        {false, MessageAnswer::Cancel, false, true},
        {false, MessageAnswer::No, true, false},
    };
    for (const Case& c : cases) {
        // QuitRefused is reset on each pass so that each case shows only its own effect.
        session.QuitRefused = false;
        dialogs.clearTranscript();
        // A1 is typed again on every pass, because a No answer closes without saving and the next
        // case needs a changed workbook.
        Type(workbook, 1, "A1", "5");
        dialogs.answer(c.answer);
        EXPECT_EQ(driver.mayClose(c.visible), c.closes);
        EXPECT_EQ(session.QuitRefused, c.quitRefused);
        EXPECT_EQ(dialogs.texts(),
                  QStringList{"Save changes in Spreadsheet file \r\nUntitled before quitting?"});
        EXPECT_EQ(dialogs.transcript().back().title, "Save Changes in Spreadsheet?");
    }

    // Yes with a cancelled save dialog refuses; a saved workbook closes without a question.
    dialogs.answer(MessageAnswer::Yes).cancelFile();
    // Yes followed by a cancelled save dialog counts as a refusal to close.
    EXPECT_FALSE(driver.mayClose(true));
    dialogs.answer(MessageAnswer::Yes).chooseFile(path("kept.xlsx"));
    EXPECT_TRUE(driver.mayClose(true));
    EXPECT_TRUE(QFile::exists(path("kept.xlsx")));
    // The save just made leaves the workbook unchanged, so mayClose agrees without a question even
    // when the screen is hidden.
    EXPECT_TRUE(driver.mayClose(false));

    // Once another screen refused the quit, this one stays too.
    session.QuitRefused = true;
    // With QuitRefused already set, mayClose refuses even though nothing is unsaved.
    EXPECT_FALSE(driver.mayClose(false));
}

} // namespace
} // namespace frontend
