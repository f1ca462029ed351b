/*
 * Reads and writes the plain-text point file that the data set is loaded from and saved to, and
 * shows every refusal, question and error through Dialogs. ReadDataFile checks the file's size,
 * loads a bounded number of lines with TextFile and parses each with ReadFields, which is built on
 * ReadNumbers. It fills a PointArrays of its own and hands it to the data set with replacePoints
 * and markSaved only after the last line. SaveDataFile picks a column layout from the errors the
 * session says were entered, builds each line with Data2Str, and marks the data set saved only
 * when TextFile reports no error.
 */
#include "data/data_file.h"

#include "data/text_file.h"
#include "session/helpers.h"
#include "session/utilcore_calls.h"

#include <QFileInfo>

#include <algorithm>

namespace frontend {
namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString FileSaveErrorTitle = QStringLiteral("File Save Error");
const QString FileOpenErrorTitle = QStringLiteral("File Open Error");

// Shown just before a layout 2 file is written, that is, when only X errors were entered;
// editionWord comes from EditionWord.
QString XErrorsOnlyMessage(const QString& editionWord) {
    return QStringLiteral("The program currently contains separate X errors for") + CrLf +
           QStringLiteral("each data point.  The Y errors use a different error mode.") + CrLf + CrLf +
           QStringLiteral("To avoid ambiguity in reading this data file later, ") + CrLf + editionWord +
           QStringLiteral(" will save the data in a four column format, placing ") + CrLf +
           QStringLiteral("zeros in the fourth column.");
}

// A line of the file as a message shows it: at most 60 characters, anything unprintable as "?".
QString ShownLine(QStringView line) {
    // Example: a 75-character line shows its first 60 characters followed by "...", and a tab
    // among them shows as "?" because control characters are not printable.
    constexpr qsizetype Shown = 60;
    QString text;
    for (const QChar c : line.left(Shown))
        text += c.isPrint() ? c : QChar(u'?');
    if (line.size() > Shown) text += QStringLiteral("...");
    return text;
}

// The documented message, then where the trouble is: the first line that could not be read (its
// number from 1 and its text), or that no data line followed the title.
QString UnreadableMessage(std::optional<std::int32_t> lineNumber, QStringView line) {
    QString where;
    if (!lineNumber)
        where = QStringLiteral("The file holds no data line after its title line.");
    else if (line.isEmpty())
        where = QStringLiteral("Line") + StrStyle(*lineNumber) + QStringLiteral(" of the file is empty.");
    else
        where = QStringLiteral("Line") + StrStyle(*lineNumber) +
                QStringLiteral(" of the file cannot be read:") + CrLf + ShownLine(line);
    return QStringLiteral("Error in reading data file, please check file.") + CrLf + CrLf +
           QStringLiteral("One can sometimes find the source of file errors ") + CrLf +
           QStringLiteral("by opening the file in the spreadsheet for inspection.") + CrLf + CrLf + where;
}

QString TooLargeMessage(const QString& path, qint64 bytes) {
    // Rounds up to whole megabytes by adding 2^20 - 1 before shifting: 1 byte gives 1, and 1048577
    // bytes give 2.
    const qint64 megabytes = (bytes + (1 << 20) - 1) >> 20;
    return QStringLiteral("The file") + CrLf + path + CrLf + QStringLiteral("is") + StrStyle(megabytes) +
           QStringLiteral(" MB long, far longer than a data file of at most") + StrStyle(MaxPoints) +
           QStringLiteral(" points") + CrLf +
           QStringLiteral("can be.  Nothing was read; please check that this is the file you meant.");
}

QString FourColumnQuestion() {
    return QStringLiteral("The data file appears to contain four columns.") + CrLf +
           QStringLiteral("Tessaly/Quorvex will assume that Column 1 contains X,") + CrLf +
           QStringLiteral("Column 2 contains X errors, Column 3 contains Y, and") + CrLf +
           QStringLiteral("Column 4 contains Y errors.") + CrLf + CrLf +
           QStringLiteral("If this assumption is incorrect, you may wish to open") + CrLf +
           QStringLiteral("this file in the spreadsheet and transfer the data to") + CrLf +
           QStringLiteral("screen in the correct order.");
}

QString TooManyPointsMessage() {
    return QStringLiteral("This data file has more data lines than the program can hold; maximum number is") +
           StrStyle(MaxPoints) + u'.' + CrLf + QStringLiteral("Nothing was read.");
}

// The message shown when some computed error is not positive; axis is "X" or "Y".
QString NonPositiveErrorsMessage(const char* axis) {
    const QString a = QString::fromLatin1(axis);
    return QStringLiteral("At least one ") + a +
           QStringLiteral(" Error value in this data file is <= zero or possibly missing.") +
           QStringLiteral("  The program divides") +
           QStringLiteral(" by these values in order to find the reduced chi-squared") +
           QStringLiteral(" value--hence all ") + a +
           QStringLiteral(" Errors must positive--zero values are") +
           QStringLiteral(" not allowed, and negative errors make no sense.") +
           QStringLiteral("  Please either edit your data or reset the error type") +
           QStringLiteral(" before trying to do a fit.");
}

// A data file holds a title and at most MaxPoints lines of four numbers: far less than this. A larger
// file is refused before anything is read.
constexpr qint64 MaxDataFileBytes = qint64(64) << 20;
// The reader looks at no more lines than a title, MaxPoints points and one line past them.
constexpr std::int32_t DataFileLineLimit = MaxPoints + 2;

bool IsSeparator(QChar c) {
    return c == u' ' || c == u',' || c == u'\t';
}

// The line without blanks and tabs at either end.
QStringView TrimLine(QStringView line) {
    // Only blanks and tabs are trimmed, so a line holding nothing else counts as empty, and that
    // either ends the data or is reported.
    qsizetype first = 0, last = line.size();
    while (first < last && (line[first] == u' ' || line[first] == u'\t'))
        ++first;
    while (last > first && (line[last - 1] == u' ' || line[last - 1] == u'\t'))
        --last;
    return line.mid(first, last - first);
}

// The numbers of a data line, or nothing when the line is not 2 to 4 numbers.
std::optional<std::vector<float>> ReadFields(QStringView line) {
    // Example: "1, 2" and "1 2 3 4" are kept; "5" or "1 2 3 4 5" give nothing and so make the line
    // unreadable.
    std::optional<std::vector<float>> values = ReadNumbers(line);
    if (values && (values->size() < 2 || values->size() > 4)) values.reset();
    return values;
}

} // namespace

