#include "HyperLink.h"

#include "Desktop.h"
#include "MessageBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QUrl>

QColor g_LinkColor(0, 0, 255);
QColor g_LinkActiveColor(0, 128, 128);
QColor g_LinkVisitedColor(128, 0, 128);
QColor g_LinkHoverColor(255, 0, 0);

namespace {
// The cursor of every link; none until the first link takes the hand cursor. Kept for the life of the
// process (a cursor must not outlive the application object's cleanup in a static destructor).
QCursor* g_LinkCursor = nullptr;
}  // namespace

CHyperLink::CHyperLink(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::ClickFocus);
    setTextFormat(Qt::PlainText);
    // A plain static: text at the top left unless the dialog asks otherwise.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ApplyColour();
}

CHyperLink::~CHyperLink() = default;

void CHyperLink::PreSubclassWindow() {
    if (m_URL.isEmpty()) m_URL = text();
    if (text().isEmpty()) setText(m_URL);
    RebuildLinkFont();
    PositionWindow();
    if (!(m_LinkStyle & kLinkNoHandCursor)) SetDefaultCursor();
    ApplyCursor();
    setToolTip(m_URL);
    ApplyColour();
}

void CHyperLink::SetURL(const QString& url) {
    m_URL = url;
    PositionWindow();
    setToolTip(m_URL);
}

void CHyperLink::SetWindowText(const QString& text) {
    setText(text);
    PositionWindow();
}

bool CHyperLink::ModifyLinkStyle(unsigned remove, unsigned add, bool apply) {
    if (remove & add) return false;
    m_LinkStyle = (m_LinkStyle & ~remove) | add;
    if (apply) {
        if ((remove | add) & kLinkUnderline) RebuildLinkFont();
        if (add & kLinkAutoSize) PositionWindow();
        if (remove & kLinkHoverColour) ApplyColour();
    }
    return true;
}

void CHyperLink::SetVisited(bool visited) {
    m_Visited = visited;
    ApplyColour();
}

QColor CHyperLink::CtlColor() const {
    if (m_OverControl && (m_LinkStyle & kLinkHoverColour)) return g_LinkHoverColor;
    if ((m_LinkStyle & kLinkNoActiveColour) || !m_Active) return m_Visited ? g_LinkVisitedColor : g_LinkColor;
    return g_LinkActiveColor;
}

void CHyperLink::SetColours(const QColor& link, const QColor& active, const QColor& visited, const QColor& hover) {
    g_LinkColor = link;
    g_LinkActiveColor = active;
    g_LinkVisitedColor = visited;
    g_LinkHoverColor = hover.isValid() ? hover : QApplication::palette().color(QPalette::Highlight);
    for (QWidget* w : QApplication::allWidgets())
        if (auto* l = qobject_cast<CHyperLink*>(w)) l->ApplyColour();
}

QColor CHyperLink::GetColour() { return g_LinkColor; }
QColor CHyperLink::GetActiveColour() { return g_LinkActiveColor; }
QColor CHyperLink::GetVisitedColour() { return g_LinkVisitedColor; }
QColor CHyperLink::GetHoverColour() { return g_LinkHoverColor; }

void CHyperLink::SetLinkCursor(const QCursor& cursor) {
    if (g_LinkCursor) *g_LinkCursor = cursor;
    else g_LinkCursor = new QCursor(cursor);
}

std::optional<QCursor> CHyperLink::GetLinkCursor() {
    return g_LinkCursor ? std::optional<QCursor>(*g_LinkCursor) : std::nullopt;
}

void CHyperLink::SetDefaultCursor() {
    if (!g_LinkCursor) SetLinkCursor(QCursor(Qt::PointingHandCursor));
}

void CHyperLink::ApplyCursor() {
    if (g_LinkCursor) setCursor(*g_LinkCursor);
    else unsetCursor();
}

void CHyperLink::ApplyColour() {
    QPalette pal = palette();
    const QColor c = CtlColor();
    if (pal.color(QPalette::WindowText) != c) {
        pal.setColor(QPalette::WindowText, c);
        setPalette(pal);
    }
    update();
}

void CHyperLink::RebuildLinkFont() { ApplyLinkFont(font()); }

void CHyperLink::ApplyLinkFont(const QFont& font) {
    QFont f = font;
    f.setUnderline((m_LinkStyle & kLinkUnderline) != 0);
    setFont(f);
    PositionWindow();
}

