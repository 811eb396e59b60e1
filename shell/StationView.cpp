#include "StationView.h"

#include "DocUi.h"
#include "Gfxcolumnmanager.h"
#include "Gfxlistctrl.h"
#include "Numbers.h"
#include "ObserView.h"
#include "PaneCells.h"
#include "breskDoc.h"
#include "breskView.h"

#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

CStationView* g_StationView = nullptr;

namespace {

using bresk::Format;

QString Q(const std::string& s) { return QString::fromStdString(s); }

using panecells::kSelectFocus;

// The drawing, while it is shown, paints again with what the pane changed (the points, the current
// station, the selected condition).
void RepaintDrawing() {
    if (g_BreskView && g_BreskView->m_DrawingMode) g_BreskView->viewport()->update();
}

// The numeric fields of a point by column id (3 to 8), with the format its cell shows (none for the
// ddd.mmss angle, shown with six decimals by panecells::NumberCellText) and whether it holds an angle.
struct PointField {
    double CStation::*field;
    const char* format;
    bool angle;
};
const PointField* NumericField(int columnId) {
    static const PointField fields[] = {
        {&CStation::m_X, "%.4f", false},          {&CStation::m_Y, "%.4f", false},
        {&CStation::m_H, "%.4f", false},          {&CStation::m_InstHeight, "%.4f", false},
        {&CStation::m_EccDistance, "%.4f", false}, {&CStation::m_EccAngle, nullptr, true},
    };
    if (columnId < CStationView::ColX || columnId > CStationView::ColEccAngle) return nullptr;
    return &fields[columnId - CStationView::ColX];
}

}  // namespace

