// 大地正反算: the Gauss projection calculator. Forward (B, L to x, y), inverse (x, y to B, L) and zone
// change (x, y about one central meridian to x, y about another) on the ellipsoid of the chosen
// coordinate system, in 6°, 3° or 1.5° zones. The known points are typed or opened into list 1132, 计算
// fills list 1133; both are saved to and opened from the exchange file and printed.
#pragma once
#include "CalcTable.h"
#include "OpenEdit.h"
#include "GaussCalc.h"

#include <QDialog>
#include <map>
#include <memory>

class CGfxEditTargetRegistration;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CGaussProjectionDlg;
// The Gauss projection dialog while it exists.
extern CGaussProjectionDlg* g_GaussProjectionDlg;

class CGaussProjectionDlg : public QDialog, public CGfxEditTarget {
    Q_OBJECT
public:
    static constexpr int kKnownListId = 1132;
    static constexpr int kResultListId = 1133;
    enum : int {
        kCoorSys = 1129, kZone = 1043,
        kModeForward = 1081, kModeInverse = 1082, kModeZoneChange = 1159,
        kMeridianFrom = 1096, kMeridianTo = 1097, kLabelFrom = 1104, kLabelTo = 1105,
        kYWithout = 1117, kYWith = 1014,
        kCompute = 1, kReturn = 2, kOpen = 3, kSave = 4, kPrint = 5, kClear = 6,
    };

    explicit CGaussProjectionDlg(QWidget* parent = nullptr);
    ~CGaussProjectionDlg() override;

    CCalcTable& KnownTable() { return m_KnownList; }
    CCalcTable& ResultTable() { return m_ResultList; }
    const CCalcTable& KnownTable() const { return m_KnownList; }
    const CCalcTable& ResultTable() const { return m_ResultList; }
    QWidget* Control(int id) const;
    // The mode selected: 0 正算, 1 反算, 2 换带计算.
    int Mode() const;
    // The settings the controls give now.
    gausscalc::Settings Settings() const;

    // The mode radios: each list shows the mode's columns (its rows keep their numbers, names and the
    // values of the columns that stay), and the fields the mode uses are enabled.
    void OnModeForward();
    void OnModeInverse();
    void OnModeZoneChange();
    // 计算: the result list from the known list's points. The first point that cannot be computed ends
    // the run with its message; the points before it keep their results.
    void OnOK();
    // 清空: both lists emptied to their entry rows.
    void OnClear();
    void OnOpen();
    void OnSave();
    void OnPrintPreview();

    // Edits of the known list follow the entry-row and delete rules; the result list takes edits as typed.
    bool OnEndCellEdit(int listId, int row, int displayColumn, const QString& oldText) override;

public slots:
    // The dialog's OK path runs the computation once a cell still open has taken its value.
    void accept() override {
        if (bresk::CommitOpenEdit()) OnOK();
    }

private:
    void SetMode(gausscalc::Mode mode);

    CCalcTable m_ResultList;
    CCalcTable m_KnownList;
    std::map<int, QWidget*> m_Controls;
    std::unique_ptr<CGfxEditTargetRegistration> m_Registration;
};
