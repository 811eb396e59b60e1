// 网图属性: how the network drawing looks.
#pragma once
#include "Color.h"

#include <QDialog>
#include <QString>
#include <map>

class CColorPicker;
class QButtonGroup;
class QCheckBox;
class QLineEdit;

// The drawing settings of the section "GridAttribute" as one value; colours as 0x00BBGGRR.
struct CNetDrawingProps {
    int m_ShowGrid = 0;           // grid lines drawn
    int m_ShowRato = 1;           // scale bar drawn
    int m_ShowWC = 1;             // error ellipses: 0 none, 1 point, 2 relative
    COLORREF m_ElipseColor = 0;   // error ellipse pen
    COLORREF m_BackColor = 0xFFFFFF;
    COLORREF m_AbserveColor = 0;  // observation lines
    COLORREF m_StationColor = 0;  // point symbols and names
    int m_BkScale = 2000;         // error ellipse magnification, pixels per metre of semi-axis

    // From and into the process-wide drawing settings (g_ShowGrid ... g_BkScale).
    static CNetDrawingProps FromSettings();
    void ToSettings() const;
};

// The dialog holds the switches and the scale in its members and the colours in its pickers: the
// drawing settings command presets the members (SetProps), runs the dialog and takes the values back
// after OK (Props: the switches and the scale from the members, the colours from the pickers).
class CNetDrawingPropDlg : public QDialog {
    Q_OBJECT
public:
    explicit CNetDrawingPropDlg(QWidget* parent = nullptr);
    ~CNetDrawingPropDlg() override;

    // Data exchange of the checks, the radio group and the scale (the colours are the pickers'). true:
    // when the scale is not a whole number from 1 to 100000 nothing is taken, the field gets the focus and
    // false is returned with the message in LastError().
    bool UpdateData(bool saveAndValidate = true);
    // Shows the members and gives each picker its colour (ellipse, background, observation, station).
    bool OnInitDialog();
    // 确定: the controls into the members, the dialog closes with Accepted; false, and the dialog stays,
    // when the scale is refused (the message is shown while the dialog is on screen).
    bool OnOK();
    const QString& LastError() const { return m_LastError; }
    // 默认值: grid off, scale bar on, point error ellipses, 2000, and the colours black, light grey, blue
    // and green. Nothing is kept until OK.
    void OnDefaults();

    void SetProps(const CNetDrawingProps& props);
    CNetDrawingProps Props() const;

    // The control of a resource id (1013 显示网格, 1031..1033 the radios, 1050 the scale, 1019, 1021,
    // 1022, 1023 the pickers, 1049 默认值, 1 确定, 2 取消), or nullptr.
    QWidget* Control(int id) const;

    COLORREF m_StationColor = 0;
    COLORREF m_AbserveColor = 0;
    COLORREF m_BackColor = 0;
    COLORREF m_ElipseColor = 0;
    CColorPicker* m_StationPicker = nullptr;
    CColorPicker* m_BackPicker = nullptr;
    CColorPicker* m_ObservePicker = nullptr;
    CColorPicker* m_EllipsePicker = nullptr;
    int m_ShowGrid = 1;
    int m_ShowRato = 1;
    int m_ShowWC = -1;  // -1: no radio selected
    int m_BkScale = 0;

public slots:
    void accept() override;
    // A picker's colour was set: its colour member follows.
    void OnEllipseColor();
    void OnBackColor();
    void OnObserveColor();
    void OnStationColor();

private:
    // Shows the colour members in the pickers.
    void ShowColours();

    std::map<int, QWidget*> m_Controls;
    QCheckBox* m_GridCheck = nullptr;
    QCheckBox* m_RatoCheck = nullptr;
    QButtonGroup* m_ShowWCGroup = nullptr;
    QLineEdit* m_ScaleEdit = nullptr;
    QString m_LastError;
};

// Runs the dialog modally (bresk::RunModal) with the settings preset; true on OK with the settings the
// user confirmed.
bool RunNetDrawingPropDlg(CNetDrawingProps& props, QWidget* parent);
