/*
 * Completes what is typed in the combo's edit part from the combo's strings and selects the
 * completed tail, so the next keystroke replaces it. keyPressEvent records whether the key
 * deletes. OnTextEdited runs inside the line edit's own key handling, reads that flag and clears
 * it, so a Delete or Backspace change is not completed again. Each change is then kept in
 * m_LastText and reported to the combo.
 */
#include "Gfxincomboedit.h"

#include "Gfxincombo.h"

#include <QKeyEvent>
#include <QMouseEvent>

const char* const CGfxInComboEdit::kMenuUndo = "&Annulla";
const char* const CGfxInComboEdit::kMenuCut = "&Taglia";
const char* const CGfxInComboEdit::kMenuCopy = "&Copia";
const char* const CGfxInComboEdit::kMenuPaste = "&Incolla";

CGfxInComboEdit::CGfxInComboEdit(CGfxInCombo* combo)
    : CGfxInPlaceLineEdit({kMenuUndo, kMenuCut, kMenuCopy, kMenuPaste}, combo), m_Combo(combo) {
    connect(this, &QLineEdit::textEdited, this, &CGfxInComboEdit::OnTextEdited);
}

CGfxInComboEdit::~CGfxInComboEdit() = default;

void CGfxInComboEdit::keyPressEvent(QKeyEvent* event) {
    // The change a deleting key makes is not completed again (Backspace takes the completed tail away).
    m_Deleting = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    QLineEdit::keyPressEvent(event);
}

void CGfxInComboEdit::OnTextEdited(const QString& typed) {
    if (!EditorOpen()) return;
    const bool deleting = m_Deleting;
    m_Deleting = false;
    if (!deleting && m_Combo->m_AutoComplete) {
        const QString match = m_Combo->Completion(typed);
        if (!match.isEmpty() && match != typed) {
            // setText emits no textEdited, so this call does not run the handler again.
            setText(match);
            // With typed "ab" and match "abcd", the selection starts at 2 and covers 2 characters.
            setSelection(static_cast<int>(typed.size()), static_cast<int>(match.size() - typed.size()));
        }
    }
    m_LastText = text();
    m_Combo->ReportTextChanged();
}

void CGfxInComboEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    if (m_Combo) m_Combo->OnDblClk();
}

bool CGfxInComboEdit::EditorOpen() const { return m_Combo && m_Combo->IsOpen(); }
