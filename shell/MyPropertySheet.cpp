/*
 * Builds the adjustment wizard as a QWizard of five pages and moves a CLsqWizardValues into and
 * out of the pages' public members. SetValues spreads the values over the data file, header,
 * scheme and reduction pages, and Values gathers them back with the same field list. PreRead goes
 * through both to merge a project file into what the pages hold. RunLsqWizard presets a sheet,
 * runs it modally and copies the values out only on 完成.
 */
#include "MyPropertySheet.h"

#include "MessageBox.h"
#include "ModalRunner.h"
#include "MyPropertyPage1.h"
#include "WizardPreRead.h"

#include <QAbstractButton>

CMyPropertySheet::CMyPropertySheet(QWidget* parent) : QWizard(parent) {
    // This title stands only until a page becomes current and its caption replaces it.
    setWindowTitle(QStringLiteral("Wizard"));
    setWizardStyle(QWizard::ClassicStyle);
    setButtonText(QWizard::BackButton, QStringLiteral("< 上一步(&B)"));
    setButtonText(QWizard::NextButton, QStringLiteral("下一步(&N) >"));
    setButtonText(QWizard::FinishButton, QStringLiteral("完成"));
    setButtonText(QWizard::CancelButton, QStringLiteral("取消"));
    m_Page1 = new CMyPropertyPage1(this);
    m_Page2 = new CMyPropertyPage2(this);
    m_Page6 = new CMyPropertyPage6(this);
    m_Page3 = new CMyPropertyPage3(this);
    m_Page4 = new CMyPropertyPage4(this);
    // Pages are added in this order, so page 6 gets wizard id 2 and the scheme and reduction pages
    // ids 3 and 4.
    const std::initializer_list<CWizardPage*> pages = {m_Page1, m_Page2, m_Page6, m_Page3, m_Page4};
    // Every page asks for the room of the largest, so the sheet keeps its size from page to page.
    QSize room;
    // A default QSize is (-1, -1), so the first hint replaces it; expandedTo takes the larger
    // width and the larger height separately.
    for (CWizardPage* page : pages) room = room.expandedTo(page->sizeHint());
    for (CWizardPage* page : pages) {
        page->setMinimumSize(room);
        addPage(page);
    }
    // Each page shows its own caption.
    connect(this, &QWizard::currentIdChanged, this, [this](int id) {
        // For id -1 or a page of another class qobject_cast gives nullptr and the title stays as
        // it was.
        if (auto* p = qobject_cast<CWizardPage*>(page(id))) setWindowTitle(p->Caption());
    });
}

CMyPropertySheet::~CMyPropertySheet() = default;

void CMyPropertySheet::SetValues(const CLsqWizardValues& v) {
    // The member is set first and SetPath then gets that same value, so the member and what the
    // page shows agree.
    m_Page2->m_Path = QString::fromStdString(v.m_Path);
    m_Page2->SetPath(m_Page2->m_Path);

    CMyPropertyPage6& h = *m_Page6;
    h.m_NetName = v.m_NetName;
    h.m_Date = v.m_Date;
    h.m_Observer = v.m_Observer;
    h.m_Recorder = v.m_Recorder;
    h.m_Computer = v.m_Computer;
    h.m_Software = v.m_Software;
    h.m_Organ = v.m_Organ;
    h.m_Remark = v.m_Remark;

    // Values copies these fields back one by one, so a field added to CCalcScheme needs a line in
    // both methods to survive a run.
    CMyPropertyPage3& s = *m_Page3;
    const CCalcScheme& c = v.m_Scheme;
    s.m_Level = c.m_Level;
    s.m_Level1 = c.m_Level1;
    s.m_DisMethod = c.m_DisMethod;
    s.m_LevelMethod = c.m_LevelMethod;
    s.m_Degree = c.m_Degree;
    s.m_Limit = c.m_Limit;
    s.m_MR = c.m_MR;
    s.m_MS = c.m_MS;
    s.m_MO = c.m_MO;
    s.m_Mothed = c.m_Mothed;
    s.m_LevelorAngle = c.m_LevelorAngle;
    s.m_MothedLevel = c.m_MothedLevel;
    s.m_DisError = c.m_DisError;

    CMyPropertyPage4& r = *m_Page4;
    r.m_Budgetary = v.m_Budgetary;
    r.m_CenterCure = v.m_CenterCure;
    r.m_GaoSiCure = v.m_GaoSiCure;
    r.m_HeightDisDie = v.m_HeightDisDie;
    r.m_IncludeY = v.m_IncludeY;
    r.m_HeightDie = v.m_HeightDie;
    r.m_CoorSys = v.m_CoorSys;
    r.m_LR = v.m_LR;
    r.m_SR = v.m_SR;
    r.m_WeatherDie = v.m_WeatherDie;
    r.m_WaveR = v.m_WaveR;
    r.m_AriPressure = v.m_AriPressure;
    r.m_Temperature = v.m_Temperature;
    r.m_Humidity = v.m_Humidity;
    r.m_AriPressure0 = v.m_AriPressure0;
    r.m_Temperature0 = v.m_Temperature0;
    r.m_Humidity0 = v.m_Humidity0;
}

