// The sample projects computed as a surveyor computes them: opened, misclosures (F2), adjustment (F4)
// and the report tables; then run through the adjustment wizard, twice. The misclosures, the adjusted
// points, the unit-weight errors and every report table stay as recorded in tests/data/results, and the
// project file written after all of it holds the bytes that were read.
#include "Numbers.h"
#include "Profile.h"
#include "RecordingUi.h"
#include "Reduction.h"
#include "ReportItems.h"
#include "ReportTables.h"
#include "TestUtil.h"
#include "breskDoc.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

using bresk::Format;

namespace {

void Cells(std::ostringstream& out, const char* what, const std::vector<std::string>& cells) {
    out << what;
    for (const std::string& c : cells) out << '|' << c;
    out << '\n';
}

// Everything the computations produced, one fact a line. Lines starting with '~' carry numbers that are
// compared to a micrometre (the report prints four decimals); the others are compared as text.
std::string Results(const CBreskDoc& doc, const CReportTables& t) {
    std::ostringstream out;
    for (const CMisclosureRow& r : doc.m_MisclosureRows)
        Cells(out, "misclosure", {r.m_Text[0], r.m_Text[1], r.m_Text[2], r.m_Text[3], std::to_string(r.m_Image)});
    for (const std::string& line : doc.m_ClosureLines) Cells(out, "closure", {line});
    out << Format("~m0|%.6f|%.6f\n", doc.m_PlaneM0, doc.m_HeightM0);
    for (const CStation& st : doc.m_Stations)
        out << Format("~point|%.6f|%.6f|%.6f", st.m_X, st.m_Y, st.m_H) << '|' << st.m_Name << '\n';
    for (const CDirectionRow& r : t.m_DirectionRows)
        Cells(out, "direction", {r.m_Station, r.m_Target, r.m_Direction, r.m_Correction, r.m_Result, r.m_Remark});
    for (const CDistanceRow& r : t.m_DistanceRows)
        Cells(out, "distance",
              {r.m_Station, r.m_Target, r.m_Distance, r.m_Correction, r.m_Result, r.m_Azimuth, r.m_Remark});
    for (const CTrigHeightRow& r : t.m_TrigHeightRows)
        Cells(out, "trig",
              {r.m_Station, r.m_Target, r.m_Distance, r.m_VerticalAngle, r.m_InstrumentHeight, r.m_TargetHeight});
    for (const CLevelRow& r : t.m_LevelRows)
        Cells(out, "level", {r.m_From, r.m_To, r.m_Length, r.m_HeightDiff, r.m_Remark});
    for (const CPointErrorRow& r : t.m_PointErrorRows)
        Cells(out, "pointerror",
              {r.m_Point, r.m_MajorAxis, r.m_MinorAxis, r.m_MajorAzimuth, r.m_PointError, r.m_Remark});
    for (const CHeightResultRow& r : t.m_HeightResultRows)
        Cells(out, "height", {r.m_Point, r.m_Correction, r.m_CorrectedDiff, r.m_HeightError, r.m_Height, r.m_Remark});
    for (const CRelativeErrorRow& r : t.m_RelativeErrorRows)
        Cells(out, "relative", {r.m_From, r.m_To, r.m_MT, r.m_MD, r.m_Ratio, r.m_Azimuth, r.m_Distance, r.m_Remark});
    for (const CControlPointRow& r : t.m_ControlPointRows)
        Cells(out, "control", {r.m_Point, r.m_X, r.m_Y, r.m_H, r.m_Remark});
    for (const auto& table : t.m_CustomTables)
        for (const std::vector<std::string>& row : table->m_Rows) Cells(out, table->m_Title.c_str(), row);
    return out.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, '|');) fields.push_back(f);
    return fields;
}