CStationView::CStationView(CBreskDoc* doc, QWidget* parent) : QWidget(parent), m_Doc(doc) {
    setObjectName(QStringLiteral("StationView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The misclosure list: serial, misclosure, count, tolerance; whole rows selected, grid lines.
    m_MisclosureList = new QTableWidget(0, 4, this);
    m_MisclosureList->setObjectName(QStringLiteral("MisclosureList"));
    m_MisclosureList->setHorizontalHeaderLabels(
        {QStringLiteral("序号"), QStringLiteral("闭合差"), QStringLiteral("权倒数"), QStringLiteral("限差")});
    const int misclosureWidths[] = {60, 70, 70, 70};
    for (int i = 0; i < 4; ++i) m_MisclosureList->setColumnWidth(i, misclosureWidths[i]);
    m_MisclosureList->verticalHeader()->hide();
    m_MisclosureList->verticalHeader()->setDefaultSectionSize(17);
    m_MisclosureList->horizontalHeader()->setSectionsClickable(false);
    m_MisclosureList->horizontalHeader()->setHighlightSections(false);
    m_MisclosureList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_MisclosureList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_MisclosureList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_MisclosureList->setShowGrid(true);
    m_MisclosureList->setIconSize(QSize(16, 16));
    connect(m_MisclosureList, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetSelectionRange> ranges = m_MisclosureList->selectedRanges();
        if (!ranges.isEmpty()) OnItemchangingMisclosureList(ranges.front().topRow());
    });
    connect(m_MisclosureList, &QTableWidget::cellClicked, this, [this](int row, int) { OnClickMisclosureList(row); });

    // The station list, nine columns whose ids are their display indices.
    m_StationList = new CGfxListCtrl(this, kStationListId);
    m_StationList->setObjectName(QStringLiteral("StationList"));
    CGfxColumnManager* columns = m_StationList->CreateColumnManager();
    const char* headings[] = {"序号", "点名", "属性", "X(m)", "Y(m)", "H(m)", "仪器高", "偏心距", "偏心角"};
    const int widths[] = {40, 50, 50, 100, 100, 70, 70, 70, 70};
    for (int id = 0; id < 9; ++id)
        columns->AddColumn(id, QString::fromUtf8(headings[id]), QString(), GfxAlignLeft, widths[id],
                           id == ColNumber ? GFXCOL_ROWNUMBER : GFXCOL_DATA);
    columns->SetCurrentColumns({0, 1, 2, 3, 4, 5, 6, 7, 8});
    m_StationList->SubclassHeader();
    m_StationList->ModifyGfxStyle(0, GFXS_OWNERBITS);
    m_StationList->ApplyColumnManager();
    m_StationList->SetListData(this);
    m_StationList->SetItemCount(1);  // the entry row
    m_StationList->SetRowHeight(17);
    connect(m_StationList, &CGfxListCtrl::itemChanged, this, [this](int, unsigned oldState, unsigned newState) {
        if ((oldState ^ newState) & GFXIS_SELECTED) OnItemchangedStationList();
    });
    m_Registration = new CGfxEditTargetRegistration(this, {kStationListId});

    layout->addWidget(m_StationList);
    layout->addWidget(m_MisclosureList);
    ShowMode(g_MisclosureMode);
    setFocusProxy(m_StationList);
    g_StationView = this;
}

CStationView::~CStationView() {
    // The lists outlive this part of the pane while the widget goes; they must not call back into it.
    m_MisclosureList->disconnect(this);
    m_StationList->disconnect(this);
    delete m_Registration;
    m_StationList->SetListData(nullptr);
    if (g_StationView == this) g_StationView = nullptr;
}

void CStationView::OnInitialUpdate() {
    ShowMode(g_MisclosureMode);
    m_Created = 1;
    FillStationList();
}


int CStationView::PointCount() const { return m_Doc ? static_cast<int>(m_Doc->m_Stations.size()) : 0; }

// ---------------------------------------------------------------------------------------------------
// Filling

void CStationView::FillStationList() {
    m_MisclosureList->setRowCount(0);
    m_LastLoop = -1;
    m_Pending = {};
    m_StationList->DeleteAllItems();
    m_StationList->SetItemCount(PointCount() + 1);
    m_CurStation = -1;
    // A project file names the observation format; the pane shows it.
    if (g_ObserView) g_ObserView->SyncFormatFromDocument();
    FillObserList();
}

void CStationView::FillObserList() {
    if (g_ObserView) g_ObserView->ShowStation(m_CurStation);
}

QIcon CStationView::MisclosureIcon(int image) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (image) {
    case 0:  // within tolerance: a green tick
        p.setPen(QPen(QColor(0, 150, 0), 2.5));
        p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
        break;
    case 1:  // over tolerance: a red cross
        p.setPen(QPen(QColor(210, 0, 0), 2.5));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    default:  // not computable: a question mark on yellow
        p.setPen(QPen(QColor(160, 120, 0), 1));
        p.setBrush(QColor(255, 210, 0));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(Qt::black);
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(11);
        p.setFont(font);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    return QIcon(pixmap);
}

void CStationView::FillMisclosureList(const std::vector<CMisclosureRow>& rows) {
    const QSignalBlocker block(m_MisclosureList);
    m_MisclosureList->clearSelection();
    m_MisclosureList->setRowCount(static_cast<int>(rows.size()));
    const QIcon icons[3] = {MisclosureIcon(0), MisclosureIcon(1), MisclosureIcon(2)};
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const CMisclosureRow& row = rows[r];
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(Q(row.m_Text[c]));
            if (c == 0) {
                if (row.m_Image >= 0 && row.m_Image <= 2) item->setIcon(icons[row.m_Image]);
                item->setData(Qt::UserRole, QVariant::fromValue<quintptr>(static_cast<quintptr>(row.m_Tag)));
            }
            m_MisclosureList->setItem(r, c, item);
        }
    }
    m_LastLoop = -1;
}

// ---------------------------------------------------------------------------------------------------
// Selection

void CStationView::OnItemchangedStationList() {
    const int row = m_StationList->GetFirstSelectedItem();
    m_CurStation = row >= 0 && row < PointCount() ? row : -1;
    FillObserList();
    // The drawing shows the current station highlighted.
    RepaintDrawing();
}

void CStationView::OnItemchangingMisclosureList(int row) {
    if (row < 0 || row >= m_MisclosureList->rowCount()) return;
    const QTableWidgetItem* item = m_MisclosureList->item(row, 0);
    if (!item || item->data(Qt::UserRole).value<quintptr>() == 0) return;
    g_SelectedLoop = row + 1;
    if (g_ObserView) g_ObserView->OnSelectedLoopChanged();
    OnClickMisclosureList(row);
    m_LastLoop = row + 1;
}

