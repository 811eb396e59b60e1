// The edit box a grid list opens over one cell to type its value.
//
// It holds the cell's text with all of it selected (or the caret where the user clicked). Outside the
// name column (display index 1) only the characters of a number go in: a typed character that is none
// has no effect, and a paste, drop or input method text holding one is refused whole with a beep (the
// blanks and line ends around a pasted number are left out). Tab and Shift+Tab, the arrow keys at the edges of the text, Up and Down end the edit
// and move to another cell; Enter ends it and moves the list's current column right; Esc discards it;
// losing the keyboard focus ends it. When the text changed, the list receives its end-of-edit notice
// (the owner approves the text); unless Esc discarded the edit, the owner registered for the list's id
// receives the commit, then the list moves. Every change the user makes to the text is reported to the
// same owner while the editor is open. A right-button menu offers undo, cut, copy and paste.
//
// The editor deletes itself once closed (later, from the event loop); nothing may touch it after it
// has closed.
#pragma once
#include "Gfxinplace.h"

#include <QString>

class CGfxListCtrl;

class CGfxInEdit : public CGfxInPlaceLineEdit, public CGfxInPlaceCell {
    Q_OBJECT
public:
    // The editor's child id in its list.
    static constexpr int IDC_GFX_INPLACE = 170;
    // The texts of the right-button menu.
    static const char* const kMenuUndo;
    static const char* const kMenuCut;
    static const char* const kMenuCopy;
    static const char* const kMenuPaste;

    CGfxInEdit(int row, int displayColumn, const QString& initText, bool repostClick);
    ~CGfxInEdit() override;

    // Opens the editor over a cell: a child of the list's viewport at rect (viewport coordinates),
    // in the list's font, holding the initial text all selected, with the keyboard focus. With the
    // click repeated, the caret goes to clickPos (viewport coordinates) instead.
    bool Create(CGfxListCtrl* list, const QRect& rect, Qt::Alignment align, const QPoint& clickPos);

    // Sends the list the end-of-edit notice when the text differs from the text at opening.
    void EndEdit();

    const bool m_RepostClick;
    const QString m_InitText;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool EditorOpen() const override { return IsOpen(); }
    void NoticeEnd() override { EndEdit(); }
    void EndAsEnter() override;
    QWidget* EditorWidget() override { return this; }
    void OnClosing() override;

private:
    void OnTextEdited();
    void Widen();
};
