// 控制网属性: the project header dialog.
#pragma once
#include "breskDoc.h"

#include <QDialog>
#include <QString>
#include <ctime>
#include <map>
#include <memory>

class CProjectHeaderForm;

// The dialog holds the header in its members: the network properties command presets them
// (SetProperty), runs the dialog and takes them back after OK (Property). The software field is shown
// and kept, never edited.
class CNetPropDlg : public QDialog {
    Q_OBJECT
public:
    explicit CNetPropDlg(QWidget* parent = nullptr);
    ~CNetPropDlg() override;

    // Data exchange. false: the members are shown. true: the controls are taken into the members; when a
    // text cannot be carried by the project file (CBreskDoc::IsFileSafeText) nothing is taken, that
    // field gets the focus and false is returned with the message, naming the field, in LastError().
    bool UpdateData(bool saveAndValidate = true);
    bool OnInitDialog();
    // 确定: the controls into the members, then the dialog closes with Accepted; false, and the dialog
    // stays, when a text is refused (the message is shown while the dialog is on screen).
    bool OnOK();
    const QString& LastError() const { return m_LastError; }

    void SetProperty(const CNetProperty& property);
    CNetProperty Property() const;

    // The control of a resource id (1074 网名, 1075 日期, 1113 备注, 1 确定, 2 取消, ...), or nullptr.
    QWidget* Control(int id) const;

    std::string m_Computer;
    std::string m_Software = kSoftwareName;
    std::time_t m_Date = 0;  // the day is edited; the time of day stays
    std::string m_Organ;
    std::string m_NetName;
    std::string m_Observer;
    std::string m_Recorder;
    std::string m_Remark;

public slots:
    void accept() override;

private:
    std::map<int, QWidget*> m_Controls;
    std::unique_ptr<CProjectHeaderForm> m_Form;
    QString m_LastError;
};

// Runs the dialog modally (bresk::RunModal) with the header preset; true on OK with the header the user
// confirmed.
bool RunNetPropDlg(CNetProperty& property, QWidget* parent);
