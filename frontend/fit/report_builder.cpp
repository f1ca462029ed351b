/*
 * Turns a fit's input, result and context into a ReportDocument laid out by a ReportLayout. In one
 * pass, ReportWriter writes the commentary paragraphs and the point table, both skipped in the
 * summary-only mode. It then writes the summary with its parameter table, extending the layout
 * before and after the summary to see whether the summary crossed a page. BuildFitReport runs a
 * first pass; if the summary crossed a page, it discards that build and runs a second one, in
 * which the data table ends with a page break. Tables are handed over as text: a row of column
 * formats, then rows of cells separated by '|', each row ended by ';'.
 */
#include "fit/report_builder.h"

#include "session/helpers.h"
#include "session/number_format.h"

#include <QLocale>

#include <array>

namespace frontend {

const QString IterationLimitMessage =
    QStringLiteral("Iteration Limit of 100 iterations has been reached") +
    QStringLiteral(
        "without finding a minimum in chi-square space.  It can sometimes take many iterations to find "
        "a minimum.  To continue iterating with current parameter values, choose menu Run/Go or F5.");

const QString StayedAtEstimatesNote = QStringLiteral(
    "No step away from the estimates lowered chi-square, so the values shown are the estimates.  "
    "Unless they came from an earlier fit, try other estimates.");

namespace {

const QString PlusMinus = QString(QChar(0x00B1)); // character 177 of the Windows Latin-1 page
// Shared start of the three commentary sentences about the reduced chi-square; the formatted value
// and the verdict follow it.
const QString ChiOpening = QStringLiteral(
    "Ideally, the reduced chi-square value should not be too much larger or smaller than 1.  The reduced "
    "chi-square for this run, ");

// Function n (from 1) of a list of descriptions; empty outside the list.
template <std::size_t N> QString Described(const std::array<const char*, N>& texts, std::int16_t n) {
    // n counts from 1, so n = 1 reads texts[0]; 0, negatives and n above N give an empty string,
    // which is how an unknown function number gets an empty description.
    return n >= 1 && n <= static_cast<int>(N) ? QString::fromLatin1(texts[static_cast<std::size_t>(n - 1)])
                                              : QString();
}

QString LinearDescription(std::int16_t n) {
    // Entry i-1 of this list is linear function i, so number 4 reads the quadratic.
    static const std::array<const char*, 11> texts = {
        "Linear: Y = A + BX",
        "Power: Y = AX^B",
        "Exponential: Y = A Exp(BX)",
        "Quadratic: Y = A + BX + CX^2",
        "Complete elliptic integral of first kind: Y = A K(sin x/2)",
        "Special Power: Y = A + BX^2 + CX^4",
        "Natural Log: Y = A + B ln (X)",
        "Inverse X: Y = A + B/X",
        "Inverse Y: 1/Y = A + BX",
        "Inverse X & Y: 1/Y = A + B/X",
        "Special Inverse: Y = A + B/(X^2) + C/(X^4)",
    };
    return Described(texts, n);
}

QString NonLinearDescription(std::int16_t n) {
    // Non-linear numbers 1 to 10; FunctionDescription handles 11 and 12 itself, so they never
    // reach this list from there.
    static const std::array<const char*, 10> texts = {
        "Linear: Y = A + BX",
        "Power: Y = AX^B",
        "Exponential: Y = A Exp(BX)",
        "Exponential Form #1:  Y = A [exp(BX) - 1]",
        "Exponential Form #2:  Y = A - (A - B) exp(CX)'",
        "Exponential Form #3:  Y = A exp(Bx) + C",
        "Inverse X & Y: 1/Y = A + B/X",
        "Special: Y = A*SQRT( (B*X - C)^2 + D^2)",
        "Real Z: Y = A + B/( 1 + B^2 (CX - 1/DX)^2 )",
        "Imag Z: Y = AX - (CX - 1/DX) / ( 1/B^2 + (CX - 1/DX)^2)",
    };
    return Described(texts, n);
}

QString Percentage(float fraction) {
    return QStringLiteral("(") + FormatPattern(fraction, "0.0%") + u')';
}

QString YErrorPart(const YErrorMode& mode) {
    // The Y part depends on the kind and, for given errors, on the sub-mode; an unknown kind or
    // sub-mode gives an empty part.
    switch (mode.kind) {
    case YKindNone:
        return QStringLiteral("No Error entered; constant Y error scaled to reduced chi-squared = 1");
    case YKindSquareRoot:
        return QStringLiteral("Y error is SQRT(Y)");
    case YKindGiven:
        switch (mode.sub) {
        case YSubPercentage:
            return QStringLiteral("Y Error is a percentage of Y.  ") + Percentage(mode.value);
        case YSubConstant:
            return QStringLiteral("same constant Y error for all Y values");
        case YSubIndividual:
            return QStringLiteral("separate Y error for each Y value");
        default:
            return {};
        }
    default:
        return {};
    }
}

QString XErrorPart(const XErrorMode& mode) {
    switch (mode.mode) {
    case XModePercentage:
        return QStringLiteral("X Error is a percentage of X.  ") + Percentage(mode.value);
    case XModeConstant:
        return QStringLiteral("same constant X error for all X values");
    case XModeIndividual:
        return QStringLiteral("separate X error for each X value");
    default:
        return {};
    }
}

QString RunModeLine(const FitResult& r) {
    // An empty method name drops the algorithm clause rather than printing an empty name.
    if (!r.usedXErrors) return QStringLiteral("Fit using only Y Errors.");
    if (r.xErrorMethod.isEmpty()) return QStringLiteral("Fit using both X and Y Errors.");
    return QStringLiteral("Fit using both X and Y Errors, ") + r.xErrorMethod + QStringLiteral(" algorithm.");
}

QString ParameterLabel(const ReportContext& context, int i) {
    const QString name = ParameterName(context, i);
    // A parameter without a name (i above 5 outside the non-linear user function) gets no label at
    // all, not a bare " = ".
    return name.isEmpty() ? name : name + QStringLiteral(" = ");
}

// One pass of the build; true when the summary ran over onto a page of its own.
class ReportWriter {
  public:
    // Holds references only: the input, result, context and the report's document and layout must
    // outlive the writer, and every write appends to that same document.
    ReportWriter(const FitInput& input, const FitResult& result, const ReportContext& context,
                 BuiltReport& report)
        : in_(input), r_(result), c_(context), doc_(report.document), layout_(report.layout) {}

