// The static part of a drop-list combo editor over a grid list cell (CGfxInCombo): the chosen text,
// drawn in the window colour from its top-left corner, in the combo's text colour.
#pragma once
#include <QColor>
#include <QWidget>

class CGfxInCombo;

class CGfxInComboStatic : public QWidget {
    Q_OBJECT
public:
    explicit CGfxInComboStatic(CGfxInCombo* combo);
    ~CGfxInComboStatic() override;

    void setText(const QString& text);
    QString text() const { return m_Text; }

    QColor m_TextColor;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CGfxInCombo* m_Combo;
    QString m_Text;
};
