// The user-function editor in a run of the program, driven as a student drives it: the fitting
// function dialog's "&User Defined", the equation typed, tested, continued and fitted with F5 through
// the real engines; the equation files and the shelf of saved functions.
#include "fit/frm_fit.h"
#include "fit/frm_parser.h"
#include "fit/function_text.h"

#include "screen_fixture.h"
#include "session/number_format.h"
#include "strd.h"

#include <curvlib/curvlib.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

namespace frontend {
namespace {

using Editor = std::function<void(QDialog&)>;

class UserFunctionScreens : public testing_screens::ScreenTest {
  protected:
    UserFunctionScreens() {
        // The user's data folder of this test alone: the shelf starts as on a first start.
        qputenv("XDG_DATA_HOME", QFile::encodeName(userData.path()));
    }
    ~UserFunctionScreens() override {
        MapImaginaryRoots(false);
        qputenv("XDG_DATA_HOME", runData);
    }

    Session& session() { return app->session(); }
    const DataStore& store() { return app->store(); }

    // The home screen of Quorvex with points in the program: Y errors given as a constant, or none
    // (scaled to a reduced chi-square of 1) when sigma is 0.
    FrmHome& withPoints(const std::vector<double>& x, const std::vector<double>& y, float sigma) {
        FrmHome& home = startAtHome(Edition::NonLinear);
        const auto n = static_cast<std::int16_t>(x.size());
        PointArrays points = PointArrays::Zeros(std::max<std::int16_t>(n, 100));
        points.count = n;
        for (std::size_t i = 0; i < x.size(); ++i) {
            points.x[i] = static_cast<float>(x[i]);
            points.y[i] = static_cast<float>(y[i]);
        }
        app->dataSet().replacePoints(points, false, false);
        app->dataSet().setYMode(
            sigma > 0 ? YErrorMode{YKindGiven, YSubConstant, sigma} : YErrorMode{YKindNone, 0, 0}, true);
        screens().showScreen(ScreenId::Home);
        return home;
    }
    // The worked example: x = 1 ... 7, Y errors 0.05.
    FrmHome& withWorkedExample() {
        return withPoints({1, 2, 3, 4, 5, 6, 7}, {3.7141, 2.7341, 2.0428, 1.496, 1.1257, 0.8165, 0.6223},
                          0.05f);
    }

    // Fitting Function, "&User Defined", Continue: the editor opens and the steps run in it.
    void inEditor(FrmHome& home, const Editor& steps) {
        scripted.dialogs.onModal([](QDialog& dialog) {
            dialog.show();
            click(dialog, "optFitFunc_10");
            EXPECT_TRUE(child<QLabel>(dialog, "lblSpecFunc")->isVisible());
            click(dialog, "cmdContinue");
            return dialog.result();
        });
        scripted.dialogs.onModal([steps](QDialog& editor) {
            editor.show();
            EXPECT_EQ(editor.windowTitle(), QStringLiteral("Set up User Function"));
            steps(editor);
            return editor.result();
        });
        click(home, "cmdFctn");
    }
    // A built-in function chosen in the fitting function dialog, its estimates typed.
    void chooseBuiltIn(FrmHome& home, const char* option, const QStringList& estimates) {
        scripted.dialogs.onModal([option, estimates](QDialog& dialog) {
            dialog.show();
            click(dialog, option);
            for (int i = 0; i < estimates.size(); ++i)
                retype(child<QLineEdit>(dialog, QStringLiteral("txtPrm_%1").arg(i).toLatin1()), estimates[i]);
            click(dialog, "cmdContinue");
            return dialog.result();
        });
        click(home, "cmdFctn");
    }

    static void retype(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    static QLineEdit* box(QDialog& editor, const QString& name) {
        return child<QLineEdit>(editor, name.toLatin1().constData());
    }
    // Types the lines into the equation box, one Enter after each but the last.
    static void typeEquation(QDialog& editor, const QStringList& lines) {
        auto* equation = child<QPlainTextEdit>(editor, "txtEquation");
        equation->setFocus();
        QTest::keyClick(equation, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(equation, Qt::Key_Delete);
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0) QTest::keyClick(equation, Qt::Key_Return);
            QTest::keyClicks(equation, lines[i]);
        }
    }
    // The number of parameters and the estimates a1, a2 ...
    static void typeParameters(QDialog& editor, const QStringList& estimates) {
        retype(box(editor, "txtNterms"), QString::number(estimates.size()));
        for (int i = 0; i < estimates.size(); ++i)
            retype(box(editor, QStringLiteral("txtParamVal_%1").arg(i)), estimates[i]);
    }
    static QString equation(QDialog& editor) {
        return child<QPlainTextEdit>(editor, "txtEquation")->toPlainText();
    }