void CHyperLink::PositionWindow() {
    if (!(m_LinkStyle & kLinkAutoSize)) return;
    // The frame around the text stays; the text area shrinks or grows to the text.
    const QSize border = size() - contentsRect().size();
    const QSize textSize = QFontMetrics(font()).size(Qt::TextSingleLine, text());
    QRect r = geometry();
    const Qt::Alignment al = alignment();
    if (al & Qt::AlignVCenter) {
        const int dy = (r.height() - border.height() - textSize.height()) / 2;
        r.setTop(r.top() + dy);
    }
    r.setHeight(textSize.height() + border.height());
    const int width = textSize.width() + border.width();
    if (al & Qt::AlignHCenter) r.setLeft(r.left() + (r.width() - width) / 2);
    else if (al & Qt::AlignRight) r.setLeft(r.right() + 1 - width);
    r.setWidth(width);
    setGeometry(r);
    update();
}

void CHyperLink::FollowLink() {
    // The desktop may learn only later that no program takes the address: the link then reports it as
    // it reports a refusal at once, and is visited no more than before (unless it went in between).
    const QPointer<CHyperLink> self(this);
    const bool wasVisited = m_Visited;
    const int result = GotoURL(m_URL, [self, wasVisited] {
        if (!self) return;
        self->SetVisited(wasVisited);
        QApplication::beep();
        self->ReportError(31);
    });
    if (result > 32) {
        SetVisited(true);
    } else {
        QApplication::beep();
        ReportError(result);
    }
}

int CHyperLink::GotoURL(const QString& url, std::function<void()> failedLater) {
    // Mail and web addresses go to the desktop as they are; a bare name is taken as a local file or a
    // web address as a browser's address line would.
    QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.scheme().isEmpty()) u = QUrl::fromUserInput(url);
    if (!u.isValid()) return 2;
    return bresk::OpenUrl(u, std::move(failedLater)) ? 33 : 31;
}

QString CHyperLink::ErrorText(int error, const QString& url) {
    QString s;
    switch (error) {
    case 0: s = QStringLiteral("系统的内存或资源不足。"); break;
    case 2: s = QStringLiteral("找不到指定的文件。"); break;
    case 3: s = QStringLiteral("找不到指定的路径。"); break;
    case 5: s = QStringLiteral("系统拒绝访问指定的文件。"); break;
    case 8: s = QStringLiteral("内存不足，无法完成操作。"); break;
    case 11: s = QStringLiteral("可执行文件无效。"); break;
    case 26: s = QStringLiteral("发生共享冲突。"); break;
    case 27: s = QStringLiteral("文件关联不完整或无效。"); break;
    case 28: s = QStringLiteral("DDE 事务超时，未能完成。"); break;
    case 29: s = QStringLiteral("DDE 事务失败。"); break;
    case 30: s = QStringLiteral("其他 DDE 事务正在处理，DDE 事务未能完成。"); break;
    case 31: s = QStringLiteral("系统中没有可以打开它的程序。"); break;
    case 32: s = QStringLiteral("找不到指定的动态链接库。"); break;
    default: s = QStringLiteral("未知错误（%1）。").arg(error); break;
    }
    const QString link = url.isEmpty() ? QString() : QStringLiteral("“") + url + QStringLiteral("”");
    return QStringLiteral("无法打开链接") + link + QStringLiteral("：\n\n") + s;
}

void CHyperLink::ReportError(int error) {
    bresk::MessageBox(window(), ErrorText(error, m_URL), QString(), QMessageBox::Ok, QMessageBox::Warning);
}

void CHyperLink::enterEvent(QEnterEvent* event) {
    // The shared cursor may have changed since this link last showed it.
    ApplyCursor();
    m_OverControl = true;
    ApplyColour();
    QLabel::enterEvent(event);
}

void CHyperLink::leaveEvent(QEvent* event) {
    m_OverControl = false;
    ApplyColour();
    QLabel::leaveEvent(event);
}

void CHyperLink::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QLabel::mousePressEvent(event);
    if (m_LinkStyle & kLinkGetFocusOnClick) setFocus(Qt::MouseFocusReason);
    if (m_LinkStyle & kLinkDownClick) FollowLink();
    m_Active = true;
    ApplyColour();
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QLabel::mouseReleaseEvent(event);
    // A press that ends outside the link opens nothing.
    if (m_Active && !(m_LinkStyle & kLinkDownClick) && rect().contains(event->position().toPoint())) FollowLink();
}

void CHyperLink::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) FollowLink();
    else QLabel::keyPressEvent(event);
}

void CHyperLink::focusInEvent(QFocusEvent* event) {
    m_Active = true;
    ApplyColour();
    QLabel::focusInEvent(event);
}

void CHyperLink::focusOutEvent(QFocusEvent* event) {
    m_OverControl = false;
    m_Active = false;
    ApplyColour();
    QLabel::focusOutEvent(event);
}
