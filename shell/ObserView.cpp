#include "ObserView.h"

#include "MisclosurePage.h"

#include "DocUi.h"
#include "Gfxcolumnmanager.h"
#include "Gfxlistctrl.h"
#include "Numbers.h"
#include "PaneCells.h"
#include "StationView.h"
#include "breskDoc.h"
#include "resource.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

CObserView* g_ObserView = nullptr;

namespace {

using bresk::Format;

QString Q(const std::string& s) { return QString::fromStdString(s); }

using panecells::kSelectFocus;

// The value a column shows and takes, by column id: the raw field, the reduced copy that an edit sets
// to the same value (none for the values the reductions never change), the cell's format (none for a
// ddd.mmss angle, shown with six decimals by panecells::NumberCellText), and whether it holds an angle.
struct ObsField {
    double CObservation::*raw;
    double CObservation::*reduced;
    const char* format;
    bool angle;
};
const ObsField* FieldOf(int columnId) {
    using O = CObservation;
    static const ObsField fields[] = {
        {&O::m_Direction, &O::m_RedDirection, nullptr, true},     // 方向值
        {&O::m_Distance, &O::m_RedDistance, "%5.4f", false},      // 观测边长
        {&O::m_HeightDiff, &O::m_RedHeightDiff, "%5.4f", false},  // 高差
        {nullptr, nullptr, nullptr, false},                       // 斜距: never shown
        {&O::m_VertAngle, &O::m_RedVertAngle, nullptr, true},     // 垂直角
        {&O::m_TargetHeight, nullptr, "%5.6f", false},            // 觇标高
        {&O::m_TargetEccDistance, nullptr, "%5.4f", false},       // 偏心距
        {&O::m_TargetEccAngle, nullptr, nullptr, true},           // 偏心角
        {&O::m_ZeroDirAngle, nullptr, nullptr, true},             // 零方向角
    };
    if (columnId < CObserView::ColDirection || columnId > CObserView::ColZeroDirAngle) return nullptr;
    const ObsField* f = &fields[columnId - CObserView::ColDirection];
    return f->raw ? f : nullptr;
}

}  // namespace

