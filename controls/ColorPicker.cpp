/*
 * Implements a swatch button and its pop-up eyedropper palette. A left press on CColorPicker
 * opens, or reuses, a CColorPalette under it and forwards the press to it. The palette then
 * follows the mouse in global coordinates, and its candidate becomes the hovered cell, the screen
 * pixel under the cursor, or the opening colour. Release, Escape, deactivation and closing can
 * each end in Finish, which reports to PaletteDone only once; the picker then hides and deletes
 * the palette and, on a pick, takes the colour through SetColor. The hovered cell lives in a
 * static that all palettes share.
 */
#include "ColorPicker.h"

#include "ModalRunner.h"
#include "ScreenPixel.h"

#include <QBitmap>
#include <QColorDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

using bresk::MakeColorRef;
using bresk::ToColorRef;
using bresk::ToQColor;

namespace {

// Client layout of the palette (inside its one-pixel border).
constexpr int kCellRows = 12;
// Cells are 9 pixels with a grid line after each, a 10-pixel pitch; 19 columns fill the 189-pixel
// client width because no line is drawn after the last column.
constexpr int kCellColumns = 19;
constexpr int kCellsHeight = 120;            // the cells end and the lower band begins here
const QColor kBandGrey(192, 192, 192);       // the light grey of the lower band and the small button
const QRect kSampleFrame(4, 124, 37, 20);    // black frame (4, 124)-(41, 144)
const QRect kSample(5, 125, 35, 18);         // candidate colour (5, 125)-(40, 143)
const QPoint kSampleText(80, 127);
const QPoint kMoreButton(167, 126);          // 16 x 16

// The small button of the palette that opens the full colour dialog: three overlapping squares.
class CMoreColorsButton : public QAbstractButton {
public:
    // With no focus, clicking the button leaves keyboard focus where it is, and its arrow cursor
    // replaces the palette's eyedropper over it.
    explicit CMoreColorsButton(QWidget* parent) : QAbstractButton(parent) {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
    }

protected:
    // When pressed, the light and dark edges swap and the squares move one pixel down and right.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const bool pressed = isDown();
        p.fillRect(rect(), kBandGrey);
        p.setPen(pressed ? Qt::black : Qt::white);
        p.drawLine(0, 0, 14, 0);
        p.drawLine(0, 0, 0, 14);
        p.setPen(pressed ? Qt::white : Qt::black);
        p.drawLine(0, 15, 15, 15);
        p.drawLine(15, 0, 15, 15);
        const int shift = pressed ? 1 : 0;
        const QColor fills[3] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(255, 255, 0)};
        p.setPen(palette().color(QPalette::Shadow));
        for (int k = 0; k < 3; ++k) {
            // Squares start at 3, 5 and 7 (4, 6 and 8 when pressed), so each covers part of the
            // one before.
            const int at = 3 + 2 * k + shift;
            p.setBrush(fills[k]);
            p.drawRect(at - 1, at - 1, 6, 6);  // a 5 x 5 square outlined one pixel outside
        }
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The palette

int CColorPalette::s_HotCell = -1;

// The colours from the picker's button palette are only a start: OpenPalette calls SetColor right
// after creating the palette.
CColorPalette::CColorPalette(CColorPicker* picker)
    : QWidget(picker, Qt::Popup | Qt::FramelessWindowHint), m_Picker(picker), m_CurrentColor(ToColorRef(picker->palette().color(QPalette::Button))),
      m_InitialColor(m_CurrentColor) {
    // paintEvent covers every pixel, so no system background needs to be drawn first.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // Tracking delivers moves even with no button held, so the candidate follows the cursor before
    // any drag.
    setMouseTracking(true);
    setFixedSize(kWidth, kHeight);
    setCursor(CColorPicker::EyedropperCursor());
    m_MoreButton = new CMoreColorsButton(this);
    // kMoreButton is in client coordinates; the one-pixel shift places it in window coordinates
    // past the border.
    m_MoreButton->setGeometry(QRect(kMoreButton + QPoint(1, 1), QSize(16, 16)));
    // The queued call runs MoreColors after the click has been handled, so the palette is closed
    // and the modal dialog is run outside the button's own clicked signal.
    connect(m_MoreButton, &QAbstractButton::clicked, picker,
            [picker] { QMetaObject::invokeMethod(picker, [picker] { picker->MoreColors(); }, Qt::QueuedConnection); });
}

CColorPalette::~CColorPalette() = default;

// Index 37 is row 1, column 18, so k = 17, j = 0, i = 1, giving red 2 * 51 = 102, green 5 * 51 =
// 255 and blue 51.
COLORREF CColorPalette::CellColor(int index) {
    if (index < 0 || index >= kCells) return 0;
    const int row = index / kCellColumns, column = index % kCellColumns;
    if (column == 0) {
        // Column 0 runs from white in row 0 to black in row 11.
        static const int greys[kCellRows] = {255, 232, 209, 186, 163, 140, 117, 94, 71, 48, 23, 0};
        return MakeColorRef(greys[row], greys[row], greys[row]);
    }
    // Two blocks of rows, each three 6 x 6 squares side by side: red rises from square to square and
    // from the upper block to the lower, green along a square's columns, blue down its rows.
    const int k = column - 1, j = row / 6, i = row - 6 * j;
    return MakeColorRef((3 * j + k / 6) * 51, (k % 6) * 51, i * 51);
}

// Offset (15, 25) is on no grid line and gives column 1, row 2, so cell 2 * 19 + 1 = 39; offset
// (20, 25) is on a line and gives -1.
int CColorPalette::HitCell(QPoint off) {
    if (off.x() < 0 || off.y() < 0 || off.y() >= kCellsHeight) return -1;
    if (off.x() % 10 == 0 || off.y() % 10 == 0) return -1;  // grid lines and the border
    const int column = off.x() / 10, row = off.y() / 10;
    if (column >= kCellColumns) return -1;
    return row * kCellColumns + column;
}

// For a picker at (900, 700) sized 40 x 20 on a 1024 x 768 screen: left becomes 1024 - 191 = 833,
// and top 719 is past 618, so it becomes 569.
QPoint CColorPalette::Position(const QRect& picker, const QRect& screen) {
    int left = picker.left();
    int top = picker.bottom();  // one pixel up into the picker
    const int screenRight = screen.x() + screen.width();
    const int screenBottom = screen.y() + screen.height();
    if (left > screenRight - kWidth) left = screenRight - kWidth;
    else if (left < screen.x()) left = screen.x();
    if (top > screenBottom - kHeight) top -= kHeight;
    return QPoint(left, top);
}

// Both colours are reset, so a reused palette starts over from the picker's current colour.
void CColorPalette::SetColor(COLORREF color) {
    m_CurrentColor = m_InitialColor = color;
    update();
}

// A forwarded press that is released at the same point does not pick, so the palette stays open
// after a plain click on the picker.
void CColorPalette::ForwardPress(QPoint global) {
    m_DownPoint = global;
    m_DownForwarded = true;
    m_Moved = false;
    update();
}

// In client coordinates: cell 39 is the 9 x 9 square at (10, 30).
QRect CColorPalette::CellRect(int index) const {
    return QRect(10 * (index % kCellColumns), 10 * (index / kCellColumns), 9, 9);
}

void CColorPalette::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, kWidth - 1, kHeight - 1);  // the border
    // From here on everything is drawn in client coordinates, clipped inside the border.
    p.translate(1, 1);
    p.setClipRect(0, 0, kWidth - 2, kHeight - 2);

    p.fillRect(0, 0, kWidth, kCellsHeight, Qt::white);
    // These are the 18 lines between the 19 columns; the white fill shows through elsewhere.
    for (int c = 0; c <= 17; ++c) p.drawLine(10 * c + 9, 0, 10 * c + 9, kCellsHeight - 1);
    for (int r = 0; r < kCellRows; ++r) p.drawLine(0, 10 * r + 9, kWidth - 2, 10 * r + 9);
    for (int index = 0; index < kCells; ++index) p.fillRect(CellRect(index), ToQColor(CellColor(index)));
    // The hot cell may be left over from an earlier palette, so a new palette can open with a cell
    // already marked.
    if (s_HotCell >= 0 && s_HotCell < kCells) {
        // A dotted focus frame over the cell and its grid lines, inverting what it covers.
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_Difference);
        p.setPen(QPen(Qt::white, 0, Qt::DotLine));
        const QRect cell = CellRect(s_HotCell);
        p.drawRect(cell.x(), cell.y(), 9, 9);
        p.restore();
    }

    p.fillRect(0, kCellsHeight, kWidth, kHeight - kCellsHeight, kBandGrey);
    p.setPen(Qt::black);
    p.drawRect(kSampleFrame.adjusted(0, 0, -1, -1));
    p.fillRect(kSample, ToQColor(m_CurrentColor));
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    p.setFont(font);
    p.drawText(QRect(kSampleText, QSize(80, 16)), Qt::AlignLeft | Qt::AlignTop, CColorPicker::ColorText(m_CurrentColor));
}

