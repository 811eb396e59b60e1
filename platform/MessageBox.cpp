#include "MessageBox.h"

#include "ModalRunner.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <climits>
#include <cmath>

namespace bresk {

namespace {

// The label lays a text out several times over, at several widths, before the box knows its size; a text
// longer than this is measured once first, and one that cannot fit at all goes to the view at once.
constexpr qsizetype kMeasureFirst = 4096;
// The view wraps lines at word boundaries, and within a word where the word alone is wider than the view;
// laying out a run without a break opportunity that way takes time growing with the square of the run
// (seconds for 200,000 characters). A text with a run longer than this wraps anywhere.
constexpr int kLongestRunForWordWrap = 1000;
// What Qt's dialogs take a window manager's frame round a dialog to be when they cannot tell: the frame
// is known only once the box is shown, and the box must be sized before.
constexpr QMargins kFrameGuess(10, 40, 10, 10);

QLabel* TextLabel(const QMessageBox& box) { return box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }

QMargins FrameOf(const QWidget* w) {
    if (!w || !w->isVisible()) return {};
    const QRect f = w->frameGeometry();
    const QRect g = w->geometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

QMargins Larger(const QMargins& a, const QMargins& b) {
    return {std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
            std::max(a.bottom(), b.bottom())};
}

// The longest stretch of the text between two places where a line may break.
int LongestRun(const QString& text) {
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype last = 0;
    qsizetype longest = 0;
    for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
        longest = std::max(longest, at - last);
        last = at;
    }
    return static_cast<int>(std::min<qsizetype>(longest, INT_MAX));
}

// The widest QMessageBox makes itself on a screen of that available size.
int WidestBox(const QSize& screen) {
    return screen.width() <= 1024 ? screen.width() : std::min(screen.width() - 480, 1000);
}

}  // namespace

CMessageBox::CMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, title, text, buttons, parent) {}

CMessageBox::~CMessageBox() = default;

QRect CMessageBox::ScreenArea() const {
    // The screen QDialog places the box on: its parent's.
    const QWidget* top = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen* s = top ? top->screen() : screen();
    if (!s) s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

QMargins CMessageBox::FrameMargins() const {
    // The box's own frame once it has one, else its parent's, and no less than Qt's guess.
    return Larger(kFrameGuess, Larger(FrameOf(this), FrameOf(parentWidget() ? parentWidget()->window() : nullptr)));
}

QSize CMessageBox::Room() const {
    return ScreenArea().marginsRemoved(FrameMargins()).size().expandedTo(QSize(1, 1));
}

void CMessageBox::showEvent(QShowEvent* event) {
    if (event->spontaneous()) {
        QMessageBox::showEvent(event);
        return;
    }
    // Shown again: the text may fit now.
    if (m_View && m_View->isVisibleTo(this)) {
        m_View->hide();
        if (QLabel* label = TextLabel(*this)) label->show();
    }
    const QSize room = Room();
    if (SurelyTooLarge(room)) ShowInView(room);
    // QMessageBox sizes the box round its layout and QDialog places it over its parent.
    QMessageBox::showEvent(event);
    if ((width() > room.width() || height() > room.height()) && !(m_View && m_View->isVisibleTo(this))) {
        ShowInView(room);
        QEvent relayout(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &relayout);
        adjustPosition(parentWidget());
    }
    // A window title wider than the room would still widen the box.
    if (width() > room.width() || height() > room.height()) setFixedSize(size().boundedTo(room));
    KeepOnScreen();
}

void CMessageBox::changeEvent(QEvent* event) {
    QMessageBox::changeEvent(event);
    // A new style lays the box out anew, without the view; a new font changes the text's size.
    const QEvent::Type type = event->type();
    if ((type == QEvent::StyleChange || type == QEvent::FontChange || type == QEvent::ApplicationFontChange) &&
        isVisible() && m_View && m_View->isVisibleTo(this)) {
        ShowInView(Room());
        QEvent relayout(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &relayout);
        KeepOnScreen();
    }
}

bool CMessageBox::SurelyTooLarge(const QSize& room) {
    if (text().size() <= kMeasureFirst) return false;
    // Wrapped anywhere at the width of the room, the text takes the fewest lines any box could show it in.
    QTextDocument* doc = Document();
    QTextOption option = doc->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAnywhere);
    doc->setDefaultTextOption(option);
    doc->setTextWidth(room.width());
    return doc->size().height() > room.height();
}

QTextDocument* CMessageBox::Document() {
    const QLabel* label = TextLabel(*this);
    const QFont font = label ? label->font() : this->font();
    if (m_Document && m_DocumentText == text() && m_Document->defaultFont() == font) return m_Document;
    delete m_Document;
    m_Document = new QTextDocument(this);
    m_DocumentText = text();
    // As the label's document: no margin round the text, the label's font, the label's reading of the text.
    m_Document->setUndoRedoEnabled(false);
    m_Document->setDocumentMargin(0);
    m_Document->setDefaultFont(font);
    const Qt::TextFormat format = textFormat();
    if (format == Qt::MarkdownText)
        m_Document->setMarkdown(m_DocumentText);
    else if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(m_DocumentText)))
        m_Document->setHtml(m_DocumentText);
    else
        m_Document->setPlainText(m_DocumentText);
    m_LongestRun = LongestRun(m_Document->toPlainText());
    return m_Document;
}

