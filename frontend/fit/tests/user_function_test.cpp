// The user-function editor's driver, the equation files and the shelf of saved functions, without
// widgets; the shipped functions each fitted to data made from them.
#include "fit/user_function.h"

#include "data/text_file.h"
#include "fit/engines.h"
#include "fit/function_shelf.h"
#include "fit/function_text.h"
#include "platform/scripted_services.h"

#include <curvlib/curvlib.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qstring_printer.h>

#include <cmath>
#include <sys/fsuid.h>
#include <unistd.h>

namespace frontend {
namespace {

// What the library's function-text store holds in a slot, without its padding.
QString HeldText(std::int16_t slot) {
    // Both buffers are filled with spaces before the call and the returned text is trimmed, so the
    // library's padding never counts; a slot holding nothing comes back empty, which the
    // missing-derivative check relies on.
    std::array<char, CURVLIB_TEXT_LEN> text;
    std::array<char, CURVLIB_MESSAGE_LEN> message;
    text.fill(' ');
    message.fill(' ');
    const std::int16_t mode = 1;
    holdstringbuf(text.data(), message.data(), &mode, &slot);
    return QString::fromLatin1(text.data(), CURVLIB_TEXT_LEN).trimmed();
}

TEST(SplitEquationLines, BreaksAtEveryKindOfLineEndAndKeepsElevenLines) {
    // Twelve lines a1 .. a12, each ending in CR LF: splitting stops at eleven, so a12 is the one
    // dropped.
    QString twelve;
    for (int i = 1; i <= 12; ++i)
        twelve += QStringLiteral("a%1\r\n").arg(i);
    const struct {
        const char* name;
        QString text;
        QStringList lines;
    } cases[] = {
        {"empty", "", {}},
        {"one line without a break", "a1*z", {"a1*z"}},
        {"CR LF, LF and CR", "f\r\nd1\nd2\rd3", {"f", "d1", "d2", "d3"}},
        {"a final break adds no line", "f\r\n", {"f"}},
        {"an empty line in the middle stays", "f\r\n\r\nd2", {"f", "", "d2"}},
        {"LF before a later CR", "f\nd1\rd2", {"f", "d1", "d2"}},
        {"twelve lines keep eleven",
         twelve,
         {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", "a11"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitEquationLines(c.text), c.lines) << c.name;
}

class UserFunctionTest : public testing::Test {
  protected:
    // Each test starts from a reset session and store. The destructor turns the library's
    // square-root mapping off because that switch is global and would otherwise carry over into
    // later tests.
    UserFunctionTest() { StartUp(session, store, "/opt/fit"); }
    ~UserFunctionTest() override { MapImaginaryRoots(false); }

    // Each call builds a fresh driver in place of the last one and runs its open(), so a reference
    // from an earlier call must not be used after a later call.
    UserFunctionDriver& open() {
        driver.emplace(session, dataSet, dialogs);
        driver->open();
        return *driver;
    }
    // The given estimates and hold flags fill the first boxes in order, and the rest stay empty
    // and unheld; at most ParamSlots of each may be given.
    static EditorForm Form(const QString& equation, std::initializer_list<QString> estimates,
                           std::initializer_list<bool> held = {}) {
        EditorForm form{equation, {}, {}};
        std::copy(estimates.begin(), estimates.end(), form.estimateTexts.begin());
        std::copy(held.begin(), held.end(), form.held.begin());
        return form;
    }

    // Must stay declared before dataSet: members are built in declaration order, and dataSet is
    // built on both, so tests can set store fields that the driver then reads through the data
    // set's record.
    Session session;
    DataStore store;
    DataSet dataSet{session, store};
    ScriptedDialogs dialogs;
    std::optional<UserFunctionDriver> driver;
};

TEST_F(UserFunctionTest, ContinueStoresTheFunctionAndHandsItsLinesToTheLibrary) {
    // Set first so that the test can see Continue clear it.
    session.FitDone = true;
    UserFunctionDriver& editor = open();
    ASSERT_TRUE(editor.takeParamCount("2"));
    ASSERT_TRUE(editor.takeEstimate(0, "4"));
    ASSERT_TRUE(editor.takeEstimate(1, "-0.2"));
    const QString equation = "a1*exp(a2*z)\r\nexp(a2*z)\r\na1*z*exp(a2*z)\r\n";
    EXPECT_EQ(editor.continueWith(Form(equation, {"4", "-0.2"}, {false, true})).next,
              EditorContinue::Next::Close);
    EXPECT_TRUE(dialogs.transcript().empty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(session.UserFnInUse && session.FunctionChosen && session.EstimatesEntered);
    EXPECT_FALSE(session.FitDone);
    EXPECT_EQ(store.FunctionNumber, AnalyticDerivatives);
    EXPECT_EQ(store.ParamCount, 2);
    EXPECT_EQ(store.HeldCount, 1);
    EXPECT_EQ(store.VaryFlags[0], 1);
    EXPECT_EQ(store.VaryFlags[1], 0);
    EXPECT_EQ(store.InitialParams[1], -0.2f);
    EXPECT_EQ(store.UserFunctionText, equation);
    EXPECT_EQ(HeldText(0), "a1*exp(a2*z)");
    EXPECT_EQ(HeldText(1), "exp(a2*z)");
    EXPECT_EQ(HeldText(2), "a1*z*exp(a2*z)");

    // A missing derivative line stores an empty text.
    UserFunctionDriver& again = open();
    // Three parameters but only two derivative lines, so slot 3 is written empty; no estimate box
    // has text, so no estimates are stored.
    ASSERT_TRUE(again.takeParamCount("3"));
    ASSERT_EQ(again.continueWith(Form("a1+a2*z+a3*z^2\r\n1\r\nz", {})).next, EditorContinue::Next::Close);
    EXPECT_EQ(HeldText(3), "");
}

TEST_F(UserFunctionTest, ContinueRefusesInOrderAndStoresNothing) {
    // Five characters plus 196 ones make 201, one past the 200 the buffer takes.
    const QString long201 = "a1*z+" + QString(196, u'1');
    const struct {
        const char* name;
        QString count;
        QString equation;
        std::initializer_list<bool> held;
        QString message;
        EditorContinue::Next next;
    } cases[] = {
        {"no count",
         "",
         "a1*z",
         {},
         "Data Entry Error:  Number of parameters in fitting function not set.",
         EditorContinue::Next::Stay},
        {"parameter missing",
         "2",
         "a1*z",
         {},
         "Inconsistent fitting function--specified parameters are not in function",
         EditorContinue::Next::Stay},
        {"parameter beyond the count",
         "1",
         "a1*z+a2",
         {},
         "Inconsistent fitting function--there are incorrect parameters in function",
         EditorContinue::Next::Stay},
        {"eleven parameters",
         "11",
         "a1*z",
         {},
         "Too many parameters in fitting function",
         EditorContinue::Next::Stay},
        {"every parameter held",
         "2",
         "a1*z+a2",
         {true, true},
         "At least one parameter must be allowed to vary",
         EditorContinue::Next::StayOnHold},
        // A line longer than the library's buffer would be fitted cut short.
        {"a derivative line of 201 characters",
         "1",
         "a1*z\r\n" + long201,
         {},
         "length of equation limited to 200 characters",
         EditorContinue::Next::Stay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        // Session and store are reset for every case. Each case must give exactly one message and
        // leave the flags and stored text untouched; the length case is refused before its names
        // are checked.
        StartUp(session, store, "/opt/fit");
        UserFunctionDriver& editor = open();
        if (!c.count.isEmpty()) {
            ASSERT_TRUE(editor.takeParamCount(c.count));
        }
        // Both estimate boxes have text, so an empty store shows that the refusal came before
        // anything was written.
        EditorForm form = Form(c.equation, {"1", "2"});
        std::copy(c.held.begin(), c.held.end(), form.held.begin());
        const EditorContinue outcome = editor.continueWith(form);
        EXPECT_EQ(outcome.next, c.next);
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_FALSE(session.UserFnInUse || session.FunctionChosen || session.EstimatesEntered);
        EXPECT_EQ(store.UserFunctionText, QString());
    }
}

TEST_F(UserFunctionTest, OpeningRestoresTheEquationOnlyWithTheEstimates) {
    // A user function with numerical derivatives and box 1 held is stored, but no estimates were
    // entered.
    session.UserFnInUse = session.FunctionChosen = true;
    store.FunctionNumber = NumericalDerivatives;
    store.ParamCount = 2;
    store.VaryFlags = {0, 1};
    store.InitialParams = {0.005f, 12.5f};
    store.UserFunctionText = "a1*exp(a2*z)\r\n";
    // The fixture's open() has already run the driver's open(); this second call reads the record
    // again and returns the view tested.
    EditorOpening view = open().open();
    EXPECT_FALSE(view.analytic);
    EXPECT_EQ(view.equation, std::nullopt);
    EXPECT_EQ(view.estimateTexts[0], std::nullopt);
    EXPECT_TRUE(view.held[0]);

    session.EstimatesEntered = true;
    view = open().open();
    EXPECT_EQ(view.equation, "a1*exp(a2*z)\r\n");
    EXPECT_EQ(view.paramCountText, "2");
    // Texts come from EstimateText, which sets the format of a small value and an ordinary one;
    // box 3 stays empty because only two parameters are stored.
    EXPECT_EQ(view.estimateTexts[0], "5.00E-03");
    EXPECT_EQ(view.estimateTexts[1], "12.50");
    EXPECT_EQ(view.estimateTexts[2], std::nullopt);

    // A built-in function in use: the editor starts empty, with analytic derivatives.
    session.UserFnInUse = false;
    // With UserFnInUse false, the driver resets to analytic derivatives and zero parameters,
    // whatever the store still holds.
    view = open().open();
    EXPECT_TRUE(view.analytic);
    EXPECT_EQ(view.equation, std::nullopt);
    EXPECT_EQ(driver->paramCount(), 0);
}

TEST_F(UserFunctionTest, TestEquationShowsTheValueOrTheLibrarysMessage) {
    UserFunctionDriver& editor = open();
    ASSERT_TRUE(editor.takeParamCount("2"));
    ASSERT_TRUE(editor.takeEstimate(0, "4"));
    ASSERT_TRUE(editor.takeEstimate(1, "-0.2"));
    ASSERT_TRUE(editor.takeZValue("1"));
    const struct {
        const char* name;
        QString equation, selection;
        std::optional<QString> shown;
        QString message;
    } cases[] = {
        // 4 exp(-0.2) in 32 bits
        {"line 1", "a1*exp(a2*z)\r\nexp(a2*z)", "", "3.274923", ""},
        {"the selection only, without the parameter check", "a1*z+a2*z+a3", "a1*z", "4", ""},
        {"parameter check first", "a1*z", "", std::nullopt,
         "Inconsistent fitting function--specified parameters are not in function"},
        {"the evaluator's message", "a1*z+a2*sqrt(-z)", "", std::nullopt,
         "can't take square root of neg number in Funcp"},
        {"line 1 too long", "a1*z+a2+" + QString(193, u'1'), "", std::nullopt,
         "length of equation limited to 200 characters"},
    };
    // Case by case: 4*exp(-0.2*1) rounded to 32 bits prints as 3.274923. The selection a1*z gives
    // 4 even though its equation names a3 beyond the count of 2. The equation a1*z alone leaves a2
    // unused. sqrt(-1) is refused while mapping is off. "a1*z+a2+" with 193 ones is 201
    // characters.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        EXPECT_EQ(editor.test(c.equation, c.selection), c.shown);
        EXPECT_EQ(dialogs.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
    // A count beyond the ten parameters is refused by the check, and a selection tested with it
    // reads no parameter beyond a10.
    ASSERT_TRUE(editor.takeParamCount("15"));
    EXPECT_EQ(editor.test("a1*z", ""), std::nullopt);
    EXPECT_EQ(dialogs.texts().back(), "Too many parameters in fitting function");
    EXPECT_EQ(editor.test("a1*z+a2", "a1*z+a2"), "3.8");
    ASSERT_TRUE(editor.takeParamCount("2"));
    // With Z = -4 and mapping on, sqrt(-4) becomes 0; a1*0 and a2*0 are there only so that the
    // parameter check, with count 2, finds both parameters.
    ASSERT_TRUE(editor.takeZValue("-4"));
    editor.mapRoots(true);
    EXPECT_EQ(editor.test("a1*0+a2*0+sqrt(z)", ""), "0");
    // A text that is not a number is refused and leaves the earlier Z value in place.
    EXPECT_FALSE(editor.takeZValue("four"));
    EXPECT_EQ(dialogs.texts().back(), "Data entry error, please try again");
}

class EquationFiles : public UserFunctionTest {
  protected:
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    QTemporaryDir folder;
};

TEST_F(EquationFiles, ElevenLinesGoOutAndComeBackWhole) {
    QStringList lines{"a1*exp(-0.5*((z-a2)/a3)^2)+a4+a5*z+a6+a7+a8+a9+a10"};
    for (int i = 1; i <= 10; ++i)
        lines << QStringLiteral("d%1").arg(i);
    UserFunctionDriver& editor = open();
    dialogs.chooseFile(path("gauss.eqf"));
    // A twelfth line is added to the saved text; the file read back below holds only the eleven.
    ASSERT_TRUE(editor.saveFile(lines.join("\r\n") + "\r\nd11 is dropped", folder.path()));
    const DialogRecord& save = dialogs.transcript().at(0);
    EXPECT_EQ(save.file.filter, "All Files (*.*)|*.*|Equation Files (*.eqf)|*.eqf");
    EXPECT_EQ(save.file.filterIndex, 1);
    EXPECT_EQ(save.file.directory, folder.path()) << "the shelf is offered first";
    EXPECT_EQ(save.file.flags, unsigned(PromptBeforeOverwrite | HideReadOnly | PathMustExist));

    QFile written(path("gauss.eqf"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), (lines.join("\r\n") + "\r\n").toLatin1());

    dialogs.chooseFile(path("gauss.eqf"));
    // Reading back gives the same text, with CR LF after every line, and shows no message.
    EXPECT_EQ(editor.openFile(), lines.join("\r\n") + "\r\n");
    EXPECT_EQ(dialogs.transcript().back().file.flags, unsigned(HideReadOnly));
    EXPECT_EQ(dialogs.texts(), QStringList());
}

// File permissions as an ordinary user meets them, also in a test run as root (whose writes they
// never refuse): meanwhile the thread's file-system user is nobody.
class AsOrdinaryUser {
  public:
    // setfsuid changes only the ID used for file-permission checks, and only a root process may
    // set it freely, so a run that is not root changes nothing.
    AsOrdinaryUser() {
        if (geteuid() == 0) setfsuid(Nobody);
    }
    ~AsOrdinaryUser() {
        if (geteuid() == 0) setfsuid(0);
    }

  private:
    static constexpr uid_t Nobody = 65534;
};

TEST_F(EquationFiles, ASaveIntoAReadOnlyFolderSaysSoAndKeepsTheOldFile) {
    const QString old = path("keep.eqf");
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a1*z\r\n");
    }
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                          QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // No write bit anywhere on the folder, so no new file or replacement can be created in it.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), readOnly));
    UserFunctionDriver& editor = open();
    dialogs.chooseFile(old);
    {
        const AsOrdinaryUser user;
        EXPECT_FALSE(editor.saveFile("a1*z+a2\r\n", folder.path()));
    }
    // Write permission is given back before any check can end the test early, so the temporary
    // folder can still be removed.
    QFile::setPermissions(folder.path(), readOnly | QFileDevice::WriteOwner);
    ASSERT_EQ(dialogs.transcript().size(), 2u);
    const DialogRecord& box = dialogs.transcript()[1];
    EXPECT_EQ(box.title, "File Save Error");
    EXPECT_EQ(box.icon, MessageIcon::Information);
    EXPECT_TRUE(box.text.contains("The file cannot be saved with name \r\n" + old + "."))
        << box.text.toStdString();
    QFile kept(old);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "a1*z\r\n");
    // Hidden files are listed too, so any temporary file left from the save would show here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.eqf"});
}

TEST_F(EquationFiles, AFileThatCannotBeReadChangesNothing) {
    UserFunctionDriver& editor = open();
    // A cancelled dialog and a missing file each give a dialog record followed by a message box,
    // hence four entries with the boxes at 1 and 3.
    dialogs.cancelFile();
    EXPECT_EQ(editor.openFile(), std::nullopt);
    dialogs.chooseFile(path("missing.eqf"));
    EXPECT_EQ(editor.openFile(), std::nullopt);
    ASSERT_EQ(dialogs.transcript().size(), 4u);
    for (const std::size_t box : {1u, 3u}) {
        EXPECT_EQ(dialogs.transcript()[box].title, "TextFile Object Demo");
        EXPECT_EQ(dialogs.transcript()[box].icon, MessageIcon::Information);
    }
    EXPECT_EQ(dialogs.transcript()[3].text, "File Does Not Exist");
    // Nothing to save: the file is not written.
    dialogs.chooseFile(path("empty.eqf"));
    EXPECT_FALSE(editor.saveFile("", folder.path()));
    EXPECT_FALSE(QFile::exists(path("empty.eqf")));
    EXPECT_EQ(dialogs.texts().back(), "Save: There is nothing to save");
}

TEST(FunctionShelf, TheFirstStartShipsTheLabFunctionsAndLaterStartsKeepTheUsersChoice) {
    QTemporaryDir data;
    const FunctionShelf shelf(data.filePath("functions"));
    shelf.stock();
    const std::vector<ShelfEntry> entries = shelf.entries();
    QStringList names, functions;
    for (const ShelfEntry& entry : entries) {
        names << entry.name;
        functions << entry.function;
    }
    EXPECT_EQ(names, (QStringList{"Damped oscillation", "Gaussian with background", "Lorentzian",
                                  "Sum of two exponentials"}));
    EXPECT_EQ(functions[1], "a1*exp(-0.5*((z-a2)/a3)^2)+a4");

    // Removing a shipped file and adding a user's own shows whether a later stock() puts the
    // removed file back.
    QFile::remove(entries[0].path);
    {
        // Both files are closed at the end of this block, before the shelf reads the folder;
        // notes.txt, not ending in .eqf, never appears among the entries.
        QFile mine(data.filePath("functions/Mine.eqf"));
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("a1+a2*z\r\n1\r\nz\r\n");
        QFile notEquation(data.filePath("functions/notes.txt"));
        ASSERT_TRUE(notEquation.open(QIODevice::WriteOnly));
    }
    shelf.stock();
    names.clear();
    for (const ShelfEntry& entry : shelf.entries())
        names << entry.name + ": " + entry.function;
    EXPECT_EQ(names, (QStringList{"Gaussian with background: a1*exp(-0.5*((z-a2)/a3)^2)+a4",
                                  "Lorentzian: a1/(1+((z-a2)/a3)^2)+a4", "Mine: a1+a2*z",
                                  "Sum of two exponentials: a1*exp(-z/a2)+a3*exp(-z/a4)"}));
}

// Each shipped function, with the derivatives it ships and with numerical ones, finds the parameters
// of data made from it (with a little alternating noise) again.
TEST(FunctionShelf, EveryShippedFunctionFitsDataMadeFromIt) {
    const struct {
        const char* name;
        Params truth;
        Params start;
        float x0, dx;
    } cases[] = {
        {"Gaussian with background", {10, 5, 1.5f, 2}, {8, 4.5f, 1, 1}, 0, 0.25f},
        {"Damped oscillation", {5, 4, 3, 0.5f, 1}, {4.5f, 3.5f, 2.9f, 0.4f, 0.8f}, 0, 0.1f},
        {"Lorentzian", {8, 2, 0.7f, 1}, {6, 2.3f, 1, 0.5f}, -3, 0.1f},
        {"Sum of two exponentials", {10, 0.5f, 3, 5}, {8, 0.7f, 2, 4}, 0, 0.1f},
    };
    FitEngines engines;
    for (const auto& c : cases) {
        const auto shipped = std::find_if(ShippedFunctions().begin(), ShippedFunctions().end(),
                                          [&c](const ShippedFunction& f) { return f.name == c.name; });
        ASSERT_NE(shipped, ShippedFunctions().end()) << c.name;
        // n is the shipped parameter count; slots 0 .. n receive the function line and its n
        // derivative lines, which both the data below and the analytic fit read.
        const std::int16_t n = shipped->paramCount;
        for (std::int16_t slot = 0; slot <= n; ++slot)
            HoldFunctionText(slot, shipped->lines.at(slot));
        // 100 points from x0 in steps of dx, each with sigma 0.01; for the Gaussian, x runs 0,
        // 0.25, .. 24.75.
        std::vector<float> x(100), y(100), sigma(100, 0.01f);
        for (std::size_t i = 0; i < x.size(); ++i) {
            x[i] = c.x0 + c.dx * static_cast<float>(i);
            float value = 0;
            std::array<float, ParamSlots> dyda{};
            // Only value is read from this call.
            const std::int16_t number = 12, np = ParamSlots;
            std::int16_t nparm = n;
            funcsnbuf(&x[i], c.truth.data(), &value, dyda.data(), &number, &nparm, &np);
            // Noise of +0.01 and -0.01 in turn, equal to sigma, so every residual at the true
            // parameters is one sigma and chi-square should land near 1.
            y[i] = value + (i % 2 == 0 ? 0.01f : -0.01f);
        }
        // The same data is fitted twice: once with the held derivative lines, once with numerical
        // derivatives.
        for (const std::int16_t number : {AnalyticDerivatives, NumericalDerivatives}) {
            SCOPED_TRACE(std::string(c.name) + (number == AnalyticDerivatives ? " analytic" : " numerical"));
            FitRequest request;
            request.x = x;
            request.y = y;
            request.ySigma = sigma;
            request.pointCount = request.capacity = 100;
            request.yKind = YKindGiven;
            request.functionNumber = number;
            request.paramCount = n;
            request.varyFlags.fill(1);
            request.params = c.start;
            const FitOutcome fit = engines.fit(request);
            ASSERT_EQ(fit.status, FitStatus::Fitted) << fit.message.toStdString();
            EXPECT_NEAR(fit.chiSquare, 1.0f, 0.1f);
            // Each parameter must lie within 1% of its true value plus three fitted errors; for
            // the Gaussian's a1 = 10 that is 0.1 plus three errors.
            for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k)
                EXPECT_NEAR(fit.params[k], c.truth[k], 0.01f * std::abs(c.truth[k]) + 3 * fit.paramErrors[k])
                    << k;
        }
    }
}

} // namespace
} // namespace frontend
