// The application's message boxes: the windows' and controls' own (MessageBox) and the document's, whose
// seam runs them through RunMessageBox too. Each runs through RunModal, so tests answer it like any other
// dialog.
#pragma once
#include <QMessageBox>
#include <QMargins>
#include <QString>

class QTextBrowser;
class QTextDocument;
class QWidget;

namespace bresk {

// A message box that lies whole on its screen. QMessageBox grows with its text, as wide as the screen and
// as high as the text; a text that would take the box past the room the screen leaves it shows instead in
// a view that scrolls, sized to fit, the buttons below it. A text that fits shows as QMessageBox shows it.
// text() is the whole text either way; the view takes the label's font, colours and text interaction, so
// the text can be selected and copied as the label's.
class CMessageBox : public QMessageBox {
    Q_OBJECT
public:
    CMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
                QWidget* parent = nullptr);
    ~CMessageBox() override;

    // The view showing a text that does not fit, once the box has been shown; null (or hidden) while the
    // label shows the text.
    QTextBrowser* TextView() const { return m_View; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Where the box's frame may lie: the available area of the screen it stands on. FrameMargins: what
    // the window manager's frame takes round the box, as far as it can be told before the box is shown.
    QRect ScreenArea() const;
    QMargins FrameMargins() const;
    // The most room the box's contents may take: the screen's area less the frame.
    QSize Room() const;
    // Whether laying out the text in the label could take long while the text certainly does not fit.
    bool SurelyTooLarge(const QSize& room);
    // Shows the text in the scrolling view, sized for the room; the label, which keeps the text, is hidden.
    void ShowInView(const QSize& room);
    // The text as a document laid out as the view lays it out, made once for the box's text and font.
    QTextDocument* Document();
    // Moves the box so that its frame lies in the screen's area, as far as it fits.
    void KeepOnScreen();

    QTextBrowser* m_View = nullptr;
    QTextDocument* m_Document = nullptr;
    QString m_DocumentText;
    int m_LongestRun = 0;  // of the document's text, between two places where a line may break
};

// Shows text with the given buttons and icon over parent, in a CMessageBox titled title, and returns
// what RunModal returns (the button pressed, or what closing the box gave).
int RunMessageBox(QWidget* parent, const QString& text, const QString& title, QMessageBox::StandardButtons buttons,
                  QMessageBox::Icon icon);

// Shows text with the given buttons and icon, over parent. An empty caption gives the application's
// name. Returns the button pressed; closing the box without one answers Cancel where there is one, No
// for Yes/No, OK for a box with OK alone.
QMessageBox::StandardButton MessageBox(QWidget* parent, const QString& text, const QString& caption = QString(),
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                       QMessageBox::Icon icon = QMessageBox::Warning);

}  // namespace bresk
