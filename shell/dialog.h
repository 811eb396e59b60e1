// Settings and result dialogs of the main window.
#pragma once
#include "Reduction.h"

#include <QDialog>
#include <QString>
#include <map>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;

// 选择概算: which preliminary reductions to apply, the reference ellipsoid, the reduction height and the
// weather of the distance measurements. The dialog only holds values: the command presets every member
// before showing it and reads them back after OK. Pressures are shown in hectopascals, humidities in
// pascals, as the settings hold them.
class CPrelimReductionDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPrelimReductionDlg(QWidget* parent = nullptr);
    ~CPrelimReductionDlg() override;

    // Data exchange. false: the members are shown in the controls. true: the controls are taken into the
    // members; when an enabled number field does not hold a number nothing is taken, the field gets the
    // focus and false is returned (the message is in LastError()). A disabled field that holds no number
    // keeps its member's value.
    bool UpdateData(bool saveAndValidate = true);
    // Shows the members and sets the enabled states: the semi-axes only for 自定义, the weather fields only
    // while 气象改正 is checked.
    bool OnInitDialog();
    // The OK button (开始概算): the controls into the members, then the dialog closes with Accepted. False,
    // and the dialog stays, when a field is not a number; the message is shown while the dialog is on
    // screen. Callable without exec().
    bool OnOK();
    const QString& LastError() const { return m_LastError; }

    // The members from and into the command's options.
    void SetOptions(const CPrelimReductionOptions& options);
    CPrelimReductionOptions Options() const;

    // The control of a resource id (1051 归心改正, 1134 椭球长半轴半径, 1 开始概算, 2 取消, ...), or nullptr.
    QWidget* Control(int id) const;

    int m_GaoSiCure = 0;
    int m_DisCure = 0;
    int m_IncludeY = 0;
    int m_HeightDisDie = 0;
    double m_HeightDie = 0;
    double m_WaveR = 0.91;
    double m_AriPressure = 760;
    double m_Temperature = 25;
    double m_Humidity = 20;
    double m_AriPressure0 = 760;
    double m_Temperature0 = 20;
    double m_Humidity0 = 0;
    int m_CoorSys = -1;  // 0 北京54系, 1 国家80系, 2 WGS84系, 3 自定义; -1 when no radio is selected
    int m_CenterCure = 0;
    int m_WeatherDie = 0;
    double m_LR = 6378140.0;
    double m_SR = 6356755.28815;

public slots:
    void accept() override;
    void OnCustomEllipsoid();
    void OnEllipsoid54();
    void OnEllipsoid80();
    void OnEllipsoidWgs84();
    void OnWeatherDie();

private:
    QCheckBox* AddCheck(int id, const QString& text);
    QLineEdit* AddEdit(int id);
    QLabel* AddLabel(int id, const QString& text);
    void EnableSemiAxes(bool on);
    void EnableWeather(bool on);

    std::map<int, QWidget*> m_Controls;
    QButtonGroup* m_CoorSysGroup = nullptr;
    QString m_LastError;
};

// Runs the dialog modally (bresk::RunModal) with the options preset; true on OK with the options the user
// confirmed. The document's reduction command reaches it through CQtDocUi::PrelimReductionDialog.
bool RunPrelimReductionDlg(CPrelimReductionOptions& options, QWidget* parent);
