/*
 * Builds and shows the 精度统计 chart. The dialog owns the current CGraph and hands CGraphFrame a
 * pointer it does not own; the frame paints that chart on white at each paint. Each button press
 * rebuilds the chart from the document's point-error classes. RunPrecisionStatDlg builds the bar
 * chart before the dialog runs modally.
 */
#include "PrecisionStatDlg.h"

#include "DialogUnits.h"
#include "Graph.h"
#include "ModalRunner.h"
#include "PrecisionStat.h"
#include "breskDoc.h"

#include <QPainter>
#include <QPushButton>

CGraphFrame::CGraphFrame(QWidget* parent) : QWidget(parent) {}

void CGraphFrame::SetGraph(CGraph* graph) {
    m_Graph = graph;
    // update() schedules a repaint, so the new chart, or the plain white frame when graph is null,
    // appears.
    update();
}

void CGraphFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_Graph) {
        p.setPen(Qt::black);
        m_Graph->DrawGraph(p, size());
    }
}

CPrecisionStatDlg::CPrecisionStatDlg(CBreskDoc& doc, QWidget* parent) : QDialog(parent), m_Doc(doc) {
    setWindowTitle(QStringLiteral("精度统计"));
    setFixedSize(bresk::DluToPixels(font(), 243, 154));
    m_GraphFrame = new CGraphFrame(this);
    bresk::PlaceInDlu(m_GraphFrame, 3, 5, 184, 142);
    m_LineButton = new QPushButton(QStringLiteral("线形图"), this);
    bresk::PlaceInDlu(m_LineButton, 191, 77, 50, 14);
    m_HistogramButton = new QPushButton(QStringLiteral("直方图"), this);
    bresk::PlaceInDlu(m_HistogramButton, 191, 104, 50, 14);
    m_BackButton = new QPushButton(QStringLiteral("返回"), this);
    bresk::PlaceInDlu(m_BackButton, 191, 131, 50, 14);
    connect(m_LineButton, &QPushButton::clicked, this, &CPrecisionStatDlg::OnLineChart);
    connect(m_HistogramButton, &QPushButton::clicked, this, &CPrecisionStatDlg::OnHistogram);
    connect(m_BackButton, &QPushButton::clicked, this, &QDialog::reject);
}

CPrecisionStatDlg::~CPrecisionStatDlg() {
    // The frame is cleared before m_Graph's unique_ptr frees the chart, so a late paint never
    // reaches a freed chart.
    m_GraphFrame->SetGraph(nullptr);
}

bool CPrecisionStatDlg::OnInitDialog() {
    OnHistogram();
    return true;
}

void CPrecisionStatDlg::BuildGraph(int nType) {
    // The frame drops the old chart before make_unique replaces and frees it, so it never holds a
    // dangling pointer.
    m_GraphFrame->SetGraph(nullptr);
    m_Graph = std::make_unique<CGraph>(nType, 1);
    m_Graph->SetGraphTitle(QStringLiteral("精度统计图"));
    m_Graph->SetXAxisTitle(QStringLiteral("点位误差"));
    m_Graph->SetYAxisTitle(QStringLiteral("点数"));
    const int step = PrecisionTickStep(m_Doc.m_PointCount);
    m_Graph->SetTickStep(step);
    // The axis tops out at ten steps: with a step of 3 it runs to 30.
    m_Graph->SetMaxValue(10 * step);
    m_Graph->SetXLabelAngle(0);
    const std::array<int, 10> counts = PointErrorClasses(m_Doc);
    for (int k = 0; k < 10; ++k) {
        auto series = std::make_unique<CGraphSeries>();
        // Classes 0 to 8 are labelled 1 to 9; the tenth class holds every error above 9 cm.
        series->SetLabel(k < 9 ? QString::number(k + 1) : QStringLiteral(">9(cm)"));
        series->SetValue(0, counts[k]);
        m_Graph->AddSeries(std::move(series));
    }
    m_GraphFrame->SetGraph(m_Graph.get());
}

void CPrecisionStatDlg::OnHistogram() { BuildGraph(CGraph::kBar); }
void CPrecisionStatDlg::OnLineChart() { BuildGraph(CGraph::kLine); }

void RunPrecisionStatDlg(CBreskDoc& doc, QWidget* parent) {
    CPrecisionStatDlg dlg(doc, parent);
    dlg.OnInitDialog();
    bresk::RunModal(dlg);
}
