// .xlsx workbooks written through libxlsxwriter: every sheet with its name, numbers, texts,
// logical values, formulas with their computed values, formats, column widths, row heights, print
// area and selection.
#include "spreadsheet/file_loader.h"
#include "spreadsheet/safe_save.h"

#include <QFile>

#include <cerrno>
#include <xlsxwriter.h>

namespace frontend::spreadsheet {
namespace {

// One writer per save: it keeps the book and the active sheet number, the workbook it opens, the
// formats it has built and the first failure it meets. The format cache belongs to that one
// workbook, so an object is used for a single write call.
class XlsxWriter {
  public:
    // Only a reference to the book is kept, so the book must outlive the writer.
    XlsxWriter(const Book& book, int activeSheet) : book_(book), activeSheet_(activeSheet) {}

    // Sheets are written in order, 1 to sheetCount, and the loop stops after the first sheet that
    // records a failure. The workbook is closed even after a failure, so the library's workbook is
    // always released.
    std::optional<FileError> write(const QString& path) {
        lxw_workbook_options options{};
        options.use_zip64 = LXW_TRUE; // for very large sheets
        // errno is cleared first so that a value left by an earlier call is not reported. When
        // creation fails without setting errno, ENOMEM is reported instead.
        errno = 0;
        workbook_ = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        if (!workbook_) return SystemFileError(errno ? errno : ENOMEM);
        for (int n = 1; n <= book_.sheetCount() && !failure_; ++n)
            writeSheet(n);
        // libxlsxwriter builds and writes the file when the workbook is closed, so errors in
        // creating the file show up only here.
        const lxw_error closed = workbook_close(workbook_);
        workbook_ = nullptr;
        // A failure recorded while writing sheets takes precedence over any error from closing.
        if (failure_) return failure_;
        // An error in creating the file or its temporary file is reported as a system error from
        // errno, or EACCES when errno is 0.
        if (closed == LXW_ERROR_CREATING_XLSX_FILE || closed == LXW_ERROR_CREATING_TMPFILE)
            return SystemFileError(errno ? errno : EACCES);
        if (closed != LXW_NO_ERROR) return FileError{75, QString::fromUtf8(lxw_strerror(closed))};
        return std::nullopt;
    }

  private:
    // Only the first error is kept. Later errors in the same sheet leave failure_ as it is, so the
    // message reported is always the earliest one.
    void check(lxw_error error) {
        if (error != LXW_NO_ERROR && !failure_)
            failure_ = FileError{75, QString::fromUtf8(lxw_strerror(error))};
    }

    // Index 0 gives nullptr, which is libxlsxwriter's default format. Any other index builds its
    // lxw_format once and caches it, so every cell that shares a book format shares one workbook
    // format.
    lxw_format* formatOf(std::uint32_t index) {
        if (index == 0) return nullptr;
        const auto found = formats_.find(index);
        if (found != formats_.end()) return found->second;
        const CellFormat& f = book_.format(index);
        lxw_format* format = workbook_add_format(workbook_);
        // General, and Bottom below, set nothing and keep the library's default alignment. The
        // horizontal and vertical values are kept apart by format_set_align, so both calls take
        // effect.
        switch (f.horizontal) {
        case CellFormat::Horizontal::General:
            break;
        case CellFormat::Horizontal::Left:
            format_set_align(format, LXW_ALIGN_LEFT);
            break;
        case CellFormat::Horizontal::Center:
            format_set_align(format, LXW_ALIGN_CENTER);
            break;
        case CellFormat::Horizontal::Right:
            format_set_align(format, LXW_ALIGN_RIGHT);
            break;
        case CellFormat::Horizontal::CenterAcrossSelection:
            format_set_align(format, LXW_ALIGN_CENTER_ACROSS);
            break;
        }
        switch (f.vertical) {
        case CellFormat::Vertical::Bottom:
            break;
        case CellFormat::Vertical::Center:
            format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
            break;
        case CellFormat::Vertical::Top:
            format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
            break;
        }
        if (f.wrap) format_set_text_wrap(format);
        if (f.bold) format_set_bold(format);
        if (f.italic) format_set_italic(format);
        if (f.underline) format_set_underline(format, LXW_UNDERLINE_SINGLE);
        // An empty font name, a size of 0 or less, or an empty number format leaves the default in
        // place.
        if (!f.fontFamily.isEmpty()) format_set_font_name(format, f.fontFamily.toUtf8().constData());
        if (f.fontSize > 0) format_set_font_size(format, f.fontSize);
        if (!f.numberFormat.isEmpty()) format_set_num_format(format, f.numberFormat.toUtf8().constData());
        formats_.emplace(index, format);
        return format;
    }

