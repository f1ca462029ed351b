/*
 * Maps each error code to the text a cell shows for it, and such a text back to its code.
 */
#include "spreadsheet/cell_types.h"

namespace frontend::spreadsheet {

QString ErrorText(ErrorCode code) {
    switch (code) {
    case ErrorCode::DivisionByZero:
        return QStringLiteral("#DIV/0!");
    case ErrorCode::WrongType:
        return QStringLiteral("#VALUE!");
    case ErrorCode::BadReference:
        return QStringLiteral("#REF!");
    case ErrorCode::UnknownName:
        return QStringLiteral("#NAME?");
    case ErrorCode::BadNumber:
        return QStringLiteral("#NUM!");
    case ErrorCode::NotAvailable:
        return QStringLiteral("#N/A");
    case ErrorCode::Circular:
        return QStringLiteral("#CIRC!");
    }
    // Reached only by a value outside the enumerators, which gets an empty text.
    return {};
}

bool ErrorFromText(QStringView text, ErrorCode& code) {
    // Walks the codes from 0 up to Circular, the last enumerator; the comparison ignores case, so
    // "#n/a" gives NotAvailable.
    for (int c = 0; c <= static_cast<int>(ErrorCode::Circular); ++c) {
        if (text.compare(ErrorText(static_cast<ErrorCode>(c)), Qt::CaseInsensitive) == 0) {
            code = static_cast<ErrorCode>(c);
            return true;
        }
    }
    return false;
}

} // namespace frontend::spreadsheet
