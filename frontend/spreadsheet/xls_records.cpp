/*
 * Reads the workbook stream out of a compound document held in memory, then walks its BIFF5 or
 * BIFF8 records to collect cell values. CompoundDocument finds a stream by name through the
 * header, the FAT, the directory and, for streams below the size cutoff, the mini stream.
 * ReadXlsRecords then reads the global records for the sheet names and for the stream offsets
 * where each sheet starts, and follows each sheet's records up to its end record. Each value it
 * keeps is marked with whether freexl leaves it out, so ReadXlsFile can merge only those values or
 * use them all. A failure anywhere in the container gives no records at all.
 */
#include "spreadsheet/xls_records.h"

#include <QStringDecoder>
#include <cstring>
#include <optional>

namespace frontend::spreadsheet {
namespace {

// A FAT entry equal to EndOfChain ends a chain. Numbers above LastRegularSector are never treated
// as sectors of data, because hasSector refuses them.
constexpr std::uint32_t EndOfChain = 0xfffffffe;
constexpr std::uint32_t LastRegularSector = 0xfffffffa;

// Little-endian: the bytes 0x09 0x08 give 0x0809. The caller must keep at + 1 inside b.
std::uint16_t U16(const QByteArray& b, qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}
std::uint32_t U32(const QByteArray& b, qsizetype at) {
    return U16(b, at) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16;
}

// One stream of a compound document (the container of .xls files), every read checked against the
// file's size and every sector chain bounded by the number of sectors.
class CompoundDocument {
  public:
    explicit CompoundDocument(const QByteArray& file) : file_(file) {}

    // A shift of 9 or 12 gives sectors of 512 or 4096 bytes. Only 64-byte mini sectors (miniShift
    // 6) are accepted, which is the size that miniChain assumes. The FAT is read again on each
    // call, so one call is expected per object.
    std::optional<QByteArray> stream(const char16_t* wanted) {
        if (file_.size() < 512 || !file_.startsWith("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1")) return std::nullopt;
        const int shift = U16(file_, 0x1e), miniShift = U16(file_, 0x20);
        if (shift != 9 && shift != 12) return std::nullopt;
        if (miniShift != 6) return std::nullopt;
        sectorSize_ = qsizetype{1} << shift;
        if (!readFat()) return std::nullopt;
        const auto directory = chain(U32(file_, 0x30), std::nullopt);
        if (!directory) return std::nullopt;
        // A stream smaller than cutoff lives in the mini stream; one of cutoff bytes or more lives
        // in ordinary sectors.
        const qsizetype cutoff = U32(file_, 0x38);
        std::optional<QByteArray> miniStream, miniFat;
        // Directory entries are 128 bytes each, and a partial entry at the end is ignored.
        for (qsizetype entry = 0; entry + 128 <= directory->size(); entry += 128) {
            const int nameBytes = U16(*directory, entry + 0x40);
            const int type = static_cast<unsigned char>((*directory)[entry + 0x42]);
            const std::uint32_t start = U32(*directory, entry + 0x74);
            const qsizetype size = U32(*directory, entry + 0x78);
            if (entry == 0) { // the root: it holds the small streams
                // The root entry's start and size describe the mini stream, which is itself kept
                // in ordinary sectors. The mini FAT's chain starts at the header field at 0x3c.
                // Entry 0 comes first, so both are known before any named entry matches.
                miniStream = chain(start, size);
                miniFat = chain(U32(file_, 0x3c), std::nullopt);
                continue;
            }
            // Only entries of type 2 can match. nameBytes counts the UTF-16 name with its
            // terminating null, so "Workbook" has 18 bytes and yields 8 characters.
            if (type != 2 || nameBytes < 2 || nameBytes > 64) continue;
            const QString name = QString::fromUtf16(
                reinterpret_cast<const char16_t*>(directory->constData() + entry), nameBytes / 2 - 1);
            if (name.compare(QStringView(wanted), Qt::CaseInsensitive) != 0) continue;
            if (size >= cutoff) return chain(start, size);
            // A small stream whose mini stream or mini FAT could not be read gives nothing.
            if (!miniStream || !miniFat) return std::nullopt;
            return miniChain(*miniStream, *miniFat, start, size);
        }
        return std::nullopt;
    }

  private:
    // The first sector-sized block of the file is the header, so sector 0 begins at sectorSize_.
    // With 512-byte sectors, sector 3 begins at byte 2048.
    qsizetype sectorOffset(std::uint32_t sector) const {
        return (static_cast<qsizetype>(sector) + 1) * sectorSize_;
    }
    // A sector counts only if its number is regular and it lies wholly inside the file.
    bool hasSector(std::uint32_t sector) const {
        return sector <= LastRegularSector && sectorOffset(sector) + sectorSize_ <= file_.size();
    }