CObserView::CObserView(CBreskDoc* doc, QWidget* parent) : QWidget(parent), m_Doc(doc) {
    setObjectName(QStringLiteral("ObserView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);

    // The header line: the station's name on the left, the format on the right.
    m_Header = new QWidget(this);
    auto* header = new QHBoxLayout(m_Header);
    header->setContentsMargins(0, 1, 0, 0);
    header->setSpacing(2);
    m_StationLabel = new QLabel(QStringLiteral("  测站点："), m_Header);
    m_StationEdit = new QLineEdit(m_Header);
    m_StationEdit->setObjectName(QStringLiteral("StationEdit"));
    m_StationEdit->setReadOnly(true);
    m_FormatLabel = new QLabel(QStringLiteral("格式："), m_Header);
    m_FormatCombo = new QComboBox(m_Header);
    m_FormatCombo->setObjectName(QStringLiteral("FormatCombo"));
    for (int f = 0; f < kFormatCount; ++f) m_FormatCombo->addItem(QString::fromUtf8(FormatName(f)));
    m_FormatCombo->setCurrentIndex(0);
    m_FormatCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    header->addWidget(m_StationLabel);
    header->addWidget(m_StationEdit, 1);
    header->addSpacing(8);
    header->addWidget(m_FormatLabel);
    header->addWidget(m_FormatCombo);
    layout->addWidget(m_Header);

    // The observation list with every column a format can show; format 0's set first.
    m_ObserList = new CGfxListCtrl(this, kObserListId);
    m_ObserList->setObjectName(QStringLiteral("ObserList"));
    CGfxColumnManager* columns = m_ObserList->CreateColumnManager();
    const char* headings[] = {"序号", "照准名", "方向值", "观测边长", "高差",    "斜距",
                              "垂直角", "觇标高", "偏心距", "偏心角", "零方向角"};
    const int widths[] = {50, 60, 100, 100, 100, 70, 70, 70, 70, 70, 70};
    for (int id = 0; id <= ColZeroDirAngle; ++id)
        columns->AddColumn(id, QString::fromUtf8(headings[id]), QString(), GfxAlignLeft, widths[id],
                           id == ColNumber ? GFXCOL_ROWNUMBER : GFXCOL_DATA);
    columns->SetCurrentColumns(FormatColumns(0));
    m_ObserList->SubclassHeader();
    m_ObserList->ModifyGfxStyle(0, GFXS_OWNERBITS);
    m_ObserList->ApplyColumnManager();
    m_ObserList->SetListData(this);
    m_ObserList->SetItemCount(1);
    m_ObserList->SetRowHeight(17);
    m_ObserList->installEventFilter(this);
    connect(m_ObserList, &CGfxListCtrl::itemChanged, this, [this](int, unsigned oldState, unsigned newState) {
        if ((oldState ^ newState) & GFXIS_SELECTED) OnItemchangedObserList();
    });
    connect(m_FormatCombo, &QComboBox::currentIndexChanged, this, [this](int) { OnSelchangeFormat(); });
    m_Registration = new CGfxEditTargetRegistration(this, {kObserListId});
    layout->addWidget(m_ObserList, 1);
    m_Page = new CMisclosurePage(doc, this);
    m_Page->hide();
    layout->addWidget(m_Page, 1);

    setFocusProxy(m_ObserList);
    g_ObserView = this;
}

CObserView::~CObserView() {
    // The controls outlive this part of the pane while the widget goes; they must not call back into it.
    m_FormatCombo->disconnect(this);
    m_ObserList->disconnect(this);
    m_ObserList->removeEventFilter(this);
    delete m_Registration;
    m_ObserList->SetListData(nullptr);
    if (g_ObserView == this) g_ObserView = nullptr;
}

void CObserView::OnInitialUpdate() {
    m_Created = 1;
    SyncFormatFromDocument();
    ShowStation(g_StationView ? g_StationView->m_CurStation : -1);
}


// ---------------------------------------------------------------------------------------------------
// Formats

std::vector<int> CObserView::FormatColumns(int format) {
    switch (format) {
    case 0: return {0, 1, 2, 3, 4, 6, 7, 8, 9, 10};  // (0)显示全部
    case 1: return {0, 1, 2, 3};                     // (1)边角
    case 2: return {0, 1, 2};                        // (2)测角
    case 3: return {0, 1, 3};                        // (3)测边
    case 4: return {0, 1, 3, 4};                     // (4)水准
    case 5: return {0, 1, 3, 4, 6, 7};               // (5)三角高程
    case 6: return {0, 1, 2, 3, 4};                  // (6)导线水准
    case 7: return {0, 1, 2, 3, 4, 6, 7};            // (7)三角高程导线
    default: return {};
    }
}

const char* CObserView::FormatName(int format) {
    return format >= 0 && format < kFormatCount ? kObserFormatNames[format] : "";
}

void CObserView::ApplyFormatFilter() {
    const std::vector<int> ids = FormatColumns(m_FormatCombo->currentIndex());
    if (!ids.empty()) {
        m_Pending = {};
        m_ObserList->GetColumnManager()->SetCurrentColumns(ids);
        m_ObserList->ApplyColumnManager();
    }
    if (g_StationView)
        g_StationView->FillObserList();
    else
        ShowStation(m_Station);
}

void CObserView::OnSelchangeFormat() {
    const int format = m_FormatCombo->currentIndex();
    if (m_Doc && format >= 0) m_Doc->m_Format = format;
    ApplyFormatFilter();
}

void CObserView::SyncFormatFromDocument() {
    if (!m_Doc) return;
    const int format = m_Doc->m_Format >= 0 && m_Doc->m_Format < kFormatCount ? m_Doc->m_Format : -1;
    if (m_FormatCombo->currentIndex() == format) return;
    {
        // The document's own number stays as it is, also when the combo cannot show it.
        const QSignalBlocker block(m_FormatCombo);
        m_FormatCombo->setCurrentIndex(format);
    }
    ApplyFormatFilter();
}

// ---------------------------------------------------------------------------------------------------
// Rows

std::vector<CObservation>* CObserView::Observations() const {
    if (!m_Doc || m_Station < 0 || m_Station >= static_cast<int>(m_Doc->m_Stations.size())) return nullptr;
    return &m_Doc->m_Stations[m_Station].m_Obs;
}

void CObserView::ShowStation(int station) {
    m_Station = m_Doc && station >= 0 && station < static_cast<int>(m_Doc->m_Stations.size()) ? station : -1;
    m_CurObser = -1;
    m_Pending = {};
    m_ObserList->DeleteAllItems();
    const std::vector<CObservation>* obs = Observations();
    m_ObserList->SetItemCount(obs ? static_cast<int>(obs->size()) + 1 : 1);
    m_StationEdit->setText(obs ? Q(m_Doc->m_Stations[m_Station].m_Name) : QString());
}

void CObserView::ShowStationName(const std::string& name) { m_StationEdit->setText(Q(name)); }

void CObserView::OnItemchangedObserList() {
    const int row = m_ObserList->GetFirstSelectedItem();
    const std::vector<CObservation>* obs = Observations();
    m_CurObser = obs && row >= 0 && row < static_cast<int>(obs->size()) ? row : -1;
}

void CObserView::FocusRow(int row) { panecells::FocusRow(m_ObserList, row); }

void CObserView::OnContentsDeleted() {
    m_DrawMode = 0;
    m_Page->SetDrawMode(0);
    m_Page->SetSelectedLoop(0);
    ShowStation(-1);
    m_ObserList->horizontalScrollBar()->setValue(0);
}

void CObserView::ShowMode(int misclosureMode) {
    m_Header->setVisible(misclosureMode == 0);
    m_ObserList->setVisible(misclosureMode == 0);
    if (misclosureMode != 0) m_Page->SetSelectedLoop(g_SelectedLoop);
    m_Page->setVisible(misclosureMode != 0);
    update();
}

void CObserView::OnSelectedLoopChanged() {
    m_Page->SetSelectedLoop(g_SelectedLoop);
    m_Page->Refresh();
}

// ---------------------------------------------------------------------------------------------------
// Cells

QString CObserView::GetCellText(int row, int displayIndex, int columnId) const {
    if (row == m_Pending.row && displayIndex == m_Pending.column) return m_Pending.text;
    if (columnId == ColNumber) return Q(Format("%3.3d", row + 1));
    const std::vector<CObservation>* obs = Observations();
    if (!obs || row < 0 || row >= static_cast<int>(obs->size())) return QString();
    const CObservation& o = (*obs)[row];
    if (columnId == ColTarget) return Q(o.m_Target);
    if (const ObsField* f = FieldOf(columnId)) return Q(panecells::NumberCellText(o.*(f->raw), f->format, f->angle));
    return QString();
}

void CObserView::SetCellText(int row, int displayIndex, int, const QString& text) {
    m_Pending = {row, displayIndex, text};
}

void CObserView::ResetCellText(int, int, int) { m_Pending = {}; }

void CObserView::OnEditTextChanged(int, int, int) {
    // A cell being typed into makes the project modified at once, so that closing the window or opening
    // another project asks about it before the edit's commit; the approximations and results go only
    // when the edit is committed (an edit left with Esc keeps them).
    if (m_Doc) m_Doc->SetModifiedFlag(true);
}

bool CObserView::OnEndCellEdit(int, int item, int column, const QString& oldText) {
    if (!m_Created || !m_Doc) return true;
    const QString typed = m_ObserList->GetItemText(item, column);
    m_Pending = {};
    auto redraw = [&] { m_ObserList->RedrawItems(std::max(0, item), m_ObserList->GetItemCount() - 1); };
    // A cell left as it was changes nothing (its value is not read back from the rounded text).
    if (typed == oldText) {
        redraw();
        return true;
    }
    std::vector<CObservation>* obs = Observations();
    if (!obs) {
        DocUi().Message("无测站点！");
        FocusRow(item);
        redraw();
        return false;
    }
    const int count = static_cast<int>(obs->size());
    if (item < 0 || item > count) {
        redraw();
        return true;
    }
    const bool entryRow = item == count;
    const int columnId = m_ObserList->GetColumnId(column);
    const std::string text = typed.toStdString();
    const std::string name = columnId == ColTarget ? text : entryRow ? std::string() : (*obs)[item].m_Target;

    if (name.empty()) {
        if (columnId == ColTarget && !entryRow) {
            // Clearing a target name deletes the observation, when the user confirms; otherwise the name
            // stays.
            const bool confirmed = DocUi().MessageBox("确实要删除这行数据吗？", std::string(),
                                                      MsgButtons::YesNo, MsgIcon::None) == MsgResult::Yes;
            if (confirmed) {
                obs->erase(obs->begin() + item);
                m_ObserList->DeleteItem(item);
                m_CurObser = -1;
                m_Doc->NoteDataEdited();
            }
            redraw();
            return confirmed;
        }
        if (column >= 2 && !text.empty()) {
            DocUi().Message("照准点名不能为空，数据未被接受！");
            FocusRow(item);
            redraw();
            return false;
        }
        redraw();
        return true;
    }

    if (columnId == ColTarget) {
        std::string why;
        if (!CBreskDoc::IsFileSafeText(name, &why, CBreskDoc::FileText::PointName)) {
            DocUi().Message(why);
            FocusRow(item);
            redraw();
            return false;
        }
        if (entryRow) {
            // Naming the entry row creates the observation (every value 0) and a new entry row.
            obs->emplace_back();
            m_ObserList->InsertItem(m_ObserList->GetItemCount());
            m_CurObser = item;
        }
        (*obs)[item].m_Target = name;
    } else if (const ObsField* f = FieldOf(columnId)) {
        double value = 0;
        if (!(f->angle ? panecells::ReadAngleCell(text, value) : panecells::ReadNumberCell(text, value))) {
            // The observation keeps its value, and the cell shows it again.
            FocusRow(item);
            redraw();
            return false;
        }
        CObservation& o = (*obs)[item];
        o.*(f->raw) = value;
        if (f->reduced) o.*(f->reduced) = value;
    } else {
        redraw();
        return true;
    }
    m_Doc->NoteDataEdited();
    redraw();
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Keys and the right-button menu

bool CObserView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ObserList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) OnKeyDown(key->key());
    }
    return QWidget::eventFilter(watched, event);
}

