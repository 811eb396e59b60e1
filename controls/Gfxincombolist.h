// The drop-down list of a combo editor over a grid list cell (CGfxInCombo): the combo's strings in
// sorted order, opened below the combo, at most 100 pixels high. A click or Enter picks the selected
// string, Esc only closes the list; the focus then goes back to the combo.
#pragma once
#include <QListView>

class CGfxInCombo;

class CGfxInComboList : public QListView {
    Q_OBJECT
public:
    explicit CGfxInComboList(CGfxInCombo* combo);
    ~CGfxInComboList() override;

    // The highest the list opens (pixels).
    static constexpr int kMaxHeight = 100;

    int m_Selection = -1;  // the selected string, -1 none
    QString m_SelText;     // and its text

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    CGfxInCombo* m_Combo;
};
