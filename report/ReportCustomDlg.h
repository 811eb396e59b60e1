// 报表模板自定义: the editor of report templates. The user names a table, chooses its kind (one or two
// points per row), moves column items from the kind's item list into the table's column list, orders
// them, and saves the template as a ".tem" file; a saved template can be loaded to change it. The
// dialog's only output is the file it saves.
#pragma once
#include <QDialog>
#include <map>
#include <string>

class QButtonGroup;
class QListWidget;

class CReportCustomDlg : public QDialog {
    Q_OBJECT
public:
    explicit CReportCustomDlg(QWidget* parent = nullptr);
    ~CReportCustomDlg() override;

    // Data exchange. false: the name and the kind are shown (a kind other than 0 and 1, a levelling
    // table's 2, checks neither radio). true: the name and the checked radio are taken; with no radio
    // checked the kind stays as it is, so a loaded levelling template is saved as one.
    void UpdateData(bool saveAndValidate = true);
    // Shows the members and fills the item list with the one-point items.
    bool OnInitDialog();

    // The radios: both lists emptied, the item list filled with the one-point, resp. two-point items.
    void OnOnePoint();
    void OnTwoPoint();
    // 增加->: the selected items leave the item list, from the last selected to the first, and are
    // appended to the column list in that order.
    void OnAddItems();
    // <-删除: the same from the column list back to the end of the item list.
    void OnRemoveItems();
    // 上移 / 下移: the one selected column item changes place with its neighbour and stays selected.
    void OnMoveUp();
    void OnMoveDown();
    // Enabled states: 增加-> while items are selected; <-删除 while column items are selected; 上移 and
    // 下移 while exactly one column item is selected that is not the first, resp. the last.
    void OnSelchangeItemList();
    void OnSelchangeColumnList();
    // 载入模板: asks for a template file and shows it. Items that the kind's item list does not hold are
    // left out and named in one message; an unreadable file changes nothing and is named in a message.
    void OnLoadTemplate();
    // 保存模板: asks for a file name and writes the template; the dialog stays open. False when cancelled
    // or when the file could not be written (the message names it).
    bool OnOK();

    // The control of a resource id (1166 name, 1157 item list, 1158 column list, 1092 增加->, 1161
    // <-删除, 1246 上移, 1066 下移, 1083 载入模板, 1 保存模板, 2 返回, 1081 and 1082 the radios).
    QWidget* Control(int id) const;

    QListWidget* m_ColumnList = nullptr;  // the table's column items, in template order
    QListWidget* m_ItemList = nullptr;    // the items still available
    int m_TableType = 0;                  // 0 one point per row, 1 two points, 2 levelling notebook (loaded only)
    std::string m_TableName;

public slots:
    // Enter and the default button save; only 返回 ends the dialog.
    void accept() override;

private:
    void FillItemList(int kind);
    void MoveSelected(QListWidget* from, QListWidget* to);
    void MoveColumn(int step);
    void EnableSave();

    std::map<int, QWidget*> m_Controls;
    QButtonGroup* m_TypeGroup = nullptr;
};
