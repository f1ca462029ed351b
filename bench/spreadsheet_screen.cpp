// The spreadsheet screen with a workbook of 16000 rows: opening it through the File menu, scrolling
// the grid a page at a time from the top to row 16000, and moving 16000 rows × 4 columns into the
// session, offscreen.
#include <benchmark/benchmark.h>

#include "app/application.h"
#include "platform/scripted_services.h"
#include "session/helpers.h"
#include "spreadsheet/frm_spread.h"
#include "spreadsheet/sheet_transfer.h"
#include "spreadsheet/spread_driver.h"
#include "spreadsheet/workbook_file.h"

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <memory>

namespace {

using namespace frontend;
using namespace frontend::spreadsheet;

constexpr int Rows = MaxPoints;

// X, its error, Y and a computed Y error (=0.05*C2) in rows 2..16001 under headings.
Workbook& Measurements() {
    static Workbook* book = [] {
        auto* made = new Workbook;
        std::vector<std::vector<Value>> rows{
            {Value::Text("x"), Value::Text("xerr"), Value::Text("y"), Value::Text("yerr")}};
        for (int i = 1; i <= Rows; ++i)
            rows.push_back({Value::Number(0.01 * i), Value::Number(0.001), Value::Number(0.001 * i * i)});
        made->setValues(1, {1, 1}, rows, "data");
        for (int row = 2; row <= Rows + 1; ++row)
            made->setCellText(1, {row, 4}, QStringLiteral("=0.05*C%1+0.01").arg(row));
        return made;
    }();
    return *book;
}

QString WriteWorkbook(const QTemporaryDir& folder) {
    const QString path = folder.filePath("measurements16000.xlsx");
    if (WriteWorkbookFile(Measurements().book(), path, WorkbookFileType::Xlsx, 1)) return {};
    return path;
}

// A run of the program at its spreadsheet screen.
struct SpreadsheetRun {
    explicit SpreadsheetRun(const QString& folder)
        : scripted(folder),
          app(Edition::NonLinear, scripted.services(), QCoreApplication::applicationDirPath()) {
        app.start();
        app.navigator().showScreen(ScreenId::Spreadsheet, app.navigator().loaded(ScreenId::Start));
        screen = app.navigator().loadedAs<FrmSpread>(ScreenId::Spreadsheet);
        screen->resize(900, 640);
    }
    void open(const QString& path) {
        scripted.dialogs.chooseFile(path);
        screen->findChild<QAction*>("mnuFileOpen")->trigger();
        benchmark::DoNotOptimize(screen->grid().viewport()->grab());
    }

    ScriptedServices scripted;
    Application app;
    FrmSpread* screen = nullptr;
};

void BM_OpenWorkbook16000(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = WriteWorkbook(folder);
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<SpreadsheetRun>(folder.path());
        state.ResumeTiming();
        run->open(path);
        state.PauseTiming();
        if (run->screen->workbook().displayText(1, Rows + 1, 4) != "12800.01")
            state.SkipWithError("not read");
        run.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWorkbook16000)->Unit(benchmark::kMillisecond);

// One page down and a drawing of the visible cells, from the top to row 16001 and back.
void BM_ScrollSheetOnePage(benchmark::State& state) {
    QTemporaryDir folder;
    SpreadsheetRun run(folder.path());
    run.open(WriteWorkbook(folder));
    SheetView& grid = run.screen->grid();
    QScrollBar& bar = *grid.verticalScrollBar();
    // The grid scrolls by rows: the bar's value is the top row shown (from 0).
    const int last = Rows;
    for (auto _ : state) {
        bar.setValue(bar.value() >= last ? 0 : bar.value() + bar.pageStep());
        benchmark::DoNotOptimize(grid.viewport()->grab());
    }
    state.counters["pages"] = static_cast<double>(last / std::max(bar.pageStep(), 1) + 1);
}
BENCHMARK(BM_ScrollSheetOnePage)->Unit(benchmark::kMicrosecond);

// Move Selection of A2:D16001 as X, X errors, Y and Y errors into an empty session.
void BM_MoveSelection16000x4(benchmark::State& state) {
    Session session;
    DataStore store;
    StartUp(session, store, QCoreApplication::applicationDirPath());
    DataSet dataSet(session, store);
    dataSet.allowXErrors(true);
    dataSet.setYMode({YKindGiven, YSubIndividual, 0}, true);
    dataSet.setXMode({XModeIndividual, 0}, true);
    Workbook& book = Measurements();
    ScriptedDialogs dialogs;
    SpreadState spreadState;
    SheetTransfer transfer(session, dataSet, store, book, dialogs, spreadState, [&store] {
        SheetChoices choices;
        StoreSheetChoices(store, choices.names, choices.choices, OutOfStore);
        choices.choices[0] = 1; // X in A, X errors in B, Y in C, Y errors in D
        choices.choices[1] = 3;
        choices.choices[2] = 4;
        choices.choices[3] = 2;
        StoreSheetChoices(store, choices.names, choices.choices, IntoStore);
    });
    for (auto _ : state) {
        state.PauseTiming();
        dataSet.clear();
        book.setSelection(1, Selection::Of(CellRange{2, 1, Rows + 1, 4}));
        dialogs.clearTranscript();
        state.ResumeTiming();
        if (!transfer.moveSelection() || store.PointCount != Rows) state.SkipWithError("not moved");
    }
    if (store.YSigma[Rows - 1] != 12800.01f) state.SkipWithError("wrong errors");
}
BENCHMARK(BM_MoveSelection16000x4)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
