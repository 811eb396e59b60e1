/*
 * Builds a four-column grid over a vector of points and serves as both its cell-text source and
 * its commit target. The constructor adds the columns, attaches itself as the list's data, sizes
 * the rows through Fill and registers for commits under the list's id; the destructor undoes these
 * in reverse. During an edit, SetCellText holds the edited text in m_Pending so GetCellText
 * returns it for that one cell, and OnEndCellEdit reads it back through the list, clears it and
 * applies it to m_Points.
 */
#include "GfxDemoOwner.h"

#include "Gfxcolumnmanager.h"
#include "Numbers.h"

namespace {
constexpr int kNumber = 0, kName = 1, kNorth = 2, kEast = 3;
}

CGfxDemoOwner::CGfxDemoOwner(QWidget* parent, int listId) : m_List(std::make_unique<CGfxListCtrl>(parent, listId)) {
    CGfxListCtrl& list = *m_List;
    CGfxColumnManager* columns = list.CreateColumnManager();
    columns->AddColumn(kNumber, QStringLiteral("序号"), QString(), GfxAlignLeft, 40, GFXCOL_ROWNUMBER);
    columns->AddColumn(kName, QStringLiteral("点名"), QString(), GfxAlignLeft, 60, GFXCOL_DATA);
    columns->AddColumn(kNorth, QStringLiteral("X(m)"), QString(), GfxAlignLeft, 100, GFXCOL_DATA);
    columns->AddColumn(kEast, QStringLiteral("Y(m)"), QString(), GfxAlignLeft, 100, GFXCOL_DATA);
    columns->SetCurrentColumns({kNumber, kName, kNorth, kEast});
    list.SubclassHeader();
    list.ModifyGfxStyle(0, GFXS_OWNERBITS);
    list.ApplyColumnManager();
    list.SetListData(this);
    Fill();
    list.SetRowHeight(17);
    list.SetItemInfoCallback([](CGfxItemInfo* info) { return GfxDefaultItemInfo(info); });
    m_Registration = std::make_unique<CGfxEditTargetRegistration>(this, std::initializer_list<int>{listId});
}

CGfxDemoOwner::~CGfxDemoOwner() {
    // Unregistering before detaching the data means no commit arrives once the list no longer
    // reads from this owner.
    m_Registration.reset();
    m_List->SetListData(nullptr);
}

void CGfxDemoOwner::Fill() {
    m_Pending = {};
    m_List->DeleteAllItems();
    // One row per point plus the entry row: three points give four rows, row 3 being the entry
    // row.
    m_List->SetItemCount(static_cast<int>(m_Points.size()) + 1);
}

QString CGfxDemoOwner::GetCellText(int row, int displayIndex, int columnId) const {
    // The held edit text wins over the stored value, only for the cell being edited.
    if (row == m_Pending.row && displayIndex == m_Pending.column) return m_Pending.text;
    // The number column shows the 1-based row with at least three digits, on the entry row too:
    // row 0 shows "001".
    if (columnId == kNumber) return QString::asprintf("%3.3d", row + 1);
    if (row < 0 || row >= static_cast<int>(m_Points.size())) return QString();
    const Point& p = m_Points[row];
    switch (columnId) {
    case kName: return p.name;
    case kNorth: return QString::fromStdString(bresk::Format("%.4f", p.x));
    case kEast: return QString::fromStdString(bresk::Format("%.4f", p.y));
    default: return QString();
    }
}

void CGfxDemoOwner::SetCellText(int row, int displayIndex, int, const QString& text) {
    m_Pending = {row, displayIndex, text};
}

void CGfxDemoOwner::ResetCellText(int, int, int) { m_Pending = {}; }

bool CGfxDemoOwner::OnEndCellEdit(int, int row, int displayColumn, const QString&) {
    CGfxListCtrl& list = *m_List;
    // The edited text is read before m_Pending is cleared, since that is where it is held.
    const QString text = list.GetItemText(row, displayColumn).trimmed();
    m_Pending = {};
    const int columnId = list.GetColumnId(displayColumn);
    const int count = static_cast<int>(m_Points.size());
    if (row < 0 || row > count) return true;
    if (row == count) {
        // The entry row takes a name only; naming it creates the point and a new entry row.
        if (columnId == kName && !text.isEmpty()) {
            m_Points.push_back({text});
            // Appends the new entry row; the old entry row now shows the new point.
            list.InsertItem(list.GetItemCount());
        }
        list.RedrawItems(row, row);
        return true;
    }
    Point& p = m_Points[row];
    if (columnId == kName) {
        if (text.isEmpty()) {
            // An emptied name removes the point and its row.
            m_Points.erase(m_Points.begin() + row);
            list.DeleteItem(row);
        } else {
            p.name = text;
        }
    } else if (columnId == kNorth || columnId == kEast) {
        double value = 0;
        if (!bresk::ParseDouble(text.toStdString(), value)) {
            list.RedrawItems(row, row);
            // Returning false refuses a non-number; the redraw makes the cell show the stored
            // value again.
            return false;
        }
        (columnId == kNorth ? p.x : p.y) = value;
    }
    // Redraws to the last row because a deletion shifts the later rows and their numbers.
    list.RedrawItems(row, list.GetItemCount() - 1);
    return true;
}

void CGfxDemoOwner::OnEditTextChanged(int, int, int) { m_Modified = true; }
