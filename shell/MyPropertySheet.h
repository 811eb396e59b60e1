// 平差向导: the adjustment wizard's sheet with its five pages.
#pragma once
#include "LsqWizard.h"

#include <QWizard>

class CMyPropertyPage1;
class CMyPropertyPage2;
class CMyPropertyPage3;
class CMyPropertyPage4;
class CMyPropertyPage6;

class CMyPropertySheet : public QWizard {
    Q_OBJECT
public:
    // The pages in the order welcome, data file, header, scheme, reduction.
    explicit CMyPropertySheet(QWidget* parent = nullptr);
    ~CMyPropertySheet() override;

    // The pages' members from and into the wizard's values.
    void SetValues(const CLsqWizardValues& values);
    CLsqWizardValues Values() const;
    // Reads the header and scheme of a project file into the header and scheme pages' members (keys the
    // file does not give keep theirs); what the file holds that cannot be shown as it is, is told in one
    // message. A file that cannot be read gets the reader's message and changes nothing.
    void PreRead(const QString& path);

    CMyPropertyPage1* m_Page1 = nullptr;
    CMyPropertyPage2* m_Page2 = nullptr;
    CMyPropertyPage6* m_Page6 = nullptr;
    CMyPropertyPage3* m_Page3 = nullptr;
    CMyPropertyPage4* m_Page4 = nullptr;
};

// Runs the wizard modally (bresk::RunModal) with the values preset; true on 完成 with the pages' values.
// The document's wizard command reaches it through CQtDocUi::LsqWizard.
bool RunLsqWizard(CLsqWizardValues& values, QWidget* parent);