// A field is a maximal run of non-separators, so "1,,2" reads as two numbers and has no missing
// field. Each field goes through TrapReal, and the first that fails makes the whole line nothing.
// An empty or all-separator line gives an empty vector, not nothing.
std::optional<std::vector<float>> ReadNumbers(QStringView line) {
    std::vector<float> values;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSeparator(line[i]))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && !IsSeparator(line[i]))
            ++i;
        // Reached only when separators ran to the end of the line, so trailing separators add no
        // field.
        if (i == start) break;
        const auto value = TrapReal(line.mid(start, i - start).toString());
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

FileDialogRequest OpenDataFileRequest() {
    return {QStringLiteral("Open"),
            QStringLiteral("All Files (*.*)|*.*|Data Files (*.dat)|*.dat"),
            1,
            {},
            HideReadOnly | PathMustExist | FileMustExist};
}

FileDialogRequest SaveDataFileRequest(const QString& presetName) {
    return {QStringLiteral("Save As"), QStringLiteral("Data Files (*.dat)|*.dat|All Files (*.*)|*.*"), 1,
            presetName, PromptBeforeOverwrite | HideReadOnly | PathMustExist};
}

bool SaveDataFile(DataSet& dataSet, Dialogs& dialogs, Edition edition, const QString& path) {
    const Session& session = dataSet.session();
    const PointArrays points = dataSet.points();
    // The count is clamped to 0 through capacity, so a count out of that range can neither index
    // past the arrays nor give a negative line count.
    const std::int16_t n = std::clamp<std::int16_t>(points.count, 0, points.capacity);

    // Names and experiment are joined by four blanks. When both are blank the title is empty, no
    // title line is written, and the file starts with its first point.
    const QString title =
        (session.Names.trimmed() + QStringLiteral("    ") + session.Experiment.trimmed()).trimmed();
    TextFile file;
    file.CreateNew(n + (title.isEmpty() ? 0 : 1));
    std::int32_t line = 1;
    if (!title.isEmpty()) file.SetMyLine(line++, title);

    // Layout 3 passes both errors to Data2Str, layout 2 passes the X errors with zero Y errors (as
    // the message announces), layout 1 passes only the Y errors, and layout 0 passes neither.
    std::int16_t layout = 0;
    if (session.YErrorsEntered && session.XErrorsEntered) {
        layout = 3;
    } else if (session.XErrorsEntered) {
        layout = 2;
        dialogs.message(XErrorsOnlyMessage(EditionWord(edition)));
    } else if (session.YErrorsEntered) {
        layout = 1;
    }
    const bool writesYErrors = layout == 1 || layout == 3;
    const bool writesXErrors = layout >= 2;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
        file.SetMyLine(line++, Data2Str(points.x[i], points.y[i], writesYErrors ? points.yErrorsRaw[i] : 0.0f,
                                        writesXErrors ? points.xErrorsRaw[i] : 0.0f, layout));

    file.Save(path);
    // TextFile reports a failure through ErrorNum and ErrorMsg. On failure markSaved is skipped,
    // so the name and the saved state stay as they were.
    if (file.ErrorNum != 0) {
        dialogs.message(file.ErrorMsg, MessageButtons::Ok, MessageIcon::Information, FileSaveErrorTitle);
        return false;
    }
    dataSet.markSaved(path);
    return true;
}

