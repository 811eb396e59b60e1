// What the grid list's in-place editors share: the cell editor (CGfxInEdit) and the combo editor
// (CGfxInCombo, with its edit part CGfxInComboEdit). The keys they keep from the window, the reports to
// the owner registered for the list's id, leaving the cell for another, and the line edit with the undo,
// cut, copy and paste menu.
#pragma once
#include "CmdTarget.h"

#include <QLineEdit>
#include <functional>

class CGfxListCtrl;
class QContextMenuEvent;
class QEvent;
class QKeyEvent;
class QMouseEvent;

namespace gfx {

// The editor's share of event(): the shortcut override of a key the editor handles itself (Enter, Esc,
// Delete, Tab, the arrows, any Ctrl key) is accepted, so that no accelerator of the window and no dialog
// navigation sees it; Tab and Shift+Tab go to keyPress instead of along the focus chain. True when the
// event was taken; false when the editor's base class is to handle it.
bool TakeEditorKeys(QEvent* event, const std::function<void(QKeyEvent*)>& keyPress);

// The owner registered for the list's id receives the commit of the cell (its text when the editor
// opened) / hears that the user changed the text. Nothing without a list or an owner.
void CommitCell(CGfxListCtrl* list, int row, int column, const QString& oldText);
void ReportCellTextChanged(CGfxListCtrl* list, int row, int column);

// Leaves the cell for another: the list takes the focus, which the editor loses (it then commits and
// closes), and then moves by the move code (GFXMOVE_*) from the cell. The editor may be gone afterwards.
void LeaveCell(CGfxListCtrl* list, int move, int row, int column);

}  // namespace gfx

// A line edit of an in-place editor with the right-button menu of undo, cut, copy and paste, each item
// enabled when it can act; the texts are the editor's own.
class CGfxInPlaceLineEdit : public QLineEdit, public bresk::CCmdTarget {
    Q_OBJECT
public:
    struct MenuTexts {
        const char* undo;
        const char* cut;
        const char* copy;
        const char* paste;
    };
    explicit CGfxInPlaceLineEdit(const MenuTexts& texts, QWidget* parent = nullptr);
    ~CGfxInPlaceLineEdit() override;

    // The right-button menu at a screen point; nothing once the editor has closed.
    void OnRButtonDown(const QPoint& globalPos);

protected:
    // Whether the editor this line edit belongs to is still open.
    virtual bool EditorOpen() const = 0;
    // The right button opens the menu and nothing else; the menu key opens it too.
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    MenuTexts m_MenuTexts;
};
