#include "StationView.h"

#include "Numbers.h"
#include "breskDoc.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

CStationView* g_StationView = nullptr;

namespace {

QTableWidget* MakeList(QWidget* parent, const QStringList& headers, const std::vector<int>& widths) {
    auto* list = new QTableWidget(0, headers.size(), parent);
    list->setHorizontalHeaderLabels(headers);
    for (int i = 0; i < static_cast<int>(widths.size()); ++i) list->setColumnWidth(i, widths[i]);
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(17);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

}  // namespace

CStationView::CStationView(CBreskDoc* doc, QWidget* parent) : QWidget(parent), m_Doc(doc) {
    setObjectName(QStringLiteral("StationView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_StationList = MakeList(this,
                             {QStringLiteral("序号"), QStringLiteral("点名"), QStringLiteral("属性"), QStringLiteral("X(m)"),
                              QStringLiteral("Y(m)"), QStringLiteral("H(m)"), QStringLiteral("仪器高"),
                              QStringLiteral("偏心距"), QStringLiteral("偏心角")},
                             {40, 50, 50, 100, 100, 70, 70, 70, 70});
    m_StationList->setObjectName(QStringLiteral("StationList"));
    m_MisclosureList = MakeList(this,
                                {QStringLiteral("序号"), QStringLiteral("闭合差"), QStringLiteral("权倒数"),
                                 QStringLiteral("限差")},
                                {60, 70, 70, 70});
    m_MisclosureList->setObjectName(QStringLiteral("MisclosureList"));
    layout->addWidget(m_StationList);
    layout->addWidget(m_MisclosureList);
    ShowMode(g_MisclosureMode);
    setFocusProxy(m_StationList);
    connect(m_StationList, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        m_CurStation = (m_Doc && row >= 0 && row < static_cast<int>(m_Doc->m_Stations.size())) ? row : -1;
    });
    g_StationView = this;
}

CStationView::~CStationView() {
    if (g_StationView == this) g_StationView = nullptr;
}

void CStationView::OnInitialUpdate() { FillStationList(); }

void CStationView::FillStationList() {
    using bresk::Format;
    m_MisclosureList->setRowCount(0);
    m_StationList->setRowCount(0);
    const int n = m_Doc ? static_cast<int>(m_Doc->m_Stations.size()) : 0;
    m_StationList->setRowCount(n + 1);
    for (int i = 0; i < n; ++i) {
        const CStation& st = m_Doc->m_Stations[i];
        const std::string cells[9] = {Format("%3.3d", i + 1),         st.m_Name,
                                      Format("%2.2d", st.m_Type),      Format("%.4f", st.m_X),
                                      Format("%.4f", st.m_Y),          Format("%.4f", st.m_H),
                                      Format("%.4f", st.m_InstHeight), Format("%.4f", st.m_EccDistance),
                                      Format("%.6f", st.m_EccAngle)};
        for (int c = 0; c < 9; ++c) SetCellText(i, c, cells[c]);
    }
    SetCellText(n, 0, Format("%3.3d", n + 1));
    m_CurStation = -1;
}

void CStationView::SetCellText(int row, int col, const std::string& text) {
    if (row < 0 || row >= m_StationList->rowCount() || col < 0 || col >= m_StationList->columnCount()) return;
    QTableWidgetItem* item = m_StationList->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        if (col >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_StationList->setItem(row, col, item);
    }
    item->setText(QString::fromStdString(text));
}

void CStationView::SelectRow(int row) {
    if (row >= 0 && row < m_StationList->rowCount()) m_StationList->selectRow(row);
}

void CStationView::OnContentsDeleted() {
    m_CurStation = -1;
    m_MisclosureList->setRowCount(0);
}

void CStationView::ShowMode(int misclosureMode) {
    m_StationList->setVisible(misclosureMode == 0);
    m_MisclosureList->setVisible(misclosureMode != 0);
}
