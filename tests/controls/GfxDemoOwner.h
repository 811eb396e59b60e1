// A small owner of a grid list, built the way a pane builds one: points with a name and plane
// coordinates, one per row, with an empty entry row at the end. It shows the three things an owner
// provides:
//  - the cells' texts, derived from its own records on demand (CGfxListData); the one text an edit
//    has approved and not yet committed is held aside until the commit has read it;
//  - the commit (CGfxEditTarget::OnEndCellEdit), registered for its list's id: naming the entry row
//    creates a point and a new entry row, clearing a name deletes the point, a coordinate is stored
//    only when it is a number, so the cell always shows the value the owner holds;
//  - every change of the text being edited (OnEditTextChanged), where a pane marks its document
//    modified.
#pragma once
#include "Gfxlistctrl.h"
#include "Gfxlistowner.h"

#include <QString>
#include <memory>
#include <vector>

class CGfxDemoOwner : public CGfxListData, public CGfxEditTarget {
public:
    static constexpr int kListId = 15901;
    struct Point {
        QString name;
        double x = 0;  // north (m)
        double y = 0;  // east (m)
    };

    explicit CGfxDemoOwner(QWidget* parent = nullptr, int listId = kListId);
    ~CGfxDemoOwner() override;

    CGfxListCtrl& List() { return *m_List; }
    // Shows the points again: one row per point and the entry row.
    void Fill();

    // CGfxListData
    QString GetCellText(int row, int displayIndex, int columnId) const override;
    void SetCellText(int row, int displayIndex, int columnId, const QString& text) override;
    void ResetCellText(int row, int displayIndex, int columnId) override;
    // CGfxEditTarget
    bool OnEndCellEdit(int listId, int row, int displayColumn, const QString& oldText) override;
    void OnEditTextChanged(int listId, int row, int displayColumn) override;

    std::vector<Point> m_Points;
    bool m_Modified = false;  // stands for the document's modified flag

private:
    struct Pending {
        int row = -1;
        int column = -1;
        QString text;
    };
    std::unique_ptr<CGfxListCtrl> m_List;
    Pending m_Pending;
    std::unique_ptr<CGfxEditTargetRegistration> m_Registration;
};
