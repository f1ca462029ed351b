/*
 * Tests how plain-text data files are read and saved through ReadDataFile and SaveDataFile. The
 * fixture builds a Session, a DataStore and a DataSet over both, and records every message in
 * ScriptedDialogs. Each read test writes bytes to a temporary folder, then checks the ReadOutcome,
 * the store arrays, the session flags and the exact dialog texts; save tests compare the bytes
 * written. Tests that need existing data fill the store through putPoints. Tests that need error
 * modes call setYMode or setXMode before reading, since a read computes sigmas from the stored
 * modes. The last tests round-trip random bit patterns and feed random byte files to the reader.
 */
#include "data/data_file.h"

#include "platform/scripted_services.h"
#include "session/store.h"
#include "test_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <bit>
#include <gtest/gtest.h>
#include <qstring_printer.h>
#include <random>

namespace frontend {
namespace {

using testing_files::FileSizeLimit;
using testing_files::ReadBytes;
using testing_files::WriteBytes;

// Opening of every unreadable-file message; the reader adds a blank line and a note of where
// reading stopped, so tests compare this prefix plus "\r\n\r\n" plus that note.
const QString Unreadable =
    "Error in reading data file, please check file.\r\n\r\nOne can sometimes find the source "
    "of file errors \r\nby opening the file in the spreadsheet for inspection.";
// Question asked before a four-column file is read; the answer queued in the dialogs decides
// whether the read goes on (Ok) or ends as Cancelled.
const QString FourColumns =
    "The data file appears to contain four columns.\r\nTessaly/Quorvex will assume that Column 1 contains "
    "X,\r\nColumn 2 contains X errors, Column 3 contains Y, and\r\nColumn 4 contains Y errors.\r\n\r\nIf "
    "this "
    "assumption is incorrect, you may wish to open\r\nthis file in the spreadsheet and transfer the data "
    "to\r\nscreen in the correct order.";
// Warning shown once per read when a computed Y sigma is zero or negative; the X-error form is
// this same text with "Y Error" replaced by "X Error".
const QString NonPositiveY = "At least one Y Error value in this data file is <= zero or possibly missing.  "
                             "The program divides by these "
                             "values in order to find the reduced chi-squared value--hence all Y Errors must "
                             "positive--zero values are not "
                             "allowed, and negative errors make no sense.  Please either edit your data or "
                             "reset the error type before "
                             "trying to do a fit.";

// Each test gets a fresh temporary folder, session and store; dataSet is declared after session
// and store because its initializer takes both, and members are built in declaration order.
class DataFiles : public testing::Test {
  protected:
    // StartUp prepares session and store first; the edition and product word are set afterwards so
    // that messages carrying the product word match the expected texts.
    DataFiles() {
        StartUp(session, store, "/opt/fit");
        session.Edition = "NON";
        dialogs.setProductWord("Quorvex");
    }

    QString path(const char* name) const { return folder.filePath(name); }

    // Every read uses the same file name, so each call overwrites what the previous call wrote.
    ReadOutcome read(const QByteArray& contents) {
        WriteBytes(path("in.dat"), contents);
        return ReadDataFile(dataSet, dialogs, path("in.dat"));
    }

    // Stores the Y mode as the mode dialog would (byDialog true) and marks it set, so a following
    // read computes Y sigmas from it.
    void setYMode(std::int16_t kind, std::int16_t sub, float value) {
        bool byDialog = true;
        StoreYMode(store, kind, sub, value, IntoStore, byDialog);
        session.YModeSet = true;
    }

    // Like setYMode, but also sets XErrorsAllowed along with XModeSet, which the X sigma checks
    // below rely on.
    void setXMode(std::int16_t mode, float value) {
        bool byDialog = true;
        StoreXMode(store, mode, value, IntoStore, byDialog);
        session.XModeSet = session.XErrorsAllowed = true;
    }

    // Puts n points into the store as the data screen would, with raw errors as the flags say.
    void putPoints(const Floats& x, const Floats& y, const Floats& yErr, const Floats& xErr) {
        // Capacity is at least 100, the same capacity a short file read gives in the title-line
        // test; sigma starts at 1 for every point.
        std::int16_t n = static_cast<std::int16_t>(x.size());
        std::int16_t capacity = std::max<std::int16_t>(100, n);
        Floats xs = x, ys = y, sigma(x.size(), 1.0f), ye = yErr, xe = xErr;
        StorePointCount(store, n, IntoStore);
        StoreCapacity(store, capacity, IntoStore);
        StorePoints(store, xs, ys, sigma, capacity, IntoStore);
        StoreYErrorsRaw(store, ye, capacity, IntoStore);
        StoreXErrorsRaw(store, xe, capacity, IntoStore);
        session.DataInProgram = true;
        // Empty error vectors mean no errors were entered, which decides how many columns a later
        // save writes.
        session.YErrorsEntered = !yErr.empty();
        session.XErrorsEntered = !xErr.empty();
    }

