// A colour picker: a small button showing a colour swatch with a drop arrow. A press opens a palette
// under it (twelve greys and the 216 web-safe colours on a black grid, a sample of the candidate
// colour with its "#RRGGBB" text, and a button for the full colour dialog). While the palette is open
// the mouse is an eyedropper: over a palette cell the candidate is the cell's colour, elsewhere it is
// the screen pixel under the cursor where the display lets it be read, else the colour the palette
// opened with. Releasing after a move, or a click, picks the candidate.
//
// Colours are COLORREF values (0x00BBGGRR) as the drawing settings keep them.
#pragma once
#include "Color.h"

#include <QAbstractButton>
#include <QCursor>
#include <QPointer>
#include <QRect>

class CColorPicker;

// The pop-up palette of a colour picker. Its geometry is in window coordinates: 191 x 150 pixels with
// a one-pixel border, the client area (cells, lower band) one pixel in.
class CColorPalette : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 191;
    static constexpr int kHeight = 150;
    static constexpr int kCells = 12 * 19;

    explicit CColorPalette(CColorPicker* picker);
    ~CColorPalette() override;

    // The colour of cell index (row * 19 + column): column 0 greys, columns 1..18 web-safe colours.
    static COLORREF CellColor(int index);
    // The cell under an offset from the palette window's top-left corner (border included), or -1 on
    // a grid line, on the border or below the cells.
    static int HitCell(QPoint windowOffset);
    // Where the palette opens for a picker at pickerGlobal on a screen whose available area is screen:
    // under the picker, shifted left to end at the screen's right edge, never left of its left edge,
    // and 150 pixels higher when it would pass the bottom edge.
    static QPoint Position(const QRect& pickerGlobal, const QRect& screen);

    // The colour the palette opens with; it is also the candidate until the mouse finds another.
    void SetColor(COLORREF color);
    // The press on the picker that opened the palette, in global coordinates.
    void ForwardPress(QPoint global);

    COLORREF CurrentColor() const { return m_CurrentColor; }
    COLORREF InitialColor() const { return m_InitialColor; }
    bool Moved() const { return m_Moved; }
    // The small button that opens the full colour dialog.
    QAbstractButton* MoreButton() const { return m_MoreButton; }
    // Index of the cell under the mouse, -1 for none. Shared by all palettes: a palette opens with the
    // cell last hovered in the one before it marked.
    static int HotCell() { return s_HotCell; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class CColorPicker;
    void Track(QPoint global);
    void Release(QPoint global);
    // The palette lost activation or is being closed by the system: it closes, picking the candidate
    // only when the mouse had moved.
    void Deactivate();
    void Finish(bool pick);
    QRect CellRect(int index) const;

    CColorPicker* m_Picker;
    QAbstractButton* m_MoreButton;
    QPoint m_DownPoint;
    bool m_DownForwarded = false;
    bool m_Moved = false;
    bool m_Finished = false;
    COLORREF m_CurrentColor;
    COLORREF m_InitialColor;
    static int s_HotCell;
};

class CColorPicker : public QAbstractButton {
    Q_OBJECT
public:
    explicit CColorPicker(QWidget* parent = nullptr);
    ~CColorPicker() override;

    COLORREF GetColor() const { return m_Color; }
    // Stores the colour, repaints, gives a buddy its text, and emits colorSet once the caller's code
    // has run (queued) — for every call, also when the colour is the same.
    void SetColor(COLORREF color);
    // "#" and the red, green and blue bytes in two upper-case hexadecimal digits each.
    static QString ColorText(COLORREF color);
    QString GetColorText() const { return ColorText(m_Color); }
    // A widget with a "text" property that shows the colour as text.
    void SetBuddy(QWidget* buddy) { m_Buddy = buddy; }

    bool OpenPalette();
    void ClosePalette();
    bool IsPaletteOpen() const { return m_PaletteOpen; }
    CColorPalette* Palette() const { return m_Palette; }

    // The eyedropper: a 16 x 16 cursor with its tip, the hot spot, at the bottom left (0, 15).
    static QCursor EyedropperCursor();

signals:
    // The colour was set (by program code or a pick).
    void colorSet();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class CColorPalette;
    // The palette closed; with pick, the candidate colour becomes the picker's.
    void PaletteDone(bool pick, COLORREF color);
    // Runs the full colour dialog and takes its colour on OK.
    void MoreColors();

    QPointer<QWidget> m_Buddy;
    COLORREF m_Color;
    QPointer<CColorPalette> m_Palette;
    bool m_PaletteOpen = false;
};
