#include "Gfxincombo.h"

#include "Gfxincomboedit.h"
#include "Gfxincombolist.h"
#include "Gfxincombostatic.h"
#include "Gfxlistctrl.h"
#include "Gfxlistrules.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>
#include <algorithm>

namespace {

// The combo's style: that of the application, except that the drop-down list always opens below the
// combo (some styles lay it over the combo, with the current string over the text).
class DropBelowStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

CGfxInCombo::CGfxInCombo(int item, int column, const QString& text, const QStringList& strings, bool editable,
                         bool byClick)
    : CGfxInPlaceCell(item, column, text),
      m_InitText(text),
      m_Strings(strings),
      m_Editable(editable),
      m_ByClick(byClick) {
    setObjectName(QStringLiteral("IDC_GFX_INPLACE"));
    m_TextColor = palette().color(QPalette::Text);
}

CGfxInCombo::~CGfxInCombo() = default;

bool CGfxInCombo::Create(CGfxListCtrl* list, const QRect& rect, const QPoint& clickPos) {
    if (!list) return false;
    m_List = list;
    setParent(list->viewport());
    setFont(m_HasFont ? m_Font : list->GetListFont());
    setInsertPolicy(QComboBox::NoInsert);
    auto* dropBelow = new DropBelowStyle;
    dropBelow->setParent(this);
    setStyle(dropBelow);
    setMinimumSize(0, 0);
    setGeometry(rect);

    // The drop-down list shows the strings sorted, without regard to case.
    m_ListPart = new CGfxInComboList(this);
    setView(m_ListPart);
    QStringList sorted = m_Strings;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    addItems(sorted);

    if (m_Editable) {
        setEditable(true);
        m_Edit = new CGfxInComboEdit(this);
        setLineEdit(m_Edit);
        // The typed text is completed by the edit part itself (keeping the string's own case), so the
        // line edit gets no completer of its own; the combo's completer only finds the string.
        setCompleter(nullptr);
        m_Edit->setContextMenuPolicy(Qt::DefaultContextMenu);
        QPalette pal = m_Edit->palette();
        pal.setColor(QPalette::Text, m_TextColor);
        m_Edit->setPalette(pal);
    } else {
        m_Static = new CGfxInComboStatic(this);
        m_Static->m_TextColor = m_TextColor;
    }
    m_Completer = new QCompleter(model(), this);
    m_Completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_Completer->setCompletionMode(QCompleter::InlineCompletion);
    m_Completer->setModelSorting(QCompleter::CaseInsensitivelySortedModel);

    setCurrentIndex(FindString(-1, m_InitText));
    if (m_Editable) {
        setEditText(m_InitText);
        m_Edit->m_LastText = m_InitText;
    } else {
        m_Static->setText(m_InitText);
        PlaceStatic();
    }
    connect(this, &QComboBox::activated, this, &CGfxInCombo::SelectString);
    show();
    setFocus(Qt::OtherFocusReason);
    if (m_Edit) {
        if (m_ByClick)
            m_Edit->setCursorPosition(m_Edit->cursorPositionAt(m_Edit->mapFrom(list->viewport(), clickPos)));
        else
            m_Edit->selectAll();
    }
    Opened();
    return true;
}

void CGfxInCombo::PlaceStatic() {
    if (!m_Static) return;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The edit field's width over the combo's whole height inside its frame.
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    m_Static->setGeometry(QRect(field.left(), 1, field.width(), std::max(1, height() - 2)));
    m_Static->show();
}

void CGfxInCombo::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    PlaceStatic();
}

int CGfxInCombo::FindString(int start, const QString& text) const {
    for (int i = std::max(0, start + 1); i < count(); ++i) {
        const QString s = itemText(i);
        if (!s.isEmpty() && s == text) return i;
    }
    return -1;
}

QString CGfxInCombo::Completion(const QString& typed) const {
    if (!m_Completer || typed.isEmpty()) return QString();
    m_Completer->setCompletionPrefix(typed);
    if (m_Completer->completionCount() == 0) return QString();
    m_Completer->setCurrentRow(0);
    return m_Completer->currentCompletion();
}

QString CGfxInCombo::GetText() const {
    if (m_Edit) return m_Edit->text();
    if (m_Static) return m_Static->text();
    return m_InitText;
}

