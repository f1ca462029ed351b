// What the fit tests share: engines that record every call before handing it to the libraries (and
// can change what comes back), and sessions set up like the user would have set them.
#ifndef FRONTEND_FIT_TESTS_FIT_FIXTURE_H
#define FRONTEND_FIT_TESTS_FIT_FIXTURE_H

#include "fit/engines.h"
#include "fit/fit_state.h"
#include "fit/report_builder.h"
#include "session/session.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace frontend::testing {

struct EngineCall {
    QString engine;
    std::vector<float> a;         // parameters as they went in
    std::vector<std::int16_t> ia; // vary flags (empty for joliette)
    std::int16_t npts = 0, nparm = 0, nhold = 0, funcnum = 0, kind = 0, length = 0, np = 0;
    std::vector<float> sigx; // X errors as passed (lslinw: nsigx elements; joliette, lybanon: npts)
    std::int16_t nsigx = 0;
};

// The results an engine call returned, before the driver sees them; a test may change them.
struct EngineResults {
    float* a;
    float* siga;
    float* chisq;
    std::int16_t* niter; // nullptr for the linear engines
    float* yfit;
};

// The engine libraries, with every call recorded as the library took it.
class RecordingEngines final : public FitEngines {
  public:
    std::vector<EngineCall> calls;
    std::function<void(EngineResults&)> afterCall; // runs after every fit call

    QStringList engineNames() const {
        QStringList names;
        for (const EngineCall& call : calls)
            names << call.engine;
        return names;
    }

  protected:
    void callLibrary(LibraryCall& c) override {
        const bool joliette = c.engine == FitEngine::Joliette;
        std::vector<float> sigx;
        if (c.engine == FitEngine::Lslinw)
            sigx.assign(c.sigx, c.sigx + c.nsigx);
        else if (c.engine != FitEngine::Lsnonw)
            sigx.assign(c.sigx, c.sigx + c.npts);
        calls.push_back(
            {QString::fromLatin1(EngineName(c.engine)),
             {c.a, c.a + c.np},
             joliette ? std::vector<std::int16_t>{} : std::vector<std::int16_t>(c.ia, c.ia + c.np),
             c.npts,
             c.nparm,
             joliette ? std::int16_t(0) : c.nhold,
             c.funcnum,
             joliette ? std::int16_t(0) : c.kind,
             c.length,
             c.np,
             sigx,
             c.engine == FitEngine::Lslinw ? c.nsigx : std::int16_t(0)});
        FitEngines::callLibrary(c);
        if (!afterCall) return;
        EngineResults results{c.a, c.siga, &c.chisq, c.engine == FitEngine::Lsnonw ? &c.niter : nullptr,
                              c.yfit};
        afterCall(results);
    }
};

// The worked example: x = 1 ... 7, every Y error 0.05 (constant), exponential model with the
// estimates 4 and -0.2; data typed in, so the capacity is 100.
inline void LoadWorkedExample(Session& session, DataStore& store) {
    session.DataInProgram = session.YModeSet = session.FunctionChosen = session.EstimatesEntered = true;
    const std::vector<float> y{3.7141f, 2.7341f, 2.0428f, 1.496f, 1.1257f, 0.8165f, 0.6223f};
    store.Capacity = 100;
    store.PointCount = 7;
    store.X.assign(100, 0.0f);
    store.Y.assign(100, 0.0f);
    store.YSigma.assign(100, 0.0f);
    for (std::size_t i = 0; i < y.size(); ++i) {
        store.X[i] = static_cast<float>(i + 1);
        store.Y[i] = y[i];
        store.YSigma[i] = 0.05f;
    }
    store.YErrorKind = YKindGiven;
    store.YErrorSub = YSubConstant;
    store.YErrorValue = 0.05f;
    store.FunctionNumber = 3;
    store.ParamCount = 2;
    store.HeldCount = 0;
    store.VaryFlags = {1, 1};
    store.InitialParams = {4.0f, -0.2f};
}

// A fresh session of the edition with the worked example in it.
inline void SetUpWorkedExample(Session& session, DataStore& store, Edition edition) {
    StartUp(session, store, QStringLiteral("/opt/fit/"));
    session.Edition = EditionCode(edition);
    session.Names = QStringLiteral("Ada Lovelace");
    session.Experiment = QStringLiteral("Radioactive decay");
    LoadWorkedExample(session, store);
}

// n points on an exact straight line y = 1 + 2x with Y errors of 0.1.
inline void LoadLine(Session& session, DataStore& store, int n) {
    LoadWorkedExample(session, store);
    store.Capacity = static_cast<std::int16_t>(std::max(n, 100));
    store.PointCount = static_cast<std::int16_t>(n);
    store.X.assign(static_cast<std::size_t>(store.Capacity), 0.0f);
    store.Y = store.X;
    store.YSigma = store.X;
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>(i + 1);
        store.X[static_cast<std::size_t>(i)] = x;
        // alternate small offsets so that the reduced chi-square is near 1
        store.Y[static_cast<std::size_t>(i)] = 1.0f + 2.0f * x + (i % 2 == 0 ? 0.1f : -0.1f);
        store.YSigma[static_cast<std::size_t>(i)] = 0.1f;
    }
    store.YErrorValue = 0.1f;
    store.FunctionNumber = 1;
    store.InitialParams = {1.0f, 2.0f};
}

inline void SetUpLine(Session& session, DataStore& store, Edition edition, int n) {
    SetUpWorkedExample(session, store, edition);
    LoadLine(session, store, n);
}

// A fit of three points as the report receives it, set by hand: the non-linear edition, names "N",
// experiment "E", Y errors 5 % of Y, a straight line A = 1 +- 0.25 (estimate -2) and B = 0.5 +- 0.001
// (estimate 150), reduced chi-square 1.
inline void SetUpThreePointReport(FitInput& in, FitResult& r, ReportContext& context) {
    context.edition = Edition::NonLinear;
    context.names = QStringLiteral("N");
    context.experiment = QStringLiteral("E");
    context.page = LetterPage();
    context.today = QDate(2026, 1, 2);
    in.pointCount = in.capacity = 3;
    in.x = {1, 2, 3};
    in.y = {2, 4, 6};
    in.ySigma = r.reportedYSigma = {0.1f, 0.1f, 0.1f};
    r.yCalc = {2.1f, 3.9f, 6.0f};
    r.residuals = {2.0f - 2.1f, 4.0f - 3.9f, 0.0f};
    in.yMode = {YKindGiven, YSubPercentage, 0.05f};
    in.function.number = 1;
    in.function.paramCount = 2;
    r.params = {1.0f, 0.5f};
    r.paramErrors = {0.25f, 0.001f};
    in.initialParams = {-2.0f, 150.0f};
    r.chiSquare = 1;
}

} // namespace frontend::testing

#endif
