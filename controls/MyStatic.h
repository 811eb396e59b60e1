// A static text control that paints its own background: the background brush and the colour behind
// the text are black until a colour is given to them.
#pragma once
#include "Color.h"

#include <QBrush>
#include <QLabel>

class CMyStatic : public QLabel {
    Q_OBJECT
public:
    explicit CMyStatic(QWidget* parent = nullptr);
    ~CMyStatic() override;

    QBrush m_Brush;          // fills the control; solid black
    COLORREF m_BkColor = 0;  // behind the text; black

protected:
    void paintEvent(QPaintEvent* event) override;
};