    // Book rows and columns count from 1, libxlsxwriter's from 0. For example, row 1, column 1
    // becomes (0, 0), which is A1.
    void writeCell(lxw_worksheet* sheet, int row, int col, const Cell& cell) {
        const lxw_row_t r = static_cast<lxw_row_t>(row - 1);
        const lxw_col_t c = static_cast<lxw_col_t>(col - 1);
        lxw_format* format = formatOf(cell.format);
        const Value& v = cell.value;
        // A formula is written as "=" plus its text, with the last computed value cached beside
        // it. The kind of that value decides between the numeric and the string call, and an empty
        // result goes through the numeric call.
        if (cell.formula) {
            const QByteArray formula = (u'=' + book_.formulaText(*cell.formula)).toUtf8();
            switch (v.kind()) {
            case Value::Kind::Number:
            case Value::Kind::Empty:
                check(worksheet_write_formula_num(sheet, r, c, formula.constData(), format, v.number()));
                return;
            // A logical result is cached as the text TRUE or FALSE.
            case Value::Kind::Logical:
                check(worksheet_write_formula_str(sheet, r, c, formula.constData(), format,
                                                  v.logical() ? "TRUE" : "FALSE"));
                return;
            case Value::Kind::Text:
                check(worksheet_write_formula_str(sheet, r, c, formula.constData(), format,
                                                  v.text().toUtf8().constData()));
                return;
            case Value::Kind::Error:
                check(worksheet_write_formula_str(sheet, r, c, formula.constData(), format,
                                                  ErrorText(v.error()).toUtf8().constData()));
                return;
            }
            return;
        }
        switch (v.kind()) {
        case Value::Kind::Empty:
            check(worksheet_write_blank(sheet, r, c, format));
            return;
        case Value::Kind::Number:
            check(worksheet_write_number(sheet, r, c, v.number(), format));
            return;
        case Value::Kind::Logical:
            check(worksheet_write_boolean(sheet, r, c, v.logical() ? 1 : 0, format));
            return;
        case Value::Kind::Text:
            check(worksheet_write_string(sheet, r, c, v.text().toUtf8().constData(), format));
            return;
        // constData() + 1 skips the leading '='. If ErrorText gives T, the formula is "=T" and its
        // cached result is T.
        case Value::Kind::Error: {
            // An error value kept from a file: written as the formula that gives it.
            const QByteArray formula = (u'=' + ErrorText(v.error())).toUtf8();
            check(worksheet_write_formula_str(sheet, r, c, formula.constData(), format,
                                              formula.constData() + 1));
            return;
        }
        }
    }

    void writeSheet(int number) {
        const Sheet& s = book_.sheet(number);
        // The call returns null for a name that libxlsxwriter rejects. failure_ is set directly
        // here, so write stops after this sheet.
        lxw_worksheet* sheet = workbook_add_worksheet(workbook_, s.name().toUtf8().constData());
        if (!sheet) {
            failure_ = FileError{75, QStringLiteral("The sheet name \"%1\" cannot be written").arg(s.name())};
            return;
        }
        // Each width covers a range of one column, converted from 1-based to 0-based.
        for (const auto& [col, width] : s.columnWidths)
            check(worksheet_set_column(sheet, static_cast<lxw_col_t>(col - 1),
                                       static_cast<lxw_col_t>(col - 1), width, nullptr));
        for (const auto& [row, height] : s.rowHeights)
            check(worksheet_set_row(sheet, static_cast<lxw_row_t>(row - 1), height, nullptr));
        // Rows in order, as the file keeps them.
        std::map<int, std::vector<std::pair<int, const Cell*>>> rows;
        // The std::map sorts the rows in ascending order whatever order forEach uses. Within a
        // row, cells keep the order forEach gives them.
        s.forEach([&rows](int row, int col, const Cell& cell) { rows[row].emplace_back(col, &cell); });
        for (const auto& [row, cells] : rows)
            for (const auto& [col, cell] : cells)
                writeCell(sheet, row, col, *cell);
        // The print area is stored 1-based and inclusive, and is shifted to 0-based corners.
        if (s.printArea) {
            const CellRange& a = *s.printArea;
            check(worksheet_print_area(
                sheet, static_cast<lxw_row_t>(a.top - 1), static_cast<lxw_col_t>(a.left - 1),
                static_cast<lxw_row_t>(a.bottom - 1), static_cast<lxw_col_t>(a.right - 1)));
        }
        const CellRange& selected = s.selection.ranges.front();
        worksheet_set_selection(
            sheet, static_cast<lxw_row_t>(selected.top - 1), static_cast<lxw_col_t>(selected.left - 1),
            static_cast<lxw_row_t>(selected.bottom - 1), static_cast<lxw_col_t>(selected.right - 1));
        // Only the sheet whose number matches activeSheet_ is activated. If no sheet matches, none
        // is activated.
        if (number == activeSheet_) worksheet_activate(sheet);
    }

    const Book& book_;
    int activeSheet_;
    lxw_workbook* workbook_ = nullptr;
    std::map<std::uint32_t, lxw_format*> formats_;
    std::optional<FileError> failure_;
};

} // namespace

// The writer writes to the TemporaryFile that SaveSafely supplies, not to path itself. Its result
// is what the lambda hands back to SaveSafely.
std::optional<FileError> WriteXlsxFile(const Book& book, const QString& path, int activeSheet) {
    return SaveSafely(
        path, [&](const TemporaryFile& file) { return XlsxWriter(book, activeSheet).write(file.path); });
}

} // namespace frontend::spreadsheet
