// The station pane (upper left): every point of the network with an entry row at the end, or, in
// misclosure mode, the misclosure list.
//
// For now the list shows the points read-only; editing in the grid list comes with its own work.
#pragma once
#include "CmdTarget.h"

#include <QWidget>
#include <string>

class CBreskDoc;
class QTableWidget;

class CStationView : public QWidget, public bresk::CCmdTarget {
    Q_OBJECT
public:
    explicit CStationView(CBreskDoc* doc, QWidget* parent = nullptr);
    ~CStationView() override;

    CBreskDoc* GetDocument() const { return m_Doc; }
    void OnInitialUpdate();
    // Rebuilds the station list from the document: one row per point, then the entry row.
    void FillStationList();
    // Writes a cell of the station list (row and display column 0-based); rows past the end are ignored.
    void SetCellText(int row, int col, const std::string& text);
    void SelectRow(int row);
    // The document was emptied: no current station, no misclosure rows.
    void OnContentsDeleted();
    // 0: the station list is shown, 1: the misclosure list.
    void ShowMode(int misclosureMode);

    QTableWidget* m_StationList = nullptr;     // list 15001
    QTableWidget* m_MisclosureList = nullptr;  // list 169
    int m_CurStation = -1;                     // index of the selected point, -1 none

private:
    CBreskDoc* m_Doc;
};

// The one station pane while it exists; null otherwise.
extern CStationView* g_StationView;