void CStationView::OnClickMisclosureList(int row) {
    if (row < 0 || row >= m_MisclosureList->rowCount()) return;
    if (row + 1 == m_LastLoop) return;
    g_SelectedLoop = row + 1;
    // The drawing outlines the selected condition; the observation pane shows its page.
    RepaintDrawing();
    if (g_ObserView) g_ObserView->OnSelectedLoopChanged();
    m_LastLoop = g_SelectedLoop;
}

void CStationView::SelectRow(int row) {
    if (row < 0 || row >= m_StationList->GetItemCount()) return;
    m_StationList->SetItemState(row, kSelectFocus, kSelectFocus);
    m_StationList->EnsureVisible(row, false);
}

void CStationView::FocusRow(int row) { panecells::FocusRow(m_StationList, row); }

void CStationView::SetStationCell(int row, int, const std::string&) {
    if (row >= 0 && row < m_StationList->GetItemCount()) m_StationList->RedrawItems(row, row);
}

void CStationView::OnContentsDeleted() {
    m_CurStation = -1;
    FillMisclosureList({});
    FillStationList();
    // Another project (a new one, or one opened) shows from its first column, 序号.
    m_StationList->horizontalScrollBar()->setValue(0);
}

void CStationView::ShowMode(int misclosureMode) {
    m_StationList->setVisible(misclosureMode == 0);
    m_MisclosureList->setVisible(misclosureMode != 0);
}

// ---------------------------------------------------------------------------------------------------
// Cells

QString CStationView::GetCellText(int row, int displayIndex, int columnId) const {
    if (row == m_Pending.row && displayIndex == m_Pending.column) return m_Pending.text;
    if (columnId == ColNumber) return Q(Format("%3.3d", row + 1));
    if (row < 0 || row >= PointCount()) return QString();
    const CStation& st = m_Doc->m_Stations[row];
    if (columnId == ColName) return Q(st.m_Name);
    if (columnId == ColType) return Q(st.TypeText());
    if (const PointField* f = NumericField(columnId))
        return Q(panecells::NumberCellText(st.*(f->field), f->format, f->angle));
    return QString();
}

void CStationView::SetCellText(int row, int displayIndex, int, const QString& text) {
    m_Pending = {row, displayIndex, text};
}

void CStationView::ResetCellText(int, int, int) { m_Pending = {}; }

void CStationView::OnEditTextChanged(int, int, int) {
    // A cell being typed into makes the project modified at once, so that closing the window or opening
    // another project asks about it before the edit's commit; the approximations and results go only
    // when the edit is committed (an edit left with Esc keeps them).
    if (m_Doc) m_Doc->SetModifiedFlag(true);
}

std::string CStationView::NextAutoName(int except) {
    const int n = PointCount();
    std::string name;
    // Each try takes a number no earlier try took, so n + 1 tries always find a free one.
    for (int tries = 0; tries <= n; ++tries) {
        name = Format("Bresk%d", m_AutoNameCount++);
        bool used = false;
        for (int i = 0; i < n && !used; ++i) used = i != except && m_Doc->m_Stations[i].m_Name == name;
        if (!used) break;
    }
    return name;
}

bool CStationView::DropUnnamedObservations(int station) {
    if (station < 0 || station >= PointCount()) return false;
    std::vector<CObservation>& obs = m_Doc->m_Stations[station].m_Obs;
    bool dropped = false;
    for (size_t i = obs.size(); i-- > 0;)
        if (obs[i].m_Target.empty()) {
            obs.erase(obs.begin() + static_cast<std::ptrdiff_t>(i));
            dropped = true;
        }
    return dropped;
}

bool CStationView::DeleteStationRow(int row) {
    if (!m_Doc || row < 0 || row >= PointCount()) return false;
    m_Doc->m_Stations.erase(m_Doc->m_Stations.begin() + row);
    m_Pending = {};
    m_StationList->DeleteItem(row);
    m_StationList->RedrawItems(row, m_StationList->GetItemCount() - 1);
    // The list moved its selection with the rows: the current station is the point of the selected
    // row again, or none when the deleted row was the selected one.
    const int selected = m_StationList->GetFirstSelectedItem();
    m_CurStation = selected >= 0 && selected < PointCount() ? selected : -1;
    FillObserList();
    m_Doc->NoteDataEdited();
    RepaintDrawing();
    return true;
}

