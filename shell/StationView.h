// The station pane (upper left). In data entry it shows every point of the network in the station list
// (15001), one row per point and an empty entry row at the end, and writes each finished cell edit
// straight into the document's points; the selected row is the current station, whose observations
// the observation pane shows. In misclosure mode the same place shows the misclosure list (169), one
// row per geometric condition; selecting a row selects that condition.
//
// The station list is virtual: every cell's text is formatted from the point it shows when the row is
// drawn, so the list always shows what the document holds.
#pragma once
#include "CmdTarget.h"
#include "breskDoc.h"
#include "Gfxlistowner.h"

#include <QIcon>
#include <QWidget>
#include <string>
#include <vector>

class CBreskDoc;
class CGfxListCtrl;
class QTableWidget;

class CStationView : public QWidget, public bresk::CCmdTarget, public CGfxListData, public CGfxEditTarget {
    Q_OBJECT
public:
    static constexpr int kStationListId = 15001;
    static constexpr int kMisclosureListId = 169;
    // Station list columns (column id = display index).
    enum Column { ColNumber, ColName, ColType, ColX, ColY, ColH, ColInstHeight, ColEccDistance, ColEccAngle };

    explicit CStationView(CBreskDoc* doc, QWidget* parent = nullptr);
    ~CStationView() override;

    CBreskDoc* GetDocument() const { return m_Doc; }
    // Fills the lists for the first time; edits are taken from then on.
    void OnInitialUpdate();

    // Rebuilds the station list from the document: one row per point, then the entry row. The
    // misclosure list is emptied and there is no current station (the observation pane shows none).
    void FillStationList();
    // Shows the current station's observations in the observation pane.
    void FillObserList();
    // Fills the misclosure list, one row per entry.
    void FillMisclosureList(const std::vector<CMisclosureRow>& rows);
    // The icon of a misclosure row's image (0 within tolerance, 1 over, 2 not computable).
    static QIcon MisclosureIcon(int image);

    // The selection of the station list changed: the current station follows it, the observation pane
    // shows its observations, and the drawing (when shown) highlights it.
    void OnItemchangedStationList();
    // A misclosure row became selected (row 0-based).
    void OnItemchangingMisclosureList(int row);
    // A misclosure row was clicked (row 0-based).
    void OnClickMisclosureList(int row);

    // Removes the point of a row (not the entry row) from the document and its row from the list. The
    // current station stays on its own point, or there is none when it was this one. False for a row
    // that shows no point.
    bool DeleteStationRow(int row);

    // The document wrote a cell of the station list (row and display column 0-based). The cells show
    // the points, which the document changed first, so the row is drawn again.
    void SetStationCell(int row, int col, const std::string& text);
    // Selects and focuses a row (the current station follows) and scrolls it into view.
    void SelectRow(int row);
    // The document was emptied: no current station, no misclosure rows, the lists show the empty
    // document.
    void OnContentsDeleted();
    // 0: the station list is shown, 1: the misclosure list.
    void ShowMode(int misclosureMode);

    // CGfxListData
    QString GetCellText(int row, int displayIndex, int columnId) const override;
    void SetCellText(int row, int displayIndex, int columnId, const QString& text) override;
    void ResetCellText(int row, int displayIndex, int columnId) override;
    // CGfxEditTarget
    bool OnEndCellEdit(int listId, int item, int column, const QString& oldText) override;
    void OnEditTextChanged(int listId, int row, int displayColumn) override;

    QTableWidget* m_MisclosureList = nullptr;  // list 169
    int m_CurStation = -1;                     // index of the current point in the document, -1 none
    CGfxListCtrl* m_StationList = nullptr;     // list 15001
    unsigned char m_Created = 0;               // 1 once the lists are filled; edits are taken from then on
    int m_AutoNameCount = 1;                   // number of the next automatic name "Bresk%d"
    int m_LastLoop = -1;                       // misclosure row last handled, + 1

private:
    // Gives the list the focus and selects and focuses the row (after a message about it).
    void FocusRow(int row);
    // The automatic name for a point whose name another point has: "Bresk%d" with the next number
    // that no other point uses.
    std::string NextAutoName(int except);
    // Removes the observations without a target name from a point (from the last one up).
    bool DropUnnamedObservations(int station);
    int PointCount() const;

    CBreskDoc* m_Doc;
    // The text an approved edit put into a cell, shown until the commit has taken it.
    struct Pending {
        int row = -1;
        int column = -1;
        QString text;
    } m_Pending;
    CGfxEditTargetRegistration* m_Registration = nullptr;
};

// The one station pane while it exists; null otherwise.
extern CStationView* g_StationView;