    // Fit on the fit screen with F5; the report's lines.
    QStringList fitWithF5(FrmHome& home) {
        screens().showScreen(ScreenId::Home);
        click(home, "cmdFit");
        auto* fit = screens().loadedAs<FrmFit>(ScreenId::Fit);
        if (!fit) throw std::runtime_error("no fit screen");
        fit->driver().setPage(LetterPage());
        QTest::keyClick(fit, Qt::Key_F5);
        return fit->driver().report().document.plainText();
    }
    // A double-click as the mouse makes it: a click, then the second press that makes it double.
    static void doubleClick(QTreeWidget& list, QTreeWidgetItem* item) {
        const QPoint centre = list.visualItemRect(item).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centre);
    }
    // The report's row of parameter i: its value and its error as printed.
    static QString row(const QStringList& report, const QString& label) {
        for (const QString& line : report)
            if (line.startsWith(label + QStringLiteral(" = |"))) return line;
        return {};
    }

    const QByteArray runData = qgetenv("XDG_DATA_HOME");
    QTemporaryDir userData;
};

const QStringList WorkedExample{"a1*exp(a2*z)", "exp(a2*z)", "a1*z*exp(a2*z)"};

TEST_F(UserFunctionScreens, ATypedFunctionIsTestedContinuedAndFittedAsTheBuiltInOne) {
    FrmHome& home = withWorkedExample();
    // The built-in exponential first.
    chooseBuiltIn(home, "optFitFunc_2", {"4", "-0.2"});
    const QStringList builtIn = fitWithF5(home);
    ASSERT_EQ(row(builtIn, "A"), QStringLiteral("A = | 5.007  |\u00B1| 0.019| 4.00  "));
    const Params values = store().FitParams, errors = store().FitParamErrors;

    for (const bool analytic : {true, false}) {
        SCOPED_TRACE(analytic ? "analytic" : "numerical");
        inEditor(home, [analytic](QDialog& editor) {
            EXPECT_TRUE(child<QRadioButton>(editor, "optAnalyDeriv")->isChecked());
            typeEquation(editor, WorkedExample);
            typeParameters(editor, {"4", "-0.2"});
            retype(box(editor, "txtZVar"), "1");
            click(editor, analytic ? "optAnalyDeriv" : "optNumDeriv");
            QTest::mouseClick(child<QPushButton>(editor, "cmdParseVal"), Qt::LeftButton);
            EXPECT_EQ(text(editor, "lblParseVal"), QStringLiteral("3.274923")); // 4 exp(-0.2) in 32 bits
            click(editor, "cmdClear");
            EXPECT_EQ(text(editor, "lblParseVal"), QString());
            QTest::mouseClick(child<QPushButton>(editor, "cmdContinue"), Qt::LeftButton);
        });
        EXPECT_EQ(store().FunctionNumber, analytic ? 11 : 12);
        EXPECT_TRUE(session().UserFnInUse);
        const QStringList report = fitWithF5(home);
        EXPECT_TRUE(report.contains(QStringLiteral("FITTING FUNCTION IS User-Defined: Y = a1*exp(a2*z) (") +
                                    (analytic ? "analytic" : "numeric") + " derivatives)"))
            << report.join('\n').toStdString();
        EXPECT_EQ(row(report, "a1"), QStringLiteral("a1 = | 5.007  |\u00B1| 0.019| 4.00  "));
        // Typed and built-in agree: the values to the last bit or two, the errors (which rest on the
        // derivatives at the solution) to a few parts in a million with typed derivatives, and to
        // what the central difference allows without them.
        const float errorTolerance = analytic ? 1e-5f : 1e-4f;
        for (std::size_t k = 0; k < 2; ++k) {
            EXPECT_NEAR(store().FitParams[k], values[k], 1e-6f * std::abs(values[k])) << k;
            EXPECT_NEAR(store().FitParamErrors[k], errors[k], errorTolerance * errors[k]) << k;
        }
    }
    EXPECT_TRUE(texts().isEmpty()) << texts().join('\n').toStdString();
}

TEST_F(UserFunctionScreens, TheEquationComesBackOnlyWithTheEstimates) {
    FrmHome& home = withWorkedExample();
    inEditor(home, [](QDialog& editor) {
        EXPECT_EQ(equation(editor), QString());
        typeEquation(editor, {"a1*exp(a2*z)"});
        retype(box(editor, "txtNterms"), "2");
        click(editor, "optNumDeriv");
        click(editor, "cmdContinue");
    });
    EXPECT_FALSE(session().EstimatesEntered);
    EXPECT_EQ(store().UserFunctionText, QStringLiteral("a1*exp(a2*z)"));
    inEditor(home, [](QDialog& editor) {
        EXPECT_EQ(equation(editor), QString()) << "no estimates yet: the box starts empty";
        EXPECT_TRUE(child<QRadioButton>(editor, "optNumDeriv")->isChecked());
        typeEquation(editor, WorkedExample);
        typeParameters(editor, {"4", "-0.0231341"});
        child<QCheckBox>(editor, "chkPrm_1")->click();
        click(editor, "cmdContinue");
    });
    inEditor(home, [](QDialog& editor) {
        EXPECT_EQ(equation(editor), WorkedExample.join('\n'));
        EXPECT_EQ(box(editor, "txtNterms")->text(), QStringLiteral("2"));
        EXPECT_EQ(box(editor, "txtParamVal_1")->text(), QStringLiteral("-0.02"));
        EXPECT_TRUE(child<QCheckBox>(editor, "chkPrm_1")->isChecked());
        EXPECT_EQ(box(editor, "txtParamVal_2")->text(), QString());
        click(editor, "cmdContinue");
    });
    // The held estimate was not edited: it keeps every digit, and the engine gets it whole.
    EXPECT_EQ(store().InitialParams[1], -0.0231341f);
    EXPECT_EQ(store().HeldCount, 1);
    fitWithF5(home);
    EXPECT_EQ(store().FitParams[1], -0.0231341f);
}

TEST_F(UserFunctionScreens, TestEquationTestsASelectionOrLineOneAndMapsRootsWhenAsked) {
    FrmHome& home = withWorkedExample();
    inEditor(home, [](QDialog& editor) {
        auto* equationBox = child<QPlainTextEdit>(editor, "txtEquation");
        typeEquation(editor, {"a1*exp(a2*z)*a3+a4"});
        typeParameters(editor, {"4", "-0.2"});
        retype(box(editor, "txtZVar"), "1");
        // Without a selection line 1 is checked first: it names a3 and a4 for two parameters.
        click(editor, "cmdParseVal");
        EXPECT_EQ(text(editor, "lblParseVal"), QString());
        // The student selects a1*exp(a2*z) with the keyboard.
        equationBox->setFocus();
        QTest::keyClick(equationBox, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(equationBox, Qt::Key_Right, Qt::ShiftModifier);
        click(editor, "cmdParseVal");
        EXPECT_EQ(text(editor, "lblParseVal"), QStringLiteral("3.274923"));
        EXPECT_FALSE(equationBox->textCursor().hasSelection());

        // sqrt(z) at Z = -4: an error, then 0 with the square root mapped.
        EXPECT_FALSE(child<QCheckBox>(editor, "chkMapRoot")->isChecked());
        typeEquation(editor, {"sqrt(z)"});
        retype(box(editor, "txtNterms"), "0");
        retype(box(editor, "txtZVar"), "-4");
        click(editor, "cmdParseVal");
        QTest::mouseClick(child<QCheckBox>(editor, "chkMapRoot"), Qt::LeftButton);
        click(editor, "cmdParseVal");
        EXPECT_EQ(text(editor, "lblParseVal"), QStringLiteral("0"));
        click(editor, "cmdCancel");
    });
    EXPECT_EQ(texts(),
              (QStringList{"Inconsistent fitting function--there are incorrect parameters in function",
                           "can't take square root of neg number in Funcp"}));
    inEditor(home, [](QDialog& editor) {
        EXPECT_FALSE(child<QCheckBox>(editor, "chkMapRoot")->isChecked()) << "unchecked at every opening";
        click(editor, "cmdCancel");
    });
}

TEST_F(UserFunctionScreens, RefusalsKeepTheEditorOpenAndCancelKeepsThePreviousFunction) {
    FrmHome& home = withWorkedExample();
    chooseBuiltIn(home, "optFitFunc_2", {"4", "-0.2"});
    const DataStore before = store();
    inEditor(home, [](QDialog& editor) {
        typeEquation(editor, WorkedExample);
        click(editor, "cmdContinue");
        typeParameters(editor, {"4", "x"});
        click(editor, "cmdContinue");
        EXPECT_EQ(editor.focusWidget(), box(editor, "txtParamVal_1"));
        retype(box(editor, "txtParamVal_1"), "-0.2");
        child<QCheckBox>(editor, "chkPrm_0")->click();
        child<QCheckBox>(editor, "chkPrm_1")->click();
        click(editor, "cmdContinue");
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.focusWidget(), child<QCheckBox>(editor, "chkPrm_1"));
        click(editor, "cmdCancel");
    });
    EXPECT_EQ(texts(), (QStringList{"Data Entry Error:  Number of parameters in fitting function not set.",
                                    "Data entry error, please try again",
                                    "At least one parameter must be allowed to vary"}));
    EXPECT_TRUE(session().UserFnCancelled);
    EXPECT_FALSE(session().UserFnInUse);
    EXPECT_EQ(store().FunctionNumber, 3);
    EXPECT_EQ(store().InitialParams, before.InitialParams);
    EXPECT_EQ(store().UserFunctionText, before.UserFunctionText);
    // The fitting function dialog shows the exponential again.
    scripted.dialogs.onModal([](QDialog& dialog) {
        dialog.show();
        EXPECT_TRUE(child<QRadioButton>(dialog, "optFitFunc_2")->isChecked());
        click(dialog, "cmdCancel");
        return dialog.result();
    });
    click(home, "cmdFctn");
}

TEST_F(UserFunctionScreens, TooFewDerivativeLinesFailTheFitWithTheEvaluatorsReason) {
    FrmHome& home = withWorkedExample();
    chooseBuiltIn(home, "optFitFunc_2", {"4", "-0.2"});
    fitWithF5(home);
    const Params fitted = store().FitParams;
    inEditor(home, [](QDialog& editor) {
        typeEquation(editor, WorkedExample.mid(0, 2)); // no derivative by a2
        typeParameters(editor, {"4", "-0.2"});
        click(editor, "cmdContinue");
    });
    EXPECT_TRUE(texts().isEmpty()) << "Continue accepts it";
    const QStringList report = fitWithF5(home);
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts()[0].startsWith(QStringLiteral("chisq:  -1\r\n"))) << texts()[0].toStdString();
    EXPECT_TRUE(texts()[0].endsWith(QStringLiteral(": cannot calculate analytic deriv")))
        << texts()[0].toStdString();
    EXPECT_EQ(store().FitParams, fitted) << "the results of the last fit stay";
    EXPECT_FALSE(session().FitDone);
    EXPECT_TRUE(report.isEmpty());
}

