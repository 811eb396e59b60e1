// 查找记录: finds a point by its name and selects its row in the station pane.
#pragma once
#include <QDialog>
#include <string>

class CBreskDoc;
class QLineEdit;
class QPushButton;

class CFindRecordDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFindRecordDlg(CBreskDoc& doc, QWidget* parent = nullptr);
    ~CFindRecordDlg() override;

    // 查找: the text is taken; an empty one gives "请输入查找内容!". Otherwise the first point whose name
    // equals it exactly (case-sensitive) has its row of the station list selected and shown
    // (CDocUi::SelectStationRow), and the dialog stays open for a further search; no such point gives
    // "没有找到记录！". Returns the row found, or -1. Callable without exec().
    int OnOK();

    QLineEdit* Edit() const { return m_Edit; }
    QPushButton* FindButton() const { return m_FindButton; }

    std::string m_FindText;

public slots:
    // Enter and the 查找 button search; the dialog closes only by 返回.
    void accept() override;

private:
    CBreskDoc& m_Doc;
    QLineEdit* m_Edit = nullptr;
    QPushButton* m_FindButton = nullptr;
};

// Runs the dialog modally (bresk::RunModal) on the document.
void RunFindRecordDlg(CBreskDoc& doc, QWidget* parent);
