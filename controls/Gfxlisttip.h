// The tip of a grid list: a small top-most window that shows the whole text of a cell too narrow for
// it, laid exactly over the cell's text. It never takes the keyboard focus or the mouse: input passes
// to the list underneath, which hides the tip as soon as the mouse leaves the cell, a key is pressed,
// a button is clicked or the list scrolls.
#pragma once
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

class CGfxListCtrl;

class CGfxListTip : public QWidget {
    Q_OBJECT
public:
    CGfxListTip();
    ~CGfxListTip() override;

    // Binds the tip to its list; the tip stays hidden until Show.
    bool Create(CGfxListCtrl* parent);
    bool IsCreated() const { return m_Parent != nullptr; }
    // cell: the cell in the list's viewport coordinates; xOffset: where the cell's text starts in it,
    // less the tip's border. Shows the tip only when the text does not fit, while some window of the
    // application has the keyboard focus, and not when it is already shown.
    void Show(const QRect& cell, const QString& text, int xOffset);
    void Hide();
    // Whether a point of the list's viewport lies over the cell the tip shows (the tip then stays).
    bool CoversListPoint(const QPoint& viewportPoint) const;

    QRect m_TextRect;  // the cell shown, in the tip's own coordinates
    QString m_Text;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CGfxListCtrl* m_Parent = nullptr;
};
