/*
 * Builds the report settings dialog and moves values between its int members and its controls.
 * Every control is stored under its resource id in m_Controls, and Control() looks them up there.
 * UpdateData shows the members or takes them back, refusing numbers outside their ranges. Listed
 * templates live in three places kept at the same index: the rows of 表名, m_TemplateColumns and
 * m_TemplateTypes. The report's current tables are copied into these only the first time 自定义表格 is
 * on. RunReportPropDlg calls SetOptions, then OnInitDialog, then RunModal, and reads Options only
 * after OK.
 */
#include "ReportPropDlg.h"

#include "DialogFields.h"
#include "DocUi.h"
#include "ModalRunner.h"
#include "Numbers.h"
#include "ReportCustomDlg.h"
#include "ReportItems.h"
#include "breskView.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The resource ids of the controls.
enum : int {
    // Control() returns these widgets by id; kOk and kCancel hold the button box's 确定 and 取消.
    kCllectchk = 1037, kCoorchk = 1036, kObserchk = 1034, kPrecisionchk = 1035, kErrorchk = 1155,
    kCustomTable = 1162, kCoordFormat = 1096, kDisFormat = 1097, kHeightFormat = 1098, kAngleFormat = 1099,
    kLeftMargin = 1041, kRightMargin = 1039, kTemplateList = 1157, kColumnList = 1158, kAddTemplate = 1163,
    kDeleteTemplate = 1164, kDefineTemplate = 1165, kOk = 1, kCancel = 2,
};

// These controls are enabled and disabled together, following 自定义表格.
constexpr int kTemplateControls[] = {kTemplateList, kAddTemplate, kDeleteTemplate, kDefineTemplate, kColumnList};

// Decimals of report numbers: more than ten would only print noise.
constexpr int kMaxDecimals = 10;
// Margins outside 10..120 are refused on OK and shown clamped into that range.
constexpr int kMinMargin = 10, kMaxMargin = 120;

// Description and pattern pairs separated by '|' and ended by "||", the form CDocUi::FileDialog
// takes.
const char* const kTemplateFilter = "模板文件(*.tem)|*.tem||";

}  // namespace

