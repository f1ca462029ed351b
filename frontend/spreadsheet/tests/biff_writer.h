// A tiny legacy .xls writer for the tests: a compound document holding one BIFF5 (Excel 5/7) or
// BIFF8 workbook stream made of the records a test lists, as old spreadsheet programs wrote them.
#ifndef FRONTEND_SPREADSHEET_TESTS_BIFF_WRITER_H
#define FRONTEND_SPREADSHEET_TESTS_BIFF_WRITER_H

#include <QByteArray>
#include <QString>
#include <cstring>
#include <vector>

namespace frontend::spreadsheet::testing_biff {

inline void Put16(QByteArray& b, int v) {
    b.append(static_cast<char>(v & 0xff));
    b.append(static_cast<char>((v >> 8) & 0xff));
}
inline void Put32(QByteArray& b, std::uint32_t v) {
    Put16(b, static_cast<int>(v & 0xffff));
    Put16(b, static_cast<int>(v >> 16));
}
inline QByteArray Record(int type, const QByteArray& data) {
    QByteArray r;
    Put16(r, type);
    Put16(r, static_cast<int>(data.size()));
    return r + data;
}
inline QByteArray CellHeader(int row, int col) {
    QByteArray b;
    Put16(b, row - 1);
    Put16(b, col - 1);
    Put16(b, 15); // the default cell format
    return b;
}
inline QByteArray Number(int row, int col, double value) {
    QByteArray b = CellHeader(row, col);
    char bytes[8];
    std::memcpy(bytes, &value, 8);
    b.append(bytes, 8);
    return Record(0x0203, b);
}
inline QByteArray Rk(int row, int col, std::uint32_t rk) {
    QByteArray b = CellHeader(row, col);
    Put32(b, rk);
    return Record(0x027e, b);
}
inline QByteArray Label(int row, int col, const QByteArray& latin1) {
    QByteArray b = CellHeader(row, col);
    Put16(b, static_cast<int>(latin1.size()));
    return Record(0x0204, b + latin1);
}
// A formula cell with a cached result (8 bytes) and the token for the number 0 as its formula.
inline QByteArray FormulaCell(int row, int col, const QByteArray& result) {
    QByteArray b = CellHeader(row, col) + result;
    Put16(b, 0);
    Put32(b, 0);
    Put16(b, 3);
    b.append("\x1e\x00\x00", 3); // tInt 0
    return Record(0x0006, b);
}
inline QByteArray NumberResult(double value) {
    QByteArray b(8, '\0');
    std::memcpy(b.data(), &value, 8);
    return b;
}
// A special result: 0 text (in the STRING record that follows), 1 logical, 2 error.
inline QByteArray SpecialResult(int kind, int value) {
    QByteArray b(8, '\0');
    b[0] = static_cast<char>(kind);
    b[2] = static_cast<char>(value);
    b[6] = b[7] = '\xff';
    return b;
}
inline QByteArray StringRecord(const QByteArray& latin1) {
    QByteArray b;
    Put16(b, static_cast<int>(latin1.size()));
    return Record(0x0207, b + latin1);
}
inline QByteArray Bof(int type) {
    QByteArray b;
    Put16(b, 0x0500);
    Put16(b, type);
    Put16(b, 0);
    Put16(b, 0);
    return Record(0x0809, b);
}

// A BIFF5 workbook stream: the sheets' names and cell records.
inline QByteArray Biff5Book(const std::vector<std::pair<QByteArray, QByteArray>>& sheets) {
    QByteArray globals = Bof(0x0005);
    QByteArray codepage;
    Put16(codepage, 1252);
    globals += Record(0x0042, codepage);
    std::vector<qsizetype> offsetAt;
    for (const auto& [name, cells] : sheets) {
        QByteArray b;
        offsetAt.push_back(globals.size() + 4);
        Put32(b, 0);
        Put16(b, 0);
        b.append(static_cast<char>(name.size()));
        globals += Record(0x0085, b + name);
    }
    globals += Record(0x000a, {});
    QByteArray book = globals;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const auto offset = static_cast<std::uint32_t>(book.size());
        for (int k = 0; k < 4; ++k)
            book[offsetAt[i] + k] = static_cast<char>((offset >> (8 * k)) & 0xff);
        QByteArray dimensions;
        Put16(dimensions, 0);
        Put16(dimensions, 100);
        Put16(dimensions, 0);
        Put16(dimensions, 10);
        Put16(dimensions, 0);
        book += Bof(0x0010) + Record(0x0000, dimensions) + sheets[i].second + Record(0x000a, {});
    }
    return book;
}