    // Writes the whole report; returns whether the summary started on one page and ended on another.
    bool write(std::int16_t mode, bool repeatPass) {
        if (mode != SummaryReport) {
            writeCommentary();
            writeDataTable(repeatPass);
        }
        // Extending the layout before the summary fixes the page count the summary starts from;
        // the second extend measures where it ends, so any rise in pages means the summary ran
        // over a break.
        layout_.extend(doc_);
        const int pagesBeforeSummary = layout_.pageCount();
        writeSummary();
        layout_.extend(doc_);
        return layout_.pageCount() > pagesBeforeSummary;
    }

  private:
    bool linear() const { return c_.edition == Edition::Linear; }
    bool xErrorsUsed() const { return r_.usedXErrors; }
    QString chi() const { return FormatFix2OrE2(r_.chiSquare); }
    QString description() const {
        return FunctionDescription(linear(), in_.function.number, c_.userFunctionText);
    }
    QString analysisOpening() const {
        return QStringLiteral("On ") + QLocale::system().toString(c_.today, QLocale::LongFormat) +
               QStringLiteral(", an analysis of the experiment ") + c_.experiment +
               QStringLiteral(" conducted by ") + c_.names;
    }

    void writeCommentary() {
        doc_.setFontName(QStringLiteral("arial"));
        doc_.setFontSize(11);
        doc_.setBold(false);
        // This test and the next are complementary: with Y errors the opening sentence reports the
        // chi-square, without them the next block writes its own opening.
        if (in_.yMode.kind != YKindNone) {
            doc_.addParagraph(analysisOpening() + QStringLiteral(" indicates that the function ") +
                              description() + QStringLiteral(" can fit ") +
                              QStringLiteral("the data with a reduced chi-square of ") + chi() + u'.');
        }
        if (in_.yMode.kind == YKindNone) {
            doc_.addParagraph(
                analysisOpening() + QStringLiteral(" resulted in a fit to the function ") + description() +
                QStringLiteral(
                    ".  This fit was done without using error estimates and so there is no calculation "
                    "of a reduced chi-square value, and therefore no statistical measure of goodness of "
                    "fit.  The program scales the error for the data to reduced chi-square = 1, assuming "
                    "that each point has the same constant error.  USE THIS TECHNIQUE WITH GREAT "
                    "CAUTION!!"));
        } else if (r_.chiSquare > 4) {
            // The raw value picks the verdict: above 4 is large (e.g. 4.5), below 0.25 is small,
            // and 0.25 to 4 inclusive, e.g. 2.5 or exactly 4, is reasonably close to 1.
            doc_.addParagraph(
                ChiOpening + chi() +
                QStringLiteral(" is larger than usual.  If the data and error bars were plotted, the "
                               "fitted curve would lie outside many of the error bars.  Values this "
                               "large often result either from a poor choice of fitting function, or "
                               "from underestimating experimental error."));
        } else if (r_.chiSquare < 0.25f) {
            doc_.addParagraph(
                ChiOpening + chi() +
                QStringLiteral(" is smaller than usual.  If the data and error bars were plotted, the "
                               "fitted curve would lie inside almost all the error bars.  Such a "
                               "result often means that the data were measured more accurately than "
                               "the error reported here suggests."));
        } else {
            doc_.addParagraph(ChiOpening + chi() +
                              QStringLiteral(" lies reasonably close to 1 and may represent a good fit."));
        }
        if (!in_.xErrorsAllowed) {
            doc_.addParagraph(QStringLiteral("X errors are not enabled."));
        } else if (r_.usedXErrors) {
            doc_.addParagraph(QStringLiteral("X errors are enabled and were used in this fit."));
        } else {
            doc_.addParagraph(QStringLiteral("X errors are enabled, but were not used in this fit."));
        }
    }