ReadOutcome ReadDataFile(DataSet& dataSet, Dialogs& dialogs, const QString& path) {
    // The size is checked before anything is loaded, so an oversized file is never read into
    // memory. QFileInfo gives 0 for a missing file, which passes here and fails in Load instead.
    if (const qint64 bytes = QFileInfo(path).size(); bytes > MaxDataFileBytes) {
        dialogs.message(TooLargeMessage(path, bytes), MessageButtons::Ok, MessageIcon::Information,
                        FileOpenErrorTitle);
        return ReadOutcome::TooLarge;
    }
    TextFile file;
    // One line more than a title and MaxPoints points is enough for the check below to see that
    // the file holds too many points.
    file.Load(path, DataFileLineLimit);
    if (file.ErrorNum != 0) {
        dialogs.message(file.ErrorMsg, MessageButtons::Ok, MessageIcon::Information, FileOpenErrorTitle);
        return ReadOutcome::OpenFailed;
    }

    // The capacity is the loaded line count, clamped to at least 100 and at most MaxPoints; a
    // 12-line file still gets room for 100. Because the loop stores at most MaxPoints points and
    // never more points than lines, the arrays are large enough.
    PointArrays read =
        PointArrays::Zeros(static_cast<std::int16_t>(std::clamp<std::int32_t>(file.Lines(), 100, MaxPoints)));
    // fieldCount stays 0 until the first data line fixes it; j counts the points stored.
    std::size_t fieldCount = 0;
    std::size_t j = 0;
    // Unlike the other failures, an unreadable line clears the data set, so the points that were
    // in the program are lost.
    const auto unreadable = [&](std::optional<std::int32_t> lineNumber, QStringView line) {
        dialogs.message(UnreadableMessage(lineNumber, line));
        dataSet.clear();
        return ReadOutcome::Unreadable;
    };
    for (std::int32_t index = 1; index <= file.Lines(); ++index) {
        const QString text = file.MyLine(index);
        const QStringView line = TrimLine(text);
        // A blank line after at least one point ends the data, and lines after it are never looked
        // at.
        if (line.isEmpty() && j > 0) break;
        auto values = line.isEmpty() ? std::nullopt : ReadFields(line);
        // A line whose field count differs from the first data line's is unreadable; for example,
        // a 3-number line in a 2-column file.
        if (values && fieldCount != 0 && values->size() != fieldCount) values.reset();
        if (!values) {
            // A first line that is not 2 to 4 numbers is taken as the title and skipped; a first
            // line that is numeric is read as a point.
            if (index == 1) continue; // the title
            return unreadable(index, line);
        }
        if (fieldCount == 0) {
            fieldCount = values->size();
            // The four-column question is asked only once, at the first data line, and Cancel
            // returns before anything has changed.
            if (fieldCount == 4 &&
                dialogs.message(FourColumnQuestion(), MessageButtons::OkCancel, MessageIcon::Question,
                                QStringLiteral("Four column data file")) != MessageAnswer::Ok)
                return ReadOutcome::Cancelled;
        }
        // Checked before storing: j equals MaxPoints only when another valid line follows a full
        // set, so the arrays are never written past MaxPoints.
        if (j == static_cast<std::size_t>(MaxPoints)) {
            dialogs.message(TooManyPointsMessage(), MessageButtons::Ok, MessageIcon::Information,
                            FileOpenErrorTitle);
            return ReadOutcome::TooManyPoints;
        }
        const std::vector<float>& v = *values;
        read.x[j] = v[0];
        // With 2 or 3 fields the X error keeps the zero from Zeros, and with 2 fields the Y error
        // does too.
        if (fieldCount == 4) {
            read.xErrorsRaw[j] = v[1];
            read.y[j] = v[2];
            read.yErrorsRaw[j] = v[3];
        } else {
            read.y[j] = v[1];
            if (fieldCount == 3) read.yErrorsRaw[j] = v[2];
        }
        ++j;
    }
    // An empty file also ends here, with no line number.
    if (j == 0) return unreadable(std::nullopt, {}); // a title and nothing else is no data set
    read.count = static_cast<std::int16_t>(j);

    // The two flags are true when the file had a Y error column (3 or 4 fields) and an X error
    // column (4 fields).
    dataSet.replacePoints(std::move(read), fieldCount >= 3, fieldCount == 4);
    dataSet.markSaved(path);
    // The sigmas the modes gave: errors that are not positive cannot be fitted, but are kept.
    if (dataSet.yMode().isSet() && dataSet.hasNonPositiveYSigma())
        dialogs.message(NonPositiveErrorsMessage("Y"));
    // The X warning is shown only when the data set keeps X errors and an X mode is set.
    if (dataSet.keepsXErrors() && dataSet.xMode().isSet() && dataSet.hasNonPositiveXSigma())
        dialogs.message(NonPositiveErrorsMessage("X"));
    return ReadOutcome::Read;
}

} // namespace frontend