    // Store arrays are sized to Capacity, not PointCount, so comparisons take only the first n
    // values; n must not exceed v.size().
    Floats first(const Floats& v, std::size_t n) const {
        return Floats(v.begin(), v.begin() + static_cast<long>(n));
    }

    // The data set as a screen copies it out.
    PointArrays working() const { return dataSet.points(); }
    // Saves as the non-linear edition through the fixture's dialogs; returns false when the write
    // fails.
    bool save(const QString& file) { return SaveDataFile(dataSet, dialogs, Edition::NonLinear, file); }

    QTemporaryDir folder;
    Session session;
    DataStore store;
    DataSet dataSet{session, store};
    ScriptedDialogs dialogs;
};

TEST(DataFileDialogs, OpenOffersAllFilesFirstAndSaveOffersDataFilesFirst) {
    const FileDialogRequest open = OpenDataFileRequest();
    EXPECT_EQ(open.filter, "All Files (*.*)|*.*|Data Files (*.dat)|*.dat");
    EXPECT_EQ(open.filterIndex, 1);
    EXPECT_EQ(open.flags, unsigned(HideReadOnly | PathMustExist | FileMustExist));
    const FileDialogRequest save = SaveDataFileRequest("run1.dat");
    EXPECT_EQ(save.filter, "Data Files (*.dat)|*.dat|All Files (*.*)|*.*");
    EXPECT_EQ(save.fileName, "run1.dat");
    EXPECT_EQ(save.flags, unsigned(PromptBeforeOverwrite | HideReadOnly | PathMustExist));
}

// An empty file is reported as not existing, with one information message, and DataInProgram stays
// false.
TEST_F(DataFiles, AnEmptyFileIsNotOpenedAndChangesNothing) {
    EXPECT_EQ(read(""), ReadOutcome::OpenFailed);
    ASSERT_EQ(dialogs.transcript().size(), 1u);
    EXPECT_EQ(dialogs.transcript()[0].text, "File Does Not Exist");
    EXPECT_EQ(dialogs.transcript()[0].title, "File Open Error");
    EXPECT_EQ(dialogs.transcript()[0].icon, MessageIcon::Information);
    EXPECT_FALSE(session.DataInProgram);
}

// The first line holds words, so it is taken as a title; the data lines show that space, comma and
// tab each separate fields. Three points get the default capacity of 100, and a file read counts
// as saved with no error flags set.
TEST_F(DataFiles, ATitleLineIsSkippedAndTwoNumbersPerLineAreXAndY) {
    EXPECT_EQ(read("A. Student    Pendulum\r\n1 2\r\n3, 4\r\n5\t6\r\n"), ReadOutcome::Read);
    EXPECT_TRUE(dialogs.transcript().empty());
    EXPECT_EQ(store.PointCount, 3);
    EXPECT_EQ(store.Capacity, 100);
    EXPECT_EQ(first(store.X, 3), (Floats{1, 3, 5}));
    EXPECT_EQ(first(store.Y, 3), (Floats{2, 4, 6}));
    EXPECT_EQ(working().count, 3);
    EXPECT_EQ(working().x, store.X);
    EXPECT_TRUE(session.DataInProgram && session.DataSaved);
    EXPECT_FALSE(session.YErrorsEntered || session.XErrorsEntered);
}

// A first line that parses as numbers is data, not a title.
TEST_F(DataFiles, NumbersOnTheFirstLineAreData) {
    EXPECT_EQ(read("1 2\n3 4\n"), ReadOutcome::Read);
    EXPECT_EQ(store.PointCount, 2);
    EXPECT_EQ(store.X[0], 1.0f);
}

// Each text has two data lines and then an empty or all-space line; anything after it, even more
// numbers, is not read and no message is shown.
TEST_F(DataFiles, ABlankLineEndsTheDataAndWhatFollowsIsIgnored) {
    for (const QByteArray& text : {QByteArray("1 2\r\n3 4\r\n\r\nnot data\r\n7 8\r\n"),
                                   QByteArray("1 2\r\n3 4\r\n   \r\n\r\n"), QByteArray("1 2\n3 4\n\n\n\n")}) {
        EXPECT_EQ(read(text), ReadOutcome::Read) << text.constData();
        EXPECT_EQ(store.PointCount, 2);
    }
    EXPECT_TRUE(dialogs.transcript().empty());
}

// Runs such as ", " or ",," between fields act as one separator, so each line still has exactly
// two fields.
TEST_F(DataFiles, RunsOfSeparatorsCountAsOne) {
    EXPECT_EQ(read("1, 2\n3 ,\t4\n  5,,6  \n"), ReadOutcome::Read);
    EXPECT_EQ(store.PointCount, 3);
    EXPECT_EQ(first(store.Y, 3), (Floats{2, 4, 6}));
}

TEST_F(DataFiles, AnUnreadableLineAfterTheFirstEmptiesTheDataWithTheMessage) {
    // The message goes on to say where the trouble is.
    const struct {
        const char* name;
        QByteArray text;
        QString where;
    } cases[] = {
        {"blank line between title and data", "title\r\n\r\n1 2\r\n", "Line 2 of the file is empty."},
        {"a word among the data", "1 2\r\n3 x\r\n5 6\r\n", "Line 2 of the file cannot be read:\r\n3 x"},
        {"one field", "1 2\r\n3\r\n", "Line 2 of the file cannot be read:\r\n3"},
        {"five fields", "1 2\r\n1 2 3 4 5\r\n", "Line 2 of the file cannot be read:\r\n1 2 3 4 5"},
        {"a different number of fields", "1 2 0.1\r\n3 4\r\n", "Line 2 of the file cannot be read:\r\n3 4"},
        {"an unreadable last line", "1 2\r\n3 4\r\n5 6 x", "Line 3 of the file cannot be read:\r\n5 6 x"},
        {"a title and nothing else", "Pendulum\r\n", "The file holds no data line after its title line."},
        {"a field longer than a number field", "1 2\r\n3 " + QByteArray(60, '4') + "\r\n",
         "Line 2 of the file cannot be read:\r\n3 " + QString(58, u'4') + "..."},
    };
    for (const auto& c : cases) {
        putPoints({1, 2, 3}, {1, 2, 3}, {}, {});
        dialogs.clearTranscript();
        EXPECT_EQ(read(c.text), ReadOutcome::Unreadable) << c.name;
        EXPECT_EQ(dialogs.texts(), QStringList{Unreadable + "\r\n\r\n" + c.where}) << c.name;
        EXPECT_EQ(store.PointCount, 0);
        // A failed read empties the arrays themselves, not only PointCount.
        EXPECT_TRUE(store.X.empty() && store.YErrorsRaw.empty());
        EXPECT_FALSE(session.DataInProgram);
        EXPECT_EQ(working().count, 0);
    }
}

// Cancel at the four-column question ends the read with nothing stored. On Ok the columns go to X,
// X error, Y and Y error in that order, and both error-entered flags are set.
TEST_F(DataFiles, FourColumnsAreAskedAboutOnceAndCancelStoresNothing) {
    const QByteArray text = "1 0.1 2 0.2\n3 0.3 4 0.4\n";
    dialogs.answer(MessageAnswer::Cancel);
    EXPECT_EQ(read(text), ReadOutcome::Cancelled);
    EXPECT_FALSE(session.DataInProgram);
    EXPECT_EQ(store.PointCount, 0);

    dialogs.clearTranscript();
    dialogs.answer(MessageAnswer::Ok);
    EXPECT_EQ(read(text), ReadOutcome::Read);
    ASSERT_EQ(dialogs.transcript().size(), 1u);
    EXPECT_EQ(dialogs.transcript()[0].text, FourColumns);
    EXPECT_EQ(dialogs.transcript()[0].title, "Four column data file");
    EXPECT_EQ(dialogs.transcript()[0].icon, MessageIcon::Question);
    EXPECT_EQ(dialogs.transcript()[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(first(store.X, 2), (Floats{1, 3}));
    EXPECT_EQ(first(store.XErrorsRaw, 2), (Floats{0.1f, 0.3f}));
    EXPECT_EQ(first(store.Y, 2), (Floats{2, 4}));
    EXPECT_EQ(first(store.YErrorsRaw, 2), (Floats{0.2f, 0.4f}));
    EXPECT_TRUE(session.YErrorsEntered && session.XErrorsEntered);
}

// In percentage mode sigma is the value times Y: 0.05 × 10 = 0.5 and 0.05 × −20 = −1, and the
// negative one brings the warning. In individual mode a third column gives the sigmas directly; a
// two-column file leaves them all zero with a single warning.
TEST_F(DataFiles, TheStoredErrorModesGiveTheSigmas) {
    setYMode(YKindGiven, YSubPercentage, 0.05f);
    EXPECT_EQ(read("1 10\n2 -20\n"), ReadOutcome::Read);
    EXPECT_EQ(first(store.YSigma, 2), (Floats{0.5f, -1.0f})); // the sign of Y is kept...
    EXPECT_EQ(dialogs.texts(), QStringList{NonPositiveY});    // ...and reported

    dialogs.clearTranscript();
    setYMode(YKindGiven, YSubIndividual, 0);
    EXPECT_EQ(read("1 10 0.5\n2 20 0.25\n"), ReadOutcome::Read);
    EXPECT_EQ(first(store.YSigma, 2), (Floats{0.5f, 0.25f}));
    EXPECT_TRUE(dialogs.transcript().empty());

    // Individual Y errors from a two-column file are all missing: reported once.
    EXPECT_EQ(read("1 10\n2 20\n3 30\n"), ReadOutcome::Read);
    EXPECT_EQ(dialogs.texts(), QStringList{NonPositiveY});
    EXPECT_EQ(first(store.YSigma, 3), (Floats{0, 0, 0}));
}

// Percentage X mode 0.1 gives 0.1 × 10 = 1 and 0.1 × 20 = 2, and constant Y mode gives 0.5 for
// each point. With individual X errors, a zero in column 2 gives a zero X sigma and the X-error
// form of the warning.
TEST_F(DataFiles, WithXErrorsTheXModeGivesTheXSigmas) {
    setYMode(YKindGiven, YSubConstant, 0.5f);
    setXMode(XModePercentage, 0.1f);
    EXPECT_EQ(read("10 1\n20 2\n"), ReadOutcome::Read);
    EXPECT_EQ(first(store.XSigma, 2), (Floats{1.0f, 2.0f}));
    EXPECT_EQ(first(store.YSigma, 2), (Floats{0.5f, 0.5f}));

    setXMode(XModeIndividual, 0);
    dialogs.answer(MessageAnswer::Ok);
    EXPECT_EQ(read("10 0.5 1 0.1\n20 0 2 0.2\n"), ReadOutcome::Read);
    EXPECT_EQ(first(store.XSigma, 2), (Floats{0.5f, 0.0f}));
    EXPECT_EQ(dialogs.texts().back(), QString(NonPositiveY).replace("Y Error", "X Error"));
}

// Exactly MaxPoints data lines after a title are read, with Capacity equal to that count rather
// than rounded up to a multiple of 100.
TEST_F(DataFiles, AtMost16000PointsAreRead) {
    QByteArray text = "title\r\n";
    for (int i = 0; i < MaxPoints; ++i)
        text += QByteArray::number(i) + " " + QByteArray::number(i * 2) + "\r\n";
    EXPECT_EQ(read(text), ReadOutcome::Read);
    EXPECT_EQ(store.PointCount, MaxPoints);
    EXPECT_EQ(store.Capacity, MaxPoints);
    EXPECT_EQ(store.Y[MaxPoints - 1], static_cast<float>(2 * (MaxPoints - 1)));

    // Clearing first means the refused read below is checked against an empty program; one line
    // past the limit gives TooManyPoints and a File Open Error naming the limit.
    dataSet.clear();
    text += "1 2\r\n";
    EXPECT_EQ(read(text), ReadOutcome::TooManyPoints);
    EXPECT_EQ(dialogs.transcript().back().title, "File Open Error");
    EXPECT_TRUE(dialogs.transcript().back().text.contains("maximum number is 16000"));
    EXPECT_FALSE(session.DataInProgram);
    EXPECT_EQ(store.PointCount, 0);
}

// With no names or experiment no title line is written; with both, each is trimmed and they are
// joined by four spaces. With only the experiment the title line is that word alone. Every line
// ends with CRLF.
TEST_F(DataFiles, SavingWritesTheTitleOnlyWhenThereIsOneAndEndsEveryLineWithCrLf) {
    putPoints({1, 2}, {3, 4}, {}, {});
    EXPECT_TRUE(save(path("out.dat")));
    EXPECT_EQ(ReadBytes(path("out.dat")), "1 3\r\n2 4\r\n");
    EXPECT_TRUE(session.DataSaved);

    session.Names = "  A. Student ";
    session.Experiment = " Pendulum ";
    EXPECT_TRUE(save(path("out.dat")));
    EXPECT_EQ(ReadBytes(path("out.dat")), "A. Student    Pendulum\r\n1 3\r\n2 4\r\n");
    session.Names.clear();
    EXPECT_TRUE(save(path("out.dat")));
    EXPECT_EQ(ReadBytes(path("out.dat")).left(10), "Pendulum\r\n");
    EXPECT_TRUE(dialogs.transcript().empty());
}

// X errors with no Y errors are saved as four columns with 0 as every Y error, after a message
// titled with the product word. Read back in individual Y mode, the four-column question comes
// first, then the warning for those zero Y errors.
TEST_F(DataFiles, SavingOnlyXErrorsWarnsAndWritesZeroYErrorsThatReadBackAsMissing) {
    putPoints({1, 2, 3}, {3, 4, 5}, {}, {0.1f, 0.2f, 0.3f});
    EXPECT_TRUE(save(path("x.dat")));
    ASSERT_EQ(dialogs.transcript().size(), 1u);
    EXPECT_EQ(
        dialogs.transcript()[0].text,
        "The program currently contains separate X errors for\r\neach data point.  The Y errors use a "
        "different error mode.\r\n\r\nTo avoid ambiguity in reading this data file later, \r\nQuorvex will "
        "save the data in a four column format, placing \r\nzeros in the fourth column.");
    EXPECT_EQ(dialogs.transcript()[0].title, "Quorvex");
    EXPECT_EQ(ReadBytes(path("x.dat")), "1 0.1 3 0\r\n2 0.2 4 0\r\n3 0.3 5 0\r\n");

    dataSet.clear();
    setYMode(YKindGiven, YSubIndividual, 0);
    dialogs.clearTranscript();
    dialogs.answer(MessageAnswer::Ok);
    EXPECT_EQ(ReadDataFile(dataSet, dialogs, path("x.dat")), ReadOutcome::Read);
    EXPECT_EQ(dialogs.texts(), (QStringList{FourColumns, NonPositiveY}));
    EXPECT_EQ(first(store.YErrorsRaw, 3), (Floats{0, 0, 0}));
}

// Floats with every kind of bit pattern a measurement can have: tiny, huge, negative, long mantissas.
Floats RandomValues(std::mt19937& random, std::size_t n) {
    // Any 32-bit pattern is drawn and reinterpreted as a float; infinities and NaNs are dropped,
    // so the loop keeps drawing until n finite values are collected, subnormals and negative zero
    // included.
    std::uniform_int_distribution<std::uint32_t> bits;
    Floats values;
    while (values.size() < n) {
        const float v = std::bit_cast<float>(bits(random));
        if (std::isfinite(v)) values.push_back(v);
    }
    return values;
}

// For 2, 3 and 4 columns the points are saved, read back and compared bit for bit, so any rounding
// in writing or parsing fails the test; the fixed seed draws the same values on every run.
TEST_F(DataFiles, SaveAndReadRoundTripKeepsEveryValueExactly) {
    std::mt19937 random(6);
    for (int columns : {2, 3, 4}) {
        const std::size_t n = 500;
        const Floats x = RandomValues(random, n), y = RandomValues(random, n);
        const Floats yErr = columns >= 3 ? RandomValues(random, n) : Floats{};
        const Floats xErr = columns == 4 ? RandomValues(random, n) : Floats{};
        dataSet.clear();
        putPoints(x, y, yErr, xErr);
        session.Names = "Round trip";
        ASSERT_TRUE(save(path("rt.dat")));

        dataSet.clear();
        // Only a four-column file asks the question, so only that read needs Ok queued.
        if (columns == 4) dialogs.answer(MessageAnswer::Ok);
        ASSERT_EQ(ReadDataFile(dataSet, dialogs, path("rt.dat")), ReadOutcome::Read) << columns;
        ASSERT_EQ(store.PointCount, static_cast<std::int16_t>(n));
        // Compares bit patterns, so −0 and +0 count as different; a is a store array at least as
        // long as b.
        const auto same = [](const Floats& a, const Floats& b) {
            for (std::size_t i = 0; i < b.size(); ++i)
                if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
            return true;
        };
        EXPECT_TRUE(same(store.X, x)) << columns;
        EXPECT_TRUE(same(store.Y, y)) << columns;
        if (columns >= 3) {
            EXPECT_TRUE(same(store.YErrorsRaw, yErr)) << columns;
        }
        if (columns == 4) {
            EXPECT_TRUE(same(store.XErrorsRaw, xErr)) << columns;
        }
        EXPECT_EQ(session.YErrorsEntered, columns >= 3);
        EXPECT_EQ(session.XErrorsEntered, columns == 4);
    }
}

// FileSizeLimit caps writes at 2048 bytes while it is in scope, and 3000 points need far more, so
// the save fails. The old file keeps its bytes, DataSaved stays false and one File Save Error is
// shown.
TEST_F(DataFiles, AFailedSaveKeepsTheOldFileAndDataSavedAndSaysFileSaveError) {
    WriteBytes(path("keep.dat"), "old\r\n");
    Floats x(3000, 1.25f);
    putPoints(x, x, {}, {});
    session.DataSaved = false;
    {
        const FileSizeLimit diskFull(2048);
        EXPECT_FALSE(save(path("keep.dat")));
    }
    EXPECT_EQ(ReadBytes(path("keep.dat")), "old\r\n");
    EXPECT_FALSE(session.DataSaved);
    ASSERT_EQ(dialogs.transcript().size(), 1u);
    EXPECT_EQ(dialogs.transcript()[0].title, "File Save Error");
    EXPECT_EQ(dialogs.transcript()[0].icon, MessageIcon::Information);
    EXPECT_TRUE(dialogs.transcript()[0].text.startsWith("Error Number  61 Disk full"));
    // Listing hidden files as well means any file left by the failed save besides keep.dat fails
    // this check.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.dat"});
}

// Each of 1500 texts has up to 200 parts, each either a random byte or one of the listed number
// fragments, separators and line ends. Every message shown must be a known text or begin with the
// unreadable opening. The outcome must be either Read with a consistent store, or Unreadable or
// OpenFailed with at least one message and no data.
TEST_F(DataFiles, RandomFilesGiveADataSetOrOneOfTheKnownMessages) {
    std::mt19937 random(1234);
    const QStringList known = {Unreadable, FourColumns, NonPositiveY, "File Does Not Exist"};
    const char* pieces[] = {"1", "-2.5", "3e4", "1E-45", ".5",   "7.", "x",  "+", "1e99", "0",
                            " ", ",",    "\t",  ", ",    "\r\n", "\n", "\r", "",  "\x01", "\xff"};
    std::uniform_int_distribution<int> piece(0, std::size(pieces) - 1), length(0, 200), byte(0, 255),
        kind(0, 1);
    setYMode(YKindGiven, YSubPercentage, 0.05f);
    for (int round = 0; round < 1500; ++round) {
        QByteArray text;
        const int n = length(random);
        for (int i = 0; i < n; ++i) {
            if (kind(random))
                text += pieces[piece(random)];
            else
                text += static_cast<char>(byte(random));
        }
        // A fresh ScriptedDialogs each round with Ok queued answers any four-column question, so
        // Cancelled is not expected.
        ScriptedDialogs answers;
        answers.answer(MessageAnswer::Ok);
        WriteBytes(path("fuzz.dat"), text);
        const ReadOutcome outcome = ReadDataFile(dataSet, answers, path("fuzz.dat"));
        for (const QString& shown : answers.texts())
            ASSERT_TRUE(known.contains(shown) || shown.startsWith(Unreadable + "\r\n\r\n"))
                << shown.toStdString() << " for " << text.toHex().constData();
        if (outcome == ReadOutcome::Read) {
            // A successful read has between 1 and Capacity points, and X is sized to Capacity.
            ASSERT_GE(store.PointCount, 1);
            ASSERT_LE(store.PointCount, store.Capacity);
            ASSERT_EQ(store.X.size(), static_cast<std::size_t>(store.Capacity));
            ASSERT_TRUE(session.DataInProgram);
        } else {
            ASSERT_TRUE(outcome == ReadOutcome::Unreadable || outcome == ReadOutcome::OpenFailed)
                << static_cast<int>(outcome);
            ASSERT_FALSE(answers.texts().isEmpty());
            ASSERT_FALSE(session.DataInProgram);
        }
        // Clearing keeps one round's data from affecting the next.
        dataSet.clear();
    }
}

} // namespace
} // namespace frontend