// A call at the press point changes nothing but the cursor; this matters for the forwarded press,
// which Track may see before any move.
void CColorPalette::Track(QPoint p) {
    bool arrow = false;
    if (p != m_DownPoint) {
        m_Moved = true;
        const QRect window(mapToGlobal(QPoint(0, 0)), size());
        if (!window.contains(p)) {
            // Elsewhere on the screen: the pixel there, where the display lets it be read.
            QColor pixel;
            // If the pixel cannot be read, the candidate falls back to the opening colour.
            m_CurrentColor = bresk::ReadScreenPixel(p, &pixel) ? ToColorRef(pixel) : m_InitialColor;
        } else {
            const QPoint off = p - window.topLeft();
            int index = -1;
            if (off.y() < kCellsHeight) {
                index = HitCell(off);
            } else {
                m_CurrentColor = m_InitialColor;
                arrow = true;
            }
            // Over a cell the candidate is the cell's colour, also when it is the cell hovered last.
            if (index != -1) m_CurrentColor = CellColor(index);
            // It is -1 on a grid line or in the lower band, which clears the mark.
            s_HotCell = index;
        }
        update();
    }
    setCursor(arrow ? QCursor(Qt::ArrowCursor) : CColorPicker::EyedropperCursor());
}

// Press on the palette at (10, 10) and release there: it picks. Make the same click on the picker
// (forwarded): nothing happens until the mouse moves.
void CColorPalette::Release(QPoint global) {
    if (m_Moved || (!m_DownForwarded && global == m_DownPoint)) Finish(true);
}

