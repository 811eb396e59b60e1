// The pages of the adjustment wizard: welcome, data file, project header, computation scheme and
// preliminary reduction. The pages only hold values in their members; the sheet (MyPropertySheet.h)
// moves them between the pages and the document's wizard command.
//
// A page shows its members when it becomes active by 下一步 (initializePage). Leaving it by 下一步 takes
// the controls into the members and refuses what cannot be taken (validatePage, with a message); leaving
// it by 上一步 takes what can be taken and keeps the rest (cleanupPage), so that what was typed is there
// again when the page comes back.
#pragma once
#include <QString>
#include <QWizardPage>
#include <ctime>
#include <map>
#include <memory>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// What every page has: its picture at the left, its caption (the sheet's title while the page is shown)
// and its controls by resource id.
class CWizardPage : public QWizardPage {
    Q_OBJECT
public:
    CWizardPage(int pictureId, const char* caption, QWidget* parent);
    const QString& Caption() const { return m_Caption; }
    // The control of a resource id, or nullptr.
    QWidget* Control(int id) const;
    // The message of the last refusal of validatePage (also shown in a message box).
    const QString& LastError() const { return m_LastError; }

protected:
    // The column right of the picture, for the page's contents.
    QVBoxLayout* Body() const { return m_Body; }
    QLabel* AddText(const QString& text);
    template <class T>
    T* Add(int id, T* control) {
        m_Controls[id] = control;
        return control;
    }
    // Shows the refusal over the wizard and keeps it in LastError(); returns false.
    bool Refuse(const QString& message);
    std::map<int, QWidget*> m_Controls;
    QString m_LastError;

private:
    QString m_Caption;
    QVBoxLayout* m_Body = nullptr;
};

// 欢迎使用平差向导.
class CMyPropertyPage1 : public CWizardPage {
    Q_OBJECT
public:
    explicit CMyPropertyPage1(QWidget* parent = nullptr);
};

// 选择数据文件: the project file, chosen only by 浏览…; each choice pre-reads the file's header and scheme
// into the next two pages.
class CMyPropertyPage2 : public CWizardPage {
    Q_OBJECT
public:
    explicit CMyPropertyPage2(QWidget* parent = nullptr);
    // 下一步 only once a file is chosen.
    bool isComplete() const override;
    bool validatePage() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Sets the path as a browse does, without the file dialog and without pre-reading.
    void SetPath(const QString& path);

    QPushButton* m_BrowseButton = nullptr;
    QString m_Path;

public slots:
    // 浏览…: a file dialog; on a choice the path is shown and the sheet pre-reads the file.
    void OnBrowse();

private:
    QLineEdit* m_PathEdit = nullptr;
};

// The project header, as the report's title page shows it.
class CProjectHeaderForm;

class CMyPropertyPage6 : public CWizardPage {
    Q_OBJECT
public:
    explicit CMyPropertyPage6(QWidget* parent = nullptr);
    ~CMyPropertyPage6() override;
    void initializePage() override;
    bool validatePage() override;
    void cleanupPage() override;
    // Data exchange: false shows the members; true takes the controls (texts the project file cannot
    // carry are refused when validate is set, taken as typed otherwise).
    bool UpdateData(bool save, bool validate = true);

    std::string m_Computer;
    std::string m_Software;
    std::time_t m_Date = 0;  // the day is edited; the time of day stays
    std::string m_Organ;
    std::string m_NetName;
    std::string m_Observer;
    std::string m_Recorder;
    std::string m_Remark;

private:
    std::unique_ptr<CProjectHeaderForm> m_Form;
};

// 设置计算方案: the computation scheme, with the rules of the scheme dialog.
class CMyPropertyPage3 : public CWizardPage {
    Q_OBJECT
public:
    explicit CMyPropertyPage3(QWidget* parent = nullptr);
    // Shows the members in the controls, selects them in the lists and sets the enabled states.
    void initializePage() override;
    bool validatePage() override;
    void cleanupPage() override;
    // Takes the controls into the members. With validate, a field that is not a number (or a tolerance
    // multiple outside 1..5) refuses everything with the message in LastError(); without, the fields that
    // hold a valid value are taken and the others left.
    bool UpdateData(bool validate);

    int m_Level = 0;        // plane grade
    int m_Level1 = 0;       // levelling grade
    int m_DisMethod = 0;    // distance weighting
    int m_LevelMethod = 0;  // levelling weighting
    QComboBox* m_Level1Combo = nullptr;
    QComboBox* m_LevelMethodCombo = nullptr;
    QComboBox* m_DisMethodCombo = nullptr;
    QComboBox* m_LevelCombo = nullptr;
    int m_Degree = 0;
    int m_Limit = 0;
    double m_MR = 0;
    double m_MS = 0;
    double m_MO = 0;
    int m_Mothed = 1;
    int m_LevelorAngle = 0;
    int m_MothedLevel = 0;
    double m_DisError = 0;

public slots:
    void OnDefault();
    void OnSelchangeLevel();
    void OnSelchangeLevel1();
    void OnSelchangeDisMethod();
    void OnSelchangeLevelMethod();
    void OnSingle();
    void OnIterative();
    void OnOrdinaryLevelling();
    void OnTrigLevelling();

private:
    void ShowMembers();
    void EnableDistanceFields(int disMethod);
    QLineEdit* Edit(int id) const;
    QButtonGroup* m_MothedGroup = nullptr;
    QButtonGroup* m_LevelorAngleGroup = nullptr;
    QButtonGroup* m_MothedLevelGroup = nullptr;
};

// 选择概算: whether to reduce before the adjustment, which reductions, the ellipsoid and the weather of
// the distance measurements (pressures and humidities in millimetres of mercury).
class CMyPropertyPage4 : public CWizardPage {
    Q_OBJECT
public:
    explicit CMyPropertyPage4(QWidget* parent = nullptr);
    void initializePage() override;
    // 完成: the controls into the members; an enabled number field that is not a number, or values that
    // the chosen reductions cannot use (the custom ellipsoid's axes, the weather), are refused.
    bool validatePage() override;
    void cleanupPage() override;
    // Takes the controls into the members. With validate an enabled field that is not a number refuses
    // everything; a disabled one, or any one without validate, keeps its member. A field whose text is
    // still the one shown keeps its member exactly.
    bool UpdateData(bool validate);

    QWidget* m_PlaneGroup = nullptr;
    int m_CenterCure = 0;
    int m_GaoSiCure = 0;
    int m_HeightDisDie = 0;
    int m_IncludeY = 0;
    double m_HeightDie = 0;
    double m_WaveR = 0.91;
    double m_AriPressure = 760;
    double m_Temperature = 25;
    double m_Humidity = 25;
    double m_AriPressure0 = 760;
    double m_Temperature0 = 20;
    double m_Humidity0 = 0;
    int m_CoorSys = 0;
    int m_Budgetary = 0;
    int m_WeatherDie = 0;
    double m_LR = 6378140.0;  // semi-axes of the custom ellipsoid
    double m_SR = 6356755.28815;

public slots:
    void OnBudgetary();
    void OnCustomEllipsoid();
    void OnEllipsoid54();
    void OnEllipsoid80();
    void OnEllipsoidWgs84();

private:
    struct Number {
        int id;
        double* member;
        const char* label;
        bool mmHg;  // shown to 0.001
    };
    void ShowMembers();
    void EnableControls();
    QCheckBox* Check(int id) const;
    std::vector<Number> m_Numbers;
    std::map<int, QString> m_Shown;  // the text each number field was given
    QButtonGroup* m_CoorSysGroup = nullptr;
};
