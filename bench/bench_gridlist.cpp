// Speed of the grid list on the station list of a large project: filling it, repainting a screen of
// rows, and moving the current cell down at its end.
//
// The owner holds the points (name, type, X, Y, H, instrument height, eccentric distance and angle) as
// a pane does and formats each cell when the list draws it ("%3.3d", "%2.2d", "%.4f", "%.6f"). For
// comparison, the same rows kept as ready texts (what the calculators' lists hold) are filled too.
#include "Gfxcolumnmanager.h"
#include "Gfxlistctrl.h"
#include "Gfxlisttext.h"
#include "Numbers.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

struct Point {
    std::string name;
    int type = 0;
    double x = 0, y = 0, h = 0, instHeight = 0, eccDistance = 0, eccAngle = 0;
};

std::vector<Point> MakePoints(int n) {
    std::vector<Point> points(n);
    for (int i = 0; i < n; ++i) {
        Point& p = points[i];
        p.name = (i % 7 == 0 ? "城西" : "N") + std::to_string(i + 1);
        p.type = i % 20 == 0 ? 11 : 0;
        p.x = 3000000.0 + 137.123456 * i;
        p.y = 500000.0 + 91.654321 * i;
        p.h = 40.0 + 0.0123 * i;
        p.instHeight = 1.5;
    }
    return points;
}

// The station list's cells, formatted from the points on demand.
class StationCells : public CGfxListData {
public:
    explicit StationCells(const std::vector<Point>& points) : m_Points(points) {}
    QString GetCellText(int row, int, int columnId) const override {
        using bresk::Format;
        if (columnId == 0) return QString::fromStdString(Format("%3.3d", row + 1));
        if (row >= static_cast<int>(m_Points.size())) return QString();
        const Point& p = m_Points[row];
        switch (columnId) {
        case 1: return QString::fromStdString(p.name);
        case 2: return QString::fromStdString(Format("%2.2d", p.type));
        case 3: return QString::fromStdString(Format("%.4f", p.x));
        case 4: return QString::fromStdString(Format("%.4f", p.y));
        case 5: return QString::fromStdString(Format("%.4f", p.h));
        case 6: return QString::fromStdString(Format("%.4f", p.instHeight));
        case 7: return QString::fromStdString(Format("%.4f", p.eccDistance));
        case 8: return QString::fromStdString(Format("%.6f", p.eccAngle));
        default: return QString();
        }
    }
    void SetCellText(int, int, int, const QString&) override {}

private:
    const std::vector<Point>& m_Points;
};

// A station list set up as the station pane sets it up, on a shown window of a full screen's size.
struct StationList {
    explicit StationList(CGfxListData* data, QSize size = QSize(800, 600)) : list(nullptr, 15001) {
        CGfxColumnManager* columns = list.CreateColumnManager();
        const char* headings[] = {"序号", "点名", "属性", "X(m)", "Y(m)", "H(m)", "仪器高", "偏心距", "偏心角"};
        const int widths[] = {40, 50, 50, 100, 100, 70, 70, 70, 70};
        for (int id = 0; id < 9; ++id)
            columns->AddColumn(id, QString::fromUtf8(headings[id]), QString(), GfxAlignLeft, widths[id],
                               id == 0 ? GFXCOL_ROWNUMBER : GFXCOL_DATA);
        columns->SetCurrentColumns({0, 1, 2, 3, 4, 5, 6, 7, 8});
        list.SubclassHeader();
        list.ModifyGfxStyle(0, GFXS_OWNERBITS);
        list.ApplyColumnManager();
        list.SetListData(data);
        list.SetRowHeight(17);
        list.resize(size);
        list.show();
        QCoreApplication::processEvents();
    }
    CGfxListCtrl list;
};

constexpr int kRows = 50000;

// What FillStationList does to the list: empty it, then one row per point and the entry row.
void BM_FillStationList(benchmark::State& state) {
    const std::vector<Point> points = MakePoints(static_cast<int>(state.range(0)));
    StationCells cells(points);
    StationList station(&cells);
    for (auto _ : state) {
        station.list.DeleteAllItems();
        station.list.SetItemCount(static_cast<int>(points.size()) + 1);
        benchmark::DoNotOptimize(station.list.GetItemCount());
    }
}
BENCHMARK(BM_FillStationList)->Arg(kRows)->Unit(benchmark::kMillisecond);

// The same fill with every cell kept as text, for comparison.
void BM_FillTextRows(benchmark::State& state) {
    const std::vector<Point> points = MakePoints(static_cast<int>(state.range(0)));
    StationCells formatted(points);
    for (auto _ : state) {
        CGfxListTextData texts;
        StationList station(&texts, QSize(200, 100));
        for (int r = 0; r <= static_cast<int>(points.size()); ++r) {
            station.list.InsertItem(r);
            for (int c = 0; c < 9; ++c) station.list.SetItemText(r, c, formatted.GetCellText(r, c, c));
        }
        benchmark::DoNotOptimize(station.list.GetItemCount());
    }
}
BENCHMARK(BM_FillTextRows)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// A full screen of rows (800 x 600 pixels, about 34 rows of 9 columns) painted at the list's end.
void BM_RepaintScreen(benchmark::State& state) {
    const std::vector<Point> points = MakePoints(kRows);
    StationCells cells(points);
    StationList station(&cells);
    station.list.SetItemCount(kRows + 1);
    station.list.EnsureVisible(kRows, false);
    station.list.SetItemState(kRows - 3, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
    station.list.m_CurColumn = 3;
    state.counters["rows"] = station.list.GetCountPerPage();
    for (auto _ : state) station.list.viewport()->repaint();
}
BENCHMARK(BM_RepaintScreen)->Unit(benchmark::kMillisecond);

// Down (the editor's move) from the third-to-last row and back, one move per iteration.
void BM_MoveDownAtEnd(benchmark::State& state) {
    const std::vector<Point> points = MakePoints(kRows);
    StationCells cells(points);
    StationList station(&cells);
    station.list.SetItemCount(kRows + 1);
    station.list.EnsureVisible(kRows, false);
    station.list.m_CurColumn = 3;
    const int from = kRows - 2;
    station.list.SetItemState(from, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
    for (auto _ : state) {
        const bool down = station.list.GetFocusedItem() == from;
        station.list.OnMoveCell(down ? GFXMOVE_DOWN : GFXMOVE_UP, station.list.GetFocusedItem(), 3);
    }
    if (station.list.GetFocusedItem() != from && station.list.GetFocusedItem() != from + 1)
        state.SkipWithError("the focus left the two rows");
}
BENCHMARK(BM_MoveDownAtEnd)->Unit(benchmark::kMicrosecond);

// The same move with the repaint of the two rows it changes.
void BM_MoveDownAtEndAndRepaint(benchmark::State& state) {
    const std::vector<Point> points = MakePoints(kRows);
    StationCells cells(points);
    StationList station(&cells);
    station.list.SetItemCount(kRows + 1);
    station.list.EnsureVisible(kRows, false);
    station.list.m_CurColumn = 3;
    const int from = kRows - 2;
    station.list.SetItemState(from, GFXIS_SELECTED | GFXIS_FOCUSED, GFXIS_SELECTED | GFXIS_FOCUSED);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const bool down = station.list.GetFocusedItem() == from;
        station.list.OnMoveCell(down ? GFXMOVE_DOWN : GFXMOVE_UP, station.list.GetFocusedItem(), 3);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_MoveDownAtEndAndRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
