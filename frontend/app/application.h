// The application object: one run of the front end, assembled. It receives the edition from the main
// program and the platform services, owns the session record, the data store and the data-set model
// over them, the fit engines and the way between the screens, and registers every screen and dialog
// of this build with exactly the services and models each one uses.
#ifndef FRONTEND_APP_APPLICATION_H
#define FRONTEND_APP_APPLICATION_H

#include "data/error_modes.h"
#include "fit/engines.h"
#include "fit/function_shelf.h"
#include "platform/services.h"
#include "screens/main_screen.h"
#include "session/data_set.h"

namespace frontend {

class Application final {
  public:
    // programFolder is where the icons, function pictures and help pages lie (AppPath).
    Application(Edition edition, Services services, const QString& programFolder);

    // The start-up routine: resets the session and the error modes and shows the start screen. The
    // non-linear edition's first start also puts the shipped functions on the user's shelf.
    void start();

    // What the program is made of, for the main program and for tests that assemble a screen themselves.
    Navigator& navigator() { return navigator_; }
    const ScreenContext& context() const { return context_; }
    Session& session() { return session_; }
    DataStore& store() { return store_; }
    DataSet& dataSet() { return dataSet_; }
    const DataSet& dataSet() const { return dataSet_; }

  private:
    void registerScreens();

    Services services_;
    QString programFolder_;
    Session session_;
    DataStore store_;
    DataSet dataSet_{session_, store_};
    ErrorModeMemory errorModeMemory_;
    FitEngines engines_;
    // The user's saved functions (the non-linear edition's user-function editor).
    FunctionShelf shelf_{FunctionShelf::UserFolder()};
    ScreenContext context_;
    // Declared last, so that the screens it holds go before the models and the context they use.
    Navigator navigator_;
};

} // namespace frontend

#endif
