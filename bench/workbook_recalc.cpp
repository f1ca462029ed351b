// Recalculating a sheet of 16000 rows with three columns of formulas after one change at the top:
// B = A * $F$1, C = the running total of B (a chain 16000 long), D = (B - $F$2)^2 with
// F2 = AVERAGE(B1:B16000). Changing F1 recalculates all 48001 formulas; changing A1 the chain, the
// average and every D.
#include <benchmark/benchmark.h>

#include "spreadsheet/workbook.h"

namespace {

using namespace frontend::spreadsheet;

constexpr int Rows = 16000;

void Type(Workbook& book, int row, int col, const QString& text) {
    if (book.setCellText(1, {row, col}, text)) std::abort();
}

void FillSheet(Workbook& book) {
    std::vector<std::vector<Value>> data;
    for (int row = 1; row <= Rows; ++row)
        data.push_back({Value::Number(0.001 * row)});
    book.setValues(1, {1, 1}, data, "Data");
    Type(book, 1, 6, "2");
    Type(book, 2, 6, "=AVERAGE(B1:B16000)");
    Type(book, 1, 2, "=A1*$F$1");
    Type(book, 1, 3, "=B1");
    Type(book, 2, 3, "=C1+B2");
    Type(book, 1, 4, "=(B1-$F$2)^2");
    book.fillDown(1, {1, 2, Rows, 2});
    book.fillDown(1, {2, 3, Rows, 3});
    book.fillDown(1, {1, 4, Rows, 4});
}

// Gives one cell a new number again and again, each time recalculating what depends on it.
void ChangeRepeatedly(benchmark::State& state, CellPos cell) {
    Workbook book;
    FillSheet(book);
    double number = 2;
    for (auto _ : state) {
        number += 1;
        book.setCellValue(1, cell, Value::Number(number));
        benchmark::DoNotOptimize(book.value(1, Rows, 3));
    }
}

void BM_RecalculateAllAfterTheFactorChanges(benchmark::State& state) {
    ChangeRepeatedly(state, {1, 6});
}
BENCHMARK(BM_RecalculateAllAfterTheFactorChanges)->Unit(benchmark::kMillisecond);

void BM_RecalculateAfterTheFirstValueChanges(benchmark::State& state) {
    ChangeRepeatedly(state, {1, 1});
}
BENCHMARK(BM_RecalculateAfterTheFirstValueChanges)->Unit(benchmark::kMillisecond);

// A change that nothing depends on: only the cell itself.
void BM_ChangeOfAnUnreadCell(benchmark::State& state) {
    ChangeRepeatedly(state, {1, 10});
}
BENCHMARK(BM_ChangeOfAnUnreadCell)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
