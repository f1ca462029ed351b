/*
 * Tests GraphDriver against scripted dialogs, processes and program finder. The temporary folder
 * and the program folder are both a fresh QTemporaryDir. The fixture fails any test that leaves a
 * dialog problem or an unused scripted answer, so each expected message has to be checked through
 * dialogs.texts() or answered. The cases cover activation from fitted data, locked titles and
 * ranges, number entry, logarithmic axis checks, note placement and the second data set.
 */
#include "graphsetup/graph_driver.h"

#include "graph_fixture.h"
#include "platform/scripted_program_finder.h"
#include "platform/scripted_services.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qstring_printer.h>

namespace frontend {
namespace {

using testing_graph::DecayFit;

class Driver : public testing::Test {
  protected:
    // The dialogs and the runner get the same product word, so message texts can be compared
    // whole.
    Driver() { dialogs.setProductWord("Quorvex"); }
    // Checked after every test: a leftover problem, or an answer queued by answer() and never
    // used, fails the test.
    ~Driver() override {
        EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
        EXPECT_EQ(dialogs.unusedAnswers(), 0u);
    }

    QTemporaryDir folder;
    // Members are built in declaration order. folder therefore exists before the members that take
    // its path, and every service exists before runner and driver take references to it.
    testing_graph::TemporaryFolderVariable tmpdir{folder.path()};
    ScriptedDialogs dialogs;
    ScriptedProcesses processes;
    FixedTempDir tempDir{folder.path()};
    ScriptedProgramFinder finder;
    GraphRunner runner{dialogs, processes, tempDir, finder, folder.path(), "Quorvex"};
    GraphDriver driver{dialogs, runner, "Quorvex"};
};

TEST_F(Driver, ActivationTakesBarsTitlesRangesAndTheFunctionFromTheData) {
    driver.activate(DecayFit(), false, 0);
    const GraphSettings& s = driver.settings();
    EXPECT_EQ(s.axisType, 1);
    EXPECT_TRUE(driver.bars(Axis::Y).enabled);
    EXPECT_EQ(driver.bars(Axis::Y).choice, BarsChoice::Auto);
    EXPECT_FALSE(driver.bars(Axis::X).enabled);
    EXPECT_EQ(s.title, "Radioactive decay");
    EXPECT_TRUE(s.plotFunction);
    // The ranges hold every point and its 5 % error bar: x from 0.5 to 6, y up to 81.9 + 4.1.
    EXPECT_EQ(driver.rangeText(Range::XMin), " 0.");
    EXPECT_EQ(driver.rangeText(Range::XMax), " 6.");
    EXPECT_EQ(driver.rangeText(Range::YMin), " 0.");
    // Range texts carry a leading space and a trailing point.
    EXPECT_EQ(driver.rangeText(Range::YMax), " 100.");

    // Without a fit or an error mode there is nothing to draw but the points; empty labels get names.
    GraphData bare = DecayFit();
    bare.fitDone = false;
    bare.yModeSet = false;
    bare.modes.yErrorKind = YKindNotSet;
    bare.title.clear();
    bare.xLabel.clear();
    driver.activate(bare, false, 2);
    EXPECT_FALSE(driver.bars(Axis::Y).enabled);
    EXPECT_FALSE(s.yBarsOn);
    EXPECT_FALSE(s.plotFunction);
    EXPECT_FALSE(driver.functionFrameEnabled());
    EXPECT_EQ(s.title, "graph title");
    EXPECT_EQ(s.xLabel, "x axis");
    EXPECT_EQ(s.axisType, 1); // the type was already chosen at the first activation
}

TEST_F(Driver, LockedTitlesAndRangesSurviveActivation) {
    driver.activate(DecayFit(), true, 1);
    // Any title other than the default "graph title" sets lockTitles, and editing it back to the
    // default clears it.
    driver.titleEdited("Decay of sample 1");
    EXPECT_TRUE(driver.settings().lockTitles);
    driver.titleEdited("graph title");
    EXPECT_FALSE(driver.settings().lockTitles);
    driver.titleEdited("Decay of sample 1");
    // Spaces inside the entry are ignored, so " 1 20 " reads as 120.
    ASSERT_TRUE(driver.enterRange(Range::YMax, " 1 20 "));
    // With lockRanges set, the next activation keeps yMax instead of recomputing it from the new
    // data.
    driver.settings().lockRanges = true;
    GraphData other = testing_graph::Line(10);
    other.title = "Line";
    driver.activate(other, true, 1);
    EXPECT_EQ(driver.settings().title, "Decay of sample 1");
    EXPECT_EQ(driver.settings().yMax, 120.0f);
}

TEST_F(Driver, RangeAndNBoxesRefuseWhatIsNotANumber) {
    driver.activate(DecayFit(), true, 1);
    // A refused entry leaves both the range and its text unchanged.
    EXPECT_FALSE(driver.enterRange(Range::YMax, "abc"));
    EXPECT_EQ(driver.rangeText(Range::YMax), " 100.");
    EXPECT_TRUE(driver.enterRange(Range::XMin, "-1.5e-3"));
    EXPECT_EQ(driver.settings().xMin, -1.5e-3f);

    driver.chooseErrorBarOption(ErrorBarOption::EveryNth);
    EXPECT_TRUE(driver.enterN("3"));
    EXPECT_EQ(driver.settings().errBarStep, 3);
    // Zero, non-numbers and negatives are refused with the same message. An N above the 12 data
    // points gets its own message. The box and errBarStep both keep the last good value, 3.
    for (const char* bad : {"0", "x", "-2"})
        EXPECT_FALSE(driver.enterN(bad)) << bad;
    EXPECT_FALSE(driver.enterN("13"));
    EXPECT_EQ(driver.nBoxText(), "3");
    EXPECT_EQ(driver.settings().errBarStep, 3);
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"Data Entry Error, please try again.", "Data Entry Error, please try again",
                           "Data Entry Error, please try again", "Data Entry Error, please try again",
                           "N cannot be set to a value greater than the number of data points.\r\nThere are "
                           "currently  12 data points to be plotted."}));
    // N counts while its option is chosen; the other options set their own step.
    driver.chooseErrorBarOption(ErrorBarOption::Middle);
    // Middle sets its own step of -1. An N entered meanwhile is kept and applied when EveryNth is
    // chosen again, which gives 2.
    EXPECT_EQ(driver.settings().errBarStep, -1);
    EXPECT_TRUE(driver.enterN("2"));
    EXPECT_EQ(driver.settings().errBarStep, -1);
    driver.chooseErrorBarOption(ErrorBarOption::EveryNth);
    EXPECT_EQ(driver.settings().errBarStep, 2);
}

