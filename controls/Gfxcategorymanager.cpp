/*
 * Keeps the categories of a grouped list and tells the list which rows to show. BuildCategories
 * copies every data row's item data, empties each category and runs the owner's callback, which
 * fills categories through AddItemToCategory. FillGrouped then gives the list one header row per
 * category plus the items of open ones, while FillFlat gives it one row per item. Expand, Collapse
 * and Toggle edit the list's rows in place under a header, and AddItem places one new item without
 * a rebuild when a per-item callback is set. m_Grouped records which layout the list was last
 * given, and AddItem depends on it.
 */
#include "Gfxcategorymanager.h"

#include "Gfxlistctrl.h"

#include <algorithm>

// The index is the position in m_Categories, which only grows, so returned indices stay valid.
int CGfxCategoryManager::AddTextCategory(const QString& name, const QString& text) {
    Category category;
    category.name = name;
    category.kind = kText;
    category.text = text;
    m_Categories.push_back(std::move(category));
    return GetCategoryCount() - 1;
}

int CGfxCategoryManager::AddDateCategory(const QString& name, const QDateTime& from, const QDateTime& to) {
    Category category;
    category.name = name;
    category.kind = kDate;
    category.dateFrom = from;
    category.dateTo = to;
    m_Categories.push_back(std::move(category));
    return GetCategoryCount() - 1;
}

int CGfxCategoryManager::AddNumberCategory(const QString& name, double from, double to) {
    Category category;
    category.name = name;
    category.kind = kNumber;
    category.numberFrom = from;
    category.numberTo = to;
    m_Categories.push_back(std::move(category));
    return GetCategoryCount() - 1;
}

int CGfxCategoryManager::FindTextCategory(const QString& text) const {
    for (int k = 0; k < GetCategoryCount(); ++k)
        if (m_Categories[k].kind == kText && m_Categories[k].text == text) return k;
    return -1;
}

// Ranges are half-open: with [0, 10) and [10, 20), the value 10 falls in the second. When ranges
// overlap, the first category added wins.
int CGfxCategoryManager::FindDateCategory(const QDateTime& t) const {
    for (int k = 0; k < GetCategoryCount(); ++k) {
        const Category& c = m_Categories[k];
        if (c.kind == kDate && c.dateFrom <= t && t < c.dateTo) return k;
    }
    return -1;
}

int CGfxCategoryManager::FindNumberCategory(double x) const {
    for (int k = 0; k < GetCategoryCount(); ++k) {
        const Category& c = m_Categories[k];
        if (c.kind == kNumber && c.numberFrom <= x && x < c.numberTo) return k;
    }
    return -1;
}

// It matches by address only; adding a category can move the records, so an old pointer may no
// longer be found.
int CGfxCategoryManager::FindCategory(const Category* category) const {
    for (int k = 0; k < GetCategoryCount(); ++k)
        if (&m_Categories[k] == category) return k;
    return -1;
}

// Duplicates are not checked, so adding an item twice shows it twice and counts it twice.
bool CGfxCategoryManager::AddItemToCategory(int k, int item) {
    if (k < 0 || k >= GetCategoryCount() || item < 0 || item >= GetItemCount()) return false;
    m_Categories[k].items.push_back(item);
    return true;
}

quintptr CGfxCategoryManager::GetItemData(int item) const {
    return item >= 0 && item < GetItemCount() ? m_ItemData[item] : 0;
}

QString CGfxCategoryManager::GetCategoryText(int k) const {
    if (k < 0 || k >= GetCategoryCount()) return QString();
    const Category& c = m_Categories[k];
    const int n = static_cast<int>(c.items.size());
    // The name is passed as UTF-8 for %s. For example, three items give "Categoria: Colori (3
    // elementi)" and zero items give "elementi".
    return QString::asprintf("Categoria: %s (%d element%c)", c.name.toUtf8().constData(), n, n == 1 ? 'o' : 'i');
}

void CGfxCategoryManager::Classify() {
    // If both callbacks are set, only the per-item one runs.
    if (m_ItemCallback) {
        for (int item = 0; item < GetItemCount(); ++item) m_ItemCallback(this, item, m_ItemData[item]);
    } else if (m_ListCallback) {
        m_ListCallback(this);
    }
}

bool CGfxCategoryManager::BuildCategories(CGfxListCtrl* list) {
    if (!list) return false;
    const int n = list->DataRowCount();
    // Item data is taken again on every build, so item i always matches data row i of the list at
    // this moment.
    m_ItemData.resize(n);
    for (int item = 0; item < n; ++item) m_ItemData[item] = list->DataItemData(item);
    for (Category& c : m_Categories) c.items.clear();
    // With no callback, the categories have just been emptied and the list is given the plain
    // rows.
    if (!m_ItemCallback && !m_ListCallback) {
        FillFlat(list);
        return false;
    }
    Classify();
    FillGrouped(list);
    return true;
}

void CGfxCategoryManager::FillGrouped(CGfxListCtrl* list) {
    if (!list) return;
    std::vector<CGfxCategoryRow> rows;
    for (int k = 0; k < GetCategoryCount(); ++k) {
        // Every category gets a header, even one with no items; an item in no category gets no
        // row.
        rows.push_back({k, -1});
        if (m_Categories[k].expanded)
            for (int item : m_Categories[k].items) rows.push_back({k, item});
    }
    m_Grouped = true;
    list->SetCategoryRows(std::move(rows));
}

