// What the grid list's in-place editors share: the cell editor (CGfxInEdit) and the combo editor
// (CGfxInCombo, with its edit part CGfxInComboEdit). The keys they keep from the window, the cell they
// edit with the editor's life (the reports to the owner registered for the list's id, leaving the cell
// for another, closing), and the line edit with the undo, cut, copy and paste menu.
#pragma once
#include "CmdTarget.h"
#include "OpenEdit.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <functional>

class CGfxListCtrl;
class QContextMenuEvent;
class QEvent;
class QKeyEvent;
class QMouseEvent;

namespace gfx {

// The editor's share of event(): the shortcut override of a key the editor handles itself (Enter, Esc,
// Tab, the arrows, Home, End, Delete, Backspace, the clipboard, undo and select-all keys) is accepted, so
// that no accelerator of the window and no dialog navigation sees it; Tab and Shift+Tab go to keyPress
// instead of along the focus chain. True when the event was taken; false when the editor's base class is
// to handle it (a line edit also keeps the characters typed). Every other key, such as Ctrl+S or F2,
// reaches the window's commands, which commit the cell first.
bool TakeEditorKeys(QEvent* event, const std::function<void(QKeyEvent*)>& keyPress);

}  // namespace gfx

// The cell an in-place editor edits, and the editor's life: open; closing while its focus-loss handling
// runs; gone. A gone editor deletes itself later, from the event loop; nothing may touch it after that.
// While it is open the editor is the open edit that window commands commit first (OpenEdit.h).
class CGfxInPlaceCell : public bresk::COpenEdit {
public:
    CGfxInPlaceCell(int item, int column, const QString& oldText);
    virtual ~CGfxInPlaceCell();

    // A window command is about to run: the edit ends as Enter ends it. False when the owner refused
    // the value.
    bool CommitAsEnter() override;

    // The focus-loss handling: unless cancelled, the end-of-edit notice and the commit to the owner;
    // then the editor closes. Runs once; later calls do nothing.
    void OnKillFocus();
    bool IsOpen() const { return m_State == State::Open; }

    const int m_Item;         // the row being edited
    const int m_Column;       // the display column being edited
    bool m_Cancelled = false;
    const QString m_OldText;  // the cell's text when the editor opened: handed to the owner's commit

protected:
    enum class State { Open, Closing, Gone };

    // The editor's end-of-edit notice to the list (when its text changed).
    virtual void NoticeEnd() = 0;
    // What Enter does in the editor: the edit ends, committed.
    virtual void EndAsEnter() = 0;
    // Called once the editor is open over its cell.
    void Opened() { bresk::SetOpenEdit(this); }
    // The editor's widget, and its own part of closing (the list forgets it), before the focus goes
    // back to the list and the widget hides.
    virtual QWidget* EditorWidget() = 0;
    virtual void OnClosing() = 0;

    // Ends the edit by giving the list the focus, which the editor loses; without a list, directly.
    void EndByFocus();
    // Esc: the edit ends without notice or commit.
    void Cancel();
    // The notice, then leaves the cell for another: the list takes the focus (the editor commits and
    // closes) and moves by the move code (GFXMOVE_*) from the cell.
    void EndWithMove(int move);
    // Every change the user makes to the text goes to the owner while the editor is open.
    void ReportTextChanged();

    State m_State = State::Open;
    QPointer<CGfxListCtrl> m_List;
    bool m_Taken = true;  // whether the owner took the value at the commit

private:
    void Destroy();
};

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