    // The header lists up to 109 FAT sector numbers from 0x4c. The rest come from DIFAT sectors
    // chained from 0x44, each holding perSector - 1 numbers and, in its last slot, the next DIFAT
    // sector; that is 127 numbers for a 512-byte sector. The FAT is every entry of those sectors,
    // in order.
    bool readFat() {
        std::vector<std::uint32_t> fatSectors;
        const std::uint32_t fatCount = U32(file_, 0x2c);
        for (int i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(U32(file_, 0x4c + 4 * i));
        std::uint32_t difat = U32(file_, 0x44);
        const qsizetype perSector = sectorSize_ / 4;
        for (qsizetype guard = 0; fatSectors.size() < fatCount && hasSector(difat); ++guard) {
            // Visiting more DIFAT sectors than the file holds means the chain loops, so the read
            // fails instead of running forever.
            if (guard > file_.size() / sectorSize_) return false;
            const qsizetype at = sectorOffset(difat);
            for (qsizetype i = 0; i + 1 < perSector && fatSectors.size() < fatCount; ++i)
                fatSectors.push_back(U32(file_, at + 4 * i));
            difat = U32(file_, at + 4 * (perSector - 1));
        }
        for (std::uint32_t sector : fatSectors) {
            if (!hasSector(sector)) return false;
            const qsizetype at = sectorOffset(sector);
            for (qsizetype i = 0; i < perSector; ++i)
                fat_.push_back(U32(file_, at + 4 * i));
        }
        // A FAT with no entries, as when fatCount is 0, counts as a failure.
        return !fat_.empty();
    }

    // The sectors of a chain joined, cut to `size` when it is known.
    std::optional<QByteArray> chain(std::uint32_t sector, std::optional<qsizetype> size) const {
        QByteArray data;
        for (std::size_t steps = 0; sector != EndOfChain; ++steps) {
            // A chain with more steps than the FAT has entries must loop, so it fails, and so does
            // a sector number beyond the FAT.
            if (!hasSector(sector) || steps > fat_.size() || sector >= fat_.size()) return std::nullopt;
            data.append(file_.constData() + sectorOffset(sector), sectorSize_);
            // When the size is known, reading stops at the sector that reaches it. The directory,
            // whose size is not known, runs on to EndOfChain.
            if (size && data.size() >= *size) break;
            sector = fat_[sector];
        }
        if (size) {
            // A chain that is too short fails, and a longer one is cut: a 700-byte stream in
            // 512-byte sectors takes two sectors, 1024 bytes, which are truncated to 700.
            if (data.size() < *size) return std::nullopt;
            data.truncate(*size);
        }
        return data;
    }

    // Mini sector n lies at n * 64 within the mini stream, and the one after it is given by the
    // nth 4-byte entry of the mini FAT. Reading goes on until size bytes are gathered, not until
    // an end marker, so a size of 0 gives an empty array. The steps bound stops a looping chain.
    static std::optional<QByteArray> miniChain(const QByteArray& miniStream, const QByteArray& miniFat,
                                               std::uint32_t sector, qsizetype size) {
        constexpr qsizetype MiniSector = 64;
        QByteArray data;
        const qsizetype entries = miniFat.size() / 4;
        for (qsizetype steps = 0; data.size() < size; ++steps) {
            if (sector >= static_cast<std::uint64_t>(entries) || steps > entries) return std::nullopt;
            const qsizetype at = static_cast<qsizetype>(sector) * MiniSector;
            if (at + MiniSector > miniStream.size()) return std::nullopt;
            data.append(miniStream.constData() + at, MiniSector);
            sector = U32(miniFat, 4 * static_cast<qsizetype>(sector));
        }
        data.truncate(size);
        return data;
    }

    // Only a reference is kept, so the array passed to the constructor must outlive this object.
    const QByteArray& file_;
    // stream replaces this with the size from the header before any sector is read.
    qsizetype sectorSize_ = 512;
    std::vector<std::uint32_t> fat_;
};

// Characters 0x80 to 0x9f of the Windows Western code page that Excel 5/7 texts mostly use; other
// bytes are Latin-1.
QString EightBitText(QByteArrayView bytes) {
    static constexpr char16_t High[32] = {0x20ac, 0x81,   0x201a, 0x192,  0x201e, 0x2026, 0x2020, 0x2021,
                                          0x2c6,  0x2030, 0x160,  0x2039, 0x152,  0x8d,   0x17d,  0x8f,
                                          0x90,   0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,
                                          0x2dc,  0x2122, 0x161,  0x203a, 0x153,  0x9d,   0x17e,  0x178};
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // Each byte becomes one character. Bytes 0x80 to 0x9f are looked up in High, so byte 0x85
        // takes High[5]; every other byte keeps its value, so 0xe9 becomes U+00E9.
        text[i] = c >= 0x80 && c < 0xa0 ? QChar(High[c - 0x80]) : QChar(c);
    }
    return text;
}

// A BIFF string at `at` whose character count has been read: BIFF5 8-bit characters, or BIFF8's
// flag byte and 8- or 16-bit characters. Cut to what the record holds.
QString BiffText(const QByteArray& r, qsizetype at, int count, bool biff8) {
    // For BIFF5 the count is cut to the bytes left after `at`, and an `at` beyond the end gives an
    // empty text.
    if (!biff8)
        return EightBitText(QByteArrayView(r)
                                .sliced(std::min(at, r.size()))
                                .first(std::min<qsizetype>(count, std::max<qsizetype>(0, r.size() - at))));
    if (at >= r.size()) return {};
    // Only bit 0 of the flag byte is read: when it is set, the characters are 16-bit.
    const bool wide = r[at] & 1;
    ++at;
    if (!wide)
        return EightBitText(QByteArrayView(r).sliced(at).first(std::min<qsizetype>(count, r.size() - at)));
    // Only whole characters that the record holds are kept: a count of 5 with 7 bytes left gives 3
    // characters.
    const qsizetype chars = std::min<qsizetype>(count, (r.size() - at) / 2);
    QString text(chars, Qt::Uninitialized);
    for (qsizetype i = 0; i < chars; ++i)
        text[i] = QChar(U16(r, at + 2 * i));
    return text;
}

// An RK number: a 30-bit integer or the high bits of a double, perhaps divided by 100.
double RkNumber(std::uint32_t rk) {
    double value = 0;
    // Bit 1 marks an integer held in the 30 high bits. rk 402 (0x192) has bit 1 set and bit 0
    // clear, giving 402 >> 2 = 100; rk 403 also has bit 0 set, giving 100 / 100 = 1.
    if (rk & 2) {
        value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        // Otherwise the 30 high bits, with the two flag bits cleared, become the top 32 bits of a
        // double whose low 32 bits are zero.
        const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xfffffffcu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return rk & 1 ? value / 100 : value;
}

// Any code not listed here becomes WrongType.
ErrorCode XlsError(int code) {
    switch (code) {
    case 0x07:
        return ErrorCode::DivisionByZero;
    case 0x17:
        return ErrorCode::BadReference;
    case 0x1d:
        return ErrorCode::UnknownName;
    case 0x24:
        return ErrorCode::BadNumber;
    case 0x2a:
        return ErrorCode::NotAvailable;
    default:
        return ErrorCode::WrongType;
    }
}

} // namespace

std::optional<XlsRecords> ReadXlsRecords(const QByteArray& file) {
    CompoundDocument document(file);
    // Some files name the stream Workbook and others Book, and the first one found is used.
    std::optional<QByteArray> book = document.stream(u"Workbook");
    if (!book) book = document.stream(u"Book");
    // The stream must begin with a record of type 0x0809. A version word of 0x0600 at offset 4
    // marks BIFF8, which changes how every text is read.
    if (!book || book->size() < 8 || U16(*book, 0) != 0x0809) return std::nullopt;
    XlsRecords records;
    records.biff8 = U16(*book, 4) == 0x0600;
    const bool biff8 = records.biff8;

    // The sheets listed in the workbook's global records: their names and where each one starts.
    std::vector<qsizetype> sheetStarts;
    // Each record is a 2-byte type, a 2-byte length and that many bytes of data. A record that
    // runs past the stream's end stops the scan.
    for (qsizetype at = 0; at + 4 <= book->size();) {
        const int type = U16(*book, at), length = U16(*book, at + 2);
        if (at + 4 + length > book->size()) break;
        // A sheet record holds the stream offset of its sheet's records in its first 4 bytes, the
        // name's length at byte 6 and the name from byte 7. sheetStarts and records.sheets grow
        // together, so index s means the same sheet in both.
        if (type == 0x0085 && length >= 8) {
            const QByteArray r = book->sliced(at + 4, length);
            sheetStarts.push_back(U32(r, 0));
            records.sheets.push_back({BiffText(r, 7, static_cast<unsigned char>(r[6]), biff8), {}});
        }
        if (type == 0x000a) break; // the end of the global records
        at += 4 + length;
    }

    for (std::size_t s = 0; s < sheetStarts.size(); ++s) {
        std::vector<XlsCellValue>& cells = records.sheets[s].cells;
        bool awaitingString = false; // the text result of the formula at `formulaCell` follows
        CellPos formulaCell;
        for (qsizetype at = sheetStarts[s]; at >= 0 && at + 4 <= book->size();) {
            const int type = U16(*book, at), length = U16(*book, at + 2);
            if (at + 4 + length > book->size()) break;
            const QByteArray r = book->sliced(at + 4, length);
            at += 4 + length;
            if (type == 0x000a) break;
            // A STRING record counts only when a FORMULA record announced a text result. It is
            // read before the length test below because it carries no row or column.
            if (type == 0x0207 && awaitingString) { // STRING: the text a formula gave
                cells.push_back(
                    {formulaCell.row, formulaCell.col, Value::Text(BiffText(r, 2, U16(r, 0), biff8)), true});
                awaitingString = false;
            }
            // Each cell record starts with a 0-based row and column, made 1-based here, and a
            // 2-byte format index, so a shorter record holds no cell.
            if (length < 6) continue;
            const CellPos cell{U16(r, 0) + 1, U16(r, 2) + 1};
            // The last field of each cell says whether freexl leaves that value out. Numbers and
            // labels are false because freexl gives them, so they are used only when the records
            // replace freexl entirely.
            switch (type) {
            case 0x0203: // NUMBER
                // The 8-byte double begins at offset 6, so the record needs 14 bytes.
                if (length >= 14) {
                    double number = 0;
                    std::memcpy(&number, r.constData() + 6, sizeof number); // little-endian, as the file
                    cells.push_back({cell.row, cell.col, Value::Number(number), false});
                }
                break;
            case 0x027e: // RK
                if (length >= 10)
                    cells.push_back({cell.row, cell.col, Value::Number(RkNumber(U32(r, 6))), false});
                break;
            case 0x00bd: // MULRK: several RK numbers along a row
                // After the row and first column come 6-byte entries, each a format index and an
                // RK value, and the record ends with a 2-byte last column, which the loop stops
                // before. A length of 24 gives entries at 4, 10 and 16, which are three cells in
                // consecutive columns.
                for (qsizetype k = 4, col = cell.col; k + 6 <= length - 2; k += 6, ++col)
                    cells.push_back(
                        {cell.row, static_cast<int>(col), Value::Number(RkNumber(U32(r, k + 2))), false});
                break;
            case 0x0204: // LABEL
            case 0x00d6: // RSTRING
                // The character count is at byte 6 and the text starts at byte 8; nothing after
                // the text is read.
                if (length >= 8)
                    cells.push_back(
                        {cell.row, cell.col, Value::Text(BiffText(r, 8, U16(r, 6), biff8)), false});
                break;
            case 0x0205: // BOOLERR
                if (length >= 8) {
                    // Byte 7 chooses the meaning: when it is zero, byte 6 is a logical; when it is
                    // not, byte 6 is an error code.
                    const int v = static_cast<unsigned char>(r[6]);
                    cells.push_back({cell.row, cell.col,
                                     r[7] ? Value::Error(XlsError(v)) : Value::Logical(v != 0), true});
                }
                break;
            case 0x0006: // FORMULA, with its last value
                if (length < 20) break;
                // A new formula cancels any text still awaited from an earlier one.
                awaitingString = false;
                // Unless bytes 12 and 13 are both 0xff, the 8 bytes at offset 6 are the formula's
                // number. When they are, byte 6 gives the kind of result and byte 8 holds the
                // logical or error code.
                if (U16(r, 12) != 0xffff) {
                    double number = 0;
                    std::memcpy(&number, r.constData() + 6, sizeof number);
                    cells.push_back({cell.row, cell.col, Value::Number(number), true});
                    break;
                }
                switch (static_cast<unsigned char>(r[6])) {
                case 0:
                    // The text arrives in the STRING record that follows, and it is written to
                    // this cell then.
                    awaitingString = true;
                    formulaCell = cell;
                    break;
                case 1:
                    cells.push_back({cell.row, cell.col, Value::Logical(r[8] != 0), true});
                    break;
                case 2:
                    cells.push_back(
                        {cell.row, cell.col, Value::Error(XlsError(static_cast<unsigned char>(r[8]))), true});
                    break;
                default:
                    // Any other kind of result is kept as an empty text.
                    cells.push_back({cell.row, cell.col, Value::Text({}), true});
                    break;
                }
                break;
            default:
                break;
            }
        }
    }
    return records;
}

} // namespace frontend::spreadsheet
