// Speed of the grid list's sorting and category mode on 10,000 rows: a header click on a numeric, a
// dot-numeric and a text column (each from shuffled rows), grouping the rows into 50 categories of a
// height range with every category open, and a header click while the rows are grouped.
#include "Gfxcategorymanager.h"
#include "Gfxcolumnmanager.h"
#include "Gfxlistctrl.h"
#include "Gfxlisttext.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr int kRows = 10000;
// Column indexes of the three text cells; column 0 is the row-number column and gets no text here.
enum { kName = 1, kPath = 2, kHeight = 3 };

// Points with a name, a number path ("12.3.45") and a height in metres, as texts.
struct SortList {
    SortList() : list(nullptr, 4713) {
        CGfxColumnManager* columns = list.CreateColumnManager();
        columns->AddColumn(0, QStringLiteral("序号"), QString(), GfxAlignLeft, 40, GFXCOL_ROWNUMBER);
        columns->AddColumn(1, QStringLiteral("点名"), QString(), GfxAlignLeft, 80, GFXCOL_EDIT | GFXCOL_SORTABLE);
        columns->AddColumn(2, QStringLiteral("编号"), QString(), GfxAlignLeft, 80, GFXCOL_EDIT | GFXCOL_DOTSORT | GFXCOL_SORTABLE);
        columns->AddColumn(3, QStringLiteral("H(m)"), QString(), GfxAlignLeft, 90, GFXCOL_EDIT | GFXCOL_NUMSORT | GFXCOL_SORTABLE);
        columns->SetCurrentColumns({0, 1, 2, 3});
        list.SubclassHeader();
        list.ModifyGfxStyle(0, GFXS_OWNERBITS | GFXS_SORTHEADER);
        list.ApplyColumnManager();
        list.SetListData(&texts);
        // Fixed seed, so every run builds the same names, paths and heights.
        std::mt19937 random(2002);
        std::uniform_int_distribution<int> part(0, 99);
        std::uniform_real_distribution<double> metres(0, 5000);
        const char* prefixes[] = {"城西", "K", "N", "北山", "Q"};
        for (int row = 0; row < kRows; ++row) {
            // The item text is the 1-based row, padded to five digits: row 0 gives "00001".
            list.InsertItem(row, QString::asprintf("%5.5d", row + 1));
            // The prefix cycles through the five entries, and the number is a draw times 100 plus
            // row % 100: row 7 with a draw of 42 gives "N4207".
            list.SetItemText(row, kName, QString::fromUtf8(prefixes[row % 5]) + QString::number(part(random) * 100 + row % 100));
            // The first part is 0–19 and the other two are 0–99, for example "13.5.87", so the
            // dot-numeric sort compares its parts as numbers.
            list.SetItemText(row, kPath, QStringLiteral("%1.%2.%3").arg(part(random) % 20).arg(part(random)).arg(part(random)));
            heights.push_back(metres(random));
            list.SetItemText(row, kHeight, QString::number(heights.back(), 'f', 4));
            // The item data is the original row index, which moves with the item when rows are
            // reordered; the category callback uses it to index heights.
            list.SetItemData(row, static_cast<quintptr>(row));
        }
        list.SetRowHeight(17);
        list.resize(600, 400);
        list.show();
        // Lets the shown list handle its pending events before any timing starts.
        QCoreApplication::processEvents();
    }
    // Applies a seeded random permutation of all rows, so each timed sort starts from rows in no
    // order.
    void Shuffle(std::mt19937& random) {
        std::vector<int> order(kRows);
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
        list.ReorderItems(order);
    }
    CGfxListTextData texts;
    CGfxListCtrl list;
    // Indexed by item data, which is the original row, not the current position.
    std::vector<double> heights;  // by item data
};

void SortByColumn(benchmark::State& state, int column) {
    SortList rows;
    std::mt19937 random(7);
    for (auto _ : state) {
        // The shuffle stays outside the measured time, so only the header click is counted.
        state.PauseTiming();
        rows.Shuffle(random);
        state.ResumeTiming();
        rows.list.OnColumnClick(column);
    }
}
void BM_SortNumericColumn(benchmark::State& state) { SortByColumn(state, kHeight); }
void BM_SortDotNumericColumn(benchmark::State& state) { SortByColumn(state, kPath); }
void BM_SortTextColumn(benchmark::State& state) { SortByColumn(state, kName); }
BENCHMARK(BM_SortNumericColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortDotNumericColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortTextColumn)->Unit(benchmark::kMillisecond);

// 50 categories of 100 m of height, each open: 10,050 rows.
void GroupByHeight(SortList& rows) {
    rows.list.EnableCategoryView(true);
    CGfxCategoryManager* manager = rows.list.GetCategoryManager();
    // Fifty ranges of 100 m cover 0–5000 m, the range the heights were drawn from, so every height
    // finds a category.
    for (int k = 0; k < 50; ++k) {
        manager->AddNumberCategory(QStringLiteral("%1-%2 m").arg(k * 100).arg(k * 100 + 100), k * 100.0, k * 100.0 + 100.0);
    }
    const std::vector<double>& heights = rows.heights;
    // Captures heights by reference; this stays valid because the callback is only used while rows
    // lives.
    manager->SetItemCallback([&heights](CGfxCategoryManager* m, int item, quintptr data) {
        m->AddItemToCategory(m->FindNumberCategory(heights[data]), item);
    });
    rows.list.EnableCategoryView(true);
    // Walks from the last row up, so rows added below a category as it opens do not shift the
    // category rows still to visit.
    for (int row = rows.list.GetItemCount() - 1; row >= 0; --row)
        if (rows.list.IsCategoryRow(row)) rows.list.ToggleCategory(row);
}

void BM_GroupIntoCategories(benchmark::State& state) {
    SortList rows;
    GroupByHeight(rows);
    // Rebuilds the categories of the same rows in each iteration.
    for (auto _ : state) rows.list.GetCategoryManager()->BuildCategories(&rows.list);
    // With every category open, this is 10,000 items plus 50 category rows.
    state.counters["rows"] = rows.list.GetItemCount();
}
BENCHMARK(BM_GroupIntoCategories)->Unit(benchmark::kMillisecond);

void BM_SortWhileGrouped(benchmark::State& state) {
    SortList rows;
    GroupByHeight(rows);
    // The rows are not shuffled here, so each click sorts the grouped list in its current order.
    for (auto _ : state) rows.list.OnColumnClick(kName);
}
BENCHMARK(BM_SortWhileGrouped)->Unit(benchmark::kMillisecond);

}  // namespace
