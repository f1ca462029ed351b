// The fit driver: the checks when the fit screen becomes active, and a run that calls one engine
// through the adapter (engines.h), records its results in the data set and builds the report. It
// shows its messages through Dialogs and knows nothing of the fit screen's widgets.
#ifndef FRONTEND_FIT_FIT_DRIVER_H
#define FRONTEND_FIT_FIT_DRIVER_H

#include "fit/engines.h"
#include "fit/fit_state.h"
#include "fit/report_builder.h"
#include "platform/dialogs.h"

#include <functional>

namespace frontend {

struct Activation {
    bool stopped = false;       // a check stopped the activation: nothing after it was done
    bool sendHome = false;      // at least one check asks for the home screen
    bool runMenuApplies = true; // false when the function cannot be fitted as the Run menu would say
};

class FitDriver {
  public:
    FitDriver(Edition edition, DataSet& dataSet, Dialogs& dialogs, FitEngines& engines);

    // What the fit screen does every time it becomes active: copy the data, error modes and function
    // out of the data set, choose the report, check the data. Every failed check shows its message;
    // the checks on the data go on after a failure, so several messages can follow each other.
    Activation activate();

    // One run (F5 or the Run menu): true when the fit succeeded, its results are the data set's and
    // the report is rebuilt. A failure shows its messages and leaves the data set, the result, the
    // report and FitDone alone.
    bool run();

    // The empty report of a screen that shows no fit.
    void clearReport();
    // Builds the report of the last run again in `mode` (the RTF export builds the full report),
    // with the messages a build shows.
    void buildReport(std::int16_t mode);

    FitState& state() { return state_; }
    const FitState& state() const { return state_; }
    const BuiltReport& report() const { return report_; }
    std::int16_t reportMode() const { return state_.options.fullReport ? FullReport : SummaryReport; }
    // What the report says besides the fit, for the report of this screen and the report's copies
    // (printing, PDF, RTF).
    ReportContext reportContext() const;

    // Where the report lays out its pages and which day it is (tests fix both).
    void setPage(const PageGeometry& page) { page_ = page; }
    void setToday(std::function<QDate()> today) { today_ = std::move(today); }

  private:
    bool linear() const { return edition_ == Edition::Linear; }
    // Where the Y errors that trapzero refuses begin: the first such point, for the refusal's message.
    QString firstZeroYErrorPoint();
    FitRequest request() const;
    void showRunError(const FitOutcome& outcome, FitEngine engine);

    Edition edition_;
    DataSet& dataSet_;
    Dialogs& dialogs_;
    FitEngines& engines_;
    FitState state_;
    PageGeometry page_;
    std::function<QDate()> today_;
    BuiltReport report_;
};

} // namespace frontend

#endif