// Every id must be registered in m_Controls before the connects below, because they cast
// Control()'s result and an id not yet registered gives null.
CReportPropDlg::CReportPropDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("平差报告属性"));

    auto* sections = new QGroupBox(QStringLiteral("成果输出"), this);
    auto* sectionsLayout = new QGridLayout(sections);
    sectionsLayout->addWidget(AddCheck(kCllectchk, QStringLiteral("统计页")), 0, 0);
    sectionsLayout->addWidget(AddCheck(kCoorchk, QStringLiteral("坐标")), 0, 1);
    sectionsLayout->addWidget(AddCheck(kObserchk, QStringLiteral("观测值")), 1, 0);
    sectionsLayout->addWidget(AddCheck(kPrecisionchk, QStringLiteral("精度表")), 1, 1);
    sectionsLayout->addWidget(AddCheck(kErrorchk, QStringLiteral("闭合差")), 2, 0);

    auto* decimals = new QGroupBox(QStringLiteral("输出精度"), this);
    auto* decimalsLayout = new QGridLayout(decimals);
    const std::pair<int, const char*> decimalFields[] = {{kCoordFormat, "坐标小数位数:"},
                                                         {kDisFormat, "距离小数位数:"},
                                                         {kHeightFormat, "高程小数位数:"},
                                                         {kAngleFormat, "角度小数位数:"}};
    // Each row pairs a label with the edit registered under that field's id.
    for (int i = 0; i < 4; ++i) {
        decimalsLayout->addWidget(new QLabel(QString::fromUtf8(decimalFields[i].second), decimals), i, 0);
        decimalsLayout->addWidget(AddEdit(decimalFields[i].first), i, 1);
    }

    auto* page = new QGroupBox(QStringLiteral("打印页面设置"), this);
    auto* pageLayout = new QGridLayout(page);
    pageLayout->addWidget(new QLabel(QStringLiteral("左边距:"), page), 0, 0);
    pageLayout->addWidget(AddEdit(kLeftMargin), 0, 1);
    pageLayout->addWidget(new QLabel(QStringLiteral("右边距："), page), 1, 0);
    pageLayout->addWidget(AddEdit(kRightMargin), 1, 1);

    auto* templates = new QGroupBox(QStringLiteral("报表模板"), this);
    auto* templatesLayout = new QGridLayout(templates);
    templatesLayout->addWidget(AddCheck(kCustomTable, QStringLiteral("自定义表格")), 0, 0, 1, 3);
    templatesLayout->addWidget(new QLabel(QStringLiteral("表名"), templates), 1, 0);
    templatesLayout->addWidget(new QLabel(QStringLiteral("内容"), templates), 1, 1);
    m_TemplateList = new QListWidget(templates);
    m_TemplateList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ColumnList = new QListWidget(templates);
    m_ColumnList->setSelectionMode(QAbstractItemView::SingleSelection);
    for (QListWidget* list : {m_TemplateList, m_ColumnList}) {
        // Each list is 1.5 times as wide as the sample text and eight lines high.
        list->setMinimumWidth(list->fontMetrics().horizontalAdvance(QStringLiteral("点位误差方位角")) * 3 / 2);
        list->setMinimumHeight(list->fontMetrics().height() * 8);
    }
    // Registered so that EnableTemplateControls and Control() find the lists.
    m_Controls[kTemplateList] = m_TemplateList;
    m_Controls[kColumnList] = m_ColumnList;
    templatesLayout->addWidget(m_TemplateList, 2, 0);
    templatesLayout->addWidget(m_ColumnList, 2, 1);
    auto* templateButtons = new QVBoxLayout;
    const std::pair<int, const char*> buttonTexts[] = {
        {kAddTemplate, "添加模板"}, {kDeleteTemplate, "删除模板"}, {kDefineTemplate, "定义模板"}};
    for (auto [id, text] : buttonTexts) {
        auto* b = new QPushButton(QString::fromUtf8(text), templates);
        // Keeps a template button from becoming the default when focused, so Enter stays on 确定.
        b->setAutoDefault(false);
        m_Controls[id] = b;
        templateButtons->addWidget(b);
    }
    templateButtons->addStretch(1);
    templatesLayout->addLayout(templateButtons, 2, 2);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    m_Controls[kOk] = ok;
    m_Controls[kCancel] = cancel;
    // accepted reaches the overridden accept(), which validates through OnOK before closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &CReportPropDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CReportPropDlg::reject);

    // The static_casts rely on the widget type registered under each id.
    connect(static_cast<QCheckBox*>(Control(kCustomTable)), &QCheckBox::clicked, this, &CReportPropDlg::OnCustomTable);
    connect(static_cast<QPushButton*>(Control(kAddTemplate)), &QPushButton::clicked, this,
            &CReportPropDlg::OnAddTemplate);
    connect(static_cast<QPushButton*>(Control(kDeleteTemplate)), &QPushButton::clicked, this,
            &CReportPropDlg::OnDeleteTemplate);
    connect(static_cast<QPushButton*>(Control(kDefineTemplate)), &QPushButton::clicked, this,
            &CReportPropDlg::OnDefineTemplate);
    connect(m_TemplateList, &QListWidget::itemSelectionChanged, this, &CReportPropDlg::OnSelchangeTemplate);

    auto* left = new QVBoxLayout;
    left->addWidget(sections);
    left->addWidget(page);
    auto* grid = new QGridLayout(this);
    grid->addLayout(left, 0, 0);
    grid->addWidget(decimals, 0, 1);
    grid->addWidget(templates, 1, 0, 1, 2);
    grid->addWidget(buttons, 2, 0, 1, 2);
    // The dialog takes its layout's size and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

CReportPropDlg::~CReportPropDlg() = default;

QCheckBox* CReportPropDlg::AddCheck(int id, const QString& text) {
    auto* c = new QCheckBox(text, this);
    m_Controls[id] = c;
    return c;
}

QLineEdit* CReportPropDlg::AddEdit(int id) {
    auto* e = new QLineEdit(this);
    // Wide enough for about twelve digits.
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000")) * 3);
    m_Controls[id] = e;
    return e;
}

QWidget* CReportPropDlg::Control(int id) const {
    auto it = m_Controls.find(id);
    return it == m_Controls.end() ? nullptr : it->second;
}

bool CReportPropDlg::UpdateData(bool saveAndValidate) {
    struct Check {
        int id;
        int* member;
    } const checks[] = {{kCllectchk, &m_Cllectchk}, {kCoorchk, &m_Coorchk},   {kObserchk, &m_Obserchk},
                        {kPrecisionchk, &m_Precisionchk}, {kErrorchk, &m_Errorchk}, {kCustomTable, &m_CustomTable}};
    auto edit = [this](int id) { return static_cast<QLineEdit*>(Control(id)); };
    const bresk::NumberField numbers[] = {
        {edit(kLeftMargin), "左边距", nullptr, &m_LeftMargin, kMinMargin, kMaxMargin},
        {edit(kRightMargin), "右边距", nullptr, &m_RightMargin, kMinMargin, kMaxMargin},
        {edit(kCoordFormat), "坐标小数位数", nullptr, &m_CoordFormat, 0, kMaxDecimals},
        {edit(kDisFormat), "距离小数位数", nullptr, &m_DisFormat, 0, kMaxDecimals},
        {edit(kHeightFormat), "高程小数位数", nullptr, &m_HeightFormat, 0, kMaxDecimals},
        {edit(kAngleFormat), "角度小数位数", nullptr, &m_AngleFormat, 0, kMaxDecimals}};
    if (!saveAndValidate) {
        for (const Check& c : checks) static_cast<QCheckBox*>(Control(c.id))->setChecked(*c.member != 0);
        // Only the shown text is clamped; the members stay as set, e.g. a margin of 5 shows as 10
        // and 12 decimals show as 10.
        for (const bresk::NumberField& n : numbers) n.edit->setText(QString::number(std::clamp(*n.i, n.lo, n.hi)));
        return true;
    }
    // Every field is checked before any member changes, so a refused field leaves the members as they
    // were; the refused field has the focus and the message names it with its range.
    if (!bresk::TakeNumberFields(numbers, true, &m_LastError)) return false;
    // Check boxes are stored as 1 or 0, never other values.
    for (const Check& c : checks) *c.member = static_cast<QCheckBox*>(Control(c.id))->isChecked() ? 1 : 0;
    m_LastError.clear();
    return true;
}