TEST_F(Driver, LogarithmicGraphsNeedPositiveValues) {
    GraphData data = DecayFit();
    driver.activate(data, true, 1);
    // chooseGraphType returns the type in force afterwards; type 3 is accepted here and the y
    // range is recomputed.
    EXPECT_EQ(driver.chooseGraphType(3), 3);
    EXPECT_EQ(driver.rangeText(Range::YMin), " 5."); // 1-2-5 limits around 8.6 .. 86
    EXPECT_EQ(driver.rangeText(Range::YMax), " 100.");
    data.x[4] = 0;
    driver.activate(data, true, 1); // the log-log type kept from before is refused for these data
    EXPECT_EQ(driver.settings().axisType, 1);
    // Type 2 is refused only for non-positive y, so it is still accepted with x[4] = 0.
    EXPECT_EQ(driver.chooseGraphType(2), 2);
    data.y[0] = -1;
    // Activating with the kept type 2 gives the first y message, and asking for type 3 gives the
    // second and falls back to 1.
    driver.activate(data, true, 1);
    EXPECT_EQ(driver.chooseGraphType(3), 1);
    EXPECT_EQ(
        dialogs.texts(),
        (QStringList{"At least one X value is <= 0, so the logarithm is not defined.  Therefore the program "
                     "cannot plot a log-log graph.",
                     "At least one Y value is <= 0, so the logarithm is not defined.  Therefore the program "
                     "cannot plot a semi-log or log-log graph.",
                     "At least one Y value is <= 0, so the logarithm is not defined.  Therefore the program "
                     "cannot plot a semi-log or log-log graph."}));
}

