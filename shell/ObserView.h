// The observation pane (lower left). In data entry it shows, under a header line with the current
// station's name and the observation format, the observations made at the current station of the
// station pane in the observation list (15002): one row per observation and an empty entry row, with
// the columns the format needs. Each finished cell edit goes straight into the observation, raw and
// reduced value alike. In misclosure mode the header line and the list are hidden and the pane shows a
// page about the selected geometric condition, chosen with its right-button menu.
//
// The list is virtual: each cell is formatted from the observation of its row by the column's id, so
// the same display index shows different quantities in different formats.
#pragma once
#include "CalcScheme.h"
#include "CmdTarget.h"
#include "Gfxlistowner.h"

#include <QWidget>
#include <iterator>
#include <string>
#include <vector>

class CBreskDoc;
class CGfxListCtrl;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class CObservation;

class CMisclosurePage;

class CObserView : public QWidget, public bresk::CCmdTarget, public CGfxListData, public CGfxEditTarget {
    Q_OBJECT
public:
    static constexpr int kObserListId = 15002;
    static constexpr int kStationEditId = 15004;
    static constexpr int kFormatComboId = 15006;
    // Column ids of the observation list. The slope distance has a column but no format shows it.
    enum Column {
        ColNumber, ColTarget, ColDirection, ColDistance, ColHeightDiff, ColSlopeDist, ColVertAngle, ColTargetHeight,
        ColTargetEccDistance, ColTargetEccAngle, ColZeroDirAngle
    };
    static constexpr int kFormatCount = static_cast<int>(std::size(kObserFormatNames));

    explicit CObserView(CBreskDoc* doc, QWidget* parent = nullptr);
    ~CObserView() override;

    CBreskDoc* GetDocument() const { return m_Doc; }
    void OnInitialUpdate();

    // The column ids a format shows, in display order (format 0 to 7); empty for any other number.
    static std::vector<int> FormatColumns(int format);
    // The combo texts of the formats, "(0)显示全部" to "(7)三角高程导线".
    static const char* FormatName(int format);

    // Shows the columns of the format selected in the combo (the columns stay with no selection), then
    // the current station's observations again.
    void ApplyFormatFilter();
    // The combo's selection changed: the document files the new format, and the list shows it.
    void OnSelchangeFormat();
    // Selects the document's format in the combo (no selection for a number that is no format) and
    // shows its columns.
    void SyncFormatFromDocument();

    // Shows the observations of a point (index into the document's points; none for -1 or an index
    // that names no point): the station field, one row per observation and the entry row.
    void ShowStation(int station);
    // The station field shows a new name of the station shown.
    void ShowStationName(const std::string& name);

    // The selection of the list changed: the current observation follows it.
    void OnItemchangedObserList();

    // The right-button menu of the misclosure pages: 平面查错, separator, 闭合差信息.
    QMenu* CreateContextMenu(QWidget* parent);
    void OnObserPlaneErrorCheck();
    void OnObserMisclosureInfo();

    // The document was emptied: no current observation, the misclosure information page.
    void OnContentsDeleted();
    // 0: the header line and the observation list are shown; 1: they are hidden and the page of the
    // selected condition is shown.
    void ShowMode(int misclosureMode);
    // The selected condition (g_SelectedLoop) or the conditions themselves changed: the page follows.
    void OnSelectedLoopChanged();

    // CGfxListData
    QString GetCellText(int row, int displayIndex, int columnId) const override;
    void SetCellText(int row, int displayIndex, int columnId, const QString& text) override;
    void ResetCellText(int row, int displayIndex, int columnId) override;
    // CGfxEditTarget
    bool OnEndCellEdit(int listId, int item, int column, const QString& oldText) override;
    void OnEditTextChanged(int listId, int row, int displayColumn) override;

    unsigned char m_DrawMode = 0;  // misclosure mode: 0 misclosure information page, 1 plane gross-error check
    CMisclosurePage* m_Page = nullptr;  // the misclosure information or gross-error check page
    unsigned char m_Created = 0;   // 1 once the controls are filled; edits are taken from then on
    QComboBox* m_FormatCombo = nullptr;  // 15006
    QLabel* m_FormatLabel = nullptr;     // "格式："
    QLineEdit* m_StationEdit = nullptr;  // 15004, the current station's name (read-only)
    QLabel* m_StationLabel = nullptr;    // 15003, "  测站点："
    CGfxListCtrl* m_ObserList = nullptr;  // list 15002
    int m_CurObser = -1;  // index of the selected observation of the station shown, -1 none

protected:
    // Up and Down at the ends of the list move to the previous and next station.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The observations of the station shown, or null.
    std::vector<CObservation>* Observations() const;
    void FocusRow(int row);
    bool OnKeyDown(int key);

    CBreskDoc* m_Doc;
    QWidget* m_Header = nullptr;
    int m_Station = -1;
    struct Pending {
        int row = -1;
        int column = -1;
        QString text;
    } m_Pending;
    CGfxEditTargetRegistration* m_Registration = nullptr;
};

// The one observation pane while it exists; null otherwise.
extern CObserView* g_ObserView;
