/*
 * Parses formula text into a postfix token list, writes tokens back as text, and rewrites cell
 * references when a formula is shifted, when rows or columns are inserted or deleted, or when a
 * sheet is deleted. Parser reads left to right, switching between expecting an operand and
 * expecting an operator; it holds operators, brackets and function calls on a stack and emits
 * tokens in postfix order together with a table of strings. FormulaText replays those tokens on a
 * stack of strings, and Bracket tokens keep the typed brackets so the text comes back as written.
 * Rewritten copies the tokens, passes each reference to a change callback, and keeps the original
 * formula when nothing moved.
 */
#include "spreadsheet/formula.h"

#include "spreadsheet/cell_reference.h"
#include "spreadsheet/formula_functions.h"
#include "spreadsheet/number_text.h"

#include <algorithm>
#include <optional>

namespace frontend::spreadsheet {
namespace {

// Signs bind tighter than ^ and %: in -2^2 the Negate is popped before ^ is pushed, giving (-2)^2
// = 4.
constexpr int UnaryPrecedence = 7;
constexpr int PercentPrecedence = 6;
// Brackets, calls and pending operators held at once; far beyond any formula a person writes.
constexpr std::size_t MaxNesting = 256;

// Higher numbers bind tighter; popOperators compares these values, and the final 0 is reached only
// for a value outside the enum.
int Precedence(Operator op) {
    switch (op) {
    case Operator::Equal:
    case Operator::NotEqual:
    case Operator::Less:
    case Operator::LessOrEqual:
    case Operator::Greater:
    case Operator::GreaterOrEqual:
        return 1;
    case Operator::Concatenate:
        return 2;
    case Operator::Add:
    case Operator::Subtract:
        return 3;
    case Operator::Multiply:
    case Operator::Divide:
        return 4;
    case Operator::Power:
        return 5;
    case Operator::Percent:
        return PercentPrecedence;
    case Operator::Negate:
    case Operator::UnaryPlus:
        return UnaryPrecedence;
    }
    return 0;
}

// The same symbol serves binary and unary minus and plus; FormulaText places unary ones before
// their operand.
const char16_t* OperatorText(Operator op) {
    switch (op) {
    case Operator::Add:
        return u"+";
    case Operator::Subtract:
        return u"-";
    case Operator::Multiply:
        return u"*";
    case Operator::Divide:
        return u"/";
    case Operator::Power:
        return u"^";
    case Operator::Concatenate:
        return u"&";
    case Operator::Equal:
        return u"=";
    case Operator::NotEqual:
        return u"<>";
    case Operator::Less:
        return u"<";
    case Operator::LessOrEqual:
        return u"<=";
    case Operator::Greater:
        return u">";
    case Operator::GreaterOrEqual:
        return u">=";
    case Operator::Negate:
        return u"-";
    case Operator::UnaryPlus:
        return u"+";
    case Operator::Percent:
        return u"%";
    }
    return u"";
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
// ASCII only, unlike IsWordChar, so a reference never takes in accented letters.
bool IsReferenceChar(QChar c) {
    return IsDigit(c) || c == u'$' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool IsWordStart(QChar c) {
    return c.isLetter() || c == u'_' || c == u'$';
}
// Dots and dollars count as word characters, so "A1.x" or "A$1B" is read as one word and is not
// split into a reference and a remainder.
bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$';
}

// One end of a reference: "B3", "$B$3", "B" or "3".
struct Corner {
    int row = 0, col = 0; // 0: not given
    bool absRow = false, absCol = false;
    bool isCell() const { return row && col; }
};

// Reads an optional "$", letters for the column, an optional "$", then digits for the row: "$B$3"
// gives column 2 and row 3, both absolute; "B$" and "$" fail because a dollar has nothing after
// it.
std::optional<Corner> ReadCorner(QStringView text) {
    Corner corner;
    qsizetype i = 0;
    bool dollar = false;
    if (i < text.size() && text[i] == u'$') dollar = true, ++i;
    const qsizetype letters = i;
    while (i < text.size() && text[i].isLetter())
        ++i;
    if (i > letters) {
        const auto col = ColumnNumber(text.sliced(letters, i - letters));
        if (!col) return std::nullopt;
        corner.col = *col;
        corner.absCol = dollar;
        dollar = false;
        if (i < text.size() && text[i] == u'$') dollar = true, ++i;
    }
    if (i < text.size()) {
        const QStringView digits = text.sliced(i);
        // Seven digits at most keep row * 10 within int before it is checked against MaxRows.
        if (digits.size() > 7) return std::nullopt;
        int row = 0;
        for (QChar c : digits) {
            if (!IsDigit(c)) return std::nullopt;
            row = row * 10 + (c.unicode() - u'0');
        }
        if (row < 1 || row > MaxRows) return std::nullopt;
        corner.row = row;
        corner.absRow = dollar;
    } else if (dollar) {
        return std::nullopt;
    }
    // At least a row or a column must be given.
    if (!corner.row && !corner.col) return std::nullopt;
    return corner;
}

// Puts a range's corners in order, keeping each part's $ with it.
void Normalize(Token& t) {
    // The $ flags swap together with the numbers: "A5:B$1" becomes "A$1:B5".
    if (t.row1 > t.row2) {
        std::swap(t.row1, t.row2);
        const bool a1 = t.absolute & Token::Row1, a2 = t.absolute & Token::Row2;
        t.absolute = static_cast<std::uint8_t>((t.absolute & ~(Token::Row1 | Token::Row2)) |
                                               (a2 ? Token::Row1 : 0) | (a1 ? Token::Row2 : 0));
    }
    if (t.col1 > t.col2) {
        std::swap(t.col1, t.col2);
        const bool a1 = t.absolute & Token::Col1, a2 = t.absolute & Token::Col2;
        t.absolute = static_cast<std::uint8_t>((t.absolute & ~(Token::Col1 | Token::Col2)) |
                                               (a2 ? Token::Col1 : 0) | (a1 ? Token::Col2 : 0));
    }
}

// Used both for typed error values and for references that Rewritten turns into #REF!.
Token ErrorToken(ErrorCode code) {
    Token t;
    t.type = Token::Type::Error;
    t.code = static_cast<std::uint8_t>(code);
    return t;
}

// A shunting-yard parser: operands go straight to out_, and operators wait on stack_ until one of
// lower or equal precedence arrives, or a comma, a bracket or the end of the text.
class Parser {
  public:
    Parser(QStringView text, const SheetIdLookup& sheetId) : s_(text), sheetId_(sheetId) {}

    // A syntax error stops parsing at once and returns the FormulaError that fail stored.
    std::variant<FormulaPtr, FormulaError> run() {
        if (s_.size() > MaxFormulaLength)
            return FormulaError{MaxFormulaLength, QStringLiteral("The formula is too long")};
        while (true) {
            skipBlanks();
            if (pos_ >= s_.size()) break;
            const bool ok = expectOperand_ ? operand() : afterOperand();
            if (!ok) return *error_;
        }
        const int end = static_cast<int>(pos_);
        // Only blanks were read.
        if (out_.empty() && stack_.empty()) return FormulaError{end, QStringLiteral("The formula is empty")};
        if (expectOperand_)
            return FormulaError{end, QStringLiteral("The formula ends where a value is missing")};
        // Emits the remaining operators; a Bracket or Call still open means a ")" is missing.
        while (!stack_.empty()) {
            if (stack_.back().kind != Pending::Op)
                return FormulaError{end, QStringLiteral("A closing bracket is missing")};
            emitOperator(stack_.back().op);
            stack_.pop_back();
        }
        return std::make_shared<const Formula>(std::move(out_), std::move(strings_));
    }

  private:
    // For Call, arguments counts the commas seen so far, nameIndex points into strings_ only for
    // unknown functions, and justOpened stays true until the first comma, so "f()" can be told
    // from "f(x)".
    struct Pending {
        enum Kind { Op, Bracket, Call } kind;
        Operator op = Operator::Add;
        Function function = Function::Unknown;
        int nameIndex = 0;
        int arguments = 0;
        bool justOpened = false;
    };

    // Returns false so callers can write "return fail(...)"; only the first failure is reached,
    // because parsing then stops.
    bool fail(qsizetype at, QString message) {
        error_ = FormulaError{static_cast<int>(at), std::move(message)};
        return false;
    }

    void skipBlanks() {
        while (pos_ < s_.size() &&
               (s_[pos_] == u' ' || s_[pos_] == u'\t' || s_[pos_] == u'\n' || s_[pos_] == u'\r'))
            ++pos_;
    }

    // Every operand token ends the wait for an operand; emitOperator leaves expectOperand_ alone,
    // because a postfix operator is emitted after its operand is complete.
    void output(Token t) {
        out_.push_back(t);
        expectOperand_ = false;
    }

    void emitOperator(Operator op) {
        Token t;
        t.type = Token::Type::Operator;
        t.code = static_cast<std::uint8_t>(op);
        out_.push_back(t);
    }

    // Bounds the stack at MaxNesting, so deeply nested input fails instead of growing without
    // limit.
    bool push(Pending p) {
        if (stack_.size() >= MaxNesting)
            return fail(pos_, QStringLiteral("The formula is nested too deeply"));
        stack_.push_back(p);
        return true;
    }

    // Pops pending operators that bind at least as tightly as `precedence`.
    void popOperators(int precedence) {
        // Equal precedence also pops, which makes binary operators left-associative: 1-2-3 is
        // (1-2)-3, and 2^3^2 is (2^3)^2.
        while (!stack_.empty() && stack_.back().kind == Pending::Op &&
               Precedence(stack_.back().op) >= precedence) {
            emitOperator(stack_.back().op);
            stack_.pop_back();
        }
    }

    // Where a value is expected, "-" and "+" are signs, and "(" opens a plain bracket.
    bool operand() {
        const QChar c = s_[pos_];
        if (c == u'-' || c == u'+') {
            ++pos_;
            return push({Pending::Op, c == u'-' ? Operator::Negate : Operator::UnaryPlus});
        }
        if (c == u'(') {
            ++pos_;
            return push({Pending::Bracket});
        }
        if (c == u')' || c == u',' || c == u';') {
            // An empty argument: f(), f(a,) or f(,b).
            if (stack_.empty() || stack_.back().kind != Pending::Call)
                return fail(pos_, QStringLiteral("A value is missing before \"%1\"").arg(c));
            // "f()" closes the call with no arguments.
            if (c == u')' && stack_.back().justOpened) return closeCall(false);
            Token missing;
            missing.type = Token::Type::Missing;
            // A Missing token fills the empty argument; afterOperand then handles the same "," or
            // ")" again, since pos_ has not moved.
            output(missing);
            return afterOperand();
        }
        // Digits are first tried as a whole-row range such as "1:3"; a lone "3" is no reference,
        // so it falls through to number, as ".5" does directly.
        if (IsDigit(c) || (c == u'.' && pos_ + 1 < s_.size() && IsDigit(s_[pos_ + 1]))) {
            if (IsDigit(c) && reference(0, true)) return true;
            return number();
        }
        if (c == u'"') return text();
        if (c == u'#') return errorValue();
        if (c == u'\'') return quotedSheet();
        if (IsWordStart(c)) return word();
        return fail(pos_, QStringLiteral("Unexpected character \"%1\"").arg(c));
    }

    bool afterOperand() {
        const QChar c = s_[pos_];
        if (c == u'%') {
            ++pos_;
            // Pops only signs, so -5% is (-5)%, while 2^50% keeps ^ on the stack and means
            // 2^(50%); % is emitted at once because its operand is already output.
            popOperators(PercentPrecedence + 1);
            emitOperator(Operator::Percent);
            return true;
        }
        if (c == u')') return closeBracket();
        if (c == u',' || c == u';') {
            // Pops every operator, down to the enclosing Call or Bracket.
            popOperators(1);
            if (stack_.empty() || stack_.back().kind != Pending::Call)
                return fail(pos_, QStringLiteral("A comma stands outside a function's brackets"));
            // Fails on the 255th comma, so a call holds at most 255 arguments and the count fits
            // argumentCount's byte.
            if (++stack_.back().arguments >= 255)
                return fail(pos_, QStringLiteral("A function has too many arguments"));
            stack_.back().justOpened = false;
            ++pos_;
            expectOperand_ = true;
            return true;
        }
        std::optional<Operator> op;
        qsizetype length = 1;
        const QChar next = pos_ + 1 < s_.size() ? s_[pos_ + 1] : QChar();
        switch (c.unicode()) {
        case u'+':
            op = Operator::Add;
            break;
        case u'-':
            op = Operator::Subtract;
            break;
        case u'*':
            op = Operator::Multiply;
            break;
        case u'/':
            op = Operator::Divide;
            break;
        case u'^':
            op = Operator::Power;
            break;
        case u'&':
            op = Operator::Concatenate;
            break;
        case u'=':
            op = Operator::Equal;
            break;
        case u'<':
            if (next == u'=')
                op = Operator::LessOrEqual, length = 2;
            else if (next == u'>')
                op = Operator::NotEqual, length = 2;
            else
                op = Operator::Less;
            break;
        case u'>':
            if (next == u'=')
                op = Operator::GreaterOrEqual, length = 2;
            else
                op = Operator::Greater;
            break;
        default:
            break;
        }
        // Two operands in a row, as in "1 2", end up here.
        if (!op) return fail(pos_, QStringLiteral("An operator is missing before \"%1\"").arg(c));
        pos_ += length;
        // Pops before pushing, which gives left associativity among equals.
        popOperators(Precedence(*op));
        expectOperand_ = true;
        return push({Pending::Op, *op});
    }

    bool closeBracket() {
        // Afterwards the top can only be a Bracket, a Call or nothing, since every operator has
        // precedence of at least 1.
        popOperators(1);
        if (stack_.empty()) return fail(pos_, QStringLiteral("There is a closing bracket too many"));
        if (stack_.back().kind == Pending::Call) return closeCall(true);
        stack_.pop_back();
        ++pos_;
        Token bracket;
        bracket.type = Token::Type::Bracket;
        // The Bracket token keeps the typed brackets for FormulaText; evaluation order is already
        // fixed by the postfix order.
        output(bracket);
        return true;
    }

    // The count is commas plus one when a value precedes ")": SUM(1,2) has one comma and gives 2;
    // f(a,) also gives 2, one of them Missing. Only known functions are checked against their
    // argument limits.
    bool closeCall(bool withArgument) {
        Pending call = stack_.back();
        stack_.pop_back();
        const int arguments = call.arguments + (withArgument ? 1 : 0);
        if (call.function != Function::Unknown) {
            const FunctionInfo& info = InfoOf(call.function);
            if (arguments < info.minArguments || arguments > info.maxArguments)
                return fail(pos_, QStringLiteral("%1 does not take %2 argument%3")
                                      .arg(QString::fromUtf16(info.name))
                                      .arg(arguments)
                                      .arg(arguments == 1 ? "" : "s"));
        }
        ++pos_;
        Token t;
        t.type = Token::Type::Function;
        t.code = static_cast<std::uint8_t>(call.function);
        t.argumentCount = static_cast<std::uint8_t>(arguments);
        t.index = call.nameIndex;
        output(t);
        return true;
    }

    // The exponent is taken only when digits follow, so "2.5E-3" is read whole while "3E" stops
    // before the E, which then fails as a missing operator.
    bool number() {
        const qsizetype start = pos_;
        while (pos_ < s_.size() && IsDigit(s_[pos_]))
            ++pos_;
        if (pos_ < s_.size() && s_[pos_] == u'.') {
            ++pos_;
            while (pos_ < s_.size() && IsDigit(s_[pos_]))
                ++pos_;
        }
        if (pos_ < s_.size() && (s_[pos_] == u'e' || s_[pos_] == u'E')) {
            qsizetype p = pos_ + 1;
            if (p < s_.size() && (s_[p] == u'+' || s_[p] == u'-')) ++p;
            if (p < s_.size() && IsDigit(s_[p])) {
                pos_ = p;
                while (pos_ < s_.size() && IsDigit(s_[pos_]))
                    ++pos_;
            }
        }
        const auto value = ReadNumber(s_.sliced(start, pos_ - start));
        // Any value ReadNumber refuses is reported as too large.
        if (!value) return fail(start, QStringLiteral("The number is too large"));
        Token t;
        t.number = *value;
        output(t);
        return true;
    }

    // Reads a text in `quote` marks at pos_, a doubled mark standing for one; false at the end of
    // the formula.
    bool quoted(QChar quote, QString& value) {
        // The opening mark's position is kept so that an unclosed text is reported where it began.
        const qsizetype start = pos_++;
        while (pos_ < s_.size()) {
            if (s_[pos_] != quote) {
                value += s_[pos_++];
            } else if (pos_ + 1 < s_.size() && s_[pos_ + 1] == quote) {
                value += quote;
                pos_ += 2;
            } else {
                ++pos_;
                return true;
            }
        }
        return fail(start, QStringLiteral("A closing quotation mark is missing"));
    }

    bool text() {
        QString value;
        if (!quoted(u'"', value)) return false;
        // Checked after the doubled marks have been collapsed, so the limit counts the characters
        // of the text itself.
        if (value.size() > MaxTextLength) return fail(pos_, QStringLiteral("The text is too long"));
        Token t;
        t.type = Token::Type::Text;
        t.index = addString(std::move(value));
        output(t);
        return true;
    }

    // Error values as typed; #CIRC! is only shown, never written (no other program knows it).
    bool errorValue() {
        // Compares the rest of the formula with each code's text, ignoring case, and takes the
        // first code whose text starts it.
        for (int code = 0; code < static_cast<int>(ErrorCode::Circular); ++code) {
            const QString name = ErrorText(static_cast<ErrorCode>(code));
            if (s_.sliced(pos_).startsWith(name, Qt::CaseInsensitive)) {
                pos_ += name.size();
                output(ErrorToken(static_cast<ErrorCode>(code)));
                return true;
            }
        }
        return fail(pos_, QStringLiteral("Unknown error value"));
    }

    // As in 'My sheet'!A1; errors point at the opening quote.
    bool quotedSheet() {
        const qsizetype start = pos_;
        QString name;
        if (!quoted(u'\'', name)) return false;
        if (pos_ >= s_.size() || s_[pos_] != u'!')
            return fail(pos_, QStringLiteral("A \"!\" must follow a sheet name"));
        ++pos_;
        return sheetReference(name, start);
    }

    bool sheetReference(const QString& name, qsizetype start) {
        // Zero means no such sheet, and it is also used when no lookup is given.
        const int sheet = sheetId_ ? sheetId_(name) : 0;
        if (sheet == 0) return fail(start, QStringLiteral("There is no sheet named \"%1\"").arg(name));
        // Not bare: after a sheet name, the reference may be followed by anything that
        // afterOperand accepts.
        if (!reference(sheet, false))
            return fail(pos_, QStringLiteral("A cell reference must follow \"%1!\"").arg(name));
        return true;
    }

    // A word is, in this order, a function call before "(", a sheet name before "!", a reference,
    // TRUE or FALSE, or else a name kept as text.
    bool word() {
        const qsizetype start = pos_;
        qsizetype end = pos_;
        while (end < s_.size() && IsWordChar(s_[end]))
            ++end;
        const QStringView name = s_.sliced(start, end - start);
        const QChar next = end < s_.size() ? s_[end] : QChar();
        if (next == u'(') {
            if (name.contains(u'$'))
                return fail(start, QStringLiteral("\"%1\" is no function name").arg(name));
            Pending call{Pending::Call};
            call.function = FunctionNamed(name);
            // Unknown function names are stored upper-cased so FormulaText writes them back that
            // way; Formula::hasUnknownNames reports them.
            if (call.function == Function::Unknown) call.nameIndex = addString(name.toString().toUpper());
            call.justOpened = true;
            pos_ = end + 1;
            return push(call);
        }
        if (next == u'!') {
            pos_ = end + 1;
            return sheetReference(name.toString(), start);
        }
        if (reference(0, true)) return true;
        // reference() put pos_ back at the start, so the whole word is skipped here.
        pos_ = end;
        if (name.contains(u'$')) return fail(start, QStringLiteral("\"%1\" is no cell reference").arg(name));
        if (name.compare(u"TRUE", Qt::CaseInsensitive) == 0 ||
            name.compare(u"FALSE", Qt::CaseInsensitive) == 0) {
            Token t;
            t.type = Token::Type::Logical;
            // Only "TRUE" has four letters.
            t.number = name.size() == 4 ? 1 : 0;
            output(t);
            return true;
        }
        Token t;
        t.type = Token::Type::Name;
        t.index = addString(name.toString());
        output(t);
        return true;
    }

    // Reads a reference or a range at pos_; false (pos_ unchanged) when there is none. Without a
    // sheet name a reference must not run on into a longer word.
    bool reference(int sheet, bool bare) {
        // "A:C" gives whole columns, "1:3" whole rows; in "A1:B" the corners do not match, so only
        // A1 is read and the ":" later fails as a missing operator.
        const qsizetype start = pos_;
        const auto readPart = [this]() {
            const qsizetype from = pos_;
            while (pos_ < s_.size() && IsReferenceChar(s_[pos_]))
                ++pos_;
            return s_.sliced(from, pos_ - from);
        };
        const auto first = ReadCorner(readPart());
        if (!first) {
            pos_ = start;
            return false;
        }
        Token t;
        t.sheet = sheet;
        t.row1 = first->row;
        t.col1 = first->col;
        t.absolute =
            static_cast<std::uint8_t>((first->absRow ? Token::Row1 : 0) | (first->absCol ? Token::Col1 : 0));
        std::optional<Corner> second;
        const qsizetype beforeColon = pos_;
        if (pos_ < s_.size() && s_[pos_] == u':') {
            ++pos_;
            second = ReadCorner(readPart());
            // Both corners must be cells, or both must lack the same parts, so "A:3" is refused.
            const bool matching =
                second && (first->isCell() ? second->isCell()
                                           : (!first->row == !second->row && !first->col == !second->col));
            if (!matching) {
                second.reset();
                pos_ = beforeColon;
            }
        }
        // A lone column or row such as "A" or "3" is no reference.
        if (!second && !first->isCell()) {
            pos_ = start;
            return false;
        }
        // Bare references must not run on: in "A1_x" the reader stops at "_", finds a word
        // character next, and gives up so that word() reads a name.
        if (bare && pos_ < s_.size() && (IsWordChar(s_[pos_]) || s_[pos_] == u'(' || s_[pos_] == u'!')) {
            pos_ = start;
            return false;
        }
        if (!second) {
            t.type = Token::Type::Reference;
            t.row2 = t.row1;
            t.col2 = t.col1;
        } else {
            t.type = Token::Type::Range;
            t.row2 = second->row;
            t.col2 = second->col;
            t.absolute |= static_cast<std::uint8_t>((second->absRow ? Token::Row2 : 0) |
                                                    (second->absCol ? Token::Col2 : 0));
            // Whole columns span rows 1 to MaxRows, and the extent makes ReferenceText write them
            // back as "A:C".
            if (!first->row) {
                t.extent = Token::WholeColumns;
                t.row1 = 1;
                t.row2 = MaxRows;
            } else if (!first->col) {
                t.extent = Token::WholeRows;
                t.col1 = 1;
                t.col2 = MaxColumns;
            }
            Normalize(t);
        }
        output(t);
        return true;
    }

    // Returns the new string's index, which tokens store in index.
    int addString(QString text) {
        strings_.push_back(std::move(text));
        return static_cast<int>(strings_.size() - 1);
    }

    QStringView s_;
    // Held by reference, so the lookup must outlive the parser; ParseFormula only uses a temporary
    // Parser.
    const SheetIdLookup& sheetId_;
    qsizetype pos_ = 0;
    // True at the start, since a formula opens with a value.
    bool expectOperand_ = true;
    std::vector<Token> out_;
    std::vector<QString> strings_;
    std::vector<Pending> stack_;
    std::optional<FormulaError> error_;
};

// A sheet name as a reference starts: plain when it is a simple word that cannot be read as
// anything else, else in single quotes.
QString SheetPrefix(const QString& name) {
    const auto asciiLetter = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    // Plain only if it starts with an ASCII letter or "_" and contains nothing else but ASCII
    // letters, digits and "_".
    bool plain = !name.isEmpty() && (asciiLetter(name[0]) || name[0] == u'_');
    for (QChar c : name)
        if (!(asciiLetter(c) || IsDigit(c) || c == u'_')) plain = false;
    const QString upper = name.toUpper();
    // Matches names such as "R1C1": an R followed only by Cs and digits, with at least one C.
    const bool rowColumnStyle =
        upper.startsWith(u'R') && upper.contains(u'C') && upper.size() > 1 &&
        std::all_of(upper.begin() + 1, upper.end(), [](QChar c) { return c == u'C' || IsDigit(c); });
    // Names that read as a corner, or as TRUE or FALSE, are quoted as well; quotes inside are
    // doubled, so "It's" becomes 'It''s'!.
    if (plain && !ReadCorner(name) && !rowColumnStyle && upper != u"TRUE" && upper != u"FALSE")
        return name + u'!';
    QString quoted = name;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + QStringLiteral("'!");
}

QString CornerText(int row, int col, bool absRow, bool absCol) {
    return CellReference({row, col}, absRow, absCol);
}

// Whole-column ranges print letters only, as "$A:C", and whole-row ranges digits only; everything
// else prints two cell corners.
QString ReferenceText(const Token& t, const SheetNameLookup& sheetName) {
    QString text = t.sheet ? SheetPrefix(sheetName(t.sheet)) : QString();
    const auto a = t.absolute;
    if (t.type == Token::Type::Reference)
        return text + CornerText(t.row1, t.col1, a & Token::Row1, a & Token::Col1);
    switch (t.extent) {
    case Token::WholeColumns:
        return text + ((a & Token::Col1) ? "$" : "") + ColumnLetters(t.col1) + u':' +
               ((a & Token::Col2) ? "$" : "") + ColumnLetters(t.col2);
    case Token::WholeRows:
        return text + ((a & Token::Row1) ? "$" : "") + QString::number(t.row1) + u':' +
               ((a & Token::Row2) ? "$" : "") + QString::number(t.row2);
    case Token::Cells:
        break;
    }
    return text + CornerText(t.row1, t.col1, a & Token::Row1, a & Token::Col1) + u':' +
           CornerText(t.row2, t.col2, a & Token::Row2, a & Token::Col2);
}

// Rewrites the reference tokens of a formula; `change` returns false to turn a token into #REF!.
template <typename Change> FormulaPtr Rewritten(const FormulaPtr& formula, Change change) {
    std::vector<Token> tokens = formula->tokens();
    bool changed = false;
    for (Token& t : tokens) {
        if (t.type != Token::Type::Reference && t.type != Token::Type::Range) continue;
        Token adjusted = t;
        if (!change(adjusted)) adjusted = ErrorToken(ErrorCode::BadReference);
        // Only type, corners and $ flags are compared; an untouched formula is returned as the
        // same FormulaPtr, without a copy.
        const bool same = adjusted.type == t.type && adjusted.row1 == t.row1 && adjusted.row2 == t.row2 &&
                          adjusted.col1 == t.col1 && adjusted.col2 == t.col2 &&
                          adjusted.absolute == t.absolute;
        if (!same) {
            t = adjusted;
            changed = true;
        }
    }
    if (!changed) return formula;
    // The string table is carried over unchanged, because only reference tokens change.
    return std::make_shared<const Formula>(std::move(tokens), formula->strings());
}

} // namespace

// True when a name token or a call of an unknown function is present.
bool Formula::hasUnknownNames() const {
    for (const Token& t : tokens_)
        if (t.type == Token::Type::Name ||
            (t.type == Token::Type::Function && t.code == static_cast<std::uint8_t>(Function::Unknown)))
            return true;
    return false;
}

std::variant<FormulaPtr, FormulaError> ParseFormula(QStringView text, const SheetIdLookup& sheetId) {
    return Parser(text, sheetId).run();
}

// Replays the postfix tokens on a stack of strings: 1 2 + Bracket 3 * gives "(1+2)*3". Operators
// are joined without spaces, and brackets appear only where Bracket tokens are; pop gives an empty
// string when the stack is empty.
QString FormulaText(const Formula& formula, const SheetNameLookup& sheetName) {
    std::vector<QString> stack;
    const auto pop = [&stack]() {
        if (stack.empty()) return QString();
        QString top = std::move(stack.back());
        stack.pop_back();
        return top;
    };
    for (const Token& t : formula.tokens()) {
        switch (t.type) {
        case Token::Type::Number:
            stack.push_back(ExactNumberText(t.number));
            break;
        case Token::Type::Text: {
            QString quoted = formula.string(t.index);
            // Doubles quote marks, the inverse of Parser::quoted.
            quoted.replace(u'"', QStringLiteral("\"\""));
            stack.push_back(u'"' + quoted + u'"');
            break;
        }
        case Token::Type::Logical:
            stack.push_back(t.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            break;
        case Token::Type::Error:
            stack.push_back(ErrorText(static_cast<ErrorCode>(t.code)));
            break;
        case Token::Type::Reference:
        case Token::Type::Range:
            stack.push_back(ReferenceText(t, sheetName));
            break;
        case Token::Type::Name:
            stack.push_back(formula.string(t.index));
            break;
        case Token::Type::Missing:
            // An empty string, so "f(a,)" comes back with its empty argument.
            stack.emplace_back();
            break;
        case Token::Type::Bracket:
            stack.push_back(u'(' + pop() + u')');
            break;
        case Token::Type::Operator: {
            const auto op = static_cast<Operator>(t.code);
            const QString symbol = QString::fromUtf16(OperatorText(op));
            if (op == Operator::Negate || op == Operator::UnaryPlus) {
                stack.push_back(symbol + pop());
            } else if (op == Operator::Percent) {
                stack.push_back(pop() + symbol);
            } else {
                const QString right = pop();
                const QString left = pop();
                stack.push_back(left + symbol + right);
            }
            break;
        }
        case Token::Type::Function: {
            std::vector<QString> arguments(t.argumentCount);
            // Arguments were pushed left to right, so they are popped into place from the last one
            // backwards.
            for (int i = t.argumentCount - 1; i >= 0; --i)
                arguments[static_cast<std::size_t>(i)] = pop();
            const auto function = static_cast<Function>(t.code);
            QString text = function == Function::Unknown ? formula.string(t.index)
                                                         : QString::fromUtf16(InfoOf(function).name);
            text += u'(';
            for (std::size_t i = 0; i < arguments.size(); ++i) {
                if (i) text += u',';
                text += arguments[i];
            }
            stack.push_back(text + u')');
            break;
        }
        }
    }
    return pop();
}

// Moves the parts that lack a $ by the offset: A1 shifted by 2 rows and 1 column becomes B3, and
// $A1 becomes $A3. Whole-column ranges ignore rows and whole-row ranges ignore columns; a result
// off the sheet, such as A1 moved up a row, becomes #REF!.
FormulaPtr Shifted(const FormulaPtr& formula, int rows, int columns) {
    if (rows == 0 && columns == 0) return formula;
    return Rewritten(formula, [rows, columns](Token& t) {
        const bool wholeColumns = t.type == Token::Type::Range && t.extent == Token::WholeColumns;
        const bool wholeRows = t.type == Token::Type::Range && t.extent == Token::WholeRows;
        if (!wholeColumns) {
            if (!(t.absolute & Token::Row1)) t.row1 += rows;
            if (!(t.absolute & Token::Row2)) t.row2 += rows;
        }
        if (!wholeRows) {
            if (!(t.absolute & Token::Col1)) t.col1 += columns;
            if (!(t.absolute & Token::Col2)) t.col2 += columns;
        }
        if (t.type == Token::Type::Reference) {
            t.row2 = t.row1;
            t.col2 = t.col1;
        } else {
            Normalize(t);
        }
        // Both corners must stay on the sheet, or the whole token becomes #REF!.
        return IsOnSheet(t.row1, t.col1) && IsOnSheet(t.row2, t.col2);
    });
}

// A positive count inserts before at, pushing later indices on, and fails past the limit. A
// negative count deletes at to at-count-1: deleting 2 rows at 5 keeps 4, fails for 5 or 6, and
// turns 9 into 7.
bool MoveIndex(int& index, const StructuralChange& change) {
    const int limit = change.rows ? MaxRows : MaxColumns;
    if (change.count > 0) {
        if (index >= change.at) index += change.count;
        return index <= limit;
    }
    const int last = change.at - change.count - 1;
    if (index < change.at) return true;
    if (index <= last) return false;
    index += change.count;
    return true;
}

// An insertion moves both ends and clips last at the limit; it fails only when first is pushed
// beyond it. Deleting rows 5 and 6: 3:10 becomes 3:8, 6:10 becomes 5:8, 2:5 becomes 2:4, and 5:6
// fails.
bool MoveSpan(int& first, int& last, const StructuralChange& change) {
    const int limit = change.rows ? MaxRows : MaxColumns;
    if (change.count > 0) {
        if (first >= change.at) first += change.count;
        if (last >= change.at) last += change.count;
        if (first > limit) return false;
        last = std::min(last, limit);
        return true;
    }
    const int deletedLast = change.at - change.count - 1;
    if (first >= change.at && last <= deletedLast) return false;
    if (first > deletedLast)
        first += change.count;
    else if (first >= change.at)
        first = change.at;
    if (last > deletedLast)
        last += change.count;
    else if (last >= change.at)
        last = change.at - 1;
    return true;
}

// A token with sheet 0 refers to ownSheet; single cells go through MoveIndex, and ranges through
// MoveSpan.
FormulaPtr AfterStructuralChange(const FormulaPtr& formula, int ownSheet, const StructuralChange& change) {
    if (change.count == 0) return formula;
    return Rewritten(formula, [&](Token& t) {
        if ((t.sheet ? t.sheet : ownSheet) != change.sheet) return true;
        int& first = change.rows ? t.row1 : t.col1;
        int& last = change.rows ? t.row2 : t.col2;
        if (t.type == Token::Type::Reference) {
            const bool kept = MoveIndex(first, change);
            last = first;
            return kept;
        }
        // Inserting or deleting rows leaves whole-column ranges as they are, and columns leave
        // whole-row ranges.
        const bool untouched = change.rows ? t.extent == Token::WholeColumns : t.extent == Token::WholeRows;
        if (untouched) return true;
        return MoveSpan(first, last, change);
    });
}

// References that name the deleted sheet become #REF!; references without a sheet and the numbers
// of other sheets are left as they are.
FormulaPtr AfterSheetDeleted(const FormulaPtr& formula, int sheet) {
    return Rewritten(formula, [sheet](Token& t) { return t.sheet != sheet; });
}

} // namespace frontend::spreadsheet