bool CStationView::OnEndCellEdit(int, int item, int column, const QString& oldText) {
    if (!m_Created || !m_Doc) return true;
    const QString typed = m_StationList->GetItemText(item, column);
    m_Pending = {};
    const int count = PointCount();
    auto redraw = [&] { m_StationList->RedrawItems(item, m_StationList->GetItemCount() - 1); };
    // A cell left as it was changes nothing (its value is not read back from the rounded text).
    if (item < 0 || item > count || typed == oldText) {
        redraw();
        return true;
    }
    const bool entryRow = item == count;
    const std::string text = typed.toStdString();
    const std::string name = column == ColName ? text : entryRow ? std::string() : m_Doc->m_Stations[item].m_Name;

    if (name.empty()) {
        if (column == ColName && !entryRow) {
            // Clearing a name deletes the point, when the user confirms; otherwise the name stays.
            const bool confirmed = DocUi().MessageBox("确实要删除这行数据吗？", std::string(),
                                                      MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes;
            if (confirmed) DeleteStationRow(item);
            redraw();
            return confirmed;
        }
        if (column != ColName && !text.empty()) {
            DocUi().Message("测站点名不能为空，数据未被接受！");
            FocusRow(item);
            redraw();
            return false;
        }
        redraw();
        return true;
    }

    int station = item;
    bool taken = true;
    if (column == ColName) {
        std::string why;
        if (!CBreskDoc::IsFileSafeText(name, &why, CBreskDoc::FileText::PointName)) {
            DocUi().Message(why);
            FocusRow(item);
            redraw();
            return false;
        }
        if (entryRow) {
            // Naming the entry row creates the point and a new entry row below it.
            m_Doc->m_Stations.emplace_back();
            m_Doc->m_Stations.back().m_Name = name;
            m_StationList->InsertItem(m_StationList->GetItemCount());
            m_CurStation = station;
            if (m_StationList->GetFirstSelectedItem() != station)
                m_StationList->SetItemState(station, kSelectFocus, kSelectFocus);
            FillObserList();
        } else {
            m_Doc->m_Stations[station].m_Name = name;
        }
        // A name another point has already is replaced by an automatic one (the typed name is not taken).
        for (int i = PointCount(); i-- > 0;) {
            if (i == station || m_Doc->m_Stations[i].m_Name != name) continue;
            const std::string autoName = NextAutoName(station);
            m_Doc->m_Stations[station].m_Name = autoName;
            DocUi().Message("测站点名重复,改为:\"" + autoName + "\"");
            FocusRow(station);
            taken = false;
            break;
        }
        if (station == m_CurStation && g_ObserView) g_ObserView->ShowStationName(m_Doc->m_Stations[station].m_Name);
    } else if (column == ColType) {
        int type = 0;
        if (!bresk::Trim(text).empty() && !bresk::ParseInt(text, type)) type = -1;
        if (type != 0 && type != 1 && type != 10 && type != 11) {
            // A typo must not turn a known point into a new one (whose coordinates the approximations
            // would then overwrite): the point keeps its type, and the cell shows it again.
            DocUi().Message("格式为00或01或10或11");
            FocusRow(station);
            redraw();
            return false;
        }
        m_Doc->m_Stations[station].m_Type = static_cast<short>(type);
    } else if (const PointField* f = NumericField(column)) {
        double value = 0;
        if (!(f->angle ? panecells::ReadAngleCell(text, value) : panecells::ReadNumberCell(text, value))) {
            // The point keeps its value, and the cell shows it again.
            FocusRow(station);
            redraw();
            return false;
        }
        m_Doc->m_Stations[station].*(f->field) = value;
        const double CStation::*coords[] = {&CStation::m_X, &CStation::m_Y, &CStation::m_H};
        for (int k = 0; k < 3; ++k)
            if (f->field == coords[k]) m_Doc->KeepTypedCoordinate(station, k);
    }
    if (DropUnnamedObservations(station) && station == m_CurStation) FillObserList();
    m_Doc->NoteDataEdited();
    RepaintDrawing();
    redraw();
    return taken;
}
