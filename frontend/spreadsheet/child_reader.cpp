/*
 * Runs a workbook-reading function in a forked child process and carries its result back to the
 * parent through a pipe as a QDataStream byte stream. Serialized writes a marker, then either the
 * error or the book: formats, all sheet names, then each sheet's sizes and cells with their
 * formula text, and the marker again. Deserialized reads the same fields in the same order and
 * rebuilds the book, giving nothing when a marker or the stream status is wrong.
 * ReadInChildProcess forks; the child serializes and exits, while the parent polls the pipe
 * against a deadline, reaps the child and turns a timeout, an abnormal exit or unreadable bytes
 * into the unreadable-file error. Each Write helper and its Read partner must keep the same field
 * order.
 */
#include "spreadsheet/child_reader.h"

#include "spreadsheet/file_loader.h"

#include <QDataStream>
#include <QIODevice>
#include <QMap>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace frontend::spreadsheet {
namespace {

// Written both first and last, so bytes cut off when the child dies part-way through writing fail
// the closing check in Deserialized.
constexpr quint32 Magic = 0x51574b31; // the start of a whole result

// The field order here must match ReadFormat exactly; both alignments travel as single bytes.
void Write(QDataStream& out, const CellFormat& f) {
    out << quint8(f.horizontal) << quint8(f.vertical) << f.wrap << f.fontFamily << f.fontSize << f.bold
        << f.italic << f.underline << f.numberFormat;
}

CellFormat ReadFormat(QDataStream& in) {
    CellFormat f;
    quint8 horizontal = 0, vertical = 0;
    in >> horizontal >> vertical >> f.wrap >> f.fontFamily >> f.fontSize >> f.bold >> f.italic >>
        f.underline >> f.numberFormat;
    // Clamps stray alignment bytes to at most 4 and 2, so damaged bytes still map onto one enum
    // value instead of an arbitrary cast.
    f.horizontal = static_cast<CellFormat::Horizontal>(std::min<quint8>(horizontal, 4));
    f.vertical = static_cast<CellFormat::Vertical>(std::min<quint8>(vertical, 2));
    return f;
}

// A kind byte comes first, then a payload that depends on the kind; logicals go through number()
// like numbers, and ReadValue turns any non-zero double back into true.
void Write(QDataStream& out, const Value& v) {
    out << quint8(v.kind());
    switch (v.kind()) {
    case Value::Kind::Number:
    case Value::Kind::Logical:
        out << v.number();
        break;
    case Value::Kind::Text:
        out << v.text();
        break;
    case Value::Kind::Error:
        out << quint8(v.error());
        break;
    case Value::Kind::Empty:
        break;
    }
}

// An unknown kind byte gives the default Value and reads nothing further.
Value ReadValue(QDataStream& in) {
    quint8 kind = 0;
    in >> kind;
    switch (static_cast<Value::Kind>(kind)) {
    case Value::Kind::Number: {
        double x = 0;
        in >> x;
        return Value::Number(x);
    }
    case Value::Kind::Logical: {
        double x = 0;
        in >> x;
        return Value::Logical(x != 0);
    }
    case Value::Kind::Text: {
        QString text;
        in >> text;
        return Value::Text(text);
    }
    case Value::Kind::Error: {
        quint8 code = 0;
        in >> code;
        // A code beyond Circular is read as Circular.
        return Value::Error(static_cast<ErrorCode>(std::min<quint8>(code, quint8(ErrorCode::Circular))));
    }
    default:
        return {};
    }
}

// Loops because write may accept fewer bytes than asked; EINTR retries, while any other error or a
// zero-byte write gives false, so the child exits with status 1.
bool WriteAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<std::size_t>(left));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        left -= written;
    }
    return true;
}

// Shared by a child that ended badly and bytes that do not decode.
FileError ReaderStopped() {
    return Unreadable(QStringLiteral("The workbook file is damaged (reading it stopped part-way)"));
}

} // namespace

// Sheet names all come before any cell, so Deserialized can create every sheet before it parses
// formulas that name other sheets. Formats go in index order, because cells store only a format
// index.
QByteArray Serialized(const WorkbookReading& reading) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << Magic;
    if (const auto* error = std::get_if<FileError>(&reading)) {
        out << false << qint32(error->number) << error->description;
        return bytes;
    }
    const OpenedWorkbook& opened = std::get<OpenedWorkbook>(reading);
    const Book& book = opened.book;
    out << true << qint16(opened.type) << opened.notes << quint32(book.formatCount());
    for (std::uint32_t i = 0; i < book.formatCount(); ++i)
        Write(out, book.format(i));
    out << qint32(book.sheetCount());
    for (int n = 1; n <= book.sheetCount(); ++n)
        out << book.sheet(n).name();
    for (int n = 1; n <= book.sheetCount(); ++n) {
        const Sheet& sheet = book.sheet(n);
        // Copied into QMap, which QDataStream can stream; Deserialized converts them back with
        // toStdMap.
        out << QMap<int, double>(sheet.columnWidths) << QMap<int, double>(sheet.rowHeights);
        qint64 cells = 0;
        // A first pass counts the cells, because the reader needs the record count before the
        // records.
        sheet.forEach([&cells](int, int, const Cell&) { ++cells; });
        out << cells;
        sheet.forEach([&](int row, int col, const Cell& cell) {
            // The formula goes as text and is parsed again on reading; an empty string stands for
            // no formula.
            out << qint32(row) << qint32(col) << quint32(cell.format)
                << (cell.formula ? book.formulaText(*cell.formula) : QString());
            Write(out, cell.value);
        });
    }
    out << Magic;
    return bytes;
}