// The recorded results against these, line by line.
void ExpectRecorded(const std::string& recorded, const std::string& now) {
    const std::vector<std::string> a = Lines(recorded), b = Lines(now);
    ASSERT_EQ(a.size(), b.size()) << now;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].empty() || a[i][0] != '~') {
            EXPECT_EQ(a[i], b[i]) << "line " << i + 1;
            continue;
        }
        const std::vector<std::string> x = Split(a[i]), y = Split(b[i]);
        ASSERT_EQ(x.size(), y.size()) << "line " << i + 1 << ": " << b[i];
        EXPECT_EQ(x[0], y[0]) << "line " << i + 1;
        for (size_t k = 1; k < x.size(); ++k) {
            char *endX = nullptr, *endY = nullptr;
            const double u = std::strtod(x[k].c_str(), &endX), v = std::strtod(y[k].c_str(), &endY);
            if (*endX || *endY || x[k].empty())
                EXPECT_EQ(x[k], y[k]) << "line " << i + 1;
            else
                EXPECT_NEAR(u, v, 1.5e-6) << "line " << i + 1 << ": " << b[i];
        }
    }
}

// The recorded results of one sample: the part after "[open]" or "[wizard]" up to the next part.
std::string Recorded(const std::string& example, const std::string& part) {
    const std::string all = testutil::ReadBytes(testutil::SourcePath("tests/data/results/" + example + ".txt"));
    const std::string head = "[" + part + "]\n";
    const size_t from = all.find(head);
    if (from == std::string::npos) return "<no " + part + " part>";
    const size_t begin = from + head.size();
    const size_t end = all.find("\n[", begin);
    return all.substr(begin, end == std::string::npos ? std::string::npos : end + 1 - begin);
}

// A levelling table and a two-point table of the report properties, each with the height items.
void AddCustomTables(CReportTables& t) {
    t.m_ShowCustomTables = true;
    t.m_CustomTables.push_back(MakeCustomReportTable(
        {"水准手簿", kLevellingTable, {"测段距离m", "测段高差m", "高差改正数m", "高差平差值m", "高程H"}}));
    t.m_CustomTables.push_back(
        MakeCustomReportTable({"高差表", kTwoPointTable, {"边长观测值m", "测段高差m", "高差改正数m", "高差平差值m"}}));
}

class ExampleResults : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        savedReduction_ = CurrentPrelimReductionOptions();
        savedProfile_ = bresk::SetProfile(&profile_);
    }
    void TearDown() override {
        SetPrelimReductionGlobals(savedReduction_);
        bresk::SetProfile(savedProfile_);
    }

private:
    bresk::CMemoryProfile profile_;
    CPrelimReductionOptions savedReduction_;
    bresk::CProfile* savedProfile_ = nullptr;
};

}  // namespace

TEST_P(ExampleResults, StayAsRecordedAndTheFileAsRead) {
    const std::string name = GetParam();
    const std::string source = testutil::SourcePath("examples/" + name + ".txt");
    const std::string bytes = testutil::ReadBytes(source);
    testutil::TempDir dir;
    const std::string path = dir.File(name + ".txt");
    testutil::WriteBytes(path, bytes);

    CWizardFileUi ui;
    ui.path = path;
    CReportTables tables;
    AddCustomTables(tables);
    CBreskDoc doc;
    doc.m_ReportTables = &tables;
    doc.DeleteContents();

    ASSERT_TRUE(doc.OpenDataFile(path));
    doc.OnCalcMisclosure();
    doc.OnCalcLsq();
    doc.BuildReportTables();
    EXPECT_TRUE(ui.Texts().empty()) << ui.Texts()[0];
    const std::string opened = Results(doc, tables);
    {
        SCOPED_TRACE("open, F2, F4");
        ExpectRecorded(Recorded(name, "open"), opened);
    }
    ASSERT_TRUE(doc.OnFileSaveData());
    EXPECT_EQ(testutil::FirstDifference(bytes, testutil::ReadBytes(path)), "") << "saved after open, F2, F4";

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("wizard run " + std::to_string(run));
        doc.OnFileLsqWizard();
        doc.BuildReportTables();
        EXPECT_TRUE(ui.Texts().empty()) << ui.Texts()[0];
        ExpectRecorded(Recorded(name, "wizard"), Results(doc, tables));
        EXPECT_EQ(testutil::FirstDifference(bytes, testutil::ReadBytes(path)), "");
    }
    doc.m_ReportTables = nullptr;
    // After a change meant to alter the results, this is the recorded file's new content to judge.
    if (::testing::Test::HasFailure()) std::cout << "[open]\n" << opened << "[wizard]\n" << Results(doc, tables);
}

INSTANTIATE_TEST_SUITE_P(Samples, ExampleResults,
                         ::testing::Values("combined", "levelling", "traverse", "triangulation"));
