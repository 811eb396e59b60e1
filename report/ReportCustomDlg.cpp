/*
 * Builds a Qt editor that lets the user choose column items for a report template and writes or
 * reads the template file through DocUi and the template reader and writer. The constructor
 * creates every control and stores it in m_Controls under its resource id, and the other methods
 * reach the controls through Control(). The caller sets m_TableName and m_TableType and then calls
 * OnInitDialog, which shows them and fills the lists. After that, moving items between the two
 * lists goes through MoveSelected or MoveColumn, which refresh the button states through the two
 * selection handlers.
 */
#include "ReportCustomDlg.h"

#include "DocUi.h"
#include "ReportItems.h"
#include "ReportTemplate.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The resource ids of the controls.
enum : int {
    // These ids are the keys of m_Controls; Control() returns null for any id not stored here.
    kName = 1166, kItemList = 1157, kColumnList = 1158, kAdd = 1092, kRemove = 1161, kUp = 1246, kDown = 1066,
    kLoad = 1083, kSave = 1, kBack = 2, kOnePoint = 1081, kTwoPoint = 1082,
};

// The same filter and extension serve both the load and the save file dialog.
const char* const kTemplateFilter = "模板文件(*.tem)|*.tem||";
const char* const kTemplateExt = "tem";

// Both lists share one size so that either can hold either item table; multiple selection lets
// 增加-> and <-删除 move several items at once.
QListWidget* MakeList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSortingEnabled(false);
    // Wide enough for the longest item, high enough for all fifteen two-point items.
    int width = 0;
    for (const char* const* p = g_TwoPointItems; *p; ++p)
        width = std::max(width, list->fontMetrics().horizontalAdvance(QString::fromUtf8(*p)));
    for (const char* const* p = g_OnePointItems; *p; ++p)
        width = std::max(width, list->fontMetrics().horizontalAdvance(QString::fromUtf8(*p)));
    // The width is the widest item text plus both frame edges plus six average characters; the
    // height is twelve text lines.
    list->setMinimumWidth(width + 2 * list->frameWidth() + list->fontMetrics().averageCharWidth() * 6);
    list->setMinimumHeight(list->fontMetrics().height() * 12);
    return list;
}

}  // namespace

// Leaves the name field, radios and lists empty; they show data only after OnInitDialog.
CReportCustomDlg::CReportCustomDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("报表模板自定义"));

    auto* name = new QLineEdit(this);
    m_Controls[kName] = name;
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("表格名称："), this));
    nameRow->addWidget(name, 1);

    m_ItemList = MakeList(this);
    m_ColumnList = MakeList(this);
    m_Controls[kItemList] = m_ItemList;
    m_Controls[kColumnList] = m_ColumnList;

    auto addButton = [this](int id, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        // No push button becomes default on focus, so Enter only reaches 保存模板, set below as the
        // default.
        b->setAutoDefault(false);
        m_Controls[id] = b;
        return b;
    };
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    for (auto [id, text] : {std::pair{kAdd, "增加->"}, {kRemove, "<-删除"}, {kUp, "上移"}, {kDown, "下移"}}) {
        QPushButton* b = addButton(id, text);
        // The four move buttons start disabled; OnSelchangeItemList and OnSelchangeColumnList
        // enable them once a selection makes them usable.
        b->setEnabled(false);
        middle->addWidget(b);
    }
    middle->addStretch(1);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("所有内容项"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("输出表格内容"), this), 0, 2);
    lists->addWidget(m_ItemList, 1, 0);
    lists->addLayout(middle, 1, 1);
    lists->addWidget(m_ColumnList, 1, 2);

    auto* typeBox = new QGroupBox(QStringLiteral("输出类型定义"), this);
    auto* typeLayout = new QHBoxLayout(typeBox);
    m_TypeGroup = new QButtonGroup(this);
    auto* one = new QRadioButton(QStringLiteral("表格中内容涉及一点"), typeBox);
    auto* two = new QRadioButton(QStringLiteral("表格中内容涉及两点"), typeBox);
    // The button ids equal the table kinds, so checkedId() yields the kind directly and
    // button(m_TableType) finds the radio of a kind.
    m_TypeGroup->addButton(one, kOnePointTable);
    m_TypeGroup->addButton(two, kTwoPointTable);
    m_Controls[kOnePoint] = one;
    m_Controls[kTwoPoint] = two;
    typeLayout->addWidget(one);
    typeLayout->addWidget(two);
    typeLayout->addStretch(1);

    QPushButton* load = addButton(kLoad, "载入模板");
    QPushButton* save = addButton(kSave, "保存模板");
    QPushButton* back = addButton(kBack, "返回");
    save->setAutoDefault(true);
    save->setDefault(true);
    // Stays disabled until EnableSave, which only MoveSelected and MoveColumn call.
    save->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(load);
    buttons->addWidget(save);
    buttons->addWidget(back);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addLayout(lists);
    layout->addWidget(typeBox);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(one, &QRadioButton::clicked, this, &CReportCustomDlg::OnOnePoint);
    connect(two, &QRadioButton::clicked, this, &CReportCustomDlg::OnTwoPoint);
    connect(static_cast<QPushButton*>(Control(kAdd)), &QPushButton::clicked, this, &CReportCustomDlg::OnAddItems);
    connect(m_ItemList, &QListWidget::itemDoubleClicked, this, &CReportCustomDlg::OnAddItems);
    connect(static_cast<QPushButton*>(Control(kRemove)), &QPushButton::clicked, this,
            &CReportCustomDlg::OnRemoveItems);
    connect(m_ColumnList, &QListWidget::itemDoubleClicked, this, &CReportCustomDlg::OnRemoveItems);
    connect(static_cast<QPushButton*>(Control(kUp)), &QPushButton::clicked, this, &CReportCustomDlg::OnMoveUp);
    connect(static_cast<QPushButton*>(Control(kDown)), &QPushButton::clicked, this, &CReportCustomDlg::OnMoveDown);
    connect(m_ItemList, &QListWidget::itemSelectionChanged, this, &CReportCustomDlg::OnSelchangeItemList);
    connect(m_ColumnList, &QListWidget::itemSelectionChanged, this, &CReportCustomDlg::OnSelchangeColumnList);
    connect(load, &QPushButton::clicked, this, &CReportCustomDlg::OnLoadTemplate);
    connect(save, &QPushButton::clicked, this, &CReportCustomDlg::OnOK);
    // 返回 is the only control that closes the dialog, because accept() is overridden to save
    // instead.
    connect(back, &QPushButton::clicked, this, &CReportCustomDlg::reject);
}

