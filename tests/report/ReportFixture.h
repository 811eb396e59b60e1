// A document with report tables lent to it, the results set by hand, for the report tests.
#pragma once
#include "NetFixture.h"
#include "RecordingUi.h"
#include "ReportSettings.h"
#include "ReportTables.h"
#include "breskDoc.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class ReportTest : public ::testing::Test {
protected:
    ReportTest() { doc.m_ReportTables = &tables; }
    ~ReportTest() override {
        doc.m_ReportTables = nullptr;
        g_Cllectchk = g_Coorchk = g_Precisionchk = g_Obserchk = g_Errorchk = 1;
        g_CoordFormat = g_DisFormat = g_HeightFormat = 4;
        g_AngleFormat = 6;
    }

    // The points, counted as validation counts them.
    void SetPoints(std::vector<CStation> points) {
        doc.m_Stations = std::move(points);
        doc.CountPoints();
    }
    // A residual table of `rows` rows with the given values of one column (1-based rows from 1).
    void SetResiduals(int column, const std::vector<double>& values) {
        const size_t rows = std::max(doc.m_Residual.GetRows(), values.size());
        CResultTable r(rows, 3);
        for (size_t i = 1; i <= doc.m_Residual.GetRows(); ++i)
            for (int c = 1; c <= 3; ++c) r.SetAt(i, c, doc.m_Residual.GetValue(i, c));
        for (size_t i = 0; i < values.size(); ++i) r.SetAt(i + 1, column, values[i]);
        doc.m_Residual = r;
    }
    void Build() { doc.BuildReportTables(); }

    CRecordingUi ui;
    CBreskDoc doc;
    CReportTables tables;
};

// The cells of a row, for comparing whole tables.
using Cells = std::vector<std::string>;