void CGfxCategoryManager::FillFlat(CGfxListCtrl* list) {
    if (!list) return;
    const int n = list->DataRowCount();
    // The item data is copied only when the count differs, so changed data for the same number of
    // rows is kept as it was.
    if (GetItemCount() != n) {
        m_ItemData.resize(n);
        for (int item = 0; item < n; ++item) m_ItemData[item] = list->DataItemData(item);
    }
    std::vector<CGfxCategoryRow> rows(n);
    for (int item = 0; item < n; ++item) rows[item] = {-1, item};
    for (Category& c : m_Categories) c.items.clear();
    m_Grouped = false;
    list->SetCategoryRows(std::move(rows));
}

bool CGfxCategoryManager::ExpandCategory(CGfxListCtrl* list, int headerRow) {
    if (!list || !list->IsCategoryRow(headerRow)) return false;
    const int k = list->GetCategoryAt(headerRow);
    if (k < 0 || k >= GetCategoryCount()) return false;
    Category& c = m_Categories[k];
    // An open category is left as it is, so its rows are not inserted twice.
    if (c.expanded) return true;
    c.expanded = true;
    std::vector<CGfxCategoryRow> rows;
    rows.reserve(c.items.size());
    for (int item : c.items) rows.push_back({k, item});
    list->InsertCategoryRows(headerRow + 1, rows);
    return true;
}

bool CGfxCategoryManager::CollapseCategory(CGfxListCtrl* list, int headerRow) {
    if (!list || !list->IsCategoryRow(headerRow)) return false;
    const int k = list->GetCategoryAt(headerRow);
    if (k < 0 || k >= GetCategoryCount()) return false;
    m_Categories[k].expanded = false;
    // The rows after the header up to the next header row or the end of the list.
    int end = headerRow + 1;
    while (end < list->GetItemCount() && !list->IsCategoryRow(end)) ++end;
    // On a closed category, end stops at headerRow + 1 and nothing is removed.
    list->RemoveCategoryRows(headerRow + 1, end - headerRow - 1);
    return true;
}

bool CGfxCategoryManager::ToggleCategory(CGfxListCtrl* list, int headerRow) {
    if (!list || !list->IsCategoryRow(headerRow)) return false;
    const int k = list->GetCategoryAt(headerRow);
    if (k < 0 || k >= GetCategoryCount()) return false;
    // This checks the same things as the call it makes, so an invalid row returns false either
    // way.
    return m_Categories[k].expanded ? CollapseCategory(list, headerRow) : ExpandCategory(list, headerRow);
}

// The first matching header row wins; -1 when the category has none, for example in the flat
// layout.
int CGfxCategoryManager::HeaderRowOf(const CGfxListCtrl* list, int k) const {
    for (int row = 0; row < list->GetItemCount(); ++row)
        if (list->IsCategoryRow(row) && list->GetCategoryAt(row) == k) return row;
    return -1;
}

int CGfxCategoryManager::AddItem(CGfxListCtrl* list, int item) {
    if (!list || item < 0) return -1;
    // Slots skipped by a large index are filled with 0 data.
    if (item >= GetItemCount()) m_ItemData.resize(item + 1, 0);
    m_ItemData[item] = list->DataItemData(item);
    if (!m_Grouped) {
        // Not grouped: the item's row joins the others at the end.
        const int row = list->GetItemCount();
        list->InsertCategoryRows(row, {{-1, item}});
        return row;
    }
    if (!m_ItemCallback) {
        // Only the whole-list callback can place items: everything is classified again.
        BuildCategories(list);
        // The first row showing the item is returned, even if the item appears in several
        // categories.
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetDataRow(row) == item) return row;
        return -1;
    }
    // The size of every category before the call tells which categories the callback gave the new
    // item.
    const int categoriesBefore = GetCategoryCount();
    std::vector<size_t> sizesBefore;
    for (const Category& c : m_Categories) sizesBefore.push_back(c.items.size());
    m_ItemCallback(this, item, m_ItemData[item]);

    int result = -1;
    for (int k = 0; k < GetCategoryCount(); ++k) {
        const Category& c = m_Categories[k];
        const size_t before = k < categoriesBefore ? sizesBefore[k] : 0;
        // Old categories that did not grow are skipped; every category the callback created is
        // handled.
        if (c.items.size() <= before && k < categoriesBefore) continue;
        // An existing category that has no header row is treated like a new one and appended at
        // the end.
        int header = k < categoriesBefore ? HeaderRowOf(list, k) : -1;
        if (header < 0) {
            // A new category: its header row goes at the end, with its items when it is open.
            header = list->GetItemCount();
            std::vector<CGfxCategoryRow> rows{{k, -1}};
            if (c.expanded)
                for (int i : c.items) rows.push_back({k, i});
            list->InsertCategoryRows(header, rows);
            if (c.expanded && result < 0 && std::find(c.items.begin(), c.items.end(), item) != c.items.end()) {
                for (int r = header + 1; r < list->GetItemCount(); ++r)
                    if (list->GetDataRow(r) == item) {
                        result = r;
                        break;
                    }
            }
            continue;
        }
        // Redrawing the header refreshes its item count.
        list->RedrawItems(header, header);
        if (c.expanded) {
            list->InsertCategoryRows(header + 1, {{k, item}});
            if (result < 0)
                result = header + 1;
            else if (result > header)
                ++result;
        }
    }
    return result;
}
