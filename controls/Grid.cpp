/*
 * Makes a QTableWidget a grid addressed from 1, where row 0 and column 0 mean the header items,
 * and cells are edited by typing instead of by an editor. Typed and input-method text goes through
 * TypeChar into a buffer that is written into the current cell after each change. A move commits
 * the buffer, makes the target current, reloads the buffer from its text and scrolls it into view;
 * clicks and cell changes also reload it.
 */
#include "Grid.h"

#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>

CGrid::CGrid(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    // The view scrolls only where a move says so, a whole row or column at a time.
    setAutoScroll(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setAttribute(Qt::WA_InputMethodEnabled);
    connect(this, &QTableWidget::cellClicked, this, [this] { OnClick(); });
    connect(this, &QTableWidget::currentCellChanged, this, [this] { OnEnterCell(); });
}

CGrid::~CGrid() = default;

// Grid counts include the header row, so SetRows(5) makes four table rows, addressed 1..4.
void CGrid::SetRows(int rows) { setRowCount(std::max(0, rows - 1)); }
void CGrid::SetCols(int cols) { setColumnCount(std::max(0, cols - 1)); }

// A missing item reads as an empty string.
QString CGrid::GetTextMatrix(int row, int col) const {
    const QTableWidgetItem* it = row == 0 ? horizontalHeaderItem(col - 1)
                                 : col == 0 ? verticalHeaderItem(row - 1)
                                            : item(row - 1, col - 1);
    return it ? it->text() : QString();
}

void CGrid::SetTextMatrix(int row, int col, const QString& text) {
    // The header corner (0, 0) has no item and is ignored.
    if (row < 0 || col < 0 || row >= GetRows() || col >= GetCols() || (row == 0 && col == 0)) return;
    if (row == 0) {
        setHorizontalHeaderItem(col - 1, new QTableWidgetItem(text));
    } else if (col == 0) {
        setVerticalHeaderItem(row - 1, new QTableWidgetItem(text));
    } else if (QTableWidgetItem* it = item(row - 1, col - 1)) {
        it->setText(text);
    } else {
        setItem(row - 1, col - 1, new QTableWidgetItem(text));
    }
}

// With per-item scrolling the scroll bar value is the table index of the first shown row; adding 1
// turns it into grid numbering.
int CGrid::GetTopRow() const { return verticalScrollBar()->value() + 1; }
void CGrid::SetTopRow(int row) { verticalScrollBar()->setValue(row - 1); }
int CGrid::GetLeftCol() const { return horizontalScrollBar()->value() + 1; }
void CGrid::SetLeftCol(int col) { horizontalScrollBar()->setValue(col - 1); }

bool CGrid::RowIsVisible(int row) const {
    if (row < 1 || row >= GetRows() || isRowHidden(row - 1)) return false;
    const int top = rowViewportPosition(row - 1);
    // Only a row wholly inside the viewport counts, so Reach scrolls a partly cut-off row to the
    // top.
    return top >= 0 && top + rowHeight(row - 1) <= viewport()->height();
}

bool CGrid::ColIsVisible(int col) const {
    if (col < 1 || col >= GetCols() || isColumnHidden(col - 1)) return false;
    const int left = columnViewportPosition(col - 1);
    return left >= 0 && left + columnWidth(col - 1) <= viewport()->width();
}

bool CGrid::HasCell() const { return GetRow() >= 1 && GetCol() >= 1; }

void CGrid::Commit() {
    if (!HasCell()) return;
    SetTextMatrix(GetRow(), GetCol(), m_EditText);
}

void CGrid::Load() {
    // Starting from the cell's text means typing appends to it; without a current cell the buffer
    // is empty.
    m_EditText = HasCell() ? GetTextMatrix(GetRow(), GetCol()) : QString();
    QPalette pal = palette();
    pal.setColor(QPalette::Highlight, QColor(0, 255, 255));
    pal.setColor(QPalette::HighlightedText, Qt::black);
    setPalette(pal);
}

void CGrid::TypeChar(QChar c) {
    if (c == QChar('\b')) {
        if (m_EditText.isEmpty()) return;  // nothing to take off: the cell keeps its text
        // Takes off a whole character: two code units when the text ends in a surrogate pair.
        m_EditText.chop(m_EditText.size() >= 2 && m_EditText.back().isLowSurrogate() ? 2 : 1);
    } else if (c != QChar('\r') && c != QChar('\n')) {
        m_EditText.append(c);
    }
    Commit();
}

void CGrid::SetCurrentCell(int row, int col) {
    if (row < 1 || col < 1 || row >= GetRows() || col >= GetCols()) return;
    setCurrentCell(row - 1, col - 1);
}

void CGrid::Reach(int row, int col) {
    // The cell is made current before Load so the buffer holds the new cell's text.
    SetCurrentCell(row, col);
    Load();
    if (!RowIsVisible(row)) SetTopRow(row);
    if (!ColIsVisible(col)) SetLeftCol(col);
}

bool CGrid::MoveTo(int row, int col) {
    // Committing before the checks keeps the typed text even when the move is refused, e.g.
    // MoveDown on the last row.
    Commit();
    if (!HasCell() || row < 1 || col < 1 || row >= GetRows() || col >= GetCols()) return false;
    Reach(row, col);
    return true;
}

bool CGrid::MoveUp() { return MoveTo(GetRow() - 1, GetCol()); }
bool CGrid::MoveDown() { return MoveTo(GetRow() + 1, GetCol()); }
bool CGrid::MoveLeft() { return MoveTo(GetRow(), GetCol() - 1); }
bool CGrid::MoveRight() { return MoveTo(GetRow(), GetCol() + 1); }
bool CGrid::NextLine() { return MoveTo(GetRow() + 1, 1); }

void CGrid::OnClick() { Load(); }
void CGrid::OnEnterCell() { Load(); }

void CGrid::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up: MoveUp(); break;
    case Qt::Key_Down: MoveDown(); break;
    case Qt::Key_Left: MoveLeft(); break;
    case Qt::Key_Right: MoveRight(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: NextLine(); break;
    case Qt::Key_Backspace: TypeChar(QChar('\b')); break;
    default: {
        // Judged by its first character, not its first code unit: a character outside the BMP arrives
        // as a surrogate pair, which is no printable code unit on its own.
        const QString text = event->text();
        const QList<uint> characters = text.toUcs4();
        // Non-printable keys go to QWidget's handler rather than the table's, so the table's own
        // key navigation does not run for them.
        if (characters.isEmpty() || !QChar::isPrint(characters.front())) {
            QWidget::keyPressEvent(event);
            return;
        }
        // Each code unit is typed and committed separately, so a surrogate pair arrives in two
        // steps.
        for (QChar c : text) TypeChar(c);
        break;
    }
    }
    event->accept();
}

void CGrid::inputMethodEvent(QInputMethodEvent* event) {
    // Only the committed string is entered; text still being composed is not.
    for (QChar c : event->commitString()) TypeChar(c);
    event->accept();
}
