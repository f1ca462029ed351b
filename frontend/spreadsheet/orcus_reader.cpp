// .xlsx and .ods files read through orcus's import filters into our own book: orcus parses
// the files, we keep the cells, formulas (as text, read once all sheets are known), formats,
// column widths and row heights. orcus's own document model (and its formula engine) is not used.
#include "spreadsheet/cell_reference.h"
#include "spreadsheet/file_loader.h"
#include "spreadsheet/number_text.h"

#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace frontend::spreadsheet {
namespace {

namespace os = orcus::spreadsheet;
namespace iface = orcus::spreadsheet::iface;

// Decodes the UTF-8 bytes that orcus hands over into a QString.
QString Text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Number format codes that a file may use by number without spelling them out.
QString BuiltInNumberFormat(std::size_t id) {
    // An identifier not listed here gives an empty code, which FormattedNumberText shows as
    // General.
    switch (id) {
    case 1:
        return QStringLiteral("0");
    case 2:
        return QStringLiteral("0.00");
    case 3:
        return QStringLiteral("#,##0");
    case 4:
        return QStringLiteral("#,##0.00");
    case 9:
        return QStringLiteral("0%");
    case 10:
        return QStringLiteral("0.00%");
    case 11:
        return QStringLiteral("0.00E+00");
    default:
        return {};
    }
}

// The shared string table. Each string's index is its position in items_, and that is the id later
// passed to set_string and on to at. Rich text arrives as segments; they are joined without their
// formatting and stored as a single item by commit_segments.
class Strings final : public iface::import_shared_strings {
  public:
    const QString& at(std::size_t index) const {
        // An id beyond the table gives an empty text instead of failing.
        static const QString none;
        return index < items_.size() ? items_[index] : none;
    }
    std::size_t append(std::string_view s) override {
        items_.push_back(Text(s));
        return items_.size() - 1;
    }
    std::size_t add(std::string_view s) override { return append(s); }
    void set_segment_font(std::size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(os::color_elem_t, os::color_elem_t, os::color_elem_t,
                                os::color_elem_t) override {}
    void append_segment(std::string_view s) override { segments_ += Text(s); }
    std::size_t commit_segments() override {
        items_.push_back(std::move(segments_));
        segments_.clear();
        return items_.size() - 1;
    }

  private:
    std::vector<QString> items_;
    QString segments_;
};

// Fonts, number formats and cell formats (xf) of the file, turned into our cell formats.
class Styles final : public iface::import_styles {
  public:
    // An xf number beyond those committed, or a font number beyond the fonts, leaves the matching
    // default CellFormat fields as they are.
    CellFormat formatOf(std::size_t xf) const {
        CellFormat format;
        if (xf >= xfs_.size()) return format;
        const Xf& x = xfs_[xf];
        if (x.font < fonts_.size()) {
            const Font& font = fonts_[x.font];
            format.bold = font.bold;
            format.italic = font.italic;
            format.underline = font.underline;
        }
        format.numberFormat = numberFormat(x.numberFormat);
        format.horizontal = x.horizontal;
        format.vertical = x.vertical;
        return format;
    }

    void set_font_count(std::size_t) override {}
    void set_font_bold(bool b) override { font_.bold = b; }
    void set_font_italic(bool b) override { font_.italic = b; }
    void set_font_name(std::string_view) override {}
    void set_font_size(double) override {}
    void set_font_underline(os::underline_t e) override { font_.underline = e != os::underline_t::none; }
    void set_font_underline_width(os::underline_width_t) override {}
    void set_font_underline_mode(os::underline_mode_t) override {}
    void set_font_underline_type(os::underline_type_t) override {}
    void set_font_underline_color(os::color_elem_t, os::color_elem_t, os::color_elem_t,
                                  os::color_elem_t) override {}
    void set_font_color(os::color_elem_t, os::color_elem_t, os::color_elem_t, os::color_elem_t) override {}
    void set_strikethrough_style(os::strikethrough_style_t) override {}
    void set_strikethrough_type(os::strikethrough_type_t) override {}
    void set_strikethrough_width(os::strikethrough_width_t) override {}
    void set_strikethrough_text(os::strikethrough_text_t) override {}
    // The setters fill font_; commit_font stores it and starts a fresh one. The returned index is
    // the font's position, which is the number that xfs later pass to set_xf_font.
    std::size_t commit_font() override {
        fonts_.push_back(font_);
        font_ = {};
        return fonts_.size() - 1;
    }

