// The observation pane (lower left): the observations of the current station.
//
// For now the pane shows its header line and an empty list; the observation grid comes with its own work.
#pragma once
#include "CmdTarget.h"

#include <QWidget>

class CBreskDoc;
class QLineEdit;
class QTableWidget;

class CObserView : public QWidget, public bresk::CCmdTarget {
    Q_OBJECT
public:
    explicit CObserView(CBreskDoc* doc, QWidget* parent = nullptr);
    ~CObserView() override;

    CBreskDoc* GetDocument() const { return m_Doc; }
    void OnInitialUpdate();
    // The document was emptied: no current observation.
    void OnContentsDeleted();
    // 0: the header line and the observation list are shown; 1: they are hidden.
    void ShowMode(int misclosureMode);

    QLineEdit* m_StationEdit = nullptr;  // 15004, the current station's name
    QTableWidget* m_ObserList = nullptr;  // list 15002

private:
    CBreskDoc* m_Doc;
    QWidget* m_Header = nullptr;
};

// The one observation pane while it exists; null otherwise.
extern CObserView* g_ObserView;
