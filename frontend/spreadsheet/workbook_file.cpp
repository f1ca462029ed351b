/*
 * Reads workbook files into a Book and writes a sheet back out. ReadWorkbookFile reads the whole
 * file first, then chooses a reader by its first bytes: two signatures go to the library readers,
 * run in a child process unless the caller says otherwise, and anything else is decoded as text
 * and split into fields by commas or tabs according to the file's suffix. BookLoader gathers
 * sheets, values, formats and formulas as a reader hands them over. Formulas are parsed only in
 * finish, so that shared formulas can find the cell that gives their text, and notes record what
 * had to be renamed or kept as a plain value.
 */
#include "spreadsheet/workbook_file.h"

#include "spreadsheet/cell_reference.h"
#include "spreadsheet/child_reader.h"
#include "spreadsheet/file_loader.h"
#include "spreadsheet/number_text.h"
#include "spreadsheet/tab_text.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace frontend::spreadsheet {
namespace {

const QString CrLf = QStringLiteral("\r\n");

// A number joined into a message: one leading blank when it is not negative.
QString MessageNumber(int value) {
    // For 75 this gives " 75" and for -3 it gives "-3", so a minus sign takes the blank's place.
    return (value >= 0 ? QStringLiteral(" ") : QString()) + QString::number(value);
}

// The whole file, read without blocking on a pipe or device named by mistake.
std::variant<QByteArray, FileError> ReadWhole(const QString& path) {
    // O_NONBLOCK keeps open from waiting on a pipe with no writer. O_CLOEXEC keeps the descriptor
    // from being inherited across exec.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return Unreadable(
            QStringLiteral("The file cannot be opened (%1)").arg(SystemFileError(errno).description));
    struct stat info {};
    QByteArray content;
    FileError failure;
    bool failed = false;
    // The check uses fstat on the descriptor already opened, so it applies to exactly what will be
    // read. Pipes, devices and directories are refused before any read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        failure = Unreadable(QStringLiteral("It is not a file"));
        failed = true;
    } else {
        // Reads in 64 KiB blocks until read returns 0 at the end of the file.
        char block[65536];
        for (;;) {
            const ssize_t got = ::read(fd, block, sizeof block);
            // A read interrupted by a signal is simply retried; any other error ends the read with
            // a message.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                failure = Unreadable(
                    QStringLiteral("The file cannot be read (%1)").arg(SystemFileError(errno).description));
                failed = true;
                break;
            }
            if (got == 0) break;
            content.append(block, got);
        }
    }
    ::close(fd);
    if (failed) return failure;
    return content;
}

// Text from a file's bytes: UTF-8 or UTF-16 with a byte order mark, UTF-8 when it is valid, else
// Latin-1. Nothing for bytes that are no text (a NUL without a UTF-16 mark).
std::optional<QString> DecodeText(const QByteArray& bytes) {
    // A UTF-16 byte order mark picks the byte order, and its two bytes are dropped before
    // decoding.
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff")) {
        QStringDecoder decoder(bytes.startsWith("\xff\xfe") ? QStringConverter::Utf16LE
                                                            : QStringConverter::Utf16BE);
        return QString(decoder.decode(bytes.sliced(2)));
    }
    // A NUL byte without a UTF-16 mark means binary data, which is neither text nor a known
    // workbook.
    if (bytes.contains('\0')) return std::nullopt;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Any invalid UTF-8 sequence makes the whole file Latin-1, which maps every byte to a
    // character.
    if (utf8.hasError()) return QString::fromLatin1(bytes);
    // A UTF-8 byte order mark comes through decoding as U+FEFF and is removed here.
    if (text.startsWith(QChar(0xfeff))) text.remove(0, 1);
    return text;
}

// Tab- or comma-separated text: numbers and texts (a text file holds no formulas).
std::variant<OpenedWorkbook, FileError> ReadSeparatedText(const QString& text, WorkbookFileType type) {
    // Everything goes on one sheet. Empty fields create no cell, and other fields become numbers
    // when ReadNumber accepts them, else texts. The first field of the second line lands in row 2,
    // column 1.
    BookLoader loader;
    loader.addSheet(QStringLiteral("Sheet1"));
    const std::vector<QStringList> rows = ReadTabText(text, type == WorkbookFileType::Csv ? u',' : u'\t');
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const QString& field = rows[r][c];
            if (field.isEmpty()) continue;
            const auto number = ReadNumber(field);
            loader.setValue(1, static_cast<int>(r) + 1, static_cast<int>(c) + 1,
                            number ? Value::Number(*number) : Value::Text(field.left(MaxTextLength)));
        }
    // A file that does not fit is refused whole rather than cut off at the sheet's edge.
    if (loader.isBeyondSheet())
        return Unreadable(QStringLiteral("The file has more rows or columns than a sheet holds"));
    return loader.finish(type);
}

