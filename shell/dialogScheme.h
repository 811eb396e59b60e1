// 计算方案: the computation scheme dialog.
#pragma once
#include "CalcScheme.h"
#include "DialogFields.h"

#include <QDialog>
#include <QString>
#include <map>
#include <vector>

// The a-priori errors the scheme dialog and the wizard's scheme page accept (kSchemeBounds).
namespace schemeranges {
constexpr bresk::DoubleRange Of(SchemeKey key) {
    return {kSchemeBounds[key].min, kSchemeBounds[key].max, kSchemeBounds[key].minExcluded};
}
inline constexpr bresk::DoubleRange kProportionalError = Of(kSchemeMR);
inline constexpr bresk::DoubleRange kConstantError = Of(kSchemeMS);
inline constexpr bresk::DoubleRange kAprioriUnitWeightError = Of(kSchemeMO);
inline constexpr bresk::DoubleRange kSideError = Of(kSchemeDistanceError);
inline constexpr int kLimitLo = static_cast<int>(kSchemeBounds[kSchemeLimit].min);
inline constexpr int kLimitHi = static_cast<int>(kSchemeBounds[kSchemeLimit].max);
}  // namespace schemeranges

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The dialog holds the scheme in its members: the command presets them (SetScheme), runs the dialog and
// takes them back after OK (Scheme). The grade and weighting lists set their members when the user
// changes them; the number fields, the radio groups and the 固定 check are taken on OK.
class CCalcSchemeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCalcSchemeDlg(QWidget* parent = nullptr);
    ~CCalcSchemeDlg() override;

    // Data exchange. false: the members are shown. true: the number fields, radio groups and the check
    // are taken into the members; when a field is not a number, or the tolerance multiple is not a whole
    // number from 1 to 5, nothing is taken, the field gets the focus and false is returned with the
    // message in LastError().
    bool UpdateData(bool saveAndValidate = true);
    // Fills nothing (the lists are filled at construction); shows the members and sets the enabled
    // states of the distance fields by m_DisMethod, the iteration count by m_Mothed, the levelling
    // weighting by m_LevelorAngle, and hides the picture beside the coefficient while 固定 is set.
    bool OnInitDialog();
    // 确定: the fields into the members, then the dialog closes with Accepted. False, and the dialog
    // stays, when a field is refused; the message is shown while the dialog is on screen. Callable
    // without exec().
    bool OnOK();
    const QString& LastError() const { return m_LastError; }

    void SetScheme(const CCalcScheme& scheme);
    CCalcScheme Scheme() const;

    // The control of a resource id (1004 平面网等级, 1046 角度闭合差限差倍数, 1104 the picture, 1047 默认,
    // 1 确定, 2 取消, ...), or nullptr.
    QWidget* Control(int id) const;

    int m_Level = 0;
    int m_Level1 = 0;
    int m_DisMethod = 0;
    int m_LevelMethod = 0;
    double m_MR = 5.0;
    double m_MS = 5.0;
    double m_MO = 2.5;
    int m_Mothed = 1;
    int m_Degree = 1;
    int m_Limit = 2;
    int m_LevelorAngle = 0;
    int m_MothedLevel = 0;
    double m_DisError = 0;
    int m_HeightLimitCoef = 0;
    int m_PetLimitErr = 0;

public slots:
    void accept() override;
    void OnSelchangePlaneGrade();
    void OnSelchangeLevelGrade();
    void OnSelchangeDisMethod();
    void OnSelchangeLevelMethod();
    void OnSinglePass();
    void OnIterative();
    void OnOrdinaryLevelling();
    void OnTrigLevelling();
    void OnFixedLimit();
    void OnDefaults();

private:
    // What the user typed into a field that holds a valid value goes into its member, the radio groups
    // and the check too; a field that does not is left for OK to refuse. Run before a handler changes
    // members, so that nothing typed is lost.
    void TakeTyped();
    // Shows one member in its control.
    void ShowField(int id);
    void EnableDistanceFields(int disMethod);
    QComboBox* Combo(int id) const;
    QLineEdit* Edit(int id) const;

    std::map<int, QWidget*> m_Controls;
    std::vector<bresk::NumberField> m_Fields;  // in the order they are taken and checked
    QButtonGroup* m_MothedGroup = nullptr;
    QButtonGroup* m_LevelorAngleGroup = nullptr;
    QButtonGroup* m_MothedLevelGroup = nullptr;
    QCheckBox* m_FixedCheck = nullptr;
    QLabel* m_Picture = nullptr;
    QString m_LastError;
};

// Runs the dialog modally (bresk::RunModal) with the scheme preset; true on OK with the scheme the user
// confirmed. The scheme command copies CBreskDoc::GetCalcScheme in and SetCalcScheme out.
bool RunCalcSchemeDlg(CCalcScheme& scheme, QWidget* parent);