void CMessageBox::ShowInView(const QSize& room) {
    QLabel* label = TextLabel(*this);
    auto* grid = qobject_cast<QGridLayout*>(layout());
    const int at = grid && label ? grid->indexOf(label) : -1;
    if (at < 0) return;  // not laid out as QMessageBox lays itself out: left as it is
    if (!m_View) {
        m_View = new QTextBrowser(this);
        m_View->setObjectName(QStringLiteral("bresk_msgbox_text"));
        m_View->setFrameShape(QFrame::NoFrame);
        m_View->setOpenLinks(false);
        m_View->setLineWrapMode(QTextEdit::WidgetWidth);
    }
    // Written as the label writes: its font, its colours on the box's ground, its way with the mouse
    // (selecting and copying the text, following links) and with the focus.
    m_View->setFont(label->font());
    QPalette palette = label->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setBrush(group, QPalette::Base, palette.brush(group, QPalette::Window));
        palette.setBrush(group, QPalette::Text, palette.brush(group, label->foregroundRole()));
    }
    m_View->setPalette(palette);
    m_View->setTextInteractionFlags(label->textInteractionFlags());
    m_View->setOpenExternalLinks(label->openExternalLinks());
    m_View->setFocusPolicy(label->focusPolicy());

    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    if (grid->indexOf(m_View) < 0) grid->addWidget(m_View, row, column, rows, columns);
    label->hide();
    m_View->show();

    // What the box takes round the view: its margins, the icon, the buttons' row. Measured with the view
    // wide enough that the buttons do not make the box wider.
    const QSize probe(800, 200);
    m_View->setFixedSize(probe);
    grid->invalidate();
    const QSize around = grid->totalMinimumSize() - probe;
    const int widest = std::min(WidestBox(ScreenArea().size()), room.width()) - around.width();
    const int highest = room.height() - around.height();
    const int bar = m_View->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_View->verticalScrollBar());

    // Laid out at the widest, leaving room for the scroll bar; the view is then as wide as the longest
    // line and as high as the text, as far as the room allows.
    QTextDocument* doc = Document();
    const QTextOption::WrapMode wrap = m_LongestRun > kLongestRunForWordWrap ? QTextOption::WrapAnywhere
                                                                              : QTextOption::WrapAtWordBoundaryOrAnywhere;
    QTextOption option = doc->defaultTextOption();
    option.setWrapMode(wrap);
    doc->setDefaultTextOption(option);
    doc->setTextWidth(std::max(1, widest - bar));
    const QSizeF size = doc->size();
    const bool scrolls = size.height() > highest;
    const int width = std::clamp(static_cast<int>(std::ceil(doc->idealWidth())) + (scrolls ? bar : 0), 1, std::max(1, widest));
    const int height = std::clamp(static_cast<int>(std::ceil(size.height())), 1, std::max(1, highest));
    // A bar that is always there keeps the lines where they were measured; a text measured to fit gets one
    // only if it should not, after all.
    m_View->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    m_View->setFixedSize(width, height);
    // The view's wrapping first: it lays out a document it is given in its own way.
    m_View->setWordWrapMode(wrap);
    if (m_View->document() != doc) m_View->setDocument(doc);
    // The view lays out what it shows and the rest a step at a time; all of it now, so that the scroll bar
    // reaches the end of the text from the first.
    doc->documentLayout()->documentSize();
}

void CMessageBox::KeepOnScreen() {
    const QRect area = ScreenArea();
    if (area.isEmpty()) return;
    const QMargins frame = FrameMargins();
    // pos() is where the frame's corner goes (QDialog places the frame), before and after it is shown.
    QRect outer(pos(), size().grownBy(frame));
    if (area.contains(outer)) return;
    if (outer.right() > area.right()) outer.moveRight(area.right());
    if (outer.bottom() > area.bottom()) outer.moveBottom(area.bottom());
    if (outer.left() < area.left()) outer.moveLeft(area.left());
    if (outer.top() < area.top()) outer.moveTop(area.top());
    move(outer.topLeft());
}

int RunMessageBox(QWidget* parent, const QString& text, const QString& title, QMessageBox::StandardButtons buttons,
                  QMessageBox::Icon icon) {
    CMessageBox box(icon, title, text, buttons, parent);
    return RunModal(box);
}

QMessageBox::StandardButton MessageBox(QWidget* parent, const QString& text, const QString& caption,
                                       QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) {
    const QString title = caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption;
    const auto pressed = static_cast<QMessageBox::StandardButton>(RunMessageBox(parent, text, title, buttons, icon));
    if (buttons.testFlag(pressed) && pressed != QMessageBox::NoButton) return pressed;
    if (buttons.testFlag(QMessageBox::Cancel)) return QMessageBox::Cancel;
    if (buttons.testFlag(QMessageBox::No)) return QMessageBox::No;
    return QMessageBox::Ok;
}

}  // namespace bresk