CReportCustomDlg::~CReportCustomDlg() = default;

QWidget* CReportCustomDlg::Control(int id) const {
    auto it = m_Controls.find(id);
    return it == m_Controls.end() ? nullptr : it->second;
}

void CReportCustomDlg::UpdateData(bool saveAndValidate) {
    auto* name = static_cast<QLineEdit*>(Control(kName));
    if (saveAndValidate) {
        m_TableName = name->text().toStdString();
        // checkedId() is -1 when no radio is checked, for example after a kind-2 template was
        // shown, so m_TableType keeps that kind.
        if (m_TypeGroup->checkedId() >= 0) m_TableType = m_TypeGroup->checkedId();
        return;
    }
    name->setText(QString::fromStdString(m_TableName));
    if (QAbstractButton* b = m_TypeGroup->button(m_TableType)) {
        b->setChecked(true);
    } else {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted while both radios are cleared.
        m_TypeGroup->setExclusive(false);
        for (QAbstractButton* r : m_TypeGroup->buttons()) r->setChecked(false);
        m_TypeGroup->setExclusive(true);
    }
}

bool CReportCustomDlg::OnInitDialog() {
    UpdateData(false);
    FillItemList(kOnePointTable);
    return true;
}

// Clears the column list as well, so changing the kind discards the columns already chosen. The
// two handlers then disable every move button, because neither list has a selection.
void CReportCustomDlg::FillItemList(int kind) {
    m_ColumnList->clear();
    m_ItemList->clear();
    for (const char* const* p = ReportItemsOfKind(kind); *p; ++p) m_ItemList->addItem(QString::fromUtf8(*p));
    OnSelchangeItemList();
    OnSelchangeColumnList();
}

// Clicking the radio that is already checked still refills the lists and drops the chosen columns.
void CReportCustomDlg::OnOnePoint() {
    FillItemList(kOnePointTable);
    m_TableType = kOnePointTable;
}

void CReportCustomDlg::OnTwoPoint() {
    FillItemList(kTwoPointTable);
    m_TableType = kTwoPointTable;
}

// For example, with rows 1, 3 and 4 selected, the rows are taken as 4, 3, 1, and the destination
// gains them at its end in that order.
void CReportCustomDlg::MoveSelected(QListWidget* from, QListWidget* to) {
    std::vector<int> rows;
    for (QListWidgetItem* item : from->selectedItems()) rows.push_back(from->row(item));
    if (rows.empty()) return;
    // Highest row first: taking an entry then leaves the rows still to be taken where they were.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows) to->addItem(from->takeItem(row));
    // The destination is left without a selection, so the button states recomputed below match
    // what the user sees.
    to->clearSelection();
    EnableSave();
    OnSelchangeItemList();
    OnSelchangeColumnList();
}

void CReportCustomDlg::OnAddItems() { MoveSelected(m_ItemList, m_ColumnList); }