    void set_fill_count(std::size_t) override {}
    void set_fill_pattern_type(os::fill_pattern_t) override {}
    void set_fill_fg_color(os::color_elem_t, os::color_elem_t, os::color_elem_t, os::color_elem_t) override {}
    void set_fill_bg_color(os::color_elem_t, os::color_elem_t, os::color_elem_t, os::color_elem_t) override {}
    // Fills, borders, protections, style xfs, dxfs and cell styles are only counted, so that each
    // commit still returns the next index in sequence.
    std::size_t commit_fill() override { return fills_++; }

    void set_border_count(std::size_t) override {}
    void set_border_style(os::border_direction_t, os::border_style_t) override {}
    void set_border_color(os::border_direction_t, os::color_elem_t, os::color_elem_t, os::color_elem_t,
                          os::color_elem_t) override {}
    void set_border_width(os::border_direction_t, double, orcus::length_unit_t) override {}
    std::size_t commit_border() override { return borders_++; }

    void set_cell_hidden(bool) override {}
    void set_cell_locked(bool) override {}
    void set_cell_print_content(bool) override {}
    void set_cell_formula_hidden(bool) override {}
    std::size_t commit_cell_protection() override { return protections_++; }

    void set_number_format_count(std::size_t) override {}
    void set_number_format_identifier(std::size_t id) override { numberFormatId_ = id; }
    void set_number_format_code(std::string_view s) override { numberFormatCode_ = Text(s); }
    std::size_t commit_number_format() override {
        // A code that has an identifier is also filed under that id. Every code is kept in commit
        // order, and the id and code are reset so neither carries into the next number format.
        if (numberFormatId_) numberFormatsById_[*numberFormatId_] = numberFormatCode_;
        numberFormatsInOrder_.push_back(numberFormatCode_);
        numberFormatId_.reset();
        numberFormatCode_.clear();
        return numberFormatsInOrder_.size() - 1;
    }

    void set_cell_xf_count(std::size_t) override {}
    void set_cell_style_xf_count(std::size_t) override {}
    void set_dxf_count(std::size_t) override {}
    void set_xf_font(std::size_t index) override { xf_.font = index; }
    void set_xf_fill(std::size_t) override {}
    void set_xf_border(std::size_t) override {}
    void set_xf_protection(std::size_t) override {}
    void set_xf_number_format(std::size_t index) override { xf_.numberFormat = index; }
    void set_xf_style_xf(std::size_t) override {}
    void set_xf_apply_alignment(bool) override {}
    // Justify and any other alignment fall back to General.
    void set_xf_horizontal_alignment(os::hor_alignment_t align) override {
        switch (align) {
        case os::hor_alignment_t::left:
            xf_.horizontal = CellFormat::Horizontal::Left;
            break;
        case os::hor_alignment_t::center:
            xf_.horizontal = CellFormat::Horizontal::Center;
            break;
        case os::hor_alignment_t::right:
            xf_.horizontal = CellFormat::Horizontal::Right;
            break;
        default:
            xf_.horizontal = CellFormat::Horizontal::General;
            break;
        }
    }
    void set_xf_vertical_alignment(os::ver_alignment_t align) override {
        switch (align) {
        case os::ver_alignment_t::top:
            xf_.vertical = CellFormat::Vertical::Top;
            break;
        case os::ver_alignment_t::middle:
            xf_.vertical = CellFormat::Vertical::Center;
            break;
        default:
            xf_.vertical = CellFormat::Vertical::Bottom;
            break;
        }
    }
    // Only cell xfs are kept; their position is the xf number that cells give to set_format.
    std::size_t commit_cell_xf() override {
        xfs_.push_back(xf_);
        xf_ = {};
        return xfs_.size() - 1;
    }
    std::size_t commit_cell_style_xf() override {
        // Style xfs and dxfs are filled through the same xf_ as cell xfs, so it is reset here to
        // keep their settings out of the next cell xf.
        xf_ = {};
        return styleXfs_++;
    }
    std::size_t commit_dxf() override {
        xf_ = {};
        return dxfs_++;
    }