    void writeDataTable(bool repeatPass) {
        // A negative point count is treated as none, so only the format and spacer rows are
        // written; the input and result arrays must each hold at least pointCount entries.
        const std::size_t n = static_cast<std::size_t>(std::max<std::int16_t>(in_.pointCount, 0));

        QString body;
        doc_.setBold(true);
        // With X errors the body has eight columns, X uncertainty included and no point number;
        // without them, seven columns starting with the point number counted from 1.
        if (xErrorsUsed()) {
            doc_.addTable(
                QStringLiteral("|1400|1500|1650|^1600|^1800;| |Uncertainty|Experimental|Uncertainty|"
                               "Calculated;"));
            doc_.addTable(
                QStringLiteral("800|1100|^1800|^1300|350|^1500|^1800|1800;|X|in X|Y| |in Y|Y|Yexp - Ycalc;"));
            // The row after the formats is a blank spacer; ParseTableText pads its missing cells.
            body = QStringLiteral("1600|>350|1500|1600|>350|1500|1600|1500;| |;");
            for (std::size_t i = 0; i < n; ++i) {
                body += FormatE3(in_.x[i]) + u'|' + PlusMinus + u'|' + FormatE2(in_.xSigma[i]) + u'|' +
                        FormatE3(in_.y[i]) + u'|' + PlusMinus + u'|' + FormatE2(r_.reportedYSigma[i]) + u'|' +
                        FormatE3(r_.yCalc[i]) + u'|' + FormatE2(r_.residuals[i]) + u';';
            }
        } else {
            doc_.addTable(
                QStringLiteral("720|2000|1600|350|1800|1800|1800;| |Experimental| |Uncertainty|Calculated;"));
            doc_.addTable(QStringLiteral("720|^1800|^1800|350|^1500|^1800|1800;|X|Y| |in Y|Y|Yexp - Ycalc;"));
            body = QStringLiteral("<720|<1800|<1800|<350|<1600|<1700|<1500;| |;");
            for (std::size_t i = 0; i < n; ++i) {
                body += StrStyle(static_cast<long long>(i + 1)) + u'|' + FormatE3(in_.x[i]) + u' ' + u'|' +
                        FormatE3(in_.y[i]) + u' ' + u'|' + PlusMinus + u'|' + FormatE2(r_.reportedYSigma[i]) +
                        u'|' + FormatE3(r_.yCalc[i]) + u'|' + FormatE2(r_.residuals[i]) + u';';
            }
        }
        doc_.setBold(false);
        doc_.setFontName(QStringLiteral("Courier New"));
        doc_.setFontSize(11);
        doc_.addTable(body);
        // More than 25 points, or any second pass, ends the table with a page break; e.g. 30
        // points break already on the first pass.
        if (in_.pointCount > 25 || repeatPass) doc_.newPage();
    }

