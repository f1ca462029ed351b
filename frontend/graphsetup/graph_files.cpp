/*
 * Turns the graph screen's data, settings and second data set into the text files the graph
 * program reads. ConfigLines builds the configuration as keyed lines in a fixed order: the first
 * set's section, an optional second section opened by "-!s2", then "-!!". SaveCfg writes these
 * lines through SaveLines with five spare lines. The error source lines decide which error columns
 * each data file must carry. FileColumns and SecondFileColumns derive those columns, and
 * SavePGFile or pgdat write the points with exactly them. Numbers go through GraphNumber and free
 * texts through OneLine, so each value stays on one line.
 */
#include "graphsetup/graph_files.h"

#include "data/text_file.h"
#include "session/helpers.h"
#include "session/utilcore_calls.h"

#include <plotaid/plotaid.h>

#include <QFileInfo>
#include <charconv>
#include <cmath>

namespace frontend {
namespace {

const QString Tab = QStringLiteral("\t");

// Every text goes on one line of its own: a line break inside it would end the line early and make
// the rest a line the graph program refuses.
QString OneLine(const QString& text) {
    // Trimming comes first, so breaks at the ends vanish. Inner ones become spaces, so "a\r\nb"
    // becomes "a  b".
    QString line = text.trimmed();
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

// Error bar switches of one section.
struct Bars {
    bool yOn, yAuto, xOn, xAuto;
};

QString ErrorBarLine(const Bars& bars, std::int16_t step) {
    // With neither bar kind on, only the off code is written, without step or auto code.
    if (!bars.yOn && !bars.xOn) return QStringLiteral("-eb0");
    // Direction code: 1 Y only, 2 X only, 3 both.
    const int code = (bars.yOn ? 1 : 0) + (bars.xOn ? 2 : 0);
    // Auto code: 0 both automatic, 1 only X, 2 only Y, 3 neither. It is built from the switches
    // even for a direction that is off. Example: Y and X on, Y automatic and X not give "-eb3",
    // the step and 2.
    const int autoCode = bars.xAuto ? (bars.yAuto ? 0 : 1) : (bars.yAuto ? 2 : 3);
    return QStringLiteral("-eb") + QString::number(code) + Tab + StrStyle(step) + Tab +
           QString::number(autoCode);
}

// A source line for errors given as a percentage, a constant or a column of the data file; the Y
// sub-modes and the X modes share these codes. Empty for any other code.
QString GivenSourceLine(const QString& key, std::int16_t code, float value) {
    switch (code) {
    case YSubPercentage:
        // The percentage is held as a fraction, so 0.5 is written as 50.
        return key + u'%' + GraphNumber(value * 100.0f);
    case YSubConstant:
        return key + u'#' + GraphNumber(value);
    case YSubIndividual:
        return key + u'$';
    default:
        return {};
    }
}
// The shared codes let XSourceLine pass the X mode straight to GivenSourceLine.
static_assert(XModePercentage == YSubPercentage && XModeConstant == YSubConstant &&
              XModeIndividual == YSubIndividual);

// The "-ey" line of a section; empty when its modes give no rule. `noModeValue` is the constant that
// stands for errors scaled to a reduced chi-square of 1.
QString YSourceLine(const GraphErrorModes& modes, bool fitDone, float noModeValue) {
    const QString key = QStringLiteral("-ey");
    switch (modes.yErrorKind) {
    // '@' stands for square-root errors. A set without an error kind gets a constant line only
    // after a fit, and otherwise no line.
    case YKindSquareRoot:
        return key + u'@';
    case YKindNone:
        return fitDone ? key + u'#' + GraphNumber(noModeValue) : QString();
    case YKindGiven:
        return GivenSourceLine(key, modes.yErrorSub, modes.yErrorValue);
    default:
        return {};
    }
}

QString XSourceLine(const GraphErrorModes& modes) {
    return GivenSourceLine(QStringLiteral("-ex"), modes.xErrorMode, modes.xErrorValue);
}

void AddIfAny(QStringList& lines, const QString& line) {
    if (!line.isEmpty()) lines << line;
}

// "-p1" and the "-a" lines of a section.
void AddFunction(QStringList& lines, bool linearEdition, bool plotFunction, const GraphFunction& function) {
    QString which;
    // The function choice is 0 when not plotted. Outside the linear edition, a number above 10 is
    // written as -1 followed by the function's own text. Otherwise it is the function's number.
    if (!plotFunction)
        which = QStringLiteral("0");
    else if (!linearEdition && function.number > 10)
        which = QStringLiteral("-1") + Tab + OneLine(function.text);
    else
        which = QString::number(function.number);
    // The digit after "-p1" is 0 in the linear edition and 1 otherwise.
    lines << QStringLiteral("-p1") + (linearEdition ? u'0' : u'1') + Tab + which;
    // At most ParamSlots parameters are written, and i % 10 makes the tenth parameter's key "-a0".
    for (int i = 1; i <= std::min<int>(function.paramCount, ParamSlots); ++i)
        lines << QStringLiteral("-a") + QString::number(i % 10) + GraphNumber(function.params[i - 1]);
}

QString SaveLines(const QStringList& lines, int spareLines, const QString& fileName) {
    TextFile file;
    // The file holds the lines at 1-based positions followed by spareLines empty lines. An empty
    // ErrorMsg means success.
    file.CreateNew(static_cast<std::int32_t>(lines.size() + spareLines));
    for (int i = 0; i < lines.size(); ++i)
        file.SetMyLine(i + 1, lines[i]);
    file.Save(fileName);
    return file.ErrorMsg;
}

} // namespace

QString GraphNumber(float value) {
    char buffer[32];
    // std::to_chars without a precision gives the shortest form that reads back as the same float.
    // It ignores the locale, so the decimal point is always '.'.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QStringList ConfigLines(const GraphData& data, const GraphSettings& s, const SecondDataSet& second,
                        const QString& firstDataFile, const QString& secondDataFile, PlotOut plotOut) {
    QStringList lines;
    lines << QStringLiteral("-%%  configuration file for PGPlot");
    // Each key is followed directly by its value, with tabs between several values.
    lines << QStringLiteral("-fn") + firstDataFile;
    lines << QStringLiteral("-xm") + GraphNumber(s.xMin) + Tab + GraphNumber(s.xMax);
    lines << QStringLiteral("-mt") + QString::number(s.minorTickX) + Tab + QString::number(s.minorTickY);
    lines << QStringLiteral("-ym") + GraphNumber(s.yMin) + Tab + GraphNumber(s.yMax);
    lines << ErrorBarLine({s.yBarsOn, s.yBarsAuto, s.xBarsOn, s.xBarsAuto}, s.errBarStep);
    // A source line goes out only when its bars are on and its mode was set. For a fit without an
    // error kind, the constant is the first sigma times the square root of the reduced chi-square.
    if (s.yBarsOn && data.yModeSet) {
        const float firstSigma = data.ySigma.empty() ? 0.0f : data.ySigma.front();
        AddIfAny(lines, YSourceLine(data.modes, data.fitDone, firstSigma * std::sqrt(data.reducedChiSquare)));
    }
    if (s.xBarsOn && data.xModeSet) AddIfAny(lines, XSourceLine(data.modes));
    lines << QStringLiteral("-at") + QString::number(s.axisType);
    lines << QStringLiteral("-pt") + OneLine(s.title);
    lines << QStringLiteral("-xl") + OneLine(s.xLabel);
    lines << QStringLiteral("-yl") + OneLine(s.yLabel);
    lines << QStringLiteral("-ps") + QString::number(s.pointStyle);
    lines << QStringLiteral("-ft") + QString::number(s.fontNumber);
    lines << QStringLiteral("-ls") + QString::number(s.lineStyle);
    AddFunction(lines, data.linearEdition, s.plotFunction, data.function);
    if (s.noteOn) {
        lines << QStringLiteral("-nt1");
        lines << QStringLiteral("-np") + GraphNumber(s.noteX) + Tab + GraphNumber(s.noteY);
        for (int k = 1; k <= 4; ++k) {
            const QString note = OneLine(s.noteLines[k - 1]);
            // The first note line is always written, even when empty, and later ones only when
            // they have text. All four legend codes are written.
            if (k == 1 || !note.isEmpty()) lines << QStringLiteral("-n") + QString::number(k) + note;
        }
        for (int k = 1; k <= 4; ++k)
            lines << QStringLiteral("-g") + QString::number(k) + QString::number(s.legendCodes[k - 1]);
    } else {
        lines << QStringLiteral("-nt0");
    }
    lines << QStringLiteral("-po") + QString::number(s.orientation);
    lines << QStringLiteral("-pz") + QString::number(s.psSize);
    // The PostScript file is named only for a run that saves PostScript.
    if (plotOut == PlotOut::SavePostScript) lines << QStringLiteral("-pn") + s.psFileName;
    if (second.held) {
        lines << QStringLiteral("-%%  start of section for second data set") << QStringLiteral("-!s2");
        lines << QStringLiteral("-fn") + secondDataFile;
        lines << QStringLiteral("-ps") + QString::number(second.pointStyle);
        // The second section uses the first set's error bar step and has no axis, title or note
        // lines.
        lines << ErrorBarLine({second.yBarsOn, second.yBarsAuto, second.xBarsOn, second.xBarsAuto},
                              s.errBarStep);
        if (second.yBarsOn && second.yModeSet)
            AddIfAny(lines, YSourceLine(second.modes, second.fitDone, second.modes.yErrorValue));
        if (second.xBarsOn && second.xModeSet) AddIfAny(lines, XSourceLine(second.modes));
        lines << QStringLiteral("-ls") + QString::number(second.lineStyle);
        AddFunction(lines, data.linearEdition, second.plotFunction, second.function);
    }
    lines << QStringLiteral("-!!");
    return lines;
}

QString SaveCfg(const GraphData& data, const GraphSettings& settings, const SecondDataSet& second,
                const QString& firstDataFile, const QString& secondDataFile, const QString& configFile,
                PlotOut plotOut) {
    // Five empty lines close the file.
    return SaveLines(ConfigLines(data, settings, second, firstDataFile, secondDataFile, plotOut), 5,
                     configFile);
}

DataColumns FileColumns(const GraphData& data, bool yBarsOn, bool xBarsOn) {
    DataColumns columns;
    // A Y column is written only for individually given errors whose bars are on and that were
    // entered. An X column also needs X errors allowed.
    columns.yErrors = data.modes.yErrorKind == YKindGiven && data.modes.yErrorSub == YSubIndividual &&
                      yBarsOn && data.yErrorsEntered;
    columns.xErrors =
        data.modes.xErrorMode == XModeIndividual && xBarsOn && data.xErrorsAllowed && data.xErrorsEntered;
    return columns;
}

DataColumns SecondFileColumns(const GraphData& data, const GraphSettings& s, const SecondDataSet& second) {
    // A section declares a file column when its source line ends in '$', the individual-errors
    // marker. The constant's value in firstY has no effect here.
    const auto declares = [](const QString& line) { return line.endsWith(u'$'); };
    const float firstSigma = data.ySigma.empty() ? 0.0f : data.ySigma.front();
    const QString firstY =
        s.yBarsOn && data.yModeSet ? YSourceLine(data.modes, data.fitDone, firstSigma) : QString();
    const QString firstX = s.xBarsOn && data.xModeSet ? XSourceLine(data.modes) : QString();
    const QString secondY = second.yBarsOn && second.yModeSet
                                ? YSourceLine(second.modes, second.fitDone, second.modes.yErrorValue)
                                : QString();
    const QString secondX = second.xBarsOn && second.xModeSet ? XSourceLine(second.modes) : QString();
    // The second section's own source wins. Without one, the first section's is in force. Example:
    // first "-ey$" and no second Y line give a Y column.
    return {declares(secondY.isEmpty() ? firstY : secondY), declares(secondX.isEmpty() ? firstX : secondX)};
}

QString SavePGFile(const QString& fileName, const GraphData& data, DataColumns columns) {
    QStringList lines;
    // Names and experiment are joined by four spaces and trimmed, so an empty experiment leaves
    // only the names. When both are empty there is no header.
    const QString header =
        (data.names.trimmed() + QStringLiteral("    ") + data.experiment.trimmed()).trimmed();
    if (!header.isEmpty()) lines << header;
    // Entries missing from a shorter array are written as 0.
    const auto at = [](const GraphFloats& values, int i) {
        return i < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(i)] : 0.0f;
    };
    for (int i = 0; i < data.pointCount; ++i)
        lines << Data2Str(at(data.x, i), at(data.y, i), at(data.yErrorsRaw, i), at(data.xErrorsRaw, i),
                          columns.layout());
    return SaveLines(lines, 0, fileName);
}

QString WritePrimaryDataFile(const QString& tempFolder, const GraphData& data, DataColumns columns) {
    const QString fileName = tempFolder + PrimaryDataFileName;
    // Small sets and sets with an X column go through SavePGFile.
    if (data.pointCount < PgdatPointCount || columns.xErrors) return SavePGFile(fileName, data, columns);
    // pgdat's flag says whether the Y error column is written: the same rule as SavePGFile's, so
    // that the file holds exactly the columns the configuration declares.
    const std::int16_t yErrorFlag = columns.yErrors ? -1 : 0;
    const auto points = static_cast<std::size_t>(data.pointCount);
    GraphFloats x = data.x, y = data.y, yErrors = data.yErrorsRaw;
    // Each array is cut or zero-padded to exactly pointCount entries before pgdat reads it.
    for (GraphFloats* values : {&x, &y, &yErrors})
        values->resize(points);
    ::pgdat(x.data(), y.data(), yErrors.data(), &data.pointCount, &yErrorFlag);
    // Success is judged only by whether the file exists afterwards.
    if (QFileInfo::exists(fileName)) return {};
    return QStringLiteral("The graph data file ") + fileName + QStringLiteral(" could not be written.");
}

} // namespace frontend