    void set_cell_style_count(std::size_t) override {}
    void set_cell_style_name(std::string_view) override {}
    void set_cell_style_xf(std::size_t) override {}
    void set_cell_style_builtin(std::size_t) override {}
    void set_cell_style_parent_name(std::string_view) override {}
    std::size_t commit_cell_style() override { return cellStyles_++; }

  private:
    struct Font {
        bool bold = false, italic = false, underline = false;
    };
    struct Xf {
        std::size_t font = 0, numberFormat = 0;
        CellFormat::Horizontal horizontal = CellFormat::Horizontal::General;
        CellFormat::Vertical vertical = CellFormat::Vertical::Bottom;
    };

    // An .xlsx file names number formats by their number; an .ods file by their order.
    QString numberFormat(std::size_t index) const {
        // An id match wins, and the order list is used only when no code had an id. So an .xlsx xf
        // that names format 2 without defining it shows "0.00" from BuiltInNumberFormat, while in
        // an .ods file index 0 is the first code committed.
        if (const auto it = numberFormatsById_.find(index); it != numberFormatsById_.end()) return it->second;
        if (numberFormatsById_.empty() && index < numberFormatsInOrder_.size())
            return numberFormatsInOrder_[index];
        return BuiltInNumberFormat(index);
    }

    std::vector<Font> fonts_;
    Font font_;
    std::map<std::size_t, QString> numberFormatsById_;
    std::vector<QString> numberFormatsInOrder_;
    std::optional<std::size_t> numberFormatId_;
    QString numberFormatCode_;
    std::vector<Xf> xfs_;
    Xf xf_;
    std::size_t fills_ = 0, borders_ = 0, protections_ = 0, styleXfs_ = 0, dxfs_ = 0, cellStyles_ = 0;
};

class SheetImport;

// State shared by every import object of one read: the factory, each sheet and the formula
// handlers all write through the same loader, strings and styles.
struct Reading {
    BookLoader loader;
    Strings strings;
    Styles styles;
    os::formula_grammar_t grammar = os::formula_grammar_t::xlsx;
    // Formats given to cells and ranges. Files may name them before they define them, so they are
    // applied once everything is read.
    struct GivenFormat {
        // The sheet number counts from 1, as append_sheet gives it, and the range is in 1-based
        // rows and columns.
        int sheet;
        CellRange range;
        std::size_t xf;
    };
    std::vector<GivenFormat> formats;
    // Only counted, for the note added after the read.
    int arrayFormulas = 0;
};

Value ValueOfResultText(std::string_view s) {
    const QString text = Text(s);
    ErrorCode code;
    // Result text that ErrorFromText recognises becomes an error value; any other text stays text.
    if (ErrorFromText(text, code)) return Value::Error(code);
    return Value::Text(text);
}

class FormulaImport final : public iface::import_formula {
  public:
    // One object per sheet serves every formula on it: orcus sets the position, the formula, an
    // optional shared index and the cached result, then calls commit.
    FormulaImport(Reading& reading, int sheet) : reading_(reading), sheet_(sheet) {}
    void set_position(os::row_t row, os::col_t col) override {
        // orcus counts rows and columns from 0, the book from 1.
        row_ = row + 1;
        col_ = col + 1;
    }
    void set_formula(os::formula_grammar_t grammar, std::string_view formula) override {
        // Formulas in the ods grammar are converted by FromOpenFormula first, and the leading '='
        // is removed afterwards in either case.
        text_ = grammar == os::formula_grammar_t::ods ? FromOpenFormula(Text(formula)) : Text(formula);
        if (text_.startsWith(u'=')) text_.remove(0, 1);
    }
    void set_shared_formula_index(std::size_t index) override { shared_ = index; }
    void set_result_string(std::string_view value) override { result_ = ValueOfResultText(value); }
    void set_result_value(double value) override { result_ = Value::Number(value); }
    void set_result_bool(bool value) override { result_ = Value::Logical(value); }
    void set_result_empty() override { result_ = Value(); }
    void commit() override {
        // A formula that carries a shared index goes to addSharedFormula with that index; any
        // other goes to addFormula. Both receive the cached result the file gave.
        if (shared_)
            reading_.loader.addSharedFormula(sheet_, row_, col_, *shared_, text_, result_);
        else
            reading_.loader.addFormula(sheet_, row_, col_, text_, result_);
        // Cleared so the next formula does not inherit this one's text, shared index or result.
        text_.clear();
        shared_.reset();
        result_ = Value();
    }

