// The formula language of the workbook, as every spreadsheet writes it after its "=": numbers,
// texts in double quotes, TRUE and FALSE, error values, + - * / ^ & % with unary minus and plus,
// comparisons (= <> < <= > >=), brackets, references (A1, $A$1, A$1, $A1), ranges (A1:B20, B:D, 3:5),
// sheet references (Sheet2!A1, 'My data'!A1:A9) and functions (SUM(A1:A9, 2)). Arguments are
// separated by commas (a semicolon is read as a comma) and numbers always use a decimal point.
// Precedence, tightest first: unary minus and plus, %, ^, * and /, + and -, &, comparisons; every
// binary operator groups from the left (2^3^2 is 64, -2^2 is 4), as spreadsheets do.
//
// A parsed formula is kept in postfix order with its brackets, so it prints back as it was typed
// (without blanks, names in capitals). References hold the cells they point at; a reference
// without a sheet name points into the sheet of the cell that holds the formula.
#ifndef FRONTEND_SPREADSHEET_FORMULA_H
#define FRONTEND_SPREADSHEET_FORMULA_H

#include "spreadsheet/cell_types.h"

#include <QString>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace frontend::spreadsheet {

enum class Operator : std::uint8_t {
    Add,
    Subtract,
    Multiply,
    Divide,
    Power,
    Concatenate,
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Negate,    // unary -
    UnaryPlus, // unary +
    Percent,   // postfix %
};

enum class Function : std::uint8_t {
    Sum,
    Average,
    Min,
    Max,
    Count,
    Stdev,
    Stdevp,
    Var,
    Sqrt,
    Exp,
    Ln,
    Log10,
    Log,
    Sin,
    Cos,
    Tan,
    Asin,
    Acos,
    Atan,
    Atan2,
    Abs,
    Pi,
    Power,
    Round,
    Int,
    Mod,
    If,
    True,
    False,
    Unknown, // a name followed by a bracket that is no function here: #NAME?
};

struct Token {
    enum class Type : std::uint8_t {
        Number,    // number
        Text,      // text: strings[index]
        Logical,   // number 1 or 0
        Error,     // error value: code
        Reference, // sheet, row1, col1
        Range,     // sheet, row1, col1 to row2, col2
        Operator,  // code
        Bracket,   // the bracket around the operand before it (nothing to evaluate)
        Function,  // code, argumentCount; an unknown one names itself in strings[index]
        Name,      // an unknown name: strings[index], #NAME?
        Missing,   // an empty argument, as in ROUND(A1,)
    };
    // Which parts of a reference are absolute ($).
    enum Absolute : std::uint8_t { Row1 = 1, Col1 = 2, Row2 = 4, Col2 = 8 };
    // How a range was written: B:D (whole columns) or 3:5 (whole rows).
    enum Extent : std::uint8_t { Cells, WholeColumns, WholeRows };

    Type type = Type::Number;
    std::uint8_t code = 0;
    std::uint8_t argumentCount = 0;
    std::uint8_t absolute = 0;
    Extent extent = Cells;
    int sheet = 0; // 0: the formula's own sheet; else the id of the named sheet
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    double number = 0;
    int index = 0;

    CellRange range() const { return CellRange::Spanning({row1, col1}, {row2, col2}); }
};

class Formula {
  public:
    Formula(std::vector<Token> tokens, std::vector<QString> strings)
        : tokens_(std::move(tokens)), strings_(std::move(strings)) {}
    const std::vector<Token>& tokens() const { return tokens_; }
    const QString& string(int index) const { return strings_[static_cast<std::size_t>(index)]; }
    const std::vector<QString>& strings() const { return strings_; }
    // True when it names a function or a name that does not exist here.
    bool hasUnknownNames() const;

  private:
    std::vector<Token> tokens_;
    std::vector<QString> strings_;
};
using FormulaPtr = std::shared_ptr<const Formula>;

struct FormulaError {
    int position = 0; // of the character where reading stopped, from 0 (after the "=")
    QString message;
};

// The id of the sheet with a name (case-insensitive), or 0 when there is none.
using SheetIdLookup = std::function<int(QStringView name)>;
// The name of the sheet with an id.
using SheetNameLookup = std::function<QString(int id)>;

// Reads a formula's text without its "=". At most MaxFormulaLength characters.
std::variant<FormulaPtr, FormulaError> ParseFormula(QStringView text, const SheetIdLookup& sheetId);

// The formula's text without "=".
QString FormulaText(const Formula& formula, const SheetNameLookup& sheetName);

// The formula copied by rows and columns (fill, paste, sort): relative parts of its references
// move, absolute ones stay; a reference moved off the sheet becomes #REF!. The same pointer when
// nothing changes.
FormulaPtr Shifted(const FormulaPtr& formula, int rows, int columns);

// Rows or columns inserted (count > 0) before `at`, or deleted (count < 0) from `at` on, in a sheet.
struct StructuralChange {
    int sheet = 0;
    bool rows = true;
    int at = 1;
    int count = 0;
};
// Where row or column `index` goes in a structural change; false when it is deleted or pushed
// off the sheet.
bool MoveIndex(int& index, const StructuralChange& change);
// Where the span first..last goes: it grows and shrinks with rows or columns inserted and deleted
// inside it; false when it is wholly deleted.
bool MoveSpan(int& first, int& last, const StructuralChange& change);
// The formula after a structural change: references to cells that move follow them, ranges grow
// and shrink with them, a reference to a deleted cell (or a range wholly deleted) becomes #REF!.
// `ownSheet` is the sheet of the formula's cell. The same pointer when nothing changes.
FormulaPtr AfterStructuralChange(const FormulaPtr& formula, int ownSheet, const StructuralChange& change);
// The formula after a sheet is deleted: references into it become #REF!.
FormulaPtr AfterSheetDeleted(const FormulaPtr& formula, int sheet);

// Calls visit(sheet, range) with every cell or range the formula reads (the sheet resolved).
template <typename Visit> void ForEachPrecedent(const Formula& formula, int ownSheet, Visit&& visit) {
    for (const Token& t : formula.tokens())
        if (t.type == Token::Type::Reference || t.type == Token::Type::Range)
            visit(t.sheet ? t.sheet : ownSheet, t.range());
}

} // namespace frontend::spreadsheet

#endif