// v starts default-constructed, so any field not copied below comes back at its default, not at
// what SetValues was given.
CLsqWizardValues CMyPropertySheet::Values() const {
    CLsqWizardValues v;
    v.m_Path = m_Page2->m_Path.toStdString();

    const CMyPropertyPage6& h = *m_Page6;
    v.m_NetName = h.m_NetName;
    v.m_Date = h.m_Date;
    v.m_Observer = h.m_Observer;
    v.m_Recorder = h.m_Recorder;
    v.m_Computer = h.m_Computer;
    v.m_Software = h.m_Software;
    v.m_Organ = h.m_Organ;
    v.m_Remark = h.m_Remark;

    const CMyPropertyPage3& s = *m_Page3;
    CCalcScheme& c = v.m_Scheme;
    c.m_Level = s.m_Level;
    c.m_Level1 = s.m_Level1;
    c.m_DisMethod = s.m_DisMethod;
    c.m_LevelMethod = s.m_LevelMethod;
    c.m_Degree = s.m_Degree;
    c.m_Limit = s.m_Limit;
    c.m_MR = s.m_MR;
    c.m_MS = s.m_MS;
    c.m_MO = s.m_MO;
    c.m_Mothed = s.m_Mothed;
    c.m_LevelorAngle = s.m_LevelorAngle;
    c.m_MothedLevel = s.m_MothedLevel;
    c.m_DisError = s.m_DisError;

    const CMyPropertyPage4& r = *m_Page4;
    v.m_Budgetary = r.m_Budgetary;
    v.m_CenterCure = r.m_CenterCure;
    v.m_GaoSiCure = r.m_GaoSiCure;
    v.m_HeightDisDie = r.m_HeightDisDie;
    v.m_IncludeY = r.m_IncludeY;
    v.m_HeightDie = r.m_HeightDie;
    v.m_CoorSys = r.m_CoorSys;
    v.m_LR = r.m_LR;
    v.m_SR = r.m_SR;
    v.m_WeatherDie = r.m_WeatherDie;
    v.m_WaveR = r.m_WaveR;
    v.m_AriPressure = r.m_AriPressure;
    v.m_Temperature = r.m_Temperature;
    v.m_Humidity = r.m_Humidity;
    v.m_AriPressure0 = r.m_AriPressure0;
    v.m_Temperature0 = r.m_Temperature0;
    v.m_Humidity0 = r.m_Humidity0;
    return v;
}

void CMyPropertySheet::PreRead(const QString& path) {
    CWizardPreRead found;
    if (!PreReadProjectFile(path.toStdString(), found)) return;  // the reader named the file
    // Starting from the pages' current values lets the merge change only what the file gives;
    // SetValues then writes everything back, the untouched path and reduction values included.
    CLsqWizardValues v = Values();
    const CMessageList notes = ApplyWizardPreRead(found, v);
    SetValues(v);
    if (notes.Empty()) return;
    const QString text = QStringLiteral("数据文件“%1”的计算方案中有以下问题：\n").arg(path) +
                         QString::fromStdString(notes.Text()) + QStringLiteral("向导中显示的是实际采用的值。");
    bresk::MessageBox(this, text, windowTitle(), QMessageBox::Ok, QMessageBox::Warning);
}

bool RunLsqWizard(CLsqWizardValues& values, QWidget* parent) {
    // The sheet and its pages live on the stack, and values is overwritten only on 完成; a cancelled
    // run leaves the caller's values as they were.
    CMyPropertySheet sheet(parent);
    sheet.SetValues(values);
    if (bresk::RunModal(sheet) != QDialog::Accepted) return false;
    values = sheet.Values();
    return true;
}
