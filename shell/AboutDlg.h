// The about box: the application icon, the product line, the maker's notice, and links to the maker's
// web site and support mail address.
#pragma once
#include <QDialog>

class CHyperLink;
class QPushButton;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    CHyperLink* m_MailLink = nullptr;  // static 1105
    CHyperLink* m_WebLink = nullptr;   // static 1104
    QPushButton* m_OkButton = nullptr;

private:
    void DoDataExchange();
    bool OnInitDialog();
};
