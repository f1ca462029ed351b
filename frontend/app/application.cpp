/*
 * Assembles the front end from its services. The constructor sets the product word on the dialogs
 * and registers with the navigator one factory for each screen and dialog; start then runs the
 * start-up routine and shows the start screen. Each factory captures the application and hands its
 * screen the shared context, session and data set, plus only the engines, stores and services that
 * screen takes, so every screen works on the same models.
 */
#include "app/application.h"

#include "data/frm_data.h"
#include "data/frm_error_mode.h"
#include "fit/frm_fit.h"
#include "fit/frm_fit_fn.h"
#include "fit/frm_parser.h"
#include "graphsetup/frm_pgplot.h"
#include "session/helpers.h"
#include "spreadsheet/frm_spread.h"
#include "start/frm_about.h"
#include "start/frm_home.h"
#include "start/frm_start.h"

namespace frontend {

// Members are built in declaration order, whatever this list says, so context_ is handed a
// reference to navigator_ before navigator_ itself is constructed.
Application::Application(Edition edition, Services services, const QString& programFolder)
    : services_(services),
      programFolder_(programFolder), context_{navigator_, services.dialogs, services.help, edition,
                                              ProgramPath(programFolder)},
      navigator_(services.help) {
    services_.dialogs.setProductWord(EditionWord(edition));
    registerScreens();
}

void Application::start() {
    StartUp(session_, store_, programFolder_);
    // Only the non-linear edition has a user's function shelf to stock.
    if (context_.edition == Edition::NonLinear) shelf_.stock();
    navigator_.showScreen(ScreenId::Start);
}

// The screens and dialogs of this build.
void Application::registerScreens() {
    navigator_.registerScreen(ScreenId::Start, [this] { return new FrmStart(context_, session_); });
    navigator_.registerScreen(ScreenId::Home, [this] { return new FrmHome(context_, session_, dataSet_); });
    navigator_.registerScreen(ScreenId::Data, [this] { return new FrmData(context_, session_, dataSet_); });
    navigator_.registerScreen(ScreenId::Fit, [this] {
        return new FrmFit(context_, session_, dataSet_, engines_, {services_.printers, services_.tempDir});
    });
    navigator_.registerScreen(ScreenId::Spreadsheet, [this] {
        return new FrmSpread(context_, session_, dataSet_, store_, services_.printers);
    });
    navigator_.registerScreen(ScreenId::Graph, [this] {
        return new FrmPGPlot(
            context_, session_, dataSet_,
            {services_.processes, services_.tempDir, services_.programs, services_.printers});
    });
    // In the non-linear edition the fitting-function dialog gets a hook that opens the
    // user-function dialog as its child and runs it modally; the editor is destroyed when the hook
    // returns.
    navigator_.registerDialog(DialogId::FittingFunction, [this](QWidget* parent) {
        auto dialog = std::make_unique<FrmFitFn>(context_, session_, dataSet_, parent);
        if (context_.edition == Edition::NonLinear)
            dialog->setUserFunctionEditor([this, owner = dialog.get()] {
                const std::unique_ptr<QDialog> editor = navigator_.makeDialog(DialogId::UserFunction, owner);
                context_.dialogs.runModal(*editor);
            });
        return dialog;
    });
    // The user-function dialog exists only in the non-linear edition, which is also the only
    // edition where the hook above can ask for it.
    if (context_.edition == Edition::NonLinear)
        navigator_.registerDialog(DialogId::UserFunction, [this](QWidget* parent) {
            return std::make_unique<FrmParser>(context_, session_, dataSet_, shelf_, parent);
        });
    // Both error-mode dialogs share errorModeMemory_.
    navigator_.registerDialog(DialogId::YErrorMode, [this](QWidget* parent) {
        return std::make_unique<FrmErrorMode>(context_, dataSet_, errorModeMemory_, parent);
    });
    navigator_.registerDialog(DialogId::XErrorMode, [this](QWidget* parent) {
        return std::make_unique<FrmXErrorMode>(context_, dataSet_, errorModeMemory_, parent);
    });
    navigator_.registerDialog(DialogId::About, [this](QWidget* parent) {
        return std::make_unique<FrmAbout>(context_, session_, parent);
    });
}

} // namespace frontend
