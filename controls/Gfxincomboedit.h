// The edit part of a combo editor over a grid list cell (CGfxInCombo, combo columns): the typed text,
// completed after every change from the combo's strings (the first one that begins with the typed text,
// without regard to case, with the completed tail selected), except right after Delete or Backspace,
// which remove the completed part without completing again. A right-button menu offers undo, cut, copy
// and paste.
#pragma once
#include "Gfxinplace.h"

class CGfxInCombo;

class CGfxInComboEdit : public CGfxInPlaceLineEdit {
    Q_OBJECT
public:
    // The texts of the right-button menu.
    static const char* const kMenuUndo;
    static const char* const kMenuCut;
    static const char* const kMenuCopy;
    static const char* const kMenuPaste;

    explicit CGfxInComboEdit(CGfxInCombo* combo);
    ~CGfxInComboEdit() override;

    // A key the combo hands on for typing.
    void TypeKey(QKeyEvent* event) { keyPressEvent(event); }

    bool m_Deleting = false;  // the last key was Delete or Backspace: no completion for its change
    QString m_LastText;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool EditorOpen() const override;

private:
    void OnTextEdited(const QString& typed);

    CGfxInCombo* m_Combo;
};