void CColorPalette::mousePressEvent(QMouseEvent* event) {
    event->accept();  // a press outside does not close the palette: it starts a pick there
    // Only the left button starts a pick; other presses are swallowed.
    if (event->button() != Qt::LeftButton) return;
    m_DownPoint = event->globalPosition().toPoint();
    m_DownForwarded = false;
    m_Moved = false;
    update();
}

void CColorPalette::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    Track(event->globalPosition().toPoint());
}

void CColorPalette::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) Release(event->globalPosition().toPoint());
}

void CColorPalette::keyPressEvent(QKeyEvent* event) {
    // Escape closes without picking, even after a move.
    if (event->key() == Qt::Key_Escape) Finish(false);
    event->accept();
}

void CColorPalette::closeEvent(QCloseEvent* event) {
    // Closing counts as a deactivation: it picks only if the mouse had moved.
    Deactivate();
    QWidget::closeEvent(event);
}

bool CColorPalette::event(QEvent* event) {
    // Events that arrive while hidden are ignored, so hiding the palette does not report again.
    if ((event->type() == QEvent::WindowDeactivate || event->type() == QEvent::FocusOut) && isVisible()) Deactivate();
    return QWidget::event(event);
}

void CColorPalette::Deactivate() {
    if (!m_Finished) Finish(m_Moved);
}

// m_Finished makes every later call a no-op; the picker sets it too before hiding the palette.
void CColorPalette::Finish(bool pick) {
    if (m_Finished) return;
    m_Finished = true;
    m_Picker->PaletteDone(pick, m_CurrentColor);
}

// ---------------------------------------------------------------------------------------------
// The picker

CColorPicker::CColorPicker(QWidget* parent)
    : QAbstractButton(parent), m_Color(ToColorRef(palette().color(QPalette::Button))) {
    // Strong focus lets the press take focus through setFocus.
    setFocusPolicy(Qt::StrongFocus);
}

CColorPicker::~CColorPicker() = default;

void CColorPicker::SetColor(COLORREF color) {
    m_Color = color;
    // The queue delays the signal until the caller's code has run, and it is emitted even when the
    // colour is unchanged.
    QMetaObject::invokeMethod(this, [this] { emit colorSet(); }, Qt::QueuedConnection);
    if (m_Buddy) m_Buddy->setProperty("text", GetColorText());
    update();
}