// NIST StRD sets typed into the editor and fitted from their first start: the report prints the
// certified values to every digit it shows.
TEST_F(UserFunctionScreens, NistSetsTypedIntoTheEditorReachTheirCertifiedValues) {
    const struct {
        const char* set;
        const char* model;
        int start;
        // The digits of the values and of the errors that the 32-bit engine reaches and the report
        // prints (it prints four of a value, at most three of an error).
        int valueDigits, errorDigits;
    } cases[] = {
        {"Misra1a", "a1*(1-exp(-a2*z))", 1, 4, 3},
        {"Thurber", "(a1+a2*z+a3*z^2+a4*z^3)/(1+a5*z+a6*z^2+a7*z^3)", 2, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        const testsupport::StrdSet set = testsupport::loadStrd(c.set);
        FrmHome& home = withPoints(set.x, set.y, 0);
        QStringList estimates;
        for (const auto& p : set.parameters)
            estimates << QString::number(c.start == 1 ? p.start1 : p.start2, 'g', 9);
        inEditor(home, [&](QDialog& editor) {
            typeEquation(editor, {c.model});
            typeParameters(editor, estimates);
            click(editor, "optNumDeriv");
            click(editor, "cmdContinue");
        });
        const QStringList report = fitWithF5(home);
        for (std::size_t k = 0; k < set.parameters.size(); ++k) {
            const QString line = row(report, QStringLiteral("a%1").arg(k + 1));
            const QStringList cells = line.split(u'|');
            ASSERT_EQ(cells.size(), 5) << line.toStdString();
            const auto& p = set.parameters[k];
            const auto rounded = [](double v, int digits) { return QString::number(v, 'e', digits - 1); };
            EXPECT_EQ(rounded(cells[1].trimmed().toDouble(), c.valueDigits),
                      rounded(p.certified, c.valueDigits))
                << line.toStdString();
            EXPECT_EQ(rounded(cells[3].trimmed().toDouble(), c.errorDigits),
                      rounded(p.certifiedSd, c.errorDigits))
                << line.toStdString();
        }
        EXPECT_TRUE(texts().isEmpty()) << texts().join('\n').toStdString();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(UserFunctionScreens, TheShelfListsLoadsAndReceivesSavedFunctions) {
    FrmHome& home = withWorkedExample();
    const QString shelf = QDir(userData.path()).filePath(QStringLiteral("fit_tests/functions"));
    inEditor(home, [this, &shelf](QDialog& editor) {
        auto* list = child<QTreeWidget>(editor, "lstShelf");
        ASSERT_EQ(list->topLevelItemCount(), 4);
        QTreeWidgetItem* lorentzian = list->topLevelItem(2);
        EXPECT_EQ(lorentzian->text(0), QStringLiteral("Lorentzian"));
        EXPECT_EQ(lorentzian->text(1), QStringLiteral("a1/(1+((z-a2)/a3)^2)+a4"));
        doubleClick(*list, lorentzian);
        EXPECT_EQ(equation(editor).split('\n').first(), QStringLiteral("a1/(1+((z-a2)/a3)^2)+a4"));
        EXPECT_EQ(equation(editor).split('\n').size(), 6);

        // Twelve lines typed: the file keeps eleven, and the shelf shows it.
        QStringList lines{"a1+a2*z"};
        for (int i = 1; i <= 11; ++i)
            lines << QStringLiteral("%1").arg(i);
        typeEquation(editor, lines);
        scripted.dialogs.chooseFile(QDir(shelf).filePath(QStringLiteral("Line.eqf")));
        click(editor, "cmdSaveEq");
        EXPECT_EQ(scripted.dialogs.transcript().back().file.directory, shelf);
        ASSERT_EQ(list->topLevelItemCount(), 5);
        EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral("Line"));
        doubleClick(*list, list->topLevelItem(2));
        EXPECT_EQ(equation(editor), (lines.mid(0, 11).join('\n') + '\n'));

        // Open Eq File cancelled: the file's own message, and the box as it was.
        scripted.dialogs.cancelFile();
        click(editor, "cmdEqFile");
        EXPECT_EQ(scripted.dialogs.transcript().back().title, QStringLiteral("TextFile Object Demo"));
        EXPECT_EQ(equation(editor).split('\n').size(), 12);
        click(editor, "cmdCancel");
    });
}

TEST_F(UserFunctionScreens, TessalyHasNoUserFunction) {
    startAtHome(Edition::Linear);
    EXPECT_FALSE(screens().hasDialog(DialogId::UserFunction));
    EXPECT_FALSE(QDir(QDir(userData.path()).filePath(QStringLiteral("fit_tests/functions"))).exists());
    FrmHome& home = *screens().loadedAs<FrmHome>(ScreenId::Home);
    scripted.dialogs.onModal([](QDialog& dialog) {
        dialog.show();
        EXPECT_EQ(child<QRadioButton>(dialog, "optFitFunc_10")->text(), QStringLiteral("Special In&verse:"));
        click(dialog, "optFitFunc_10");
        EXPECT_FALSE(child<QLabel>(dialog, "lblSpecFunc")->isVisible());
        retype(child<QLineEdit>(dialog, "txtPrm_0"), "1");
        retype(child<QLineEdit>(dialog, "txtPrm_1"), "2");
        retype(child<QLineEdit>(dialog, "txtPrm_2"), "3");
        click(dialog, "cmdContinue");
        return dialog.result();
    });
    click(home, "cmdFctn");
    EXPECT_EQ(store().FunctionNumber, 11);
    EXPECT_EQ(store().ParamCount, 3);
}

} // namespace
} // namespace frontend
