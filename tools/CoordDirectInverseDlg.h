// 坐标正反算: the plane coordinate direct and inverse calculator. In mode 反算坐标 the new point from a
// known point A, an azimuth (ddd.mmss) and a distance; in mode 反算方位角 the azimuth and distance from A
// to B. 提取坐标 fetches A and B from the project by name; 写入坐标 writes the new point into the project's
// point of the target name (and its row of the station list).
#pragma once
#include <QDialog>
#include <QString>
#include <map>
#include <string>

class CBreskDoc;
class QLabel;
class QLineEdit;
class QRadioButton;

class CCoordDirectInverseDlg : public QDialog {
    Q_OBJECT
public:
    // Control ids: the labels, the result fields, the value fields, the name fields, the mode radios and
    // the buttons.
    enum : int {
        kLabelYB = 1107, kLabelXB = 1106, kLabelYA = 1105, kLabelXA = 1104, kLabelResult1 = 1108, kLabelResult2 = 1109,
        kResult1 = 1102, kResult2 = 1103,
        kValue1 = 1096, kValue2 = 1097, kValue3 = 1098, kValue4 = 1099,
        kNameA = 1127, kNameB = 1128, kTargetName = 1130,
        kModeCoord = 1081, kModeAzimuth = 1082,
        kCompute = 1, kReturn = 2, kFetchCoord = 1092, kWriteCoord = 1161,
    };

    // doc: the project 提取坐标 and 写入坐标 use (g_BreskDoc when null).
    explicit CCoordDirectInverseDlg(QWidget* parent = nullptr, CBreskDoc* doc = nullptr);
    ~CCoordDirectInverseDlg() override;

    QWidget* Control(int id) const;
    QLineEdit* Edit(int id) const;
    QString Text(int id) const;
    bool IsCoordMode() const;

    // The value fields into the members. A field that holds no number (empty included) stops it with
    // "请键入一个数。" and gets the focus; false then, and no member changes.
    bool UpdateData();

    // The labels and name fields of the mode chosen. When the mode changes, the fields whose meaning
    // changes with it start again: the results empty, B's X and Y (or the azimuth and distance) at 0, the
    // second name and the target name empty.
    void OnModeCoord();
    void OnModeAzimuth();
    // A name typed: the disabled name field shows "A->target" (反算坐标) or the target field "A->B"
    // (反算方位角). Only the names are exchanged, so a bad number elsewhere raises no message.
    void OnChangeNameA();
    void OnChangeNameB();
    void OnChangeTargetName();
    // 计算: the result fields from the value fields. False when a field held no number or the result is
    // out of range (a message said so); the dialog stays open.
    bool OnOK();
    // 提取坐标: A's X and Y into the first two value fields and, in 反算方位角, B's into the other two
    // (the last point of each name; "%.4f").
    void OnFetchCoord();
    // 写入坐标 (反算坐标 only): computes again from the fields as they are, then writes the new point into
    // the project's first point of the target name. Nothing is written when the computation fails.
    void OnWriteCoord();

    double m_Value1 = 0;  // X of A
    double m_Value4 = 0;  // distance, or Y of B
    double m_Value2 = 0;  // Y of A
    double m_Value3 = 0;  // azimuth (ddd.mmss), or X of B
    QString m_NameA;
    QString m_NameB;
    QString m_TargetName;

public slots:
    void accept() override { OnOK(); }

private:
    QLineEdit* AddEdit(int id, bool readOnly = false);
    QLabel* AddLabel(int id, const char* text);
    // The labels and name fields of the mode; the fields whose meaning changes emptied when the mode
    // shown changes.
    void ShowMode(bool coord);

    CBreskDoc* m_Doc;
    std::map<int, QWidget*> m_Controls;
    bool m_CoordModeShown = true;  // the mode the labels and results are for
};