bool CReportPropDlg::OnInitDialog() {
    UpdateData(false);
    // The template controls start enabled only when the preset options have the custom tables on.
    EnableTemplateControls(m_CustomTable != 0);
    if (m_CustomTable) ListCurrentTables();
    return true;
}

void CReportPropDlg::EnableTemplateControls(bool on) {
    for (int id : kTemplateControls) Control(id)->setEnabled(on);
}

void CReportPropDlg::ListCurrentTables() {
    // Runs once: a second call would duplicate the rows and the parallel vectors.
    if (m_TablesListed) return;
    m_TablesListed = true;
    for (const CReportTemplate& t : m_CurrentTables) AppendTemplate(t);
    // The explicit call also covers an empty list, where no row is selected and 内容 is simply
    // cleared.
    if (m_TemplateList->count() > 0) m_TemplateList->setCurrentRow(0);
    OnSelchangeTemplate();
}

void CReportPropDlg::AppendTemplate(const CReportTemplate& tpl) {
    // Element 0 is the name, so a template with items A and B becomes {name, A, B}.
    std::vector<std::string> columns{tpl.m_Name};
    columns.insert(columns.end(), tpl.m_Items.begin(), tpl.m_Items.end());
    m_TemplateColumns.push_back(std::move(columns));
    m_TemplateTypes.push_back(tpl.m_Type);
    // The blocker covers only this function; callers select a row and refresh 内容 themselves.
    QSignalBlocker block(m_TemplateList);
    m_TemplateList->addItem(QString::fromStdString(tpl.m_Name));
}

void CReportPropDlg::OnCustomTable() {
    // The member follows the click at once. Unchecking keeps the listed templates, and
    // m_TablesListed stays true, so Options returns the list.
    m_CustomTable = static_cast<QCheckBox*>(Control(kCustomTable))->isChecked() ? 1 : 0;
    EnableTemplateControls(m_CustomTable != 0);
    if (m_CustomTable) ListCurrentTables();
}

void CReportPropDlg::OnAddTemplate() {
    // Counts the rows of 表名, so at most kMaxTemplates (10) are listed.
    if (m_TemplateList->count() >= kMaxTemplates) {
        DocUi().Message("自定义表格不能大于十个！", MsgIcon::Stop);
        return;
    }
    std::string path;
    // Nothing changes when the file dialog is cancelled.
    if (!DocUi().FileDialog(true, kTemplateFilter, "tem", std::string(), path)) return;
    CReportTemplateFile file;
    std::string error;
    if (!ReadReportTemplate(path, file, error)) {
        DocUi().Message(error, MsgIcon::Stop);
        return;
    }
    CReportTemplate t = file.m_Template;
    // A file without its kind line takes the number its name starts with (0 for most names).
    if (!file.m_HasType) t.m_Type = bresk::AtoI(t.m_Name);
    // A kind that is not a report table refuses the file, and nothing is added.
    if (!IsReportTableKind(t.m_Type)) {
        DocUi().Message(BadKindMessage(path, t.m_Type), MsgIcon::Stop);
        return;
    }
    // The unknown items are left out of t.m_Items before it is listed. The message naming them
    // comes after the new row is selected.
    const std::vector<std::string> dropped = DropUnknownItems(t.m_Type, t.m_Items);
    AppendTemplate(t);
    m_TemplateList->setCurrentRow(m_TemplateList->count() - 1);
    OnSelchangeTemplate();
    if (!dropped.empty()) DocUi().Message(DroppedItemsMessage(path, dropped), MsgIcon::Exclamation);
}

