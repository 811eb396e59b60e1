// The column manager of a grid list: every column the list can ever show, registered once by its owner
// (id, heading, alignment, width, flags), and the set of column ids shown now, in display order.
// Applying the set rebuilds the list's columns and its column masks from the definitions; owners that
// show different columns at different times name another set and apply it again.
#pragma once
#include "Gfxlistrules.h"

#include <QString>
#include <vector>

class CGfxListCtrl;

// One column definition. A null text stands for "no text".
class CGfxColumnDef {
public:
    virtual ~CGfxColumnDef() = default;
    void Init(int id, const QString& text, const QString& textdt, int align, int width, unsigned dwdata, int image,
              const QString& descr);
    void Clear();

    int id = 0;           // column id, 0 to 31 (a bit number of the masks)
    int align = GfxAlignLeft;
    int width = 0;        // pixels
    int image = -1;       // header image index with GFXCOL_HEADERIMAGE, -1 none
    unsigned dwdata = 0;  // GFXCOL_* flags
    QString text;         // heading
    QString textdt;       // a second text (nothing reads it)
    QString descr;        // a description (nothing reads it)
};

class CGfxColumnManager {
public:
    CGfxColumnManager() = default;
    virtual ~CGfxColumnManager() = default;

    // Appends a definition and returns its index; -1 (nothing added) for an id that cannot be a mask bit.
    int AddColumn(int id, const QString& text, const QString& textdt, int align, int width, unsigned dwdata,
                  int image = -1, const QString& descr = QString());
    // The index of the first definition with the id, -1 when none.
    int FindColumnDef(int id) const;
    // The ids of the columns to show, in display order. A count below 1 leaves an empty set and
    // returns false.
    bool SetCurrentColumns(int count, const int* ids);
    bool SetCurrentColumns(const std::vector<int>& ids) {
        return SetCurrentColumns(static_cast<int>(ids.size()), ids.data());
    }
    // Builds the list's columns from the current set: the list's masks are rebuilt from the flags of
    // the columns shown (the header's sort and fixed-width masks only gain bits); an id without a
    // definition is skipped. The old columns go, with their cell texts. False when the list is null.
    bool ApplyColumns(CGfxListCtrl* list, bool = true);

    bool IsColumnCurrent(int id) const;
    // Reads the current set back from the list's header: the id at every position and the width of
    // every column shown. False when the header does not show the current set.
    bool ReadColumnsFromHeader(CGfxListCtrl* list);
    const std::vector<CGfxColumnDef>& Definitions() const { return m_Defs; }
    const std::vector<int>& CurrentColumns() const { return m_ColIds; }

private:
    std::vector<CGfxColumnDef> m_Defs;
    std::vector<int> m_ColIds;
};
