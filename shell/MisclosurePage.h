// The page the observation pane paints in misclosure display: the misclosure information page (draw mode
// 0) or the plane gross-error check page (draw mode 1) of the selected condition. The page is computed
// when the condition, the draw mode, the widget's size or its font changes, or when Refresh is called
// after a new misclosure run; painting only draws the model it holds. A hidden page computes when shown.
// The page is laid out for the room the pane shows (its viewport); where it needs more (a long path
// moves what follows it below the pane), scroll bars bring the rest into view.
#pragma once
#include "MisclosurePageModel.h"

#include <QAbstractScrollArea>

class CBreskDoc;

class CMisclosurePage : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CMisclosurePage(CBreskDoc* doc, QWidget* parent = nullptr);

    // 0 the misclosure information page, 1 the plane gross-error check page.
    void SetDrawMode(int mode);
    int DrawMode() const { return m_DrawMode; }
    // The condition shown: 1-based, 0 for none (an empty page).
    void SetSelectedLoop(int loop);
    int SelectedLoop() const { return m_Loop; }
    // The conditions, their rows or the data changed: compute the page again.
    void Refresh();
    // The page as it is painted.
    const CPageModel& Model() const { return m_Model; }

protected:
    // Paints the viewport, scrolled.
    void paintEvent(QPaintEvent* event) override;
    // The viewport's size lays the page out (the scroll bars coming or going change it too).
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A new font measures the texts anew.
    void changeEvent(QEvent* event) override;

private:
    void Rebuild();

    CBreskDoc* m_Doc;
    int m_DrawMode = 0;
    int m_Loop = 0;
    bool m_Stale = true;
    bool m_Building = false;
    CPageModel m_Model;
};