  private:
    Reading& reading_;
    int sheet_;
    int row_ = 0, col_ = 0;
    QString text_;
    std::optional<std::size_t> shared_;
    Value result_;
};

// Array formulas have no place here: their cells keep the values the file gives.
class ArrayFormulaImport final : public iface::import_array_formula {
  public:
    ArrayFormulaImport(Reading& reading, int sheet) : reading_(reading), sheet_(sheet) {}
    void set_range(const os::range_t&) override {}
    void set_formula(os::formula_grammar_t, std::string_view) override {}
    void set_result_string(os::row_t row, os::col_t col, std::string_view value) override {
        reading_.loader.setValue(sheet_, row + 1, col + 1, ValueOfResultText(value));
    }
    void set_result_value(os::row_t row, os::col_t col, double value) override {
        reading_.loader.setValue(sheet_, row + 1, col + 1, Value::Number(value));
    }
    void set_result_bool(os::row_t row, os::col_t col, bool value) override {
        reading_.loader.setValue(sheet_, row + 1, col + 1, Value::Logical(value));
    }
    void set_result_empty(os::row_t, os::col_t) override {}
    // Each commit is counted for the note that ReadZipWorkbook adds.
    void commit() override { ++reading_.arrayFormulas; }

  private:
    Reading& reading_;
    int sheet_;
};

// Column widths in characters and row heights in points.
class SheetProperties final : public iface::import_sheet_properties {
  public:
    SheetProperties(Reading& reading, int sheet) : reading_(reading), sheet_(sheet) {}
    void set_column_width(os::col_t col, double width, orcus::length_unit_t unit) override {
        const double points = Points(width, unit);
        // .xlsx widths count the digits of the default font (7 pixels wide) plus 5 pixels of margin.
        const double characters = unit == orcus::length_unit_t::xlsx_column_digit
                                      ? std::round((std::round(width * 7) - 5) / 7 * 100) / 100
                                      : points / 5.25;
        // Widths outside 0..256 characters, or for columns beyond the sheet, are ignored and leave
        // any width already set.
        if (col >= 0 && col < MaxColumns && characters > 0 && characters < 256)
            reading_.loader.book().sheet(sheet_).columnWidths[col + 1] = characters;
    }
    void set_column_hidden(os::col_t, bool) override {}
    void set_row_height(os::row_t row, double height, orcus::length_unit_t unit) override {
        const double points = Points(height, unit);
        // Heights outside 0..410 points, or for rows beyond the sheet, are ignored.
        if (row >= 0 && row < MaxRows && points > 0 && points < 410)
            reading_.loader.book().sheet(sheet_).rowHeights[row + 1] = points;
    }
    void set_row_hidden(os::row_t, bool) override {}
    void set_merge_cell_range(const os::range_t&) override {}

  private:
    static double Points(double value, orcus::length_unit_t unit) {
        // A twip is a twentieth of a point and a pixel is 0.75 point (96 per inch). Any other
        // unit, points included, passes through unchanged.
        switch (unit) {
        case orcus::length_unit_t::inch:
            return value * 72;
        case orcus::length_unit_t::centimeter:
            return value * 72 / 2.54;
        case orcus::length_unit_t::millimeter:
            return value * 72 / 25.4;
        case orcus::length_unit_t::twip:
            return value / 20;
        case orcus::length_unit_t::pixel:
            return value * 0.75;
        default:
            return value;
        }
    }
    Reading& reading_;
    int sheet_;
};

class SheetImport final : public iface::import_sheet {
  public:
    SheetImport(Reading& reading, int sheet)
        : reading_(reading), sheet_(sheet), formula_(reading, sheet), arrayFormula_(reading, sheet),
          properties_(reading, sheet) {}

