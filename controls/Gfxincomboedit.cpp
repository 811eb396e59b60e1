#include "Gfxincomboedit.h"

#include "Gfxincombo.h"
#include "Gfxpopupmenu.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

const char* const CGfxInComboEdit::kMenuUndo = "&Annulla";
const char* const CGfxInComboEdit::kMenuCut = "&Taglia";
const char* const CGfxInComboEdit::kMenuCopy = "&Copia";
const char* const CGfxInComboEdit::kMenuPaste = "&Incolla";

CGfxInComboEdit::CGfxInComboEdit(CGfxInCombo* combo) : QLineEdit(combo), m_Combo(combo) {
    setFrame(false);
    connect(this, &QLineEdit::textEdited, this, &CGfxInComboEdit::OnTextEdited);
    OnCommand(gfxcmd::kEditUndo, [this] { undo(); });
    OnCommand(gfxcmd::kEditCut, [this] { cut(); });
    OnCommand(gfxcmd::kEditCopy, [this] { copy(); });
    OnCommand(gfxcmd::kEditPaste, [this] { paste(); });
    OnUpdate(gfxcmd::kEditUndo, [this](bresk::CCmdUI& ui) { ui.Enable(isUndoAvailable()); });
    OnUpdate(gfxcmd::kEditCut, [this](bresk::CCmdUI& ui) { ui.Enable(hasSelectedText()); });
    OnUpdate(gfxcmd::kEditCopy, [this](bresk::CCmdUI& ui) { ui.Enable(hasSelectedText()); });
    OnUpdate(gfxcmd::kEditPaste, [](bresk::CCmdUI& ui) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ui.Enable(data && data->hasText());
    });
}

CGfxInComboEdit::~CGfxInComboEdit() = default;

void CGfxInComboEdit::keyPressEvent(QKeyEvent* event) {
    // The change a deleting key makes is not completed again (Backspace takes the completed tail away).
    m_Deleting = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    QLineEdit::keyPressEvent(event);
}

void CGfxInComboEdit::OnTextEdited(const QString& typed) {
    if (!m_Combo || !m_Combo->IsOpen()) return;
    const bool deleting = m_Deleting;
    m_Deleting = false;
    if (!deleting && m_Combo->m_AutoComplete) {
        const QString match = m_Combo->Completion(typed);
        if (!match.isEmpty() && match != typed) {
            setText(match);
            setSelection(static_cast<int>(typed.size()), static_cast<int>(match.size() - typed.size()));
        }
    }
    m_LastText = text();
    m_Combo->ReportChange();
}

void CGfxInComboEdit::mousePressEvent(QMouseEvent* event) {
    // The right button opens the edit menu and nothing else.
    if (event->button() == Qt::RightButton) {
        event->accept();
        OnRButtonDown(event->globalPosition().toPoint());
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void CGfxInComboEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    if (m_Combo) m_Combo->OnDblClk();
}

void CGfxInComboEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The right button has opened the menu already; the menu key opens it here.
    event->accept();
    if (event->reason() != QContextMenuEvent::Mouse) OnRButtonDown(event->globalPos());
}

void CGfxInComboEdit::OnRButtonDown(const QPoint& globalPos) {
    if (!m_Combo || !m_Combo->IsOpen()) return;
    CGfxPopupMenu menu(this);
    menu.AppendMenu(gfxcmd::kEditUndo, QString::fromUtf8(kMenuUndo));
    menu.AppendSeparator();
    menu.AppendMenu(gfxcmd::kEditCut, QString::fromUtf8(kMenuCut));
    menu.AppendMenu(gfxcmd::kEditCopy, QString::fromUtf8(kMenuCopy));
    menu.AppendMenu(gfxcmd::kEditPaste, QString::fromUtf8(kMenuPaste));
    menu.LoadToolbar(IDR_GFX_EDITBAR);
    menu.RemapMenu(&menu);
    menu.UpdateMenu(&menu, this);
    menu.TrackPopupMenu(globalPos, this);
}
