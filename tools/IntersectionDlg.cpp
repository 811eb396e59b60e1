/*
 * Builds the analytic intersection dialog for the kind read from g_IntersectionType, draws that
 * kind's figure and runs its three commands. The constructor takes the title, columns and row
 * labels from intersection::Layout, then places the table, the check line and four buttons in
 * dialog units. 计算 sends the table's rows to intersection::ComputeTable and writes the result into
 * the last row, and 提取坐标 fills coordinates from the project. paintEvent builds the figure with
 * KindFigure and places each label with LabelRect. While it exists, the dialog registers itself in
 * g_IntersectionDlg, which the print routines use to read its table and check text.
 */
#include "IntersectionDlg.h"

#include "DialogUnits.h"
#include "DocUi.h"
#include "IntersectionCalc.h"
#include "ViewPrintPreview.h"
#include "breskDoc.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

// The kind for the next dialog. The constructor falls back to kind 1 when Layout finds no layout
// for this number.
int g_IntersectionType = 1;
// Set by each new dialog, so a second dialog takes over from the first. The first dialog's
// destructor then leaves the pointer alone.
CIntersectionDlg* g_IntersectionDlg = nullptr;

CIntersectionDlg::CIntersectionDlg(QWidget* parent, CBreskDoc* doc)
    : QDialog(parent),
      m_Kind(intersection::Layout(g_IntersectionType) ? g_IntersectionType : 1),
      m_Doc(doc ? doc : g_BreskDoc),
      m_Table(this, kListId) {
    g_IntersectionDlg = this;
    // Dereferenced without a check, because m_Kind is either a kind whose layout was found or 1.
    const intersection::KindLayout& layout = *intersection::Layout(m_Kind);
    setWindowTitle(QString::fromUtf8(layout.title));

    std::vector<CCalcTable::ColumnDef> columns;
    std::vector<int> ids;
    // Column ids equal the column indices, so intersection::kColX and kColY index the same columns
    // in Rows() and SetText.
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        columns.push_back({static_cast<int>(i), layout.columns[i].title, layout.columns[i].width});
        ids.push_back(static_cast<int>(i));
    }
    m_Table.Define(columns, ids);
    // One row per layout label. OnOK treats the last of these rows as the new point P.
    for (const char* label : layout.rows) m_Table.AppendRow(QString::fromUtf8(label));
    // No cell request is answered by the dialog and no edit is committed to it: every edit stays in its
    // cell as typed, and 计算 reads the cells.

    // Resource layout, 275 x 220 dialog units: the figure in the upper left quarter, the buttons on the
    // right, the list across the bottom.
    const QFont f = font();
    QRect listRect = bresk::DluRect(f, 5, 130, 265, 64);
    // If the columns need more than the 265 DLU, the list grows to fit them. The dialog size below
    // then grows with it.
    listRect.setWidth(std::max(listRect.width(), m_Table.ColumnsWidth()));
    m_Table.List()->setGeometry(listRect);
    const QSize margin = bresk::DluToPixels(f, 5, 7);
    const QSize dialog = bresk::DluToPixels(f, 275, 220);
    // The dialog is at least 275 x 220 DLU, or the widened list plus a margin of 5 by 7 DLU to its
    // right and below.
    setFixedSize(std::max(dialog.width(), listRect.right() + 1 + margin.width()),
                 std::max(dialog.height(), listRect.bottom() + 1 + margin.height()));

    // The check line between the figure and the list, across the dialog.
    m_Check = new QLabel(this);
    const QRect checkLine = bresk::DluRect(f, 5, 114, 265, 12);
    // Uses the list's left edge and width, so the check line stretches when the list is widened.
    m_Check->setGeometry(listRect.left(), checkLine.top(), listRect.width(), checkLine.height());
    m_Check->setTextInteractionFlags(Qt::TextSelectableByMouse);

    const std::pair<int, const char*> buttons[] = {
        {kCompute, "计算"}, {kFetchCoord, "提取坐标"}, {kPrint, "打印"}, {kReturn, "返回"}};
    // Measured from width() after setFixedSize, so the buttons stay 70 DLU from the right edge of
    // a widened dialog.
    const int buttonLeft = width() - bresk::DluToPixels(f, 70, 0).width();
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(buttons[i].second), this);
        // The buttons stand at 14, 36, 58 and 80 DLU from the top, each 60 by 15 DLU.
        QRect r = bresk::DluRect(f, 0, 14 + 22 * i, 60, 15);
        r.moveLeft(buttonLeft);
        b->setGeometry(r);
        // With auto-default off on all four buttons, 计算 alone is the default button.
        b->setAutoDefault(false);
        m_Buttons[buttons[i].first] = b;
    }
    m_Buttons[kCompute]->setDefault(true);
    bresk::ConnectCommandButton(m_Buttons[kCompute], [this] { OnOK(); });
    bresk::ConnectCommandButton(m_Buttons[kFetchCoord], [this] { OnFetchCoord(); });
    bresk::ConnectCommandButton(m_Buttons[kPrint], [this] { OnPrintPreview(); });
    // 返回 alone closes the dialog. The other three buttons leave it open.
    connect(m_Buttons[kReturn], &QPushButton::clicked, this, &QDialog::reject);
}