    iface::import_formula* get_formula() override { return &formula_; }
    iface::import_array_formula* get_array_formula() override { return &arrayFormula_; }
    iface::import_sheet_properties* get_sheet_properties() override { return &properties_; }

    // Text with no declared type: "50%" becomes 0.5 and "1e3" becomes 1000, anything ReadNumber
    // rejects stays text, and an empty text makes no cell.
    void set_auto(os::row_t row, os::col_t col, std::string_view s) override {
        if (s.empty()) return;
        const QString text = Text(s);
        const auto number = ReadNumber(text);
        reading_.loader.setValue(sheet_, row + 1, col + 1,
                                 number ? Value::Number(*number) : Value::Text(text));
    }
    void set_string(os::row_t row, os::col_t col, os::string_id_t id) override {
        reading_.loader.setValue(sheet_, row + 1, col + 1, Value::Text(reading_.strings.at(id)));
    }
    void set_value(os::row_t row, os::col_t col, double value) override {
        reading_.loader.setValue(sheet_, row + 1, col + 1, Value::Number(value));
    }
    void set_bool(os::row_t row, os::col_t col, bool value) override {
        reading_.loader.setValue(sheet_, row + 1, col + 1, Value::Logical(value));
    }
    // A date and time as spreadsheets keep it: days since 30 December 1899.
    void set_date_time(os::row_t row, os::col_t col, int year, int month, int day, int hour, int minute,
                       double second) override {
        using namespace std::chrono;
        const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                  std::chrono::day(static_cast<unsigned>(day))};
        // A date that does not exist, such as 31 February, leaves the cell unset.
        if (!date.ok()) return;
        const auto days = (sys_days(date) - sys_days(1899y / December / 30)).count();
        // For example, 1 January 1900 at noon is 2 days after the origin plus 43200 of 86400
        // seconds, which gives the serial 2.5.
        const double serial = static_cast<double>(days) + (hour * 3600 + minute * 60 + second) / 86400.0;
        reading_.loader.setValue(sheet_, row + 1, col + 1, Value::Number(serial));
    }
    void set_format(os::row_t row, os::col_t col, std::size_t xf) override {
        set_format(row, col, row, col, xf);
    }
    void set_format(os::row_t rowStart, os::col_t colStart, os::row_t rowEnd, os::col_t colEnd,
                    std::size_t xf) override {
        // The range is clamped to the sheet, and ranges that isValid rejects are dropped. xf 0 is
        // not recorded, so those cells keep the default format. Recorded formats are applied later
        // by ApplyFormats.
        const CellRange range{std::max(rowStart + 1, 1), std::max(colStart + 1, 1),
                              std::min(rowEnd + 1, MaxRows), std::min(colEnd + 1, MaxColumns)};
        if (range.isValid() && xf != 0) reading_.formats.push_back({sheet_, range, xf});
    }
    void fill_down_cells(os::row_t row, os::col_t col, os::row_t count) override {
        const Cell* source = reading_.loader.book().sheet(sheet_).find(row + 1, col + 1);
        if (!source) return;
        // The value is copied once, so the loop does not read through the pointer while it writes
        // cells of the same sheet. Each of the count rows below then gets that value.
        const Value value = source->value;
        for (os::row_t r = 1; r <= count; ++r)
            reading_.loader.setValue(sheet_, row + 1 + r, col + 1, value);
    }
    os::range_size_t get_sheet_size() const override { return {MaxRows, MaxColumns}; }

  private:
    Reading& reading_;
    int sheet_;
    FormulaImport formula_;
    ArrayFormulaImport arrayFormula_;
    SheetProperties properties_;
};

class Resolver final : public iface::import_reference_resolver {
  public:
    // The sheet part is dropped and the sheet index is always 0; a range given here yields only
    // its top-left corner.
    os::src_address_t resolve_address(std::string_view address) override {
        const CellRange range = parse(address);
        return {0, range.top - 1, range.left - 1};
    }
    os::src_range_t resolve_range(std::string_view text) override {
        const CellRange range = parse(text);
        return {{0, range.top - 1, range.left - 1}, {0, range.bottom - 1, range.right - 1}};
    }

