// 坐标变换: the four-parameter plane coordinate transformation calculator. The common points (old and new
// coordinates) in the upper list 1119 give the parameters by least squares; 转换 shows them and applies
// them to the points of the lower list 1020. Both lists end with an entry row; they are saved to and
// opened from the exchange file and printed.
#pragma once
#include "CalcTable.h"
#include "OpenEdit.h"

#include <QDialog>
#include <QStringList>
#include <map>
#include <memory>

class CBreskDoc;
class CGfxEditTargetRegistration;
class QLabel;

class CCoordTransformDlg;
// The transformation dialog while it exists.
extern CCoordTransformDlg* g_CoordTransformDlg;

class CCoordTransformDlg : public QDialog, public CGfxEditTarget {
    Q_OBJECT
public:
    static constexpr int kCommonListId = 1119;
    static constexpr int kTransformListId = 1020;
    enum : int {
        kShiftX = 1120, kShiftY = 1024, kRotation = 1025, kScale = 1026, kResiduals = 1121,
        kOpen = 1122, kSave = 1093, kConvert = 1, kReturn = 2, kFetchCoord = 3, kPrint = 4,
    };

    // doc: the project 提取坐标 reads (g_BreskDoc when null).
    explicit CCoordTransformDlg(QWidget* parent = nullptr, CBreskDoc* doc = nullptr);
    ~CCoordTransformDlg() override;

    CCalcTable& CommonTable() { return m_CommonList; }
    CCalcTable& TransformTable() { return m_TransformList; }
    const CCalcTable& CommonTable() const { return m_CommonList; }
    const CCalcTable& TransformTable() const { return m_TransformList; }
    QWidget* Control(int id) const;
    // The parameter texts as they stand (shift X, shift Y, rotation, scale), then the common points'
    // residuals: the parameter line of the printout.
    QStringList ParameterTexts() const;

    // 转换: the parameters from the common points, shown in the four texts with the residuals of the
    // common points under them, and the new coordinates of the lower list's points. Common points that
    // fix no transformation (too few, too close, a coordinate left empty, a scale out of range), or a
    // cell that is not a number: a message, and nothing changes.
    void OnOK();
    // 提取坐标: the old X and Y of every point row of both lists from the project's point of its name.
    void OnFetchCoord();
    void OnOpen();
    void OnSave();
    void OnPrintPreview();

    // An edit of either list: the entry-row and delete rules (CCalcTable::ApplyEntryRules).
    bool OnEndCellEdit(int listId, int row, int displayColumn, const QString& oldText) override;

public slots:
    // The dialog's OK path runs the computation once a cell still open has taken its value.
    void accept() override {
        if (bresk::CommitOpenEdit()) OnOK();
    }

private:

    CBreskDoc* m_Doc;
    CCalcTable m_CommonList;
    CCalcTable m_TransformList;
    std::map<int, QWidget*> m_Controls;
    std::unique_ptr<CGfxEditTargetRegistration> m_Registration;
};
