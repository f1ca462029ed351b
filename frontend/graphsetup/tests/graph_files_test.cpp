/*
 * Tests for the writers of the graph program's files: ConfigLines builds the configuration lines,
 * GraphNumber formats numbers, SaveCfg writes the configuration to disk, and FileColumns,
 * SavePGFile and WritePrimaryDataFile write the point data. Most tests take the fixture's DecayFit
 * data set and the screen settings SettingsFor makes from it, change a few fields, and compare the
 * whole line list or one section of it. Slice cuts a section out of the configuration lines by
 * prefix. The file tests write into a QTemporaryDir and read the result back with the fixture's
 * ReadLines.
 */
#include "graphsetup/graph_files.h"

#include "graph_fixture.h"
#include "session/utilcore_calls.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qstring_printer.h>

namespace frontend {
namespace {

using testing_graph::DecayFit;
using testing_graph::ReadLines;
using testing_graph::TemporaryFolderVariable;

// The lines from the first that starts with `from` up to, not including, the first after it that
// starts with `to`.
QStringList Slice(const QStringList& lines, const QString& from, const QString& to) {
    // If no line starts with `from`, begin ends at size(), and mid() from there returns an empty
    // list.
    qsizetype begin = 0;
    while (begin < lines.size() && !lines[begin].startsWith(from))
        ++begin;
    // Starting one past begin keeps the `from` line itself in the result. For example, {"-eb1",
    // "-ey%5", "-at1"} cut from "-eb" to "-at" gives begin 0 and end 2, which is the first two
    // lines.
    qsizetype end = begin + 1;
    while (end < lines.size() && !lines[end].startsWith(to))
        ++end;
    return lines.mid(begin, end - begin);
}

TEST(ConfigLines, TypicalFitInTheDocumentedOrder) {
    GraphData data = DecayFit();
    GraphSettings settings = testing_graph::SettingsFor(data);
    settings.yBarsOn = true;
    // The two file names appear only on the "-fn" line here. The second name is written only in a
    // second data set's section, as SecondSection shows.
    const QStringList lines = ConfigLines(data, settings, {}, QStringLiteral("/tmp/pgtemp.dat"),
                                          QStringLiteral("/tmp/pgtemp2.dat"), PlotOut::Screen);
    EXPECT_EQ(lines, (QStringList{
                         "-%%  configuration file for PGPlot",
                         "-fn/tmp/pgtemp.dat",
                         "-xm0\t7",
                         "-mt0\t0",
                         "-ym0\t100",
                         "-eb1\t 1\t0",
                         "-ey%5",
                         "-at1",
                         "-ptRadioactive decay",
                         "-xlTime (s)",
                         "-ylCounts per second",
                         "-ps6",
                         "-ft1",
                         "-ls1",
                         "-p11\t3",
                         "-a1100.5",
                         "-a2-0.401",
                         "-nt0",
                         "-po0",
                         "-pz1",
                         "-!!",
                     }));
}

// One configuration of the error bars. `step` becomes the second field of "-eb", and `expected` is
// compared with Slice's output.
struct SourceCase {
    const char* name;
    GraphErrorModes modes;
    bool yOn, yAuto, xOn, xAuto;
    std::int16_t step;
    QStringList expected; // the lines from "-eb" up to "-at"
};

class ErrorBarLines : public testing::TestWithParam<SourceCase> {};

TEST_P(ErrorBarLines, BarsAndSources) {
    const SourceCase& c = GetParam();
    GraphData data = DecayFit();
    data.modes = c.modes;
    // Only the first sigma matters, in the NoErrorsScaled case.
    data.ySigma = {2.0f, 1.0f};
    // With YKindNone the expected Y source is that sigma scaled to a reduced chi-square of 1: 2.0
    // × √2.25 = 3, written as "-ey#3".
    data.reducedChiSquare = 2.25f;
    // X errors are allowed in every case, so the X cases depend only on their modes and bar flags.
    data.xModeSet = data.xErrorsAllowed = true;
    // The YModeNotSet case therefore expects the "-eb" line and no "-ey" line.
    data.yModeSet = c.modes.yErrorKind != YKindNotSet;
    GraphSettings settings = testing_graph::SettingsFor(data);
    settings.yBarsOn = c.yOn;
    settings.yBarsAuto = c.yAuto;
    settings.xBarsOn = c.xOn;
    settings.xBarsAuto = c.xAuto;
    settings.errBarStep = c.step;
    // Only the error bar section is compared, so the file names are placeholders.
    EXPECT_EQ(Slice(ConfigLines(data, settings, {}, "d", "d2", PlotOut::Screen), "-eb", "-at"), c.expected);
}

// The cases show how the "-eb" fields are built. The first field is 1 for Y bars on plus 2 for X
// bars on, so PercentOfX gives 3. The step is written with a blank in place of a minus sign (" 1",
// " 3", "-1"). The last field is 1 when Y is not automatic plus 2 when X is not automatic:
// ConstantY gives 1, IndividualY gives 2 and PercentOfX gives 3. With both bars off the line is
// just "-eb0" and no source lines follow.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorBarLines,
    testing::Values(
        SourceCase{"PercentOfY",
                   {YKindGiven, YSubPercentage, 0.05f},
                   true,
                   true,
                   false,
                   true,
                   1,
                   {"-eb1\t 1\t0", "-ey%5"}},
        SourceCase{"ConstantY",
                   {YKindGiven, YSubConstant, 0.25f},
                   true,
                   false,
                   false,
                   true,
                   3,
                   {"-eb1\t 3\t1", "-ey#0.25"}},
        SourceCase{"IndividualY",
                   {YKindGiven, YSubIndividual, 0},
                   true,
                   true,
                   false,
                   false,
                   -1,
                   {"-eb1\t-1\t2", "-ey$"}},
        SourceCase{
            "SquareRoot", {YKindSquareRoot, 0, 0}, true, true, false, true, 1, {"-eb1\t 1\t0", "-ey@"}},
        // Errors scaled to a reduced chi-square of 1: the first sigma times its square root.
        SourceCase{"NoErrorsScaled", {YKindNone, 0, 0}, true, true, false, true, 1, {"-eb1\t 1\t0", "-ey#3"}},
        SourceCase{
            "YModeNotSet", {YKindNotSet, YSubConstant, 1}, true, true, false, true, 1, {"-eb1\t 1\t0"}},
        SourceCase{"BarsOff", {YKindGiven, YSubPercentage, 0.05f}, false, true, false, true, 1, {"-eb0"}},
        SourceCase{"PercentOfX",
                   {YKindGiven, YSubPercentage, 0.1f, XModePercentage, 0.02f},
                   true,
                   false,
                   true,
                   false,
                   1,
                   {"-eb3\t 1\t3", "-ey%10", "-ex%2"}},
        SourceCase{"ConstantXOnly",
                   {YKindGiven, YSubConstant, 1, XModeConstant, 0.5f},
                   false,
                   true,
                   true,
                   true,
                   2,
                   {"-eb2\t 2\t0", "-ex#0.5"}},
        SourceCase{"IndividualX",
                   {YKindGiven, YSubConstant, 1, XModeIndividual, 0},
                   false,
                   true,
                   true,
                   false,
                   1,
                   {"-eb2\t 1\t2", "-ex$"}}),
    [](const testing::TestParamInfo<SourceCase>& row) { return row.param.name; });

TEST(ConfigLines, FunctionLines) {
    GraphData data = DecayFit();
    GraphSettings settings = testing_graph::SettingsFor(data);
    // The lambda rebuilds the lines on each call, so every expectation below sees the changes made
    // just before it.
    const auto functionLines = [&] {
        return Slice(ConfigLines(data, settings, {}, "d", "d2", PlotOut::Screen), "-p1", "-nt");
    };
    // Ten parameters of a user function: the tenth is written under "-a0".
    data.function.number = 12;
    // Ten parameters are the most a GraphParams holds here. Their lines run "-a1" to "-a9", and
    // the tenth is written as "-a0".
    data.function.paramCount = 10;
    // The trailing blanks of the text are not part of the expected line.
    data.function.text = QStringLiteral("a1+a2*z+a3*z^2+a4*z^3+a5*z^4+a6*z^5+a7*z^6+a8*z^7+a9*z^8+a10*z^9  ");
    for (int i = 0; i < 10; ++i)
        data.function.params[i] = static_cast<float>(i + 1) / 4;
    EXPECT_EQ(functionLines(),
              (QStringList{"-p11\t-1\ta1+a2*z+a3*z^2+a4*z^3+a5*z^4+a6*z^5+a7*z^6+a8*z^7+a9*z^8+a10*z^9",
                           "-a10.25", "-a20.5", "-a30.75", "-a41", "-a51.25", "-a61.5", "-a71.75", "-a82",
                           "-a92.25", "-a02.5"}));
    // The linear edition's number 11 is a built-in model, not a user function.
    data.linearEdition = true;
    // With the linear edition on, number 11 is written after the tab in place of -1 and the
    // function text.
    data.function.number = 11;
    data.function.paramCount = 3;
    EXPECT_EQ(functionLines(), (QStringList{"-p10\t11", "-a10.25", "-a20.5", "-a30.75"}));
    // With the curve turned off, the expected line is "-p10\t0".
    settings.plotFunction = false;
    EXPECT_EQ(functionLines().front(), "-p10\t0");
}

// Checks the annotation section and the PostScript options, taken from "-nt1" to the end.
TEST(ConfigLines, AnnotationAndPostScriptFile) {
    GraphData data = DecayFit();
    GraphSettings settings = testing_graph::SettingsFor(data);
    settings.noteOn = true;
    settings.noteX = 0;
    settings.noteY = 1;
    // Only the first of the empty note lines is expected, as a bare "-n1". The empty third line
    // has no line of its own.
    settings.noteLines = {QString(), QStringLiteral("second"), QString(), QStringLiteral("fourth")};
    // Each legend code gets its own "-gN" line, negative values included.
    settings.legendCodes = {0, 17, 0, -1};
    settings.psFileName = QStringLiteral("/home/student/lab graphs/decay.ps");
    // These give "-po1" and "-pz0", in place of the "-po0" and "-pz1" the first test expects from
    // the defaults.
    settings.orientation = 1;
    settings.psSize = 0;
    const QStringList lines = ConfigLines(data, settings, {}, "d", "d2", PlotOut::SavePostScript);
    const qsizetype from = lines.indexOf("-nt1");
    EXPECT_EQ(lines.mid(from),
              (QStringList{"-nt1", "-np0\t1", "-n1", "-n2second", "-n4fourth", "-g10", "-g217", "-g30",
                           "-g4-1", "-po1", "-pz0", "-pn/home/student/lab graphs/decay.ps", "-!!"}));
    // Only a saved PostScript file is named; the other runs write the temporary one.
    for (PlotOut out : {PlotOut::Screen, PlotOut::PostScriptPrinter, PlotOut::Viewer, PlotOut::Ghostscript})
        EXPECT_FALSE(ConfigLines(data, settings, {}, "d", "d2", out).join('\n').contains("-pn"));
}

TEST(ConfigLines, TextsStayOnTheirLine) {
    GraphData data = DecayFit();
    GraphSettings settings = testing_graph::SettingsFor(data);
    // The expected title has its outer blanks trimmed and the CR LF turned into two blanks: "two
    // lines".
    settings.title = QStringLiteral("  two\r\nlines  ");
    // Number 11 is a user function here because the linear edition is off, so its text is written
    // on the "-p1" line.
    data.function.number = 11;
    data.function.text = QStringLiteral("a1*z\r\n+a2");
    const QStringList lines = ConfigLines(data, settings, {}, "d", "d2", PlotOut::Screen);
    EXPECT_TRUE(lines.contains("-pttwo  lines"));
    EXPECT_TRUE(lines.contains("-p11\t-1\ta1*z  +a2"));
}

TEST(ConfigLines, SecondSection) {
    GraphData data = DecayFit();
    GraphSettings settings = testing_graph::SettingsFor(data);
    // The second section's "-eb" line takes this step from the screen settings.
    settings.errBarStep = 2;
    SecondDataSet second;
    second.held = true;
    second.pointStyle = 13;
    second.lineStyle = 4;
    second.plotFunction = true;
    second.yBarsOn = true;
    second.yModeSet = true;
    second.fitDone = true;
    // In the second section, YKindNone writes the mode's own value: "-ey#1.5".
    second.modes = {YKindNone, 0, 1.5f};
    second.function = {2, 2, {3.0f, 1.5f}, {}};
    const QStringList lines =
        ConfigLines(data, settings, second, "/t/pgtemp.dat", "/t/pgtemp2.dat", PlotOut::Screen);
    const qsizetype from = lines.indexOf("-%%  start of section for second data set");
    EXPECT_EQ(lines.mid(from),
              (QStringList{"-%%  start of section for second data set", "-!s2", "-fn/t/pgtemp2.dat", "-ps13",
                           "-eb1\t 2\t0", "-ey#1.5", "-ls4", "-p11\t2", "-a13", "-a21.5", "-!!"}));
}

TEST(GraphNumber, ReadsBackAsTheSameFloat) {
    // The values include the largest float and the smallest normal float. Each must survive
    // GraphNumber and TrapReal without a change of value.
    for (float v : {0.0f, 5.0f, 0.1f, -273.15f, 1e-5f, 6.02e23f, 3.4028235e38f, 1.17549435e-38f, 100.5f})
        EXPECT_EQ(TrapReal(GraphNumber(v)), v) << GraphNumber(v).toStdString();
    // This product is expected as "5", with no trailing digits.
    EXPECT_EQ(GraphNumber(0.05f * 100.0f), "5");
}

TEST(SaveCfg, EndsWithFiveEmptyLinesAndReplacesTheFileWhole) {
    QTemporaryDir folder;
    const QString path = folder.filePath("pgtemp.cfg");
    GraphData data = DecayFit();
    const GraphSettings settings = testing_graph::SettingsFor(data);
    // An empty string means the write succeeded.
    EXPECT_EQ(SaveCfg(data, settings, {}, "d", "d2", path, PlotOut::Screen), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Lines end in CR LF.
    EXPECT_TRUE(bytes.startsWith("-%%  configuration file for PGPlot\r\n-fnd\r\n"));
    // After "-!!" come five more CR LF pairs, which are five empty lines.
    EXPECT_TRUE(bytes.endsWith("-pz1\r\n-!!\r\n\r\n\r\n\r\n\r\n\r\n"));
    // A folder that does not exist: the writer's message, and no file.
    const QString missing = folder.filePath("no/such/pgtemp.cfg");
    // On failure, the message names the path that could not be written.
    EXPECT_TRUE(SaveCfg(data, settings, {}, "d", "d2", missing, PlotOut::Screen).contains(missing));
    EXPECT_FALSE(QFile::exists(missing));
}

// One layout of the data file. yBars and xBars are the flags passed to FileColumns.
struct ColumnCase {
    const char* name;
    GraphErrorModes modes;
    bool yEntered, xEntered, xAllowed, yBars, xBars;
    QStringList expected;
};

class DataFileColumns : public testing::TestWithParam<ColumnCase> {};

TEST_P(DataFileColumns, HeaderAndOneLinePerPoint) {
    const ColumnCase& c = GetParam();
    QTemporaryDir folder;
    GraphData data;
    // The blanks around the names and the experiment are trimmed, and the two are joined by four
    // blanks into the header "Ada Byron    Pendulum".
    data.names = QStringLiteral(" Ada Byron ");
    data.experiment = QStringLiteral("Pendulum ");
    data.modes = c.modes;
    data.yErrorsEntered = c.yEntered;
    data.xErrorsEntered = c.xEntered;
    data.xErrorsAllowed = c.xAllowed;
    data.pointCount = 2;
    // The arrays hold a third element, but only pointCount (2) points are written.
    data.x = {1, 2, 0};
    data.y = {10, 20.5f, 0};
    data.yErrorsRaw = {0.5f, 0.25f, 0};
    data.xErrorsRaw = {0.1f, 0.2f, 0};
    const QString path = folder.filePath("pgtemp.dat");
    // FileColumns chooses the columns from the data and the bar flags, and SavePGFile writes one
    // line per point in that layout. With xAllowed false, the XErrorsNotAllowed case drops the X
    // column even though X errors were entered and X bars are on.
    EXPECT_EQ(SavePGFile(path, data, FileColumns(data, c.yBars, c.xBars)), QString());
    EXPECT_EQ(ReadLines(path), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DataFileColumns,
    testing::Values(ColumnCase{"PercentErrors",
                               {YKindGiven, YSubPercentage, 0.05f},
                               true,
                               false,
                               false,
                               true,
                               false,
                               {"Ada Byron    Pendulum", "1 10", "2 20.5"}},
                    ColumnCase{"IndividualY",
                               {YKindGiven, YSubIndividual, 0},
                               true,
                               false,
                               false,
                               true,
                               false,
                               {"Ada Byron    Pendulum", "1 10 0.5", "2 20.5 0.25"}},
                    ColumnCase{"IndividualYBarsOff",
                               {YKindGiven, YSubIndividual, 0},
                               true,
                               false,
                               false,
                               false,
                               false,
                               {"Ada Byron    Pendulum", "1 10", "2 20.5"}},
                    ColumnCase{"IndividualXOnly",
                               {YKindGiven, YSubConstant, 1, XModeIndividual, 0},
                               false,
                               true,
                               true,
                               true,
                               true,
                               {"Ada Byron    Pendulum", "1 0.1 10 0.5", "2 0.2 20.5 0.25"}},
                    ColumnCase{"BothIndividual",
                               {YKindGiven, YSubIndividual, 0, XModeIndividual, 0},
                               true,
                               true,
                               true,
                               true,
                               true,
                               {"Ada Byron    Pendulum", "1 0.1 10 0.5", "2 0.2 20.5 0.25"}},
                    ColumnCase{"XErrorsNotAllowed",
                               {YKindGiven, YSubIndividual, 0, XModeIndividual, 0},
                               true,
                               true,
                               false,
                               true,
                               true,
                               {"Ada Byron    Pendulum", "1 10 0.5", "2 20.5 0.25"}}),
    [](const testing::TestParamInfo<ColumnCase>& row) { return row.param.name; });

// Both names and experiment are empty, so no header line is written.
TEST(SavePGFile, NoHeaderWithoutNames) {
    QTemporaryDir folder;
    GraphData data;
    data.pointCount = 1;
    data.x = {1};
    data.y = {2};
    const QString path = folder.filePath("pgtemp.dat");
    // An empty DataColumns writes only X and Y.
    EXPECT_EQ(SavePGFile(path, data, {}), QString());
    EXPECT_EQ(ReadLines(path), QStringList{"1 2"});
}

// 999 points are written by the screen's writer with its header; from 1000 points on pgdat writes
// the file, without a header, with the Y error column only when the configuration declares it.
TEST(WritePrimaryDataFile, PgdatFromAThousandPoints) {
    QTemporaryDir folder;
    // TMPDIR points at the test's folder, so the file is expected there under PrimaryDataFileName.
    TemporaryFolderVariable tmpdir(folder.path());
    const QString temp = folder.path() + u'/';
    // Each call writes a fresh Line(n) with individual errors in both axes and returns the file's
    // lines.
    const auto written = [&](std::int16_t n, DataColumns columns) {
        GraphData data = testing_graph::Line(n);
        data.yErrorsEntered = true;
        data.modes = {YKindGiven, YSubIndividual, 0, XModeIndividual, 0};
        data.xErrorsAllowed = data.xErrorsEntered = true;
        EXPECT_EQ(WritePrimaryDataFile(temp, data, columns), QString());
        return ReadLines(temp + PrimaryDataFileName);
    };
    // 999 points: a header plus 999 point lines, 1000 lines in all.
    QStringList lines = written(999, {});
    EXPECT_EQ(lines.size(), 1000);
    EXPECT_EQ(lines.front(), "Ada Byron    Pendulum");
    EXPECT_EQ(lines.back(), "999 1998");

    // 1000 points: 1000 point lines and no header.
    lines = written(1000, {});
    EXPECT_EQ(lines.size(), 1000);
    EXPECT_EQ(lines.front(), "1 2");
    EXPECT_EQ(lines.back(), "1000 2000");

    lines = written(1000, {true, false});
    // When the columns declare the Y error column, its value 0.5 follows X and Y.
    EXPECT_EQ(lines.back(), "1000 2000 0.5");

    // X error bars from the file need a column that pgdat cannot write.
    lines = written(1000, {false, true});
    // An X column needs the screen's writer again, which adds the header: 1001 lines, with X, its
    // error, Y, its error.
    EXPECT_EQ(lines.size(), 1001);
    EXPECT_EQ(lines.back(), "1000 0.25 2000 0.5");
}

} // namespace
} // namespace frontend