// A compound document (512-byte sectors) with one stream, padded to at least 4096 bytes so that it
// lives in regular sectors.
inline QByteArray CompoundDocument(const QString& streamName, QByteArray stream) {
    if (stream.size() < 4096) stream.append(QByteArray(4096 - stream.size(), '\0'));
    const qsizetype size = stream.size();
    stream.append(QByteArray((512 - size % 512) % 512, '\0'));
    const int streamSectors = static_cast<int>(stream.size() / 512);
    // Sector 0: the FAT; 1: the directory; 2 on: the stream.
    QByteArray fat;
    Put32(fat, 0xfffffffd); // the FAT's own sector
    Put32(fat, 0xfffffffe); // the directory: one sector
    for (int i = 0; i < streamSectors; ++i)
        Put32(fat, i + 1 < streamSectors ? 3 + i : 0xfffffffe);
    fat.append(QByteArray(512 - fat.size(), '\xff'));

    const auto entry = [](const QString& name, int type, std::uint32_t start, std::uint32_t length) {
        QByteArray e(128, '\0');
        for (qsizetype i = 0; i < name.size(); ++i) {
            e[2 * i] = static_cast<char>(name[i].unicode() & 0xff);
            e[2 * i + 1] = static_cast<char>(name[i].unicode() >> 8);
        }
        const int nameBytes = static_cast<int>(name.size() + 1) * 2;
        e[0x40] = static_cast<char>(nameBytes);
        e[0x42] = static_cast<char>(type);
        for (int k = 0x44; k < 0x50; ++k)
            e[k] = '\xff'; // no siblings, no child
        for (int k = 0; k < 4; ++k) {
            e[0x74 + k] = static_cast<char>((start >> (8 * k)) & 0xff);
            e[0x78 + k] = static_cast<char>((length >> (8 * k)) & 0xff);
        }
        return e;
    };
    QByteArray directory = entry("Root Entry", 5, 0xfffffffe, 0);
    QByteArray root = directory;
    root[0x4c] = 1; // its child: entry 1
    root[0x4d] = root[0x4e] = root[0x4f] = 0;
    directory = root + entry(streamName, 2, 2, static_cast<std::uint32_t>(size));
    directory.append(QByteArray(512 - directory.size(), '\0'));

    QByteArray header("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8);
    header.append(QByteArray(16, '\0'));
    Put16(header, 0x3e);
    Put16(header, 3);
    Put16(header, 0xfffe);
    Put16(header, 9);
    Put16(header, 6);
    header.append(QByteArray(6, '\0'));
    Put32(header, 0);    // directory sectors (version 3)
    Put32(header, 1);    // FAT sectors
    Put32(header, 1);    // first directory sector
    Put32(header, 0);    // transaction
    Put32(header, 4096); // mini stream cutoff
    Put32(header, 0xfffffffe);
    Put32(header, 0);
    Put32(header, 0xfffffffe);
    Put32(header, 0);
    Put32(header, 0); // DIFAT[0]: the FAT in sector 0
    header.append(QByteArray(512 - header.size(), '\xff'));
    return header + fat + directory + stream;
}

} // namespace frontend::spreadsheet::testing_biff

#endif
