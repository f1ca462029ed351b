// Saving and opening a 16000-row workbook of four columns as .xlsx: X, Y and Y error as numbers
// and a computed column of formulas, under a row of headings.
#include <benchmark/benchmark.h>

#include "spreadsheet/workbook.h"
#include "spreadsheet/workbook_file.h"

#include <QTemporaryDir>

namespace {

using namespace frontend::spreadsheet;

constexpr int Rows = 16000;

void FillSheet(Workbook& book) {
    std::vector<std::vector<Value>> data{
        {Value::Text("X"), Value::Text("Y"), Value::Text("Yerr"), Value::Text("Y/X")}};
    for (int i = 1; i <= Rows; ++i)
        data.push_back(
            {Value::Number(0.01 * i), Value::Number(0.5 + 0.001 * i * i), Value::Number(0.1 + 0.0001 * i)});
    book.setValues(1, {1, 1}, data, "Data");
    if (book.setCellText(1, {2, 4}, "=B2/A2")) std::abort();
    book.fillDown(1, {2, 4, Rows + 1, 4});
}

void BM_SaveXlsx16000x4(benchmark::State& state) {
    QTemporaryDir folder;
    Workbook book;
    FillSheet(book);
    const QString path = folder.filePath("measurements.xlsx");
    for (auto _ : state)
        if (WriteWorkbookFile(book.book(), path, WorkbookFileType::Xlsx, 1))
            state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveXlsx16000x4)->Unit(benchmark::kMillisecond);

// Reading the file and adopting it (which recalculates every formula).
void BM_OpenXlsx16000x4(benchmark::State& state) {
    QTemporaryDir folder;
    Workbook written;
    FillSheet(written);
    const QString path = folder.filePath("measurements.xlsx");
    if (WriteWorkbookFile(written.book(), path, WorkbookFileType::Xlsx, 1)) std::abort();
    Workbook book;
    for (auto _ : state) {
        auto read = ReadWorkbookFile(path);
        if (!std::holds_alternative<OpenedWorkbook>(read)) {
            state.SkipWithError("open failed");
            break;
        }
        book.adopt(std::move(std::get<OpenedWorkbook>(read).book));
        benchmark::DoNotOptimize(book.value(1, Rows + 1, 4));
    }
}
BENCHMARK(BM_OpenXlsx16000x4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
