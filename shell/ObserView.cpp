#include "ObserView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

CObserView* g_ObserView = nullptr;

CObserView::CObserView(CBreskDoc* doc, QWidget* parent) : QWidget(parent), m_Doc(doc) {
    setObjectName(QStringLiteral("ObserView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(2);
    m_Header = new QWidget(this);
    auto* header = new QHBoxLayout(m_Header);
    header->setContentsMargins(4, 0, 4, 0);
    header->addWidget(new QLabel(QStringLiteral("  测站点："), m_Header));
    m_StationEdit = new QLineEdit(m_Header);
    m_StationEdit->setReadOnly(true);
    m_StationEdit->setMaximumWidth(120);
    header->addWidget(m_StationEdit);
    header->addStretch(1);
    layout->addWidget(m_Header);

    const QStringList headers = {QStringLiteral("序号"),   QStringLiteral("照准名"), QStringLiteral("方向值"),
                                 QStringLiteral("观测边长"), QStringLiteral("高差"),   QStringLiteral("垂直角"),
                                 QStringLiteral("觇标高"), QStringLiteral("偏心距"), QStringLiteral("偏心角"),
                                 QStringLiteral("零方向角")};
    const int widths[] = {50, 60, 100, 100, 100, 70, 70, 70, 70, 70};
    m_ObserList = new QTableWidget(0, headers.size(), this);
    m_ObserList->setObjectName(QStringLiteral("ObserList"));
    m_ObserList->setHorizontalHeaderLabels(headers);
    for (int i = 0; i < headers.size(); ++i) m_ObserList->setColumnWidth(i, widths[i]);
    m_ObserList->verticalHeader()->hide();
    m_ObserList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_ObserList, 1);
    setFocusProxy(m_ObserList);
    g_ObserView = this;
}

CObserView::~CObserView() {
    if (g_ObserView == this) g_ObserView = nullptr;
}

void CObserView::OnInitialUpdate() {}

void CObserView::OnContentsDeleted() {
    m_StationEdit->clear();
    m_ObserList->setRowCount(0);
}

void CObserView::ShowMode(int misclosureMode) {
    m_Header->setVisible(misclosureMode == 0);
    m_ObserList->setVisible(misclosureMode == 0);
}
