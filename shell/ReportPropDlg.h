// 平差报告属性: which sections the adjustment report shows, the decimals of its numbers, the page margin
// and the user-defined tables with their templates.
#pragma once
#include "ReportTemplate.h"

#include <QDialog>
#include <QString>
#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;

// What the report settings command hands the dialog and takes back after OK.
struct CReportPropOptions {
    int m_Cllectchk = 1;     // title and overview page
    int m_Coorchk = 1;       // control point table
    int m_Obserchk = 1;      // observation tables
    int m_Precisionchk = 1;  // precision tables
    int m_Errorchk = 0;      // closure section
    int m_CoordFormat = 0;   // decimals, 0..10
    int m_DisFormat = 0;
    int m_HeightFormat = 0;
    int m_AngleFormat = 0;
    int m_LeftMargin = 10;   // margins, 10..120
    int m_RightMargin = 10;
    int m_CustomTable = 0;   // user-defined tables shown
    // In: the report's current user-defined tables, as templates (without the leading point columns).
    // Out: the templates listed when OK was pressed; unchanged when the list was never shown.
    std::vector<CReportTemplate> m_Templates;
};

class CReportPropDlg : public QDialog {
    Q_OBJECT
public:
    // At most this many user-defined tables.
    static constexpr int kMaxTemplates = 10;

    explicit CReportPropDlg(QWidget* parent = nullptr);
    ~CReportPropDlg() override;

    // Data exchange. false: the members are shown (a number outside its field's range shows as the
    // nearest value in range). true: the controls are taken into the members; a number field that does
    // not hold a whole number in its range (the margins 10..120, the decimals 0..10) takes nothing, gets
    // the focus with its text selected and returns false (the message naming the field and its range in
    // LastError()). The fields keep what the user typed until then: nothing corrects it on the way.
    bool UpdateData(bool saveAndValidate = true);
    // Shows the members; the template controls are enabled, and the report's tables listed, only while
    // 自定义表格 is checked.
    bool OnInitDialog();
    // 自定义表格: enables or disables the template controls; switching it on lists the report's current
    // tables the first time, so that OK keeps them.
    void OnCustomTable();
    // 添加模板: reads a template file into the list (refused with "自定义表格不能大于十个！" when ten are
    // listed). Items the table's kind does not know are left out and named in one message.
    void OnAddTemplate();
    // 删除模板: removes the selected template.
    void OnDeleteTemplate();
    // Shows the items of the selected template.
    void OnSelchangeTemplate();
    // 定义模板: runs the template editor; what it saves is added with 添加模板.
    void OnDefineTemplate();
    // 确定: the report returns to page 1; then the controls into the members and the dialog closes with
    // Accepted. False, and the dialog stays with the message shown, when a number field is refused.
    // Callable without exec().
    bool OnOK();
    const QString& LastError() const { return m_LastError; }

    void SetOptions(const CReportPropOptions& options);
    CReportPropOptions Options() const;

    // The control of a resource id (1037 统计页, 1036 坐标, 1034 观测值, 1035 精度表, 1155 闭合差, 1162
    // 自定义表格, 1096..1099 decimals, 1041 and 1039 margins, 1157 表名, 1158 内容, 1163 添加模板, 1164
    // 删除模板, 1165 定义模板, 1 确定, 2 取消), or nullptr.
    QWidget* Control(int id) const;

    // One entry per listed template: element 0 the table name, then its items.
    std::vector<std::vector<std::string>> m_TemplateColumns;
    std::vector<int> m_TemplateTypes;  // the kind of each listed template
    QListWidget* m_ColumnList = nullptr;    // 内容: items of the selected template
    QListWidget* m_TemplateList = nullptr;  // 表名: template names
    int m_LeftMargin = 10;
    int m_RightMargin = 10;
    int m_Cllectchk = 1;
    int m_Coorchk = 1;
    int m_Obserchk = 1;
    int m_Precisionchk = 1;
    int m_CoordFormat = 0;
    int m_DisFormat = 0;
    int m_HeightFormat = 0;
    int m_AngleFormat = 0;
    int m_Errorchk = 0;
    int m_CustomTable = 0;

public slots:
    void accept() override;

private:
    QCheckBox* AddCheck(int id, const QString& text);
    QLineEdit* AddEdit(int id);
    void EnableTemplateControls(bool on);
    void ListCurrentTables();
    void AppendTemplate(const CReportTemplate& tpl);

    std::map<int, QWidget*> m_Controls;
    std::vector<CReportTemplate> m_CurrentTables;  // the report's tables when the dialog was opened
    bool m_TablesListed = false;
    QString m_LastError;
};

// Runs the dialog modally (bresk::RunModal) with the options preset; true on OK with the confirmed values.
bool RunReportPropDlg(CReportPropOptions& options, QWidget* parent);