void CReportCustomDlg::OnRemoveItems() { MoveSelected(m_ColumnList, m_ItemList); }

// Works only with exactly one selected column. For example, row 0 with step -1 gives target -1,
// and the call returns without enabling save.
void CReportCustomDlg::MoveColumn(int step) {
    const QList<QListWidgetItem*> selected = m_ColumnList->selectedItems();
    if (selected.size() != 1) return;
    const int row = m_ColumnList->row(selected.front());
    const int target = row + step;
    if (target < 0 || target >= m_ColumnList->count()) return;
    EnableSave();
    QListWidgetItem* item = m_ColumnList->takeItem(row);
    m_ColumnList->insertItem(target, item);
    m_ColumnList->clearSelection();
    // The moved item becomes current and selected again, so repeated 上移 or 下移 clicks keep moving
    // the same item.
    m_ColumnList->setCurrentItem(item);
    item->setSelected(true);
    OnSelchangeColumnList();
}

void CReportCustomDlg::OnMoveUp() { MoveColumn(-1); }

void CReportCustomDlg::OnMoveDown() { MoveColumn(1); }

void CReportCustomDlg::OnSelchangeItemList() {
    Control(kAdd)->setEnabled(m_ItemList->count() > 0 && !m_ItemList->selectedItems().isEmpty());
}

void CReportCustomDlg::OnSelchangeColumnList() {
    const QList<QListWidgetItem*> selected = m_ColumnList->selectedItems();
    // row stays -1 unless exactly one item is selected, which disables both 上移 and 下移.
    const int row = selected.size() == 1 ? m_ColumnList->row(selected.front()) : -1;
    Control(kRemove)->setEnabled(!selected.isEmpty());
    // With three columns and row 2 selected, 下移 is disabled (2 is not below 2) and 上移 is enabled.
    Control(kDown)->setEnabled(row >= 0 && row < m_ColumnList->count() - 1);
    Control(kUp)->setEnabled(row >= 1);
}

void CReportCustomDlg::EnableSave() { Control(kSave)->setEnabled(true); }

// A cancelled file dialog or a failed read leaves the name, kind and lists unchanged.
void CReportCustomDlg::OnLoadTemplate() {
    std::string path;
    if (!DocUi().FileDialog(true, kTemplateFilter, kTemplateExt, std::string(), path)) return;
    CReportTemplateFile file;
    std::string error;
    if (!ReadReportTemplate(path, file, error)) {
        DocUi().Message(error, MsgIcon::Stop);
        return;
    }
    // A name typed before loading stays when the file names no table.
    m_TableName = static_cast<QLineEdit*>(Control(kName))->text().toStdString();
    CReportTemplate& t = file.m_Template;
    if (file.m_HasName) m_TableName = t.m_Name;
    // Only a file that names a kind refills the item list, which also clears the current columns.
    if (file.m_HasType) {
        FillItemList(t.m_Type);
        m_TableType = t.m_Type;
    }
    // Without a kind in the file the items join the current column list, checked against its kind.
    const std::vector<std::string> dropped = DropUnknownItems(m_TableType, t.m_Items);
    // The loaded items are appended after any columns the list already holds.
    for (const std::string& item : t.m_Items) m_ColumnList->addItem(QString::fromStdString(item));
    // Shows the name and kind. Kind 2 matches neither radio, so both radios are cleared.
    UpdateData(false);
    // Each column text removes its first exact match from the item list, so no item is offered on
    // both sides.
    for (int i = 0; i < m_ColumnList->count(); ++i) {
        const QList<QListWidgetItem*> same = m_ItemList->findItems(m_ColumnList->item(i)->text(), Qt::MatchExactly);
        if (!same.isEmpty()) delete m_ItemList->takeItem(m_ItemList->row(same.front()));
    }
    OnSelchangeItemList();
    OnSelchangeColumnList();
    if (!dropped.empty()) DocUi().Message(DroppedItemsMessage(path, dropped), MsgIcon::Exclamation);
}

// Reads the name field and the radios first, so a name typed without any other edit is still
// written. Columns are stored in list order.
bool CReportCustomDlg::OnOK() {
    UpdateData(true);
    std::string path;
    if (!DocUi().FileDialog(false, kTemplateFilter, kTemplateExt, std::string(), path)) return false;
    CReportTemplate t;
    t.m_Name = m_TableName;
    t.m_Type = m_TableType;
    for (int i = 0; i < m_ColumnList->count(); ++i) t.m_Items.push_back(m_ColumnList->item(i)->text().toStdString());
    std::string error;
    if (!WriteReportTemplate(path, t, error)) {
        DocUi().Message(error, MsgIcon::Stop);
        return false;
    }
    return true;
}

// Saving does not close the dialog; a failed or cancelled save only returns false.
void CReportCustomDlg::accept() { OnOK(); }