void CGfxInCombo::OnStringPicked(int index, const QString& text) {
    if (m_State != State::Open) return;
    if (index >= 0 && index < count() && index != currentIndex()) setCurrentIndex(index);
    if (m_Edit) {
        m_Edit->setText(text);
        m_Edit->m_LastText = text;
        m_Edit->selectAll();
    }
    if (m_Static) m_Static->setText(text);
}

void CGfxInCombo::SelectString(int index) {
    if (index < 0 || index >= count()) return;
    OnStringPicked(index, itemText(index));
    ReportTextChanged();
}

int CGfxInCombo::FindByFirstChar(QChar c) const {
    const int n = count();
    const int current = currentIndex();
    for (int k = 1; k <= n; ++k) {
        const int i = ((current + k) % n + n) % n;
        if (itemText(i).startsWith(c)) return i;
    }
    return -1;
}

void CGfxInCombo::EndEdit(const QString* given) {
    if (!m_List) return;
    const QString text = given ? *given : GetText();
    if (text == m_InitText) return;
    m_InitText = text;
    m_List->OnEndLabelEdit(m_Item, m_Column, m_Cancelled ? nullptr : &text);
}

void CGfxInCombo::EndAsEnter() {
    // The list takes the focus, which ends the edit and closes the combo.
    EndEdit();
    EndByFocus();
}

void CGfxInCombo::OnClosing() {
    if (IsDropped()) hidePopup();
    if (m_List) m_List->ComboClosed(this);
}

void CGfxInCombo::showPopup() {
    if (m_State != State::Open || count() == 0) return;
    const int rowHeight = std::max(1, view()->sizeHintForRow(0));
    setMaxVisibleItems(std::max(1, CGfxInComboList::kMaxHeight / rowHeight));
    QComboBox::showPopup();
    const int current = FindString(-1, GetText());
    if (current >= 0) view()->setCurrentIndex(model()->index(current, 0));
}

bool CGfxInCombo::IsDropped() const { return m_ListPart && m_ListPart->isVisible(); }

bool CGfxInCombo::event(QEvent* event) {
    // Tab never reaches the focus chain: it ends the edit.
    if (gfx::TakeEditorKeys(event, [this](QKeyEvent* key) { keyPressEvent(key); })) return true;
    return QComboBox::event(event);
}

void CGfxInCombo::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (m_State != State::Open) return;
    const int key = event->key();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        EndWithMove(key == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier) ? GFXMOVE_PREV : GFXMOVE_NEXT);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!m_Editable) {
            EndWithMove(key == Qt::Key_Left ? GFXMOVE_LEFT : GFXMOVE_RIGHT);
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (plain) {
            const int current = currentIndex();
            SelectString(key == Qt::Key_Up ? (current > 0 ? current - 1 : -1) : current + 1);
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EndAsEnter();
        return;
    case Qt::Key_Escape:
        Cancel();
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return;
    case Qt::Key_F4:
        showPopup();
        return;
    default: break;
    }
    // Alt+Down and Alt+Up open the list too.
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && (event->modifiers() & Qt::AltModifier)) {
        showPopup();
        return;
    }
    if (!m_Editable) {
        // A letter or digit takes the next string that begins with it.
        const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
        const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
        if ((letter || digit) && plain) {
            SelectString(FindByFirstChar(QChar(key)));
            return;
        }
        // Other keys do nothing in a drop list.
        return;
    }
    // Everything else is typing: the edit part takes it (directly: a key it leaves must not come
    // back here through the parent chain).
    if (m_Edit) m_Edit->TypeKey(event);
}

void CGfxInCombo::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // The drop-down list and the edit part's menu take the focus for a while; that ends nothing.
    if (event->reason() == Qt::PopupFocusReason || IsDropped()) return;
    QWidget* now = QApplication::focusWidget();
    if (now && (now == this || isAncestorOf(now))) return;
    OnKillFocus();
}

void CGfxInCombo::mouseDoubleClickEvent(QMouseEvent* event) {
    QComboBox::mouseDoubleClickEvent(event);
    OnDblClk();
}

void CGfxInCombo::OnDblClk() {
    if (m_List) emit m_List->dblClickNotify(m_List->GetDlgCtrlID());
}

void CGfxInCombo::wheelEvent(QWheelEvent* event) {
    // The wheel scrolls the list (which closes the combo) rather than changing the string.
    event->ignore();
}
