// The result view in the right pane: the network drawing or the paged adjustment report.
//
// For now the view holds its modes and paints an empty drawing area; the report pages and the network
// drawing come with their own work.
#pragma once
#include "CmdTarget.h"

#include <QWidget>

class CBreskDoc;

class CBreskView : public QWidget, public bresk::CCmdTarget {
    Q_OBJECT
public:
    explicit CBreskView(CBreskDoc* doc, QWidget* parent = nullptr);
    ~CBreskView() override;

    CBreskDoc* GetDocument() const { return m_Doc; }
    // Called once after the frame has laid out its panes.
    void OnInitialUpdate();
    // The document was emptied: the view shows the drawing again.
    void OnContentsDeleted();

    int m_DrawingMode = 1;  // 1: the network drawing is shown, 0: the report
    int m_MouseTool = 0;    // 0 none, 1 pan, 2 window zoom, 3 locate a point
    int m_CurPage = 1;      // report page shown (1-based)
    int m_PageCount = 1;    // report pages
    int m_ClientCx = 0;     // client size, pixels
    int m_ClientCy = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CBreskDoc* m_Doc;
};

// The one result view, from its creation to its destruction; null otherwise.
extern CBreskView* g_BreskView;