bool CObserView::OnKeyDown(int key) {
    CGfxListCtrl* stations = g_StationView ? g_StationView->m_StationList : nullptr;
    if (!stations) return false;
    const int mark = stations->GetSelectionMark();
    if (key == Qt::Key_Down && m_ObserList->GetSelectionMark() == m_ObserList->GetItemCount() - 1) {
        // Down in the last row: the next station (the list then goes on to its first row).
        const int next = mark + 1;
        if (next < 0 || next >= stations->GetItemCount()) return false;
        stations->SetItemState(next, kSelectFocus, kSelectFocus);
        stations->SetSelectionMark(next);
        stations->EnsureVisible(next, false);
        return true;
    }
    if (key == Qt::Key_Up && m_ObserList->GetSelectionMark() == 0 && mark > 0 && mark < stations->GetItemCount()) {
        // Up in the first row: the previous station, from its last row (the list then goes on up to
        // its last observation).
        stations->SetItemState(mark - 1, kSelectFocus, kSelectFocus);
        stations->SetSelectionMark(mark - 1);
        stations->EnsureVisible(mark - 1, false);
        const int last = m_ObserList->GetItemCount() - 1;
        m_ObserList->SetItemState(last, kSelectFocus, kSelectFocus);
        m_ObserList->EnsureVisible(last, false);
        return true;
    }
    return false;
}

QMenu* CObserView::CreateContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    QAction* planeCheck = menu->addAction(QStringLiteral("平面查错"));
    planeCheck->setData(ID_OBSER_PLANE_ERROR_CHECK);
    connect(planeCheck, &QAction::triggered, this, [this] { OnObserPlaneErrorCheck(); });
    menu->addSeparator();
    QAction* info = menu->addAction(QStringLiteral("闭合差信息"));
    info->setData(ID_OBSER_MISCLOSURE_INFO);
    connect(info, &QAction::triggered, this, [this] { OnObserMisclosureInfo(); });
    return menu;
}

void CObserView::contextMenuEvent(QContextMenuEvent* event) {
    // Only the pane's own area has the menu: in data entry the list covers it.
    QWidget* child = childAt(event->pos());
    if (child && (child == m_Page || m_Page->isAncestorOf(child))) child = nullptr;
    if (child && child->isVisible()) {
        event->ignore();
        return;
    }
    QMenu* menu = CreateContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CObserView::OnObserPlaneErrorCheck() {
    m_DrawMode = 1;
    m_Page->SetDrawMode(1);
}

void CObserView::OnObserMisclosureInfo() {
    m_DrawMode = 0;
    m_Page->SetDrawMode(0);
}
