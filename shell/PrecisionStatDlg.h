// 精度统计: how many new plane points fall into each one-centimetre class of point error, as a bar or a
// line chart.
#pragma once
#include <QDialog>
#include <QWidget>
#include <memory>

class CBreskDoc;
class CGraph;
class QPushButton;

// The white frame the chart is drawn in: it paints the dialog's current chart whenever it paints, so
// the chart survives being covered; without a chart (before the dialog is set up) it is white.
class CGraphFrame : public QWidget {
    Q_OBJECT
public:
    explicit CGraphFrame(QWidget* parent = nullptr);
    // The chart to paint (not owned), or nullptr.
    void SetGraph(CGraph* graph);
    CGraph* Graph() const { return m_Graph; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CGraph* m_Graph = nullptr;
};

class CPrecisionStatDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPrecisionStatDlg(CBreskDoc& doc, QWidget* parent = nullptr);
    ~CPrecisionStatDlg() override;

    // The dialog opens showing the bar chart (直方图), its first choice.
    bool OnInitDialog();
    // Builds the chart anew from the document: kind nType (0 bar, 1 line) in tick-scale mode, titled
    // "精度统计图", "点位误差" and "点数", one series per class labelled "1" .. "9", ">9(cm)" holding its
    // count, a tick step of ceil(points / 10) and ten ticks.
    void BuildGraph(int nType);
    // 直方图 and 线形图: the chart is built again and the frame repainted.
    void OnHistogram();
    void OnLineChart();

    CGraph* Graph() const { return m_Graph.get(); }
    CGraphFrame* m_GraphFrame = nullptr;
    QPushButton* m_LineButton = nullptr;
    QPushButton* m_HistogramButton = nullptr;
    QPushButton* m_BackButton = nullptr;

private:
    CBreskDoc& m_Doc;
    std::unique_ptr<CGraph> m_Graph;
};

// Runs the dialog modally (bresk::RunModal) on the document.
void RunPrecisionStatDlg(CBreskDoc& doc, QWidget* parent);
