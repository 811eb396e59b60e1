// 网形分析: the network shape analysis, computed from the document when the dialog opens.
#pragma once
#include <QDialog>
#include <map>

class CBreskDoc;
class QLineEdit;

class CNetShapeAnalysisDlg : public QDialog {
    Q_OBJECT
public:
    explicit CNetShapeAnalysisDlg(CBreskDoc& doc, QWidget* parent = nullptr);
    ~CNetShapeAnalysisDlg() override;

    // Computes the figures (AnalyseNetShape) and shows them. False, every field 0 and the two weakest
    // fields empty, when the network has no point of known plane coordinates.
    bool OnInitDialog();

    // The control of a resource id (1083 最弱点, 1084 最弱边, 1085 总边长, ..., 2 返回), or nullptr.
    QWidget* Control(int id) const;

    QLineEdit* m_WeakSideEdit = nullptr;
    QLineEdit* m_WeakPointEdit = nullptr;
    double m_MaxAngle = 0;   // ddd.mmss
    double m_MaxSide = 0;    // m
    double m_MinAngle = 0;   // ddd.mmss
    double m_MeanSide = 0;   // m
    double m_MinSide = 0;    // m
    double m_TotalSide = 0;  // m

private:
    void ShowMembers();

    CBreskDoc& m_Doc;
    std::map<int, QWidget*> m_Controls;
};

// Runs the dialog modally (bresk::RunModal) on the document.
void RunNetShapeAnalysisDlg(CBreskDoc& doc, QWidget* parent);
