// Numbers as the workbook reads and shows them, with '.' as the decimal point whatever the locale.
#ifndef FRONTEND_SPREADSHEET_NUMBER_TEXT_H
#define FRONTEND_SPREADSHEET_NUMBER_TEXT_H

#include <QString>
#include <functional>
#include <optional>

namespace frontend::spreadsheet {

// A number typed or read from a text file: blanks, [+|-], digits with an optional '.' (a digit on
// at least one side), an optional exponent e|E [+|-] digits, an optional '%' (a hundredth), blanks.
// Nothing for anything else (a decimal comma, "inf", hexadecimal) or beyond the range of a double;
// a value below the smallest double reads as 0.
std::optional<double> ReadNumber(QStringView text);

// The shortest text that ReadNumber reads back as the same number ("0.1", "-273.15", "1E-05").
QString ExactNumberText(double value);

// A number in the General format: at most 15 significant digits (or fewer, where a narrow column
// asks for them), plain from 1E-04 up to 1E+15, scientific ("1.5E-07") outside that.
QString GeneralNumberText(double value, int significantDigits = 15);
// The General text with as many digits as `fits` accepts (a narrow column), or "###" when not even
// one digit does.
QString GeneralNumberTextFitting(double value, const std::function<bool(const QString&)>& fits);

// A number shown with a number format code: "General" (or empty), "0", "0.00", "#,##0",
// "#,##0.00", "0%", "0.00%", "0.00E+00" and the like (any count of decimals). A code of another
// kind shows the General text.
QString FormattedNumberText(double value, const QString& code);

} // namespace frontend::spreadsheet

#endif
