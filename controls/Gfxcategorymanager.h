// The grid list's category mode: the rows of a list grouped into categories, each shown as a header
// row "Categoria: <name> (<n> elemento|elementi)" followed, while the category is open, by its items.
//
// Which category an item belongs to is decided by the list's owner, through one of two callbacks set
// on the manager before it classifies: one called for every item in row order, or one called once for
// all of them. Either of them finds or adds categories (by text, by a date range or by a number range)
// and puts items into them with AddItemToCategory. An item may go into more than one category, or into
// none (it is then not shown while the list is grouped).
//
// Items are the owner's rows (CGfxListData) as they stand when the list is classified: item i is data
// row i, whose item data the callbacks receive. The list keeps the owner's rows as they are and lays
// the grouped rows over them; the manager decides which rows the list shows (CGfxListCtrl's category
// mode, EnableCategoryView).
#pragma once
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

class CGfxListCtrl;

// One row of a list in category mode: a category's header row (item -1) or an item's row.
struct CGfxCategoryRow {
    int category = -1;  // the category the row belongs to (-1: an item shown without grouping)
    int item = -1;      // the item (data row); -1 for a header row
    bool IsHeader() const { return item < 0; }
    bool operator==(const CGfxCategoryRow&) const = default;
};

class CGfxCategoryManager {
public:
    // Kinds of category.
    static constexpr int kText = 0;    // items whose text equals the category's text
    static constexpr int kDate = 2;    // items dated from <= t < to
    static constexpr int kNumber = 4;  // items valued from <= x < to

    struct Category {
        QString name;
        std::vector<int> items;  // the items in this category, in the order they were put there
        int kind = kText;
        QString text;
        QDateTime dateFrom, dateTo;
        double numberFrom = 0, numberTo = 0;
        bool expanded = false;  // categories start closed
    };

    // Puts one item (its index and item data) into its category.
    using ItemCallback = std::function<void(CGfxCategoryManager* manager, int item, quintptr itemData)>;
    // Puts every item (GetItemCount, GetItemData) into its category at once.
    using ListCallback = std::function<void(CGfxCategoryManager* manager)>;

    CGfxCategoryManager() = default;
    virtual ~CGfxCategoryManager() = default;

    void SetItemCallback(ItemCallback callback) { m_ItemCallback = std::move(callback); }
    void SetListCallback(ListCallback callback) { m_ListCallback = std::move(callback); }

    // Adding categories; each returns the new category's index.
    int AddTextCategory(const QString& name, const QString& text);
    int AddDateCategory(const QString& name, const QDateTime& from, const QDateTime& to);
    int AddNumberCategory(const QString& name, double from, double to);
    // The first category of the kind that takes the value; -1 when none.
    int FindTextCategory(const QString& text) const;
    int FindDateCategory(const QDateTime& t) const;
    int FindNumberCategory(double x) const;
    // The index of a category record; -1 when it is not one of this manager's.
    int FindCategory(const Category* category) const;
    // Appends an item to category k; false (nothing added) for k or an item out of range.
    bool AddItemToCategory(int k, int item);

    int GetCategoryCount() const { return static_cast<int>(m_Categories.size()); }
    const Category& GetCategory(int k) const { return m_Categories.at(k); }
    // The items known to the manager (the list's data rows when it was classified) and their data.
    int GetItemCount() const { return static_cast<int>(m_ItemData.size()); }
    quintptr GetItemData(int item) const;

    // The header row's text of category k: "Categoria: %s (%d element%c)" with the category's name,
    // its number of items and 'o' for exactly one item, 'i' otherwise.
    QString GetCategoryText(int k) const;

    // Classifies every data row of the list (the categories keep their open or closed state and lose
    // their items first) and shows the list grouped. Without a callback nothing can be classified: the
    // list shows its rows ungrouped and false is returned.
    bool BuildCategories(CGfxListCtrl* list);
    // Shows the list grouped: each category's header row, followed by its items while it is open.
    void FillGrouped(CGfxListCtrl* list);
    // Takes the groups out: one row per item in item order; every category loses its items.
    void FillFlat(CGfxListCtrl* list);
    // Opens or closes the category at a header row of the list; false when the row is no header row.
    bool ExpandCategory(CGfxListCtrl* list, int headerRow);
    bool CollapseCategory(CGfxListCtrl* list, int headerRow);
    bool ToggleCategory(CGfxListCtrl* list, int headerRow);
    // An item added while the list is grouped (the data row the owner has just added): it is
    // classified, the header rows of the categories that gained it are updated (new categories get
    // theirs at the end), and under an open header its row is inserted right below the header.
    // Returns the row of the item, or -1 when it is not shown.
    int AddItem(CGfxListCtrl* list, int item);
    // Whether the list shows the groups (rather than its rows ungrouped).
    bool IsGrouped() const { return m_Grouped; }

private:
    void Classify();
    int HeaderRowOf(const CGfxListCtrl* list, int k) const;

    ItemCallback m_ItemCallback;
    ListCallback m_ListCallback;
    std::vector<quintptr> m_ItemData;  // the item data of every item, by item
    std::vector<Category> m_Categories;
    bool m_Grouped = false;
};