  private:
    // "A1", "$A$1:$B$2", "Sheet1!A1" or "Sheet1.A1".
    static CellRange parse(std::string_view text) {
        QString reference = Text(text);
        // The last '!' or '.' ends the sheet name, so "Sheet1!$A$1" and "Sheet1.A1" both come down
        // to "A1" once the '$' signs are removed.
        const qsizetype sheetEnd = std::max(reference.lastIndexOf(u'!'), reference.lastIndexOf(u'.'));
        if (sheetEnd >= 0) reference = reference.sliced(sheetEnd + 1);
        reference.remove(u'$');
        const auto range = ParseRangeReference(reference);
        // An exception that escapes the filter is reported by ReadZipWorkbook as a damaged file.
        if (!range) throw std::invalid_argument("a cell reference that cannot be read");
        return *range;
    }
};

class Factory final : public iface::import_factory {
  public:
    explicit Factory(Reading& reading) : reading_(reading) {}

    iface::import_shared_strings* get_shared_strings() override { return &reading_.strings; }
    iface::import_styles* get_styles() override { return &reading_.styles; }
    iface::import_reference_resolver* get_reference_resolver(os::formula_ref_context_t) override {
        return &resolver_;
    }
    iface::import_sheet* append_sheet(os::sheet_t, std::string_view name) override {
        // Sheets are numbered from 1 in the order they are appended. names_ and sheets_ stay
        // parallel, so entry i holds sheet i + 1.
        reading_.loader.addSheet(Text(name));
        names_.push_back(Text(name));
        sheets_.push_back(std::make_unique<SheetImport>(reading_, static_cast<int>(sheets_.size()) + 1));
        return sheets_.back().get();
    }
    iface::import_sheet* get_sheet(std::string_view name) override {
        const QString wanted = Text(name);
        // With duplicate names the first match wins; an unknown name gives null.
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == wanted) return sheets_[i].get();
        return nullptr;
    }
    iface::import_sheet* get_sheet(os::sheet_t index) override {
        // orcus counts from 0 here, so index 0 is the first sheet appended; any other index gives
        // null.
        return index >= 0 && static_cast<std::size_t>(index) < sheets_.size()
                   ? sheets_[static_cast<std::size_t>(index)].get()
                   : nullptr;
    }
    void finalize() override {}

  private:
    Reading& reading_;
    Resolver resolver_;
    std::vector<QString> names_;
    std::vector<std::unique_ptr<SheetImport>> sheets_;
};

// True when the zip directory of a workbook file describes entries that lie within the file and
// unpack to what they can hold. orcus trusts the sizes it finds there and sets aside the memory
// they claim before it finds out that a damaged file does not hold it (a 2 kB file claiming a
// gigabyte, say).
bool ZipDirectoryIsSound(const QByteArray& zip) {
    // The end record is 22 bytes long. Stored entries must unpack to exactly their size, and
    // deflated ones to no more than DeflateRatio times their size plus 64 KiB. Under that rule,
    // 2000 packed bytes may claim at most 2,129,536, so a 2 kB entry claiming a gigabyte fails.
    constexpr qsizetype EndRecord = 22;
    constexpr std::uint64_t Stored = 0, Deflated = 8;
    constexpr std::uint64_t DeflateRatio = 1032; // the most that deflate packs into one byte
    const auto u16 = [&zip](qsizetype at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(zip[at]) |
                                          static_cast<unsigned char>(zip[at + 1]) << 8);
    };
    const auto u32 = [&u16](qsizetype at) { return u16(at) | u16(at + 2) << 16; };
    if (zip.size() < EndRecord) return false;
    // The end record, followed by a comment of up to 65535 bytes.
    qsizetype end = -1;
    // The scan goes backwards from the last place the end record fits, over at most 65535 bytes of
    // comment. A match needs its signature and a comment length that ends exactly at the file's
    // end.
    for (qsizetype at = zip.size() - EndRecord; at >= 0 && at >= zip.size() - EndRecord - 65535; --at)
        if (u32(at) == 0x06054b50 && at + EndRecord + u16(at + 20) == zip.size()) {
            end = at;
            break;
        }
    if (end < 0) return false;
    // The entry count is read at offset 10 of the end record and the start of the central
    // directory at offset 16.
    const std::uint32_t entries = u16(end + 10);
    qsizetype at = u32(end + 16);
    for (std::uint32_t i = 0; i < entries; ++i) {
        // Each central header must begin with its signature, and its 46 fixed bytes must lie
        // before the end record.
        if (at < 0 || at + 46 > end || u32(at) != 0x02014b50) return false;
        const std::uint64_t method = u16(at + 10), compressed = u32(at + 20), unpacked = u32(at + 24);
        const std::uint64_t local = u32(at + 42);
        const qsizetype names = u16(at + 28), extra = u16(at + 30), comment = u16(at + 32);
        // A method other than stored or deflated is refused outright.
        if (method == Stored ? unpacked != compressed
                             : method != Deflated || unpacked > compressed * DeflateRatio + 65536)
            return false;
        if (local + 30 > static_cast<std::uint64_t>(zip.size())) return false;
        // The entry's data starts after the 30-byte local header plus that header's own name and
        // extra lengths. The check above ensures those two length fields lie inside the file.
        const qsizetype data = static_cast<qsizetype>(local) + 30 + u16(static_cast<qsizetype>(local) + 26) +
                               u16(static_cast<qsizetype>(local) + 28);
        if (static_cast<std::uint64_t>(data) + compressed > static_cast<std::uint64_t>(zip.size()))
            return false;
        // The next central header follows this one's name, extra field and comment.
        at += 46 + names + extra + comment;
    }
    return true;
}

