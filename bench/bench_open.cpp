// Time of opening awkward project files in the started application (offscreen, every message box
// answered at once): many points of one name ("A,00"), points without a name (",00", a spreadsheet that
// lost its name column), observation lines whose station is no point, and for comparison a generated
// levelling network (tests/support/GeneratedNetwork.h). Opening reads, validates (selecting the rows of
// the problems in the station pane and showing one message), counts, and computes the approximations.
//
// Run one case at a time (--benchmark_filter=.../100000$) to read the peak memory of that case alone.
//
// Instructions of the measured loop (the opening and the repaint that follows it: OpenDataFile and
// processEvents under BM_OpenInWindow, inclusive), counted with
//   valgrind --tool=callgrind bench/bench_open --benchmark_filter='kind:3/n:100000/'
// at 100,000 points, before the data check bounded every value (6e3c608), before the lists kept their
// least row height and the data check quoted names only at fault, and since: one name 18.3 G, 18.6 G,
// 5.7 G; no name 15.8 G, 15.8 G, 3.0 G (each selected row asked for the line of the list's font, writing
// out the font's whole description to look it up); points of no station 0.62 G, 0.55 G, 0.54 G; the
// levelling network 11.06 G, 11.76 G, 11.59 G. The levelling network opens in less than it did (5.7 G
// against 6.3 G) and its drawing costs 1.06 G more (5.9 G against 4.8 G), all of it the blending of the
// same 590,000 glyphs of the names (2.5 G against 1.5 G, and some 0.7 s of the wall time): the drawing's
// Hei face, Noto Sans CJK SC where it is installed, which fontconfig hints slightly, has the edges of its
// glyphs blended gamma-corrected by Qt, where WenQuanYi Micro Hei, the windows' face that drew the names
// before and that fontconfig leaves unhinted, was blended plainly. With WenQuanYi as the only Chinese face
// the case takes the time it took before. The picture is the face's: the drawing keeps it.
#include "GeneratedNetwork.h"
#include "ModalRunner.h"
#include "TestUtil.h"
#include "bresk.h"
#include "breskDoc.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <benchmark/benchmark.h>
#include <clocale>
#include <cstdlib>
#include <sys/resource.h>

namespace {

double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

enum Kind { kSameName, kNoName, kNoStation, kLevelling };

std::string ProjectText(Kind kind, int n) {
    std::string text = "[STATION]\n";
    switch (kind) {
    case kSameName:
        for (int i = 0; i < n; ++i) text += "A,00\n";
        break;
    case kNoName:
        for (int i = 0; i < n; ++i) text += ",00\n";
        break;
    case kNoStation:
        text += "K1,11,1000,2000,50\nK2,11,1500,2500,60\n[OBSER]\n";
        for (int i = 0; i < n; ++i) text += bresk::Format("X%d,K1,0,500\n", i);
        break;
    case kLevelling: {
        CBreskDoc writer;
        writer.DeleteContents();
        writer.m_Stations = gen::Make(n, 2).stations;
        testutil::TempDir dir;
        writer.WriteDataFile(dir.File("p.txt"));
        return testutil::ReadBytes(dir.File("p.txt"));
    }
    }
    return text;
}

void BM_OpenInWindow(benchmark::State& state) {
    const Kind kind = static_cast<Kind>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    testutil::TempDir dir;
    const std::string path = dir.File("p.txt");
    const std::string text = ProjectText(kind, n);
    if (kind == kLevelling) testutil::WriteBytes(path, text);
    else testutil::WriteGbkText(path, text);
    size_t boxes = 0, longest = 0;
    bresk::SetModalRunner([&](QDialog& d) {
        ++boxes;
        if (auto* box = qobject_cast<QMessageBox*>(&d)) longest = std::max<size_t>(longest, box->text().size());
        return int(QDialog::Accepted);
    });
    theApp.InitInstance(QStringList{QStringLiteral("bresk")});
    for (auto _ : state) {
        theApp.Document()->OpenDataFile(path);
        QCoreApplication::processEvents();
    }
    state.counters["points"] = static_cast<double>(theApp.Document()->m_Stations.size());
    state.counters["boxes"] = static_cast<double>(boxes);
    state.counters["longestBox"] = static_cast<double>(longest);
    state.counters["peakMB"] = PeakMegabytes();
    theApp.ExitInstance();
    bresk::SetModalRunner({});
}

}  // namespace

BENCHMARK(BM_OpenInWindow)
    ->ArgNames({"kind", "n"})
    ->Args({kSameName, 2000})->Args({kSameName, 8000})->Args({kSameName, 100000})
    ->Args({kNoName, 6000})->Args({kNoName, 100000})
    ->Args({kNoStation, 100000})
    ->Args({kLevelling, 100000})
    ->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    testutil::TempDir home;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_CONFIG_HOME", home.File("config").c_str(), 1);
    setenv("XDG_CACHE_HOME", home.File("cache").c_str(), 1);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