// Values are written exactly, as ExactNumberText gives them, not in the cell's number format.
QString FieldText(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Number:
        return ExactNumberText(value.number());
    case Value::Kind::Text:
        return value.text();
    case Value::Kind::Logical:
        return value.logical() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Value::Kind::Error:
        return ErrorText(value.error());
    case Value::Kind::Empty:
        return {};
    }
    return {};
}

std::optional<FileError> WriteTabTextFile(const Book& book, const QString& path, int sheet) {
    const Sheet& s = book.sheet(sheet);
    std::vector<QStringList> rows;
    // The rows run from row 1 to the used range's bottom, and each row is padded with empty fields
    // up to its cell's column. A lone cell at C3 gives two empty lines, then a line holding "", ""
    // and the value.
    if (const auto used = s.usedRange()) {
        rows.resize(static_cast<std::size_t>(used->bottom));
        s.forEach([&](int row, int col, const Cell& cell) {
            QStringList& fields = rows[static_cast<std::size_t>(row - 1)];
            while (fields.size() < col)
                fields << QString();
            fields[col - 1] = FieldText(cell.value);
        });
    }
    QString text = WriteTabText(rows);
    // The newlines are replaced only after WriteTabText has built the whole text.
    text.replace(u'\n', CrLf); // as the program's other text files end their lines
    return SaveBytesSafely(path, text.toUtf8());
}

} // namespace

FileError Unreadable(const QString& description) {
    return {UnreadableFileError, description};
}

void BookLoader::addSheet(const QString& name) {
    // A refused name is replaced by a free one, and a note records both names and why.
    const QString problem = book_.sheetNameProblem(name, 0);
    if (problem.isEmpty()) {
        book_.insertSheet(book_.sheetCount() + 1, name);
        return;
    }
    const QString replacement = book_.freeSheetName();
    notes_ << QStringLiteral("The sheet \"%1\" was renamed \"%2\": %3").arg(name, replacement, problem);
    book_.insertSheet(book_.sheetCount() + 1, replacement);
}

// A sheet number that does not exist is ignored without a trace. Only cells off the sheet's edge
// set the flag that ReadSeparatedText turns into a refusal.
bool BookLoader::place(int sheet, int row, int col) {
    if (sheet < 1 || sheet > book_.sheetCount()) return false;
    if (IsOnSheet(row, col)) return true;
    beyondSheet_ = true;
    return false;
}

void BookLoader::setValue(int sheet, int row, int col, const Value& value) {
    if (!place(sheet, row, col)) return;
    Cell& cell = book_.sheet(sheet).at(row, col);
    // A plain value replaces any formula the cell held, and an over-long text is cut to
    // MaxTextLength.
    cell.formula.reset();
    cell.value = value.isText() && value.text().size() > MaxTextLength
                     ? Value::Text(value.text().left(MaxTextLength))
                     : value;
}

void BookLoader::setFormat(int sheet, int row, int col, const CellFormat& format) {
    if (!place(sheet, row, col)) return;
    const std::uint32_t index = book_.formatIndex(format);
    // A zero index only changes a cell that already exists; any other index creates the cell if it
    // has to.
    if (index != 0 || book_.sheet(sheet).find(row, col)) book_.sheet(sheet).at(row, col).format = index;
}

void BookLoader::addFormula(int sheet, int row, int col, const QString& text, const Value& cached) {
    if (!place(sheet, row, col)) return;
    // The file's cached value stays in the cell; it is what remains if the formula cannot be
    // parsed in finish.
    setValue(sheet, row, col, cached);
    formulas_.push_back({sheet, row, col, text, cached, std::nullopt});
}

void BookLoader::addSharedFormula(int sheet, int row, int col, std::size_t index, const QString& text,
                                  const Value& cached) {
    if (!place(sheet, row, col)) return;
    setValue(sheet, row, col, cached);
    formulas_.push_back({sheet, row, col, text, cached, index});
}

