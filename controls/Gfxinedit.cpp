#include "Gfxinedit.h"

#include "Gfxlistctrl.h"
#include "Gfxlistrules.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QValidator>

const char* const CGfxInEdit::kMenuUndo = "&撤消(&z)";
const char* const CGfxInEdit::kMenuCut = "&剪切(&x)";
const char* const CGfxInEdit::kMenuCopy = "&复制(&c)";
const char* const CGfxInEdit::kMenuPaste = "&粘贴(&v)";

namespace {

// Lets into the cell only what the key filter lets in, whichever way the text arrives (paste, drop,
// input method, undo): the part of the text that changed is judged as one insertion, the rest stays as
// it was. An insertion holding a character the column does not take is refused whole (the line edit
// then keeps its text and reports inputRejected); blanks and control characters around a number are
// left out.
class EditFilter : public QValidator {
public:
    EditFilter(int displayColumn, const QString& initial, QObject* parent)
        : QValidator(parent), m_Column(displayColumn), m_Last(initial) {}

    State validate(QString& input, int& pos) const override {
        const QString& last = m_Last;
        qsizetype prefix = 0;
        const qsizetype shorter = std::min(input.size(), last.size());
        while (prefix < shorter && input[prefix] == last[prefix]) ++prefix;
        qsizetype suffix = 0;
        while (suffix < shorter - prefix && input[input.size() - 1 - suffix] == last[last.size() - 1 - suffix])
            ++suffix;
        const QString inserted = input.mid(prefix, input.size() - prefix - suffix);
        if (inserted.isEmpty()) return Acceptable;
        const std::optional<std::u32string> taken = gfx::TakeInsertion(m_Column, inserted.toStdU32String());
        if (!taken) return Invalid;
        const QString kept = QString::fromStdU32String(*taken);
        if (kept == inserted) return Acceptable;
        // The caret keeps its place among the characters that stayed.
        if (pos > prefix) {
            const QString beforeCaret = input.mid(prefix, std::min<qsizetype>(pos, input.size() - suffix) - prefix);
            if (const auto before = gfx::TakeInsertion(m_Column, beforeCaret.toStdU32String()))
                pos -= static_cast<int>(beforeCaret.size() - QString::fromStdU32String(*before).size());
        }
        input = input.left(prefix) + kept + input.right(suffix);
        return Acceptable;
    }

    void Accepted(const QString& text) { m_Last = text; }

private:
    int m_Column;
    QString m_Last;
};

gfx::EditKey KeyOf(int key) {
    switch (key) {
    case Qt::Key_Left: return gfx::EditKey::Left;
    case Qt::Key_Right: return gfx::EditKey::Right;
    case Qt::Key_Up: return gfx::EditKey::Up;
    case Qt::Key_Down: return gfx::EditKey::Down;
    case Qt::Key_Tab: return gfx::EditKey::Tab;
    case Qt::Key_Backtab: return gfx::EditKey::BackTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return gfx::EditKey::Enter;
    case Qt::Key_Escape: return gfx::EditKey::Escape;
    default: return gfx::EditKey::Other;
    }
}

}  // namespace

CGfxInEdit::CGfxInEdit(int row, int displayColumn, const QString& initText, bool repostClick)
    : CGfxInPlaceLineEdit({kMenuUndo, kMenuCut, kMenuCopy, kMenuPaste}),
      CGfxInPlaceCell(row, displayColumn, initText),
      m_RepostClick(repostClick),
      m_InitText(initText) {
    setObjectName(QStringLiteral("IDC_GFX_INPLACE"));
}

CGfxInEdit::~CGfxInEdit() = default;

bool CGfxInEdit::Create(CGfxListCtrl* list, const QRect& rect, Qt::Alignment align, const QPoint& clickPos) {
    if (!list) return false;
    m_List = list;
    setParent(list->viewport());
    setGeometry(rect);
    setAlignment(align | Qt::AlignVCenter);
    setFont(list->GetListFont());
    setText(m_InitText);
    auto* filter = new EditFilter(m_Column, m_InitText, this);
    setValidator(filter);
    connect(this, &QLineEdit::textChanged, this, [filter](const QString& text) { filter->Accepted(text); });
    // A refused insertion leaves the text as it was; the beep says it was not taken.
    connect(this, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
    connect(this, &QLineEdit::textEdited, this, [this] { OnTextEdited(); });
    show();
    setFocus(Qt::OtherFocusReason);
    selectAll();
    if (m_RepostClick) setCursorPosition(cursorPositionAt(mapFrom(list->viewport(), clickPos)));
    Opened();
    return true;
}

void CGfxInEdit::EndEdit() {
    if (!m_List) return;
    const QString current = text();
    if (current == m_InitText) return;
    m_List->OnEndLabelEdit(m_Item, m_Column, m_Cancelled ? nullptr : &current);
}

void CGfxInEdit::EndAsEnter() {
    // The list's current column moves right first; then the list takes the focus, which ends the edit
    // (notice, commit) and closes the editor.
    if (m_List) m_List->OnMoveCell(GFXMOVE_RIGHT, m_Item, m_Column);
    if (m_List) m_List->TakeFocus();
}

void CGfxInEdit::OnClosing() {
    if (m_List) m_List->EditorClosed(this);
}

void CGfxInEdit::OnTextEdited() {
    if (!IsOpen() || !m_List) return;
    ReportTextChanged();
    Widen();
}

void CGfxInEdit::Widen() {
    if (!m_List) return;
    const int needed = QFontMetrics(m_List->GetListFont()).horizontalAdvance(text()) + 5;
    if (needed <= width()) return;
    QRect rect = geometry();
    const int right = std::max(m_List->viewport()->width(), rect.left() + needed);
    rect.setWidth(right - rect.left());
    setGeometry(rect);
}

bool CGfxInEdit::event(QEvent* event) {
    // Tab never reaches the focus chain: it ends the edit.
    if (gfx::TakeEditorKeys(event, [this](QKeyEvent* key) { keyPressEvent(key); })) return true;
    return QLineEdit::event(event);
}

void CGfxInEdit::keyPressEvent(QKeyEvent* event) {
    if (!IsOpen()) {
        event->accept();
        return;
    }
    const gfx::EditKey key = KeyOf(event->key());
    if (key != gfx::EditKey::Other) {
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
        const gfx::EditKeyAction action =
            gfx::EditorKey(key, cursorPosition(), start, end, static_cast<int>(text().size()));
        switch (action.kind) {
        case gfx::EditKeyAction::Move:
            event->accept();
            EndWithMove(action.move);
            return;
        case gfx::EditKeyAction::Enter:
            event->accept();
            EndAsEnter();
            return;
        case gfx::EditKeyAction::Cancel:
            event->accept();
            Cancel();
            return;
        case gfx::EditKeyAction::None: break;
        }
        QLineEdit::keyPressEvent(event);
        event->accept();
        return;
    }
    // Characters: outside the name column only those of a number go in; the others have no effect.
    const QString typed = event->text();
    const bool character = !typed.isEmpty() && typed[0] >= QLatin1Char(' ') && typed[0] != QChar(0x7F) &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (character) {
        for (char32_t ch : typed.toStdU32String()) {
            if (!gfx::EditAcceptsChar(m_Column, ch)) {
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CGfxInEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The editor's own right-button menu takes the focus for a while; that ends nothing.
    if (event->reason() == Qt::PopupFocusReason) return;
    OnKillFocus();
}

void CGfxInEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    if (m_List) emit m_List->dblClickNotify(m_List->GetDlgCtrlID());
}
