// Time of opening awkward project files in the started application (offscreen, every message box
// answered at once): many points of one name ("A,00"), points without a name (",00", a spreadsheet that
// lost its name column), observation lines whose station is no point, and for comparison a generated
// levelling network (tests/support/GeneratedNetwork.h). Opening reads, validates (selecting the rows of
// the problems in the station pane and showing one message), counts, and computes the approximations.
//
// Run one case at a time (--benchmark_filter=.../100000$) to read the peak memory of that case alone.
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