OpenedWorkbook BookLoader::finish(WorkbookFileType type) {
    // Shared formulas: the cell that gives the text, by sheet and index.
    std::map<std::pair<int, std::size_t>, const PendingFormula*> sharedSources;
    for (const PendingFormula& f : formulas_)
        if (f.shared && !f.text.isEmpty()) sharedSources.try_emplace({f.sheet, *f.shared}, &f);
    std::map<const PendingFormula*, FormulaPtr> parsedSources;

    int unread = 0;
    QString firstUnread;
    for (const PendingFormula& f : formulas_) {
        FormulaPtr formula;
        const PendingFormula* source = &f;
        if (f.shared) {
            const auto found = sharedSources.find({f.sheet, *f.shared});
            source = found == sharedSources.end() ? nullptr : found->second;
        }
        if (source) {
            // Each source is parsed once. A failed parse, or one with unknown names, stays null,
            // so every cell sharing that source keeps its cached value.
            auto [it, inserted] = parsedSources.try_emplace(source, nullptr);
            if (inserted) {
                auto parsed = book_.parseFormula(source->text);
                if (auto* ok = std::get_if<FormulaPtr>(&parsed); ok && !(*ok)->hasUnknownNames())
                    it->second = *ok;
            }
            // The source's formula is moved by the cell's offset: a source at B2 used at B5 is
            // shifted 3 rows down and 0 columns across.
            if (it->second) formula = Shifted(it->second, f.row - source->row, f.col - source->col);
        }
        // Only the first unread formula is described, as Sheet!Cell =text; a shared formula
        // without a source shows nothing after the "=".
        if (!formula) {
            // Kept as the value the file gave it.
            if (unread++ == 0)
                firstUnread = book_.sheet(f.sheet).name() + u'!' + CellReference({f.row, f.col}) +
                              QStringLiteral(" =") + (source ? source->text : QString());
            continue;
        }
        book_.sheet(f.sheet).at(f.row, f.col).formula = formula;
    }
    // The same "s" ending makes both "formula" and "value" plural, so 1 gives "formula ... value"
    // and 3 gives "formulas ... values".
    if (unread)
        notes_
            << QStringLiteral(
                   "%1 formula%2 could not be read here and kept the value%2 the file gave (the first: %3)")
                   .arg(unread)
                   .arg(unread == 1 ? "" : "s")
                   .arg(firstUnread);
    // A book without sheets gets one, so every opened workbook has at least one sheet.
    if (book_.sheetCount() == 0) book_.insertSheet(1, QStringLiteral("Sheet1"));
    return {std::move(book_), type, std::move(notes_)};
}

std::variant<OpenedWorkbook, FileError> ReadWorkbookFile(const QString& path) {
    return ReadWorkbookFile(path, true);
}

std::variant<OpenedWorkbook, FileError> ReadWorkbookFile(const QString& path, bool inChildProcess) {
    auto read = ReadWhole(path);
    if (auto* error = std::get_if<FileError>(&read)) return *error;
    const QByteArray& content = std::get<QByteArray>(read);
    // The libraries' readers run apart from the program; text is read here.
    const auto apart = [inChildProcess](const std::function<WorkbookReading()>& reader) {
        return inChildProcess ? ReadInChildProcess(reader) : reader();
    };
    if (content.startsWith("PK\x03\x04")) return apart([&content] { return ReadZipWorkbook(content); });
    if (content.startsWith("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"))
        return apart([&path, &content] { return ReadXlsFile(path, content); });
    const auto text = DecodeText(content);
    if (!text)
        return Unreadable(
            QStringLiteral("The file is neither text nor a workbook of a kind this program reads"));
    // Only a .csv suffix, in any case, means commas; every other suffix is read as tab-separated.
    const bool commas = QFileInfo(path).suffix().compare(u"csv", Qt::CaseInsensitive) == 0;
    return ReadSeparatedText(*text, commas ? WorkbookFileType::Csv : WorkbookFileType::TabText);
}

std::optional<FileError> WriteWorkbookFile(const Book& book, const QString& path, WorkbookFileType type,
                                           int sheet) {
    switch (type) {
    case WorkbookFileType::Xlsx:
        return WriteXlsxFile(book, path, sheet);
    case WorkbookFileType::TabText:
        return WriteTabTextFile(book, path, sheet);
    default:
        // Any other type, CSV included, is refused with error number 75.
        return FileError{75, QStringLiteral("Workbooks are saved as .xlsx or as tab-separated text only")};
    }
}

QString OpenErrorMessage(const FileError& error) {
    QString message =
        QStringLiteral("Error Number ") + MessageNumber(error.number) + u' ' + error.description;
    // Only the unreadable-file error gets the extra lines of advice, each ending with CrLf.
    if (error.number != UnreadableFileError) return message;
    return message + CrLf +
           QStringLiteral("You may be trying to read an incompatible file format.  Files must be") + CrLf +
           QStringLiteral("either text or Excel format (version 7 or earlier).") + CrLf + CrLf +
           QStringLiteral("There may also be a sharing violation; please be sure the file is not being") +
           CrLf + QStringLiteral("used in another program.");
}

QString SaveErrorMessage(const FileError& error) {
    return QStringLiteral("Error Number ") + MessageNumber(error.number) + u' ' + error.description;
}

} // namespace frontend::spreadsheet