CIntersectionDlg::~CIntersectionDlg() {
    // Clears the pointer only if a later dialog has not replaced it.
    if (g_IntersectionDlg == this) g_IntersectionDlg = nullptr;
}

QString CIntersectionDlg::CheckText() const { return m_Check->text(); }

QPushButton* CIntersectionDlg::Button(int id) const {
    auto it = m_Buttons.find(id);
    // Returns null for any id other than the four button ids.
    return it == m_Buttons.end() ? nullptr : it->second;
}

void CIntersectionDlg::OnOK() {
    // Reads the cells as they stand. Committing a cell still open is done by accept, before it
    // calls this.
    const intersection::TableOutcome out = intersection::ComputeTable(m_Kind, m_Table.Rows());
    if (out.ok) {
        // P is the last row.
        const int p = m_Table.RowCount() - 1;
        m_Table.SetText(p, intersection::kColX, out.x);
        m_Table.SetText(p, intersection::kColY, out.y);
    }
    // Replaced on every run, also when no point resulted, so the printout never shows an older
    // check.
    m_Check->setText(QString::fromStdString(out.check));
    for (const std::string& message : out.messages) DocUi().Message(message);
}

void CIntersectionDlg::OnFetchCoord() {
    if (!m_Doc) return;
    std::vector<calc::Row> rows = m_Table.Rows();
    // Works on a copy of the rows. Only the rows whose indices are returned have their X and Y
    // written back into the table.
    for (size_t r : calc::FetchCoordinates(*m_Doc, rows, rows.size())) {
        m_Table.SetText(static_cast<int>(r), intersection::kColX, rows[r][intersection::kColX]);
        m_Table.SetText(static_cast<int>(r), intersection::kColY, rows[r][intersection::kColY]);
    }
}

void CIntersectionDlg::OnPrintPreview() {
    // The preview reads the table through g_IntersectionDlg rather than through this call.
    RunCalcPrintPreview(*this, kPrintIntersection);
}

