// An editable grid of text cells that the user types into directly: every typed character goes into
// m_EditText and at once into the current cell, and the arrow keys move between cells.
//
// Rows and columns are counted as in a grid with one fixed header row and one fixed header column:
// row 0 and column 0 are the headers, the cells start at row 1 and column 1.
#pragma once
#include <QTableWidget>

class CGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit CGrid(QWidget* parent = nullptr);
    ~CGrid() override;

    // Sizes and positions, the header row and column included.
    void SetRows(int rows);
    int GetRows() const { return rowCount() + 1; }
    void SetCols(int cols);
    int GetCols() const { return columnCount() + 1; }
    int GetRow() const { return currentRow() + 1; }
    int GetCol() const { return currentColumn() + 1; }
    // Texts of any cell; row 0 and column 0 are the header texts.
    QString GetTextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    // The first row (column) of cells shown, and whether a row (column) is shown in full.
    int GetTopRow() const;
    void SetTopRow(int row);
    int GetLeftCol() const;
    void SetLeftCol(int col);
    bool RowIsVisible(int row) const;
    bool ColIsVisible(int col) const;

    // The current cell's text becomes m_EditText.
    void Commit();
    // m_EditText becomes the current cell's text; the current cell is shown in cyan.
    void Load();
    // A typed character: Backspace takes the last character off (nothing at all when there is none),
    // Enter is ignored, any other character is appended; then the text is committed.
    void TypeChar(QChar c);
    // Each commits, then moves by one cell unless the current cell is at the edge in that direction
    // (false). The new cell is loaded, and a row (column) not shown in full becomes the top row (left
    // column) of the view.
    bool MoveUp();
    bool MoveDown();
    bool MoveLeft();
    bool MoveRight();
    // Commits, then moves to column 1 of the next row unless at the last row (false).
    bool NextLine();
    // Makes (row, col) the current cell; entering a cell loads it.
    void SetCurrentCell(int row, int col);

    QString m_EditText;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void OnClick();
    void OnEnterCell();
    bool HasCell() const;
    void Reach(int row, int col);
    // Commits, then reaches (row, col) when there is a current cell and (row, col) is a cell of the
    // grid (not of its fixed row or column); false otherwise.
    bool MoveTo(int row, int col);
};