void CReportPropDlg::OnDeleteTemplate() {
    const QList<QListWidgetItem*> selected = m_TemplateList->selectedItems();
    if (selected.isEmpty()) return;
    // The same row index addresses m_TemplateColumns and m_TemplateTypes.
    const int row = m_TemplateList->row(selected.front());
    {
        // Signals stay blocked until the row is gone, so the selection slot does not run while the
        // list and the vectors disagree.
        QSignalBlocker block(m_TemplateList);
        delete m_TemplateList->takeItem(row);
        m_TemplateList->clearSelection();
    }
    m_TemplateColumns.erase(m_TemplateColumns.begin() + row);
    m_TemplateTypes.erase(m_TemplateTypes.begin() + row);
    // No row stays selected, so 内容 is cleared by hand.
    m_ColumnList->clear();
}

void CReportPropDlg::OnSelchangeTemplate() {
    m_ColumnList->clear();
    const QList<QListWidgetItem*> selected = m_TemplateList->selectedItems();
    if (selected.isEmpty()) return;
    const int row = m_TemplateList->row(selected.front());
    // Guards against a row without a matching entry in m_TemplateColumns.
    if (row < 0 || static_cast<size_t>(row) >= m_TemplateColumns.size()) return;
    const std::vector<std::string>& columns = m_TemplateColumns[row];
    // Starts at 1, skipping the name in element 0.
    for (size_t i = 1; i < columns.size(); ++i) m_ColumnList->addItem(QString::fromStdString(columns[i]));
}

void CReportPropDlg::OnDefineTemplate() {
    // The editor's result is not listed here; a saved template file must be added with 添加模板.
    CReportCustomDlg editor(this);
    editor.OnInitDialog();
    bresk::RunModal(editor);
}

bool CReportPropDlg::OnOK() {
    // The report starts again at its first page, whatever the outcome.
    if (g_BreskView) g_BreskView->m_CurPage = 1;
    if (!UpdateData(true)) {
        // The dialog stays open after this message, and the members keep their previous values.
        DocUi().Message(m_LastError.toStdString(), MsgIcon::Exclamation);
        return false;
    }
    // done() is used rather than QDialog::accept, because accept() is overridden to call OnOK and
    // would call it again.
    done(QDialog::Accepted);
    return true;
}

void CReportPropDlg::accept() { OnOK(); }

void CReportPropDlg::SetOptions(const CReportPropOptions& o) {
    m_Cllectchk = o.m_Cllectchk;
    m_Coorchk = o.m_Coorchk;
    m_Obserchk = o.m_Obserchk;
    m_Precisionchk = o.m_Precisionchk;
    m_Errorchk = o.m_Errorchk;
    m_CoordFormat = o.m_CoordFormat;
    m_DisFormat = o.m_DisFormat;
    m_HeightFormat = o.m_HeightFormat;
    m_AngleFormat = o.m_AngleFormat;
    m_LeftMargin = o.m_LeftMargin;
    m_RightMargin = o.m_RightMargin;
    m_CustomTable = o.m_CustomTable;
    // Only copied here; they reach the list through ListCurrentTables.
    m_CurrentTables = o.m_Templates;
}

CReportPropOptions CReportPropDlg::Options() const {
    CReportPropOptions o;
    o.m_Cllectchk = m_Cllectchk;
    o.m_Coorchk = m_Coorchk;
    o.m_Obserchk = m_Obserchk;
    o.m_Precisionchk = m_Precisionchk;
    o.m_Errorchk = m_Errorchk;
    o.m_CoordFormat = m_CoordFormat;
    o.m_DisFormat = m_DisFormat;
    o.m_HeightFormat = m_HeightFormat;
    o.m_AngleFormat = m_AngleFormat;
    o.m_LeftMargin = m_LeftMargin;
    o.m_RightMargin = m_RightMargin;
    o.m_CustomTable = m_CustomTable;
    // If the list was never shown, the input templates pass through unchanged, e.g. a dialog
    // opened and confirmed with 自定义表格 off.
    if (!m_TablesListed) {
        o.m_Templates = m_CurrentTables;
        return o;
    }
    // Rebuilt from the parallel vectors in list order; element 0 becomes the name and the rest the
    // items.
    for (size_t i = 0; i < m_TemplateColumns.size(); ++i) {
        CReportTemplate t;
        t.m_Name = m_TemplateColumns[i].front();
        t.m_Items.assign(m_TemplateColumns[i].begin() + 1, m_TemplateColumns[i].end());
        t.m_Type = m_TemplateTypes[i];
        o.m_Templates.push_back(std::move(t));
    }
    return o;
}

bool RunReportPropDlg(CReportPropOptions& options, QWidget* parent) {
    CReportPropDlg dlg(parent);
    dlg.SetOptions(options);
    dlg.OnInitDialog();
    // options is written only when the dialog closes with Accepted.
    if (bresk::RunModal(dlg) != QDialog::Accepted) return false;
    options = dlg.Options();
    return true;
}
