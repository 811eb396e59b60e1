// A text label that works as a link: drawn in link colours (normal, active, visited, hover), optionally
// underlined, with a hand cursor and the address as its tooltip. A click, or the space bar while it
// has the focus, opens the address with the desktop's handler; a failure beeps and names the error.
#pragma once
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <functional>
#include <optional>

// Link styles.
constexpr unsigned kLinkUnderline = 0x01;       // the link font is underlined
constexpr unsigned kLinkHoverColour = 0x02;     // the hover colour is used while the mouse is over the link
constexpr unsigned kLinkAutoSize = 0x04;        // the control is sized to its text
constexpr unsigned kLinkDownClick = 0x08;       // the link opens on button down instead of button up
constexpr unsigned kLinkGetFocusOnClick = 0x10; // a press gives the link the keyboard focus
constexpr unsigned kLinkNoHandCursor = 0x20;    // the ordinary cursor is kept
constexpr unsigned kLinkNoActiveColour = 0x40;  // the active colour is never used

// Shared by every link of the process.
extern QColor g_LinkColor;         // RGB(0, 0, 255)
extern QColor g_LinkActiveColor;   // RGB(0, 128, 128)
extern QColor g_LinkVisitedColor;  // RGB(128, 0, 128)
extern QColor g_LinkHoverColor;    // RGB(255, 0, 0)

class CHyperLink : public QLabel {
    Q_OBJECT
public:
    explicit CHyperLink(QWidget* parent = nullptr);
    ~CHyperLink() override;

    // Prepares the label once its text (and address) are in place, as a dialog does when it binds the
    // static: an empty address takes the text and an empty text the address; the link font is applied,
    // the control sized to its text (with the auto-size style), the cursor and the tooltip set.
    void PreSubclassWindow();

    void SetURL(const QString& url);
    QString GetURL() const { return m_URL; }
    void SetWindowText(const QString& text);

    // Style = (style without remove) with add; false, and nothing changes, when the masks share a bit.
    // With apply: the font is rebuilt when either mask holds the underline bit, the control is resized
    // when add holds the auto-size bit, and the link repaints when remove holds the hover bit.
    bool ModifyLinkStyle(unsigned remove, unsigned add, bool apply = true);
    unsigned GetLinkStyle() const { return m_LinkStyle; }

    void SetVisited(bool visited = true);
    bool GetVisited() const { return m_Visited; }

    // The colour the text is drawn in, from the link's state and style.
    QColor CtlColor() const;

    // The colours of every link: normal, active (focus or press), visited, and hover. An invalid hover
    // colour (the -1 of a colour reference) stands for the highlight colour of the moment. Every link
    // repaints in the new colours.
    static void SetColours(const QColor& link, const QColor& active, const QColor& visited,
                           const QColor& hover = QColor());
    static QColor GetColour();
    static QColor GetActiveColour();
    static QColor GetVisitedColour();
    static QColor GetHoverColour();
    // The cursor every link shows while the mouse is over it: none until the first link without the
    // no-hand-cursor style takes the hand cursor, or one is set here; while there is none, links show the
    // ordinary cursor.
    static void SetLinkCursor(const QCursor& cursor);
    static std::optional<QCursor> GetLinkCursor();

    // The link font: the given font, underlined exactly when the underline style is set, becomes the
    // control's font (and the control is sized to its text with the auto-size style).
    void ApplyLinkFont(const QFont& font);

    // Opens the address; on success the link is marked visited, otherwise a beep and ReportError (also
    // when the desktop finds no program for the address only after it took it).
    void FollowLink();
    // Hands the address to the desktop. Returns a value above 32 on success, as the shell reports it,
    // and the shell's error code otherwise (31: no application for it). failedLater runs from the event
    // loop when the desktop, having taken the address, finds no program for it (bresk::OpenUrl).
    static int GotoURL(const QString& url, std::function<void()> failedLater = {});
    // The message for a failed opening: "无法打开链接“url”：\n\n" and the text for the error code (the
    // address left out when empty).
    static QString ErrorText(int error, const QString& url = QString());
    // Shows that message over the link's window, with the exclamation icon.
    void ReportError(int error);

    bool m_Active = false;       // the link has the focus or was pressed
    bool m_OverControl = false;  // the mouse is over the link

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Takes the hand cursor as every link's cursor, once for all links.
    static void SetDefaultCursor();
    void ApplyCursor();
    void RebuildLinkFont();
    void PositionWindow();
    void ApplyColour();

    bool m_Visited = false;
    unsigned m_LinkStyle = kLinkUnderline | kLinkAutoSize | kLinkGetFocusOnClick;
    QString m_URL;
};