    void writeSummary() {
        doc_.setFontName(QStringLiteral("Arial"));
        doc_.addParagraph(QString());
        // The summary's date uses the fixed "MMMM dd, yyyy" pattern in the system locale, unlike
        // the long format of the commentary.
        doc_.addParagraph(QLocale::system().toString(c_.today, QStringLiteral("MMMM dd, yyyy")));
        doc_.addParagraph(QStringLiteral("ANALYSIS OF DATA FROM EXPERIMENT ") + c_.experiment);
        doc_.addParagraph(QStringLiteral("PERFORMED BY ") + c_.names);
        doc_.addParagraph(QString());
        doc_.addParagraph(QStringLiteral("FITTING FUNCTION IS ") + description());
        // Free parameters are the parameter count less the held ones, e.g. 4 parameters with 1
        // held prints 3.
        doc_.addParagraph(
            StrStyle(in_.pointCount) + QStringLiteral(" data points") + QStringLiteral("      ") +
            StrStyle(in_.function.paramCount - in_.function.heldCount) + QStringLiteral(" free parameters"));
        doc_.addParagraph(QString());
        QString errorLine = YErrorPart(in_.yMode);
        if (xErrorsUsed()) errorLine += QStringLiteral("\t\t") + XErrorPart(in_.xMode);
        doc_.addParagraph(errorLine);
        // With X errors allowed a run may use them or not: the summary says which fit this was.
        if (in_.xErrorsAllowed) doc_.addParagraph(RunModeLine(r_));
        doc_.addParagraph(QString());

        doc_.setBold(true);
        doc_.addTable(
            QStringLiteral("1440|>1800|>2520|>2520;Parameter|Least Squares|Least Squares|Your Estimated;"));
        doc_.addTable(QStringLiteral("900|>1800|>2520|>2520; |Value|Error|Value;"));
        doc_.setBold(false);
        doc_.setFontName(QStringLiteral("Courier New"));
        doc_.setFontSize(11);
        QString parameters = QStringLiteral("^1440|2160|^710|2160|2160;  |;");
        // The count is clamped to 0..ParamSlots so the loop never reads past the parameter slots,
        // and a negative count writes no rows.
        const int count = std::clamp<int>(in_.function.paramCount, 0, ParamSlots);
        for (int i = 1; i <= count; ++i) {
            const std::size_t k = static_cast<std::size_t>(i - 1);
            parameters += ParameterLabel(c_, i) + u'|' + FormatParam(r_.params[k]) + QStringLiteral("  ") +
                          u'|' + PlusMinus + u'|' + FormatFixOrE2(r_.paramErrors[k]) + u'|' +
                          FormatParam(in_.initialParams[k]) + QStringLiteral("  ") + u';';
        }
        doc_.addTable(parameters);
        doc_.setFontName(QStringLiteral("Arial"));
        doc_.addParagraph(QString());

        // Without Y errors the same value is printed under the label Variance instead of reduced
        // chi-square.
        if (in_.yMode.kind != YKindNone) {
            doc_.addParagraph(QStringLiteral("Reduced chi-square = ") + chi());
            if (c_.advanced)
                doc_.addParagraph(QStringLiteral("Probability of exceeding chi-square = ") +
                                  FormatFix2OrE2(r_.probability));
        } else {
            doc_.addParagraph(QStringLiteral("Variance = ") + chi());
        }
        doc_.addParagraph(QString());

        // Iterations, flamda and the stayed-at-estimates note appear only in the non-linear
        // edition.
        if (!linear()) {
            doc_.addParagraph(QStringLiteral("Number of Iterations = ") + StrStyle(r_.iterations) +
                              QStringLiteral("     flamda = ") + FormatFix2OrE2(r_.lambda));
            doc_.addParagraph(QString());
            if (r_.stayedAtEstimates) {
                doc_.addParagraph(StayedAtEstimatesNote);
                doc_.addParagraph(QString());
            }
        }

        if (in_.yMode.kind == YKindNone) {
            doc_.addParagraph(QStringLiteral(
                "This Fit cannot calculate a reduced chi-squared value because it does not use estimates of "
                "experimental error.  See the note above.  Parameter errors are scaled to reduced "
                "chi-squared = 1 "
                "and are therefore of UNCERTAIN reliability!"));
        } else {
            doc_.addParagraph(
                QStringLiteral("The parameter errors are scaled to reduced chi-squared = 1.  "));
            doc_.addParagraph(QString());
            // The same 0.25 and 4 bounds as the commentary decide this warning.
            if (r_.chiSquare < 0.25f || r_.chiSquare > 4)
                doc_.addParagraph(QStringLiteral("Since the reduced chi-squared value is not close to 1, the "
                                                 "PARAMETER ERRORS CANNOT BE TRUSTED"));
        }
    }

