// The combo editor a grid list opens over a cell of a drop-list column (GFXCOL_DROPLIST: one of the
// owner's strings is chosen) or of a combo column (GFXCOL_COMBO: the text is typed freely and completed
// from the owner's strings). It is laid over the cell: an edit part (CGfxInComboEdit) or, for a drop
// list, a static part (CGfxInComboStatic) showing the text, a drop button at the right, and the drop-down
// list of the strings in sorted order (CGfxInComboList) opened below it.
//
// Keys: Up and Down take the string before or after the current one (the text follows); in a drop list
// a letter or digit takes the next string, after the current one and then from the top, that begins
// with that character, Left and Right leave the cell. Tab and Shift+Tab leave the cell; Enter ends the
// edit; Esc discards it. Losing the focus (to anything but a part of the combo) ends the edit.
//
// The edit reaches the list and its owner as the plain cell editor's does: when the text changed, the
// list's end-of-edit notice (the owner approves the text); unless Esc discarded the edit, the commit to
// the owner registered for the list's id; after Tab, Shift+Tab, Left or Right the list moves to the
// next cell. Every change the user makes to the text is reported to the same owner while it is open.
//
// The combo deletes itself once closed (later, from the event loop); nothing may touch it after it has
// closed.
#pragma once
#include "Gfxinplace.h"

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QStringList>

class CGfxListCtrl;
class CGfxInComboEdit;
class CGfxInComboList;
class CGfxInComboStatic;
class QCompleter;

class CGfxInCombo : public QComboBox, public CGfxInPlaceCell {
    Q_OBJECT
public:
    // The combo's child id in its list (the same as the edit box's).
    static constexpr int IDC_GFX_INPLACE = 170;

    // strings: the owner's strings for the cell; editable: a combo column rather than a drop list;
    // byClick: opened by a click, whose place then gets the caret.
    CGfxInCombo(int item, int column, const QString& text, const QStringList& strings, bool editable, bool byClick);
    ~CGfxInCombo() override;

    // The font and text colour the owner chose for the cell (before Create; none: the list's).
    void SetFont(const QFont& font) { m_Font = font; m_HasFont = true; }
    void SetTextColor(const QColor& colour) { m_TextColor = colour; }
    // Opens the combo over a cell: a child of the list's viewport at rect (viewport coordinates), with
    // the starting text and the keyboard focus.
    bool Create(CGfxListCtrl* list, const QRect& rect, const QPoint& clickPos);

    // The first non-empty string, after index start (-1: from the first), equal to the text; -1 none.
    int FindString(int start, const QString& text) const;
    // A string was picked (from the drop-down list, or by a key): its text goes into the edit or static
    // part and a non-negative index becomes the current one.
    void OnStringPicked(int index, const QString& text);
    // The text shown now (the edit part's or the static part's).
    QString GetText() const;
    // Sends the list the end-of-edit notice when the text (the given one, or the one shown) differs
    // from the starting text, which it then becomes.
    void EndEdit(const QString* text = nullptr);
    bool IsDropList() const { return !m_Editable; }
    // Whether the drop-down list is open.
    bool IsDropped() const;
    // The first string that begins with the text, compared without regard to case; empty when none.
    QString Completion(const QString& typed) const;

    CGfxInComboEdit* GetEditPart() const { return m_Edit; }
    CGfxInComboStatic* GetStaticPart() const { return m_Static; }
    CGfxInComboList* GetListPart() const { return m_ListPart; }

    bool m_AutoComplete = true;

    void showPopup() override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void NoticeEnd() override { EndEdit(); }
    void EndAsEnter() override;
    QWidget* EditorWidget() override { return this; }
    void OnClosing() override;

private:
    friend class CGfxInComboEdit;
    friend class CGfxInComboStatic;
    // Takes the string at an index (Up, Down, a letter), when there is one.
    void SelectString(int index);
    // The next string, after the current one and then from the top, that begins with the character.
    int FindByFirstChar(QChar c) const;
    void OnDblClk();
    void PlaceStatic();

    QString m_InitText;       // the starting text (the last text the list was told of)
    QStringList m_Strings;    // the owner's strings, in the owner's order
    const bool m_Editable;
    const bool m_ByClick;
    bool m_HasFont = false;
    QFont m_Font;
    QColor m_TextColor;
    CGfxInComboEdit* m_Edit = nullptr;
    CGfxInComboStatic* m_Static = nullptr;
    CGfxInComboList* m_ListPart = nullptr;
    QCompleter* m_Completer = nullptr;
};
