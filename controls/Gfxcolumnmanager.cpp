/*
 * Holds the column definitions a grid list's owner registers and the ordered ids of the columns
 * shown now, and builds the list's columns from the two. AddColumn fills the definitions and
 * SetCurrentColumns names the ids. ApplyColumns looks up each id through FindColumnDef to make a
 * list column and its mask bits, and ReadColumnsFromHeader copies the list's column order and
 * header widths back into both.
 */
#include "Gfxcolumnmanager.h"

#include "Gfxheaderctrl.h"
#include "Gfxlistctrl.h"

#include <algorithm>

void CGfxColumnDef::Init(int id_, const QString& text_, const QString& textdt_, int align_, int width_,
                         unsigned dwdata_, int image_, const QString& descr_) {
    id = id_;
    align = align_;
    width = width_;
    image = image_;
    dwdata = dwdata_;
    text = text_;
    textdt = textdt_;
    descr = descr_;
}

void CGfxColumnDef::Clear() {
    text = QString();
    textdt = QString();
    descr = QString();
}

int CGfxColumnManager::AddColumn(int id, const QString& text, const QString& textdt, int align, int width,
                                 unsigned dwdata, int image, const QString& descr) {
    // The id becomes a bit of the list's unsigned masks, so an id outside 0 to GFX_MAX_COLUMN_ID
    // is refused. A duplicate id is accepted, but FindColumnDef only ever finds the first
    // definition with it.
    if (id < 0 || id > GFX_MAX_COLUMN_ID) return -1;
    CGfxColumnDef def;
    def.Init(id, text, textdt, align, width, dwdata, image, descr);
    m_Defs.push_back(def);
    // The returned value is the definition's position in m_Defs, not its id.
    return static_cast<int>(m_Defs.size()) - 1;
}

int CGfxColumnManager::FindColumnDef(int id) const {
    for (size_t i = 0; i < m_Defs.size(); ++i)
        if (m_Defs[i].id == id) return static_cast<int>(i);
    return -1;
}

bool CGfxColumnManager::SetCurrentColumns(int count, const int* ids) {
    // The set is cleared before the check, so a refused call leaves no columns rather than the
    // previous ones.
    m_ColIds.clear();
    if (count < 1 || !ids) return false;
    m_ColIds.assign(ids, ids + count);
    return true;
}

bool CGfxColumnManager::IsColumnCurrent(int id) const {
    return std::find(m_ColIds.begin(), m_ColIds.end(), id) != m_ColIds.end();
}

bool CGfxColumnManager::ApplyColumns(CGfxListCtrl* list, bool) {
    if (!list) return false;
    // All masks start empty so that only the flags of the columns shown now set bits.
    list->m_DropListMask = 0;
    list->m_ComboMask = 0;
    list->m_EditMask = 0;
    list->m_NumSortMask = 0;
    list->m_DotSortMask = 0;
    list->m_ImageColumnMask = 0;
    list->m_RowNumberMask = 0;

    std::vector<CGfxListCtrl::Column> columns;
    std::vector<std::pair<int, int>> headerImages;  // display index, image
    for (int id : m_ColIds) {
        const int k = FindColumnDef(id);
        // Skipped ids take no display position, so ids {3, 9, 5} with no definition for 9 give
        // column 5 display index 1, which is why the image index uses columns.size() rather than
        // the loop position.
        if (k < 0) continue;
        const CGfxColumnDef& def = m_Defs[k];
        columns.push_back({id, def.width, def.align, def.text});
        list->AddColumnMasks(id, def.dwdata);
        if (def.dwdata & GFXCOL_HEADERIMAGE) headerImages.push_back({static_cast<int>(columns.size()) - 1, def.image});
    }
    // Header images go on after the rebuild, because the items they belong to exist only then.
    list->ReplaceColumns(columns);
    for (auto [item, image] : headerImages) list->SetHeaderImage(item, image);
    return true;
}

bool CGfxColumnManager::ReadColumnsFromHeader(CGfxListCtrl* list) {
    if (!list) return false;
    const CGfxHeaderCtrl* header = list->GetHeaderCtrl();
    const int n = list->GetColumnCount();
    // The list's column count and the header's item count must both equal the size of the current
    // set; otherwise nothing is read.
    if (n != static_cast<int>(m_ColIds.size()) || header->count() != n) return false;
    for (int i = n - 1; i >= 0; --i) {
        const int id = list->GetColumnId(i);
        m_ColIds[i] = id;
        const int k = FindColumnDef(id);
        // The id is stored even when it has no definition; only then is there no width to update.
        if (k >= 0) m_Defs[k].width = header->sectionSize(i);
    }
    return true;
}