std::optional<WorkbookReading> Deserialized(const QByteArray& bytes) {
    QDataStream in(bytes);
    quint32 magic = 0;
    bool ok = false;
    in >> magic >> ok;
    // Rejects bytes that do not start with the marker or end before the ok flag.
    if (magic != Magic || in.status() != QDataStream::Ok) return std::nullopt;
    if (!ok) {
        qint32 number = 0;
        QString description;
        in >> number >> description;
        if (in.status() != QDataStream::Ok) return std::nullopt;
        return FileError{number, description};
    }
    OpenedWorkbook opened;
    qint16 type = 0;
    quint32 formats = 0;
    in >> type >> opened.notes >> formats;
    opened.type = static_cast<WorkbookFileType>(type);
    Book& book = opened.book;
    // Formats are added again in their written order; the loop also stops as soon as the stream
    // fails.
    for (quint32 i = 0; i < formats && in.status() == QDataStream::Ok; ++i)
        book.formatIndex(ReadFormat(in));
    qint32 sheets = 0;
    in >> sheets;
    // Sheets are inserted at positions 1 to n, matching the numbers used when writing.
    for (qint32 n = 1; n <= sheets && in.status() == QDataStream::Ok; ++n) {
        QString name;
        in >> name;
        book.insertSheet(n, name);
    }
    // Formulas are read once every sheet they may name exists.
    for (qint32 n = 1; n <= sheets && in.status() == QDataStream::Ok; ++n) {
        Sheet& sheet = book.sheet(n);
        QMap<int, double> widths, heights;
        qint64 cells = 0;
        in >> widths >> heights >> cells;
        sheet.columnWidths = widths.toStdMap();
        sheet.rowHeights = heights.toStdMap();
        // Stops on a stream error; the closing marker check then rejects the whole result.
        for (qint64 i = 0; i < cells && in.status() == QDataStream::Ok; ++i) {
            qint32 row = 0, col = 0;
            quint32 format = 0;
            QString formula;
            in >> row >> col >> format >> formula;
            const Value value = ReadValue(in);
            // One cell off the sheet rejects the whole result rather than placing it.
            if (!IsOnSheet(row, col)) return std::nullopt;
            Cell& cell = sheet.at(row, col);
            cell.value = value;
            // A format index beyond the formats read falls back to format 0.
            cell.format = format < book.formatCount() ? format : 0;
            if (formula.isEmpty()) continue;
            auto parsed = book.parseFormula(formula);
            // A formula that does not parse leaves the cell holding only its value.
            if (auto* f = std::get_if<FormulaPtr>(&parsed)) cell.formula = *f;
        }
    }
    in >> magic;
    // The trailing marker shows that every field before it was read whole.
    if (magic != Magic || in.status() != QDataStream::Ok) return std::nullopt;
    return opened;
}

// The result crosses the pipe as Serialized bytes; only the child's exit status and those bytes
// decide what the parent returns.
WorkbookReading ReadInChildProcess(const std::function<WorkbookReading()>& read, int seconds) {
    int fds[2];
    // O_CLOEXEC keeps the pipe ends from leaking into any program started later; without a pipe or
    // a fork, read runs in this process.
    if (::pipe2(fds, O_CLOEXEC) != 0) return read();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return read();
    }
    if (child == 0) {
        ::close(fds[0]);
        // The child keeps only the write end, so the parent sees end-of-file once the child exits.
        const bool sent = WriteAll(fds[1], Serialized(read()));
        // Straight out: nothing of the parent's state is to be torn down here.
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    QByteArray bytes;
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    bool timedOut = false;
    for (;;) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        // Milliseconds left: with seconds = 120 and 3.5 s gone, 120000 - 3500 = 116500.
        const long long left = seconds * 1000LL - ((now.tv_sec - start.tv_sec) * 1000LL +
                                                   (now.tv_nsec - start.tv_nsec) / 1000000);
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        // Waits at most one second at a time, so the deadline is checked again at least once a
        // second.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min(left, 1000LL)));
        if (ready < 0 && errno == EINTR) continue;
        // A poll that timed out loops back to recheck the deadline.
        if (ready <= 0) continue;
        char block[65536];
        const ssize_t got = ::read(fds[0], block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        // Zero means the child closed its end, so all data has arrived; a read error also ends the
        // loop.
        if (got <= 0) break;
        bytes.append(block, got);
    }
    ::close(fds[0]);
    // Killed only on timeout; waitpid then reaps the child in every case, so no zombie is left
    // behind.
    if (timedOut) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut)
        return Unreadable(QStringLiteral("The workbook file is damaged (reading it did not come to an end)"));
    // Covers death by a signal (such as an abort inside a library) and exit status 1 after a
    // failed write.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return ReaderStopped();
    auto reading = Deserialized(bytes);
    if (!reading) return ReaderStopped();
    return std::move(*reading);
}

} // namespace frontend::spreadsheet