QString CColorPicker::ColorText(COLORREF color) {
    // COLORREF keeps red in the low byte: 0x00336699 gives "#996633".
    return QString::asprintf("#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

bool CColorPicker::OpenPalette() {
    if (!m_Palette) {
        // Without a screen, a 1024 x 768 area is assumed.
        const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
        m_Palette = new CColorPalette(this);
        // The position is worked out only when the palette is created; a reused palette stays
        // where it was.
        m_Palette->move(CColorPalette::Position(QRect(mapToGlobal(QPoint(0, 0)), size()), screen));
    }
    // Every open resets the palette's colours to the picker's current colour.
    m_Palette->SetColor(m_Color);
    m_Palette->show();
    m_PaletteOpen = true;
    return true;
}

// m_Palette is cleared and m_Finished set before hide(), so the deactivation and close events
// caused by hiding cannot reach PaletteDone again.
void CColorPicker::ClosePalette() {
    if (CColorPalette* palette = m_Palette) {
        m_Palette = nullptr;
        palette->m_Finished = true;
        palette->hide();
        // The deletion is deferred, so a palette that called in through Finish can still return
        // safely.
        palette->deleteLater();
    }
    m_PaletteOpen = false;
    update();
}

void CColorPicker::PaletteDone(bool pick, COLORREF color) {
    ClosePalette();
    if (!pick) return;
    // Picking the same colour only repaints the button and emits no colorSet.
    if (color == m_Color) update();
    else SetColor(color);
}

void CColorPicker::MoreColors() {
    ClosePalette();
    // The dialog opens at black, not at the current colour.
    QColorDialog dialog(QColor(0, 0, 0));
    if (bresk::RunModal(dialog) == QDialog::Accepted) SetColor(ToColorRef(dialog.currentColor()));
}

QCursor CColorPicker::EyedropperCursor() {
    // Two bit planes of 16-bit rows, leftmost pixel in the high bit: AND 1 is transparent, AND 0 with
    // XOR 0 black, AND 0 with XOR 1 white.
    static const quint16 andPlane[16] = {0xFFF1, 0xFFE0, 0xFFC0, 0xFF00, 0xFF81, 0xFF03, 0xFE07, 0xFC17,
                                         0xF83F, 0xF07F, 0xE0FF, 0xC1FF, 0x83FF, 0x87FF, 0x0FFF, 0x3FFF};
    static const quint16 xorPlane[16] = {0x0000, 0x000C, 0x0008, 0x0010, 0x0000, 0x0040, 0x00E0, 0x01C0,
                                         0x0380, 0x0700, 0x0E00, 0x1C00, 0x3800, 0x3000, 0x4000, 0x0000};
    // Each plane row becomes two bytes, high byte first, because Format_Mono stores the leftmost
    // pixel in the top bit.
    uchar black[32], opaque[32];
    for (int row = 0; row < 16; ++row) {
        // QCursor draws bitmap 1 with mask 1 as black, bitmap 0 with mask 1 as white, and mask 0
        // as transparent; these lines map the two planes onto that.
        const quint16 b = static_cast<quint16>(~andPlane[row] & ~xorPlane[row]);
        const quint16 m = static_cast<quint16>(~andPlane[row]);
        black[2 * row] = static_cast<uchar>(b >> 8);
        black[2 * row + 1] = static_cast<uchar>(b & 0xFF);
        opaque[2 * row] = static_cast<uchar>(m >> 8);
        opaque[2 * row + 1] = static_cast<uchar>(m & 0xFF);
    }
    // The hot spot (0, 15) is the cursor's tip, so the sampled pixel is the one under the tip.
    return QCursor(QBitmap::fromData(QSize(16, 16), black, QImage::Format_Mono),
                   QBitmap::fromData(QSize(16, 16), opaque, QImage::Format_Mono), 0, 15);
}

void CColorPicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor face = palette().color(QPalette::Button);
    const QColor dark = palette().color(QPalette::Shadow);
    const int w = width(), h = height();
    p.fillRect(rect(), face);
    if (!m_PaletteOpen) {
        // A raised frame; while the palette is open the face stays flat.
        p.setPen(Qt::white);
        p.drawLine(0, 0, w - 2, 0);
        p.drawLine(0, 0, 0, h - 2);
        p.setPen(dark);
        p.drawLine(0, h - 1, w - 1, h - 1);
        p.drawLine(w - 1, 0, w - 1, h - 1);
    }
    // The swatch sits 3 pixels in from each side, inside both frames.
    p.fillRect(QRect(3, 3, w - 6, h - 6), ToQColor(m_Color));

    // A sunken edge round the swatch, open at the bottom right for the drop arrow.
    const int L = 2, T = 2, R = w - 3, B = h - 3;
    p.setPen(dark);
    p.drawLine(L + 1, T, R - 1, T);
    p.drawLine(L, T, L, B - 1);
    p.setPen(Qt::white);
    p.drawLine(L, B, R - 7, B);
    p.drawLine(R - 6, B, R - 6, B - 3);
    p.drawLine(R - 6, B - 4, R - 1, B - 4);
    p.drawLine(R, T, R, B - 4);
    // The face colour clears the swatch's corner before the arrow is drawn on it.
    p.fillRect(QRect(R - 5, B - 3, 6, 4), face);
    p.setPen(Qt::black);
    p.drawLine(R - 4, B - 2, R, B - 2);  // 5, 3 and 1 pixels pointing down
    p.drawLine(R - 3, B - 1, R - 1, B - 1);
    p.drawPoint(R - 2, B);
}

void CColorPicker::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    const QPoint global = event->globalPosition().toPoint();
    // The press is passed on so the palette can tell a plain click from a drag that starts on the
    // picker.
    if (OpenPalette()) m_Palette->ForwardPress(global);
    update();
}

void CColorPicker::mouseReleaseEvent(QMouseEvent* event) {
    // Picks arrive from the palette; the button itself never clicks.
    event->accept();
}
