#include "Gfxinplace.h"

#include "Gfxlistctrl.h"
#include "Gfxlistowner.h"
#include "Gfxpopupmenu.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <limits>

namespace gfx {

namespace {

bool KeptFromShortcuts(const QKeyEvent* event) {
    // The clipboard, undo and selection keys edit the text, in every editor.
    for (QKeySequence::StandardKey k : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo,
                                        QKeySequence::Redo, QKeySequence::SelectAll})
        if (event->matches(k)) return true;
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    default: return false;
    }
}

}  // namespace

bool TakeEditorKeys(QEvent* event, const std::function<void(QKeyEvent*)>& keyPress) {
    if (event->type() == QEvent::ShortcutOverride) {
        if (KeptFromShortcuts(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPress(key);
            return true;
        }
    }
    return false;
}

}  // namespace gfx

CGfxInPlaceCell::CGfxInPlaceCell(int item, int column, const QString& oldText)
    : m_Item(item), m_Column(column), m_OldText(oldText) {}

CGfxInPlaceCell::~CGfxInPlaceCell() { bresk::LeaveOpenEdit(this); }

bool CGfxInPlaceCell::CommitAsEnter() {
    if (m_State == State::Open) EndAsEnter();
    // An editor without its list ends here.
    if (m_State == State::Open) OnKillFocus();
    return m_Taken;
}

void CGfxInPlaceCell::OnKillFocus() {
    if (m_State != State::Open) return;
    m_State = State::Closing;
    if (!m_Cancelled) {
        NoticeEnd();
        if (m_List) {
            const int listId = m_List->GetDlgCtrlID();
            if (CGfxEditTarget* target = GfxFindEditTarget(listId))
                m_Taken = target->OnEndCellEdit(listId, m_Item, m_Column, m_OldText);
        }
    }
    Destroy();
}

void CGfxInPlaceCell::Destroy() {
    m_State = State::Gone;
    bresk::LeaveOpenEdit(this);
    OnClosing();
    QWidget* editor = EditorWidget();
    // The focus goes back to the list, not along the focus chain to some other window.
    if (m_List && editor->hasFocus()) m_List->setFocus(Qt::OtherFocusReason);
    editor->hide();
    editor->deleteLater();
}

void CGfxInPlaceCell::EndByFocus() {
    if (m_List)
        m_List->TakeFocus();
    else
        OnKillFocus();
}

void CGfxInPlaceCell::Cancel() {
    m_Cancelled = true;
    EndByFocus();
}

void CGfxInPlaceCell::EndWithMove(int move) {
    NoticeEnd();
    const int row = m_Item;
    const int column = m_Column;
    // The list takes the focus: the editor loses it, which commits and closes it (the commit may take
    // the list away). The move comes after the commit.
    QPointer<CGfxListCtrl> list = m_List;
    if (list) list->TakeFocus();
    if (list) list->OnMoveCell(move, row, column);
}

void CGfxInPlaceCell::ReportTextChanged() {
    if (m_State != State::Open || !m_List) return;
    const int listId = m_List->GetDlgCtrlID();
    if (CGfxEditTarget* target = GfxFindEditTarget(listId)) target->OnEditTextChanged(listId, m_Item, m_Column);
}

CGfxInPlaceLineEdit::CGfxInPlaceLineEdit(const MenuTexts& texts, QWidget* parent)
    : QLineEdit(parent), m_MenuTexts(texts) {
    setFrame(false);
    // A cell's text from a file may be longer than a line edit holds by default (32767 characters): the
    // editor opens on it whole, so that leaving the cell gives it back unchanged.
    setMaxLength(std::numeric_limits<int>::max());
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

CGfxInPlaceLineEdit::~CGfxInPlaceLineEdit() = default;

void CGfxInPlaceLineEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        OnRButtonDown(event->globalPosition().toPoint());
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void CGfxInPlaceLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The right button has opened the menu already; the menu key opens it here.
    event->accept();
    if (event->reason() != QContextMenuEvent::Mouse) OnRButtonDown(event->globalPos());
}

void CGfxInPlaceLineEdit::OnRButtonDown(const QPoint& globalPos) {
    if (!EditorOpen()) return;
    CGfxPopupMenu menu(this);
    menu.AppendMenu(gfxcmd::kEditUndo, QString::fromUtf8(m_MenuTexts.undo));
    menu.AppendSeparator();
    menu.AppendMenu(gfxcmd::kEditCut, QString::fromUtf8(m_MenuTexts.cut));
    menu.AppendMenu(gfxcmd::kEditCopy, QString::fromUtf8(m_MenuTexts.copy));
    menu.AppendMenu(gfxcmd::kEditPaste, QString::fromUtf8(m_MenuTexts.paste));
    menu.LoadToolbar(IDR_GFX_EDITBAR);
    menu.RemapMenu(&menu);
    menu.UpdateMenu(&menu, this);
    menu.TrackPopupMenu(globalPos, this);
}