// The formats given: to every position of a small range, to the cells in use of a large one (a
// whole column's format, say).
void ApplyFormats(Reading& reading) {
    // Ranges of up to 65536 cells get the format at every position. For a larger range, such as a
    // 100000-row column, only the cells already in use are formatted.
    constexpr long long SmallRange = 65536;
    for (const Reading::GivenFormat& f : reading.formats) {
        const CellFormat format = reading.styles.formatOf(f.xf);
        const CellRange& r = f.range;
        if (static_cast<long long>(r.rows()) * r.columns() <= SmallRange) {
            for (int row = r.top; row <= r.bottom; ++row)
                for (int col = r.left; col <= r.right; ++col)
                    reading.loader.setFormat(f.sheet, row, col, format);
        } else {
            std::vector<CellPos> used;
            // Positions are gathered first, so setFormat is not called during the walk over the
            // sheet.
            reading.loader.book().sheet(f.sheet).forEachIn(r, [&used](int row, int col, const Cell&) {
                used.push_back({row, col});
            });
            for (CellPos p : used)
                reading.loader.setFormat(f.sheet, p.row, p.col, format);
        }
    }
}

} // namespace

QString FromOpenFormula(QStringView f) {
    // For example, "of:=SUM([.A1:.B2];1)" becomes "SUM(A1:B2,1)", and "[$Sheet1.A1:.B2]" becomes
    // "Sheet1!A1:B2".
    if (f.startsWith(u"of:", Qt::CaseInsensitive)) f = f.sliced(3);
    if (f.startsWith(u'=')) f = f.sliced(1);
    QString out;
    // One end of a bracketed reference: "[$Sheet.]$A$1" -> "Sheet!$A$1".
    const auto corner = [](QStringView part, QString& sheet) {
        qsizetype dot = -1;
        bool quoted = false;
        for (qsizetype i = 0; i < part.size(); ++i) {
            if (part[i] == u'\'')
                quoted = !quoted;
            else if (part[i] == u'.' && !quoted)
                dot = i;
        }
        if (dot < 0) return part.toString();
        QStringView name = part.first(dot);
        if (name.startsWith(u'$')) name = name.sliced(1);
        sheet = name.toString();
        return part.sliced(dot + 1).toString();
    };
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        // String literals are copied verbatim, so ';', '[' and '.' inside them are not converted.
        // A doubled quote is skipped as a pair, and an unterminated literal runs to the end of the
        // formula.
        if (c == u'"') {
            const qsizetype start = i++;
            while (i < f.size() && !(f[i] == u'"' && !(i + 1 < f.size() && f[i + 1] == u'"')))
                i += f[i] == u'"' ? 2 : 1;
            out += f.sliced(start, std::min(i + 1, f.size()) - start);
            continue;
        }
        // The bracket's end is the first unquoted ']', or the end of the formula if there is none.
        // Inside, the last unquoted ':' separates the two corners.
        if (c == u'[') {
            qsizetype end = i + 1;
            bool quoted = false;
            while (end < f.size() && (f[end] != u']' || quoted)) {
                if (f[end] == u'\'') quoted = !quoted;
                ++end;
            }
            const QStringView inside =
                f.sliced(i + 1, std::max<qsizetype>(0, std::min(end, f.size()) - i - 1));
            qsizetype colon = -1;
            quoted = false;
            for (qsizetype k = 0; k < inside.size(); ++k) {
                if (inside[k] == u'\'')
                    quoted = !quoted;
                else if (inside[k] == u':' && !quoted)
                    colon = k;
            }
            QString firstSheet, secondSheet;
            const QString first = corner(colon < 0 ? inside : inside.first(colon), firstSheet);
            if (!firstSheet.isEmpty()) out += firstSheet + u'!';
            out += first;
            if (colon >= 0) {
                const QString second = corner(inside.sliced(colon + 1), secondSheet);
                // A range across two different sheets cannot be written here, so the whole formula
                // is returned as read, with only the prefix removed.
                if (!secondSheet.isEmpty() && secondSheet != firstSheet)
                    return f.toString(); // several sheets
                out += u':' + second;
            }
            // The loop's ++i then steps past the ']'.
            i = end;
            continue;
        }
        // Outside strings and references, ';' separates arguments and becomes ','.
        out += c == u';' ? u',' : c;
    }
    return out;
}

