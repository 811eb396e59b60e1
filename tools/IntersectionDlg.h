// 解析交会: the analytic intersection calculator. One of six kinds, chosen by g_IntersectionType before
// the dialog is made: the known points A, B (and C) and the observations are typed into list 1027, 计算
// puts the new point P into the last row, 提取坐标 fetches known coordinates from the project by name,
// 打印 previews the table. The upper part of the dialog shows the kind's figure with its labels. Nothing
// is written into the project.
#pragma once
#include "CalcTable.h"
#include "OpenEdit.h"

#include <QDialog>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <map>
#include <vector>

class CBreskDoc;
class QLabel;
class QPushButton;

// The kind of the next intersection dialog, 1 to 6 (see intersection::Kind); set by the main frame's
// commands.
extern int g_IntersectionType;
class CIntersectionDlg;
// The intersection dialog while it exists.
extern CIntersectionDlg* g_IntersectionDlg;

class CIntersectionDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kListId = 1027;
    enum : int { kCompute = 1, kReturn = 2, kFetchCoord = 1092, kPrint = 1160 };

    // The kind is g_IntersectionType at construction (a number outside 1..6 gives kind 1). doc: the
    // project 提取坐标 reads (g_BreskDoc when null).
    explicit CIntersectionDlg(QWidget* parent = nullptr, CBreskDoc* doc = nullptr);
    ~CIntersectionDlg() override;

    int Kind() const { return m_Kind; }
    CCalcTable& Table() { return m_Table; }
    const CCalcTable& Table() const { return m_Table; }
    QPushButton* Button(int id) const;
    // The check of the last 计算 under the figure (the two solutions' difference with its tolerance, or the
    // misclosure of the triangle's or the resection's angles with its limit); empty when the data had
    // nothing to check or gave no point.
    QString CheckText() const;

    // 计算: commits a cell being edited, computes P from the table and writes its X and Y into the last
    // row ("%.4f"), and shows the check of redundant data. Data that give no point show the kind's
    // message and leave row P as it was; warnings are shown after P is written. The dialog stays open.
    void OnOK();
    // 提取坐标: every row whose name is a point of the project gets the point's X and Y ("%.4f").
    void OnFetchCoord();
    // 打印: the preview of the table.
    void OnPrintPreview();

    // The figure of a kind in a client area of the given size: its frame (the upper left quarter of
    // the client area), its lines and its labels, each label placed beside its point. room keeps the
    // points that far inside the frame, so that the labels beside them stay in it; em is the height of
    // the labels' font, by which the labels around the inner point are spaced.
    enum class Place { Above, Below, Left, Right, At };
    struct FigureLabel {
        QString text;
        QPoint point;
        Place place;
        QPoint offset;  // with Place::At: the label's centre relative to the point
    };
    struct Figure {
        QRect frame;
        std::vector<std::pair<QPoint, QPoint>> lines;
        std::vector<FigureLabel> labels;
    };
    static Figure KindFigure(int kind, QSize client, QMargins room = {}, int em = 14);
    // Where a label of the given size lands.
    static QRect LabelRect(const FigureLabel& label, QSize textSize);

public slots:
    // The dialog's OK path runs the computation once a cell still open has taken its value.
    void accept() override {
        if (bresk::CommitOpenEdit()) OnOK();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_Kind;
    CBreskDoc* m_Doc;
    CCalcTable m_Table;
    std::map<int, QPushButton*> m_Buttons;
    QLabel* m_Check;
};