    const FitInput& in_;
    const FitResult& r_;
    const ReportContext& c_;
    ReportDocument& doc_;
    ReportLayout& layout_;
};

} // namespace

QString ParameterName(const ReportContext& context, int i) {
    // In the non-linear edition with the user function, any i gets a name a1, a2 ...; otherwise i
    // from 1 to 5 gives A to E (3 gives C) and any other i an empty name.
    if (context.edition == Edition::NonLinear && context.userFunctionInUse) return u'a' + QString::number(i);
    return i >= 1 && i <= 5 ? QString(QChar(u'A' + (i - 1))) : QString();
}

QString FunctionDescription(bool linearEdition, std::int16_t functionNumber,
                            const QString& userFunctionText) {
    if (linearEdition) return LinearDescription(functionNumber);
    // 11 and 12 are the user-defined function with analytic or numeric derivatives; only its text
    // up to the first CR or LF goes into the description.
    if (functionNumber == 11 || functionNumber == 12) {
        qsizetype lineEnd = 0;
        while (lineEnd < userFunctionText.size() && userFunctionText[lineEnd] != u'\r' &&
               userFunctionText[lineEnd] != u'\n')
            ++lineEnd;
        return QStringLiteral("User-Defined: Y = ") + userFunctionText.left(lineEnd) +
               (functionNumber == 11 ? QStringLiteral(" (analytic derivatives)")
                                     : QStringLiteral(" (numeric derivatives)"));
    }
    return NonLinearDescription(functionNumber);
}

BuiltReport BuildFitReport(const FitInput& input, const FitResult& result, const ReportContext& context,
                           std::int16_t mode) {
    // The first pass is kept unless its summary crossed a page, and the second pass is always
    // kept, so there are at most two builds and the loop never ends without returning.
    for (bool repeatPass : {false, true}) {
        // Each pass starts a fresh document and layout; passes records 2 for the rebuilt report.
        BuiltReport report{ReportDocument(), ReportLayout(context.page), repeatPass ? 2 : 1};
        const bool summaryBroke = ReportWriter(input, result, context, report).write(mode, repeatPass);
        if (repeatPass || !summaryBroke) return report;
    }
    Q_UNREACHABLE();
}

} // namespace frontend