std::variant<OpenedWorkbook, FileError> ReadZipWorkbook(const QByteArray& content) {
    // The directory is checked before orcus sees the bytes, so a damaged file is refused before
    // any memory is set aside for it.
    if (!ZipDirectoryIsSound(content))
        return Unreadable(
            QStringLiteral("The workbook file is damaged (its parts are not where its directory says)"));
    const auto* bytes = reinterpret_cast<const unsigned char*>(content.constData());
    const auto size = static_cast<std::size_t>(content.size());
    WorkbookFileType type = WorkbookFileType::None;
    // A detector that throws leaves the type as None, and the file is then reported as not a
    // workbook.
    try {
        if (orcus::orcus_xlsx::detect(bytes, size))
            type = WorkbookFileType::Xlsx;
        else if (orcus::orcus_ods::detect(bytes, size))
            type = WorkbookFileType::Ods;
    } catch (...) {
    }
    if (type == WorkbookFileType::None)
        return Unreadable(
            QStringLiteral("The file is a zip archive but no workbook of a kind this program reads"));
    // reading must outlive the factory and the filter, since every import object holds a reference
    // to it.
    Reading reading;
    Factory factory(reading);
    const std::string_view stream(content.constData(), static_cast<std::size_t>(content.size()));
    try {
        if (type == WorkbookFileType::Ods) {
            orcus::orcus_ods filter(&factory);
            filter.read_stream(stream);
        } else {
            orcus::orcus_xlsx filter(&factory);
            filter.read_stream(stream);
        }
    } catch (const std::exception& e) {
        return Unreadable(
            QStringLiteral("The workbook file is damaged (%1)").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        return Unreadable(QStringLiteral("The workbook file is damaged"));
    }
    // These checks run only after the whole file is read, once the loader has seen every cell and
    // sheet.
    if (reading.loader.isBeyondSheet())
        return Unreadable(QStringLiteral("The file has more rows or columns than a sheet holds"));
    if (reading.loader.sheetCount() == 0)
        return Unreadable(QStringLiteral("The workbook file has no sheets"));
    // Formats are applied after every cell is set, so the large ranges find the cells in use.
    ApplyFormats(reading);
    if (reading.arrayFormulas)
        reading.loader.notes() << QStringLiteral("%1 array formula%2 kept the values the file gave")
                                      .arg(reading.arrayFormulas)
                                      .arg(reading.arrayFormulas == 1 ? "" : "s");
    // The note about array formulas, if any, is added before finish produces the opened workbook.
    return reading.loader.finish(type);
}

} // namespace frontend::spreadsheet
