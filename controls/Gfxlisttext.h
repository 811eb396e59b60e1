// Cell texts kept as text, for owners whose lists hold what the user typed rather than values of their
// own records (the calculators' tables). The texts are kept by display index, as a list shows them;
// when the list's columns are replaced, the texts of the old columns go with them.
#pragma once
#include "Gfxlistowner.h"

#include <QString>
#include <vector>

class CGfxListTextData : public CGfxListData {
public:
    QString GetCellText(int row, int displayIndex, int columnId) const override;
    void SetCellText(int row, int displayIndex, int columnId, const QString& text) override;
    quintptr GetItemData(int row) const override;
    void SetItemData(int row, quintptr data) override;
    void OnInsertRow(int row) override;
    void OnDeleteRow(int row) override;
    void OnDeleteAllRows() override;
    void OnColumnsChanged() override;
    bool ReorderRows(const std::vector<int>& order) override;

    int RowCount() const { return static_cast<int>(m_Rows.size()); }

private:
    struct Row {
        std::vector<QString> cells;
        quintptr data = 0;
    };
    std::vector<Row> m_Rows;
};
