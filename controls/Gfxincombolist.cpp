/*
 * A list view inside the combo whose currentChanged override copies the current row and its
 * display text into m_Selection and m_SelText; with no current row these are -1 and empty.
 */
#include "Gfxincombolist.h"

#include "Gfxincombo.h"

CGfxInComboList::CGfxInComboList(CGfxInCombo* combo) : QListView(combo), m_Combo(combo) {
    setUniformItemSizes(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

CGfxInComboList::~CGfxInComboList() = default;

void CGfxInComboList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListView::currentChanged(current, previous);
    m_Selection = current.isValid() ? current.row() : -1;
    m_SelText = current.isValid() ? current.data().toString() : QString();
}