CIntersectionDlg::Figure CIntersectionDlg::KindFigure(int kind, QSize client, QMargins room, int em) {
    const int w = client.width(), h = client.height();
    Figure fig;
    // For a 550 x 440 client area, the frame runs from (13, 14) to (275, 220).
    fig.frame = QRect(QPoint(w / 40, h / 30), QPoint(w / 2, h / 2));
    // The points: the top and bottom of the figure at the middle of its width, the left and right
    // corners two thirds down, the inner point a quarter down.
    const QRect R = fig.frame.marginsRemoved(room);
    const int W = R.width(), H = R.height();
    const QPoint T(R.left() + W / 2, R.top());
    const QPoint L(R.left(), R.top() + 2 * H / 3);
    const QPoint Rt(R.left() + W, R.top() + 2 * H / 3);
    const QPoint Bt(R.left() + W / 2, R.bottom());
    const QPoint I(R.left() + W / 2, R.top() + H / 4);
    auto mid = [](QPoint a, QPoint b) { return (a + b) / 2; };
    auto label = [&](const char* text, QPoint p, Place place, QPoint offset = {}) {
        fig.labels.push_back({QString::fromUtf8(text), p, place, offset});
    };
    // Any other kind gets the frame only, with no lines and no labels.
    switch (kind) {
    case 1:
        fig.lines = {{T, L}, {T, Rt}, {L, Bt}, {Rt, Bt}, {T, Bt}};
        label("P", T, Place::Above);
        label("A(a1)", L, Place::Left);
        label("B(b1,a2)", Bt, Place::Below);
        label("C(b2)", Rt, Place::Right);
        break;
    case 2:
        fig.lines = {{T, L}, {T, Rt}, {T, Bt}};
        label("P", T, Place::Above);
        label("A", L, Place::Left);
        label("B", Bt, Place::Below);
        label("C", Rt, Place::Right);
        label("S1", mid(T, L), Place::Left);
        label("S2", mid(T, Bt), Place::Right);
        label("S3", mid(T, Rt), Place::Right);
        break;
    case 3:
        fig.lines = {{T, L}, {T, Rt}, {L, Rt}};
        label("P(b)", T, Place::Above);
        label("A(a)", L, Place::Left);
        label("B", Rt, Place::Right);
        break;
    case 4:
        fig.lines = {{T, L}, {T, Rt}, {L, Rt}};
        label("P(a)", T, Place::Above);
        label("A", L, Place::Left);
        label("B", Rt, Place::Right);
        label("S1", mid(T, L), Place::Left);
        label("S2", mid(T, Rt), Place::Right);
        break;
    case 5:
        fig.lines = {{T, L}, {T, Rt}, {L, Rt}};
        label("P", T, Place::Above);
        label("A(a)", L, Place::Left);
        label("B(b)", Rt, Place::Right);
        break;
    case 6:
        // P inside the triangle of the known points; its three angles, measured clockwise: α from C to B
        // (upper right of P), β from A to C (upper left), γ from B to A (below).
        fig.lines = {{T, L}, {T, Rt}, {L, Rt}, {I, T}, {I, L}, {I, Rt}};
        label("C", T, Place::Above);
        label("A", L, Place::Left);
        label("B", Rt, Place::Right);
        label("α", I, Place::At, QPoint(em, -em * 6 / 10));
        label("β", I, Place::At, QPoint(-em * 8 / 10, -em));
        label("γ", I, Place::At, QPoint(0, em * 11 / 10));
        label("P", I, Place::At, QPoint(-em * 11 / 10, em / 4));
        break;
    default: break;
    }
    return fig;
}

QRect CIntersectionDlg::LabelRect(const FigureLabel& label, QSize textSize) {
    QRect r(QPoint(0, 0), textSize);
    const QPoint p = label.point;
    switch (label.place) {
    // Labels above or below a point sit 3 px off it and are centred on its x.
    case Place::Above: r.moveCenter(QPoint(p.x(), p.y() - textSize.height() / 2 - 3)); break;
    case Place::Below: r.moveCenter(QPoint(p.x(), p.y() + textSize.height() / 2 + 3)); break;
    case Place::Left:
        // Only the vertical centre matters here, because moveRight then fixes the horizontal
        // position 4 px left of the point.
        r.moveCenter(QPoint(0, p.y()));
        r.moveRight(p.x() - 4);
        break;
    case Place::Right:
        r.moveCenter(QPoint(0, p.y()));
        r.moveLeft(p.x() + 4);
        break;
    case Place::At: r.moveCenter(p + label.offset); break;
    }
    return r;
}

void CIntersectionDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    // The labels need Latin and Greek letters: the dialog's font, with fonts that have α, β and γ behind it.
    QFont f = font();
    f.setFamilies({f.family(), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("WenQuanYi Micro Hei")});
    const QFontMetrics fm(f);
    // side is the width of "A(a1)" plus 10, and end is one line plus 6. Passed as room, they keep
    // the points far enough inside the frame that the labels beside them stay within it.
    const int side = fm.horizontalAdvance(QStringLiteral("A(a1)")) + 10, end = fm.height() + 6;
    const Figure fig = KindFigure(m_Kind, size(), QMargins(side, end, side, end), fm.height());
    // The frame is drawn before antialiasing is switched on, so its edges stay sharp.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(fig.frame);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1.2));
    for (const auto& [a, b] : fig.lines) painter.drawLine(a, b);
    painter.setFont(f);
    for (const FigureLabel& label : fig.labels) {
        // Uses the same font metrics that set room and em, so the label rectangles match the space
        // reserved for them.
        const QSize size(fm.horizontalAdvance(label.text), fm.height());
        painter.drawText(LabelRect(label, size), Qt::AlignCenter, label.text);
    }
}