// The 40×20 note can have its top left anywhere from (10,20) to (170,100) inside this area. x
// fractions run left to right and y fractions bottom to top. A drop at (90,60) lies 80 of 160
// across and 40 of 80 down, which gives 0.5 and 0.5.
TEST(PlaceNote, KeepsTheNoteInsideTheAreaAndGivesItsFractions) {
    const QRect area(10, 20, 200, 100);
    const QSize note(40, 20);
    struct Case {
        QPoint drop;
        QPoint topLeft;
        float x, y;
    };
    for (const Case& c : {Case{{0, 0}, {10, 20}, 0, 1},            // dropped beyond the top left corner
                          Case{{500, 500}, {170, 100}, 1, 0},      // beyond the bottom right
                          Case{{90, 60}, {90, 60}, 0.5f, 0.5f}}) { // in the middle
        const NotePlacement p = PlaceNote(area, note, c.drop);
        EXPECT_EQ(p.note.topLeft(), c.topLeft);
        EXPECT_EQ(p.xFraction, c.x);
        EXPECT_EQ(p.yFraction, c.y);
    }
}

TEST_F(Driver, SecondDataSetIsKeptAfterAQuestionWhenOneIsHeld) {
    driver.activate(DecayFit(), true, 1);
    // With no set held, the first request keeps the set without a question and writes pgtemp2.dat
    // in the temporary folder.
    ASSERT_TRUE(driver.getSecondDataSet());
    EXPECT_TRUE(driver.second().held);
    EXPECT_TRUE(driver.second().plotFunction);
    EXPECT_TRUE(driver.secondBars(Axis::Y).enabled);
    EXPECT_EQ(testing_graph::ReadLines(folder.filePath("pgtemp2.dat")).size(), 13);

    // With a set held, each request asks first: Cancel keeps the old set and returns false, while
    // OK replaces it and shows the kept message again.
    dialogs.answer(MessageAnswer::Cancel);
    EXPECT_FALSE(driver.getSecondDataSet());
    dialogs.answer(MessageAnswer::Ok);
    EXPECT_TRUE(driver.getSecondDataSet());
    const QString kept =
        "A secondary data set should now be in the program.\r\nRead a second set into Quorvex and "
        "PGPlot will \r\nplot both sets.";
    const QString question =
        "A secondary data set is already in the program.\r\nIf you wish to create a new set, "
        "press OK,\r\notherwise press Cancel.";
    EXPECT_EQ(dialogs.texts(), (QStringList{kept, question, question, kept}));
    EXPECT_EQ(dialogs.transcript()[1].title, "Secondary Data already in PGPlot");
    EXPECT_EQ(dialogs.transcript()[1].icon, MessageIcon::Question);
    driver.clearSecondDataSet();
    EXPECT_FALSE(driver.second().held);
}

// Data fitted without error estimates keep their scaled constant error as the second set's value.
TEST_F(Driver, SecondSetWithoutErrorModeKeepsItsScaledError) {
    // A constant error of 2.0 with a reduced chi-square of 2.25 gives 3.0, which is 2.0 times the
    // square root of 2.25.
    GraphData data = DecayFit();
    data.modes = {YKindNone, 0, 0, XModeNotSet, 0};
    data.ySigma.assign(data.ySigma.size(), 2.0f);
    data.reducedChiSquare = 2.25f;
    driver.activate(data, true, 1);
    ASSERT_TRUE(driver.getSecondDataSet());
    EXPECT_EQ(driver.second().modes.yErrorValue, 3.0f);
}

} // namespace
} // namespace frontend
