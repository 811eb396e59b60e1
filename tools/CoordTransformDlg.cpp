/*
 * The dialog of the four-parameter transformation, built in code: two six-column calc tables
 * (common points above, points to transform below), each under a strip naming its old and new
 * coordinate pairs, a box of parameter and residual labels, and a column of command buttons. Every
 * label and button is kept in m_Controls by id, which Control looks up. 转换 hands the rows of both
 * lists, less their trailing entry row, to transform4::Compute and writes the returned texts into
 * the labels and the new X and Y into the lower list. Open, save, print and fetch go to shared
 * helpers.
 */
#include "CoordTransformDlg.h"

#include "CoordTransformCalc.h"
#include "DocUi.h"
#include "ExchangeFiles.h"
#include "Gfxlistowner.h"
#include "ViewPrintPreview.h"
#include "breskDoc.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Set by the constructor; the destructor clears it only while it still points to that dialog.
CCoordTransformDlg* g_CoordTransformDlg = nullptr;

namespace {

// Built once on first use and shared by both tables, so both lists always have the same columns.
const std::vector<CCalcTable::ColumnDef>& Columns() {
    static const std::vector<CCalcTable::ColumnDef> columns = {
        {0, "序号", 40}, {1, "点名", 60}, {2, "X(m)", 90}, {3, "Y(m)", 90}, {4, "X(m)", 90}, {5, "Y(m)", 90}};
    return columns;
}

// "旧坐标" over columns 2 and 3 and "新坐标" over columns 4 and 5 of a list.
QWidget* CoordinateCaptions(QWidget* parent, const CCalcTable& table) {
    auto* strip = new QWidget(parent);
    const std::vector<CGfxListCtrl::Column>& c = table.List()->GetColumns();
    // The captions are placed by the column widths the list has when the strip is built; a later
    // change of a column's width does not move them.
    const int left = c[0].width + c[1].width + 2;
    const std::pair<int, const char*> captions[] = {{left, "旧坐标"}, {left + c[2].width + c[3].width, "新坐标"}};
    int height = 0;
    for (size_t i = 0; i < 2; ++i) {
        auto* l = new QLabel(QString::fromUtf8(captions[i].second), strip);
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(captions[i].first, 0, c[2 + 2 * i].width + c[3 + 2 * i].width, l->sizeHint().height());
        height = l->sizeHint().height();
    }
    strip->setFixedHeight(height);
    return strip;
}

}  // namespace

CCoordTransformDlg::CCoordTransformDlg(QWidget* parent, CBreskDoc* doc)
    : QDialog(parent),
      m_Doc(doc ? doc : g_BreskDoc),
      m_CommonList(this, kCommonListId),
      m_TransformList(this, kTransformListId) {
    g_CoordTransformDlg = this;
    setWindowTitle(QStringLiteral("坐标变换"));

    // Each list's minimum width takes in all its columns.
    for (CCalcTable* table : {&m_TransformList, &m_CommonList}) {
        table->Define(Columns(), {0, 1, 2, 3, 4, 5});
        table->Reset();
        table->List()->setMinimumSize(table->ColumnsWidth(), 22 + 6 * 17 + 6);
    }
    // Registers the dialog for the edits of both lists by their ids; OnEndCellEdit dispatches them
    // by the same ids.
    m_Registration = std::make_unique<CGfxEditTargetRegistration>(
        this, std::initializer_list<int>{kCommonListId, kTransformListId});

    auto* commonBox = new QGroupBox(QStringLiteral("公共点坐标"), this);
    auto* commonLayout = new QVBoxLayout(commonBox);
    commonLayout->setSpacing(2);
    commonLayout->addWidget(CoordinateCaptions(commonBox, m_CommonList));
    commonLayout->addWidget(m_CommonList.List());

    auto* transformBox = new QGroupBox(QStringLiteral("转换点坐标"), this);
    auto* transformLayout = new QVBoxLayout(transformBox);
    transformLayout->setSpacing(2);
    transformLayout->addWidget(CoordinateCaptions(transformBox, m_TransformList));
    transformLayout->addWidget(m_TransformList.List());

    auto* params = new QGroupBox(QStringLiteral("转换参数"), this);
    auto* paramLayout = new QGridLayout(params);
    const std::pair<int, const char*> texts[] = {
        {kShiftX, "平移Xo:"}, {kShiftY, "平移Yo:"}, {kRotation, "旋转角度T："}, {kScale, "尺度k："}};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QString::fromUtf8(texts[i].second), params);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Wide enough for the longest text a label can show, a rotation near 2π at 15 decimals, so
        // that showing results does not widen the box.
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("旋转角度(弧度)T=6.283185307179585")) + 8);
        m_Controls[texts[i].first] = l;
        paramLayout->addWidget(l, i / 2, i % 2);
    }
    // The residuals of the common points under the parameters, across both columns.
    auto* residuals = new QLabel(QStringLiteral("残差："), params);
    residuals->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_Controls[kResiduals] = residuals;
    paramLayout->addWidget(residuals, 2, 0, 1, 2);

    auto* buttons = new QVBoxLayout;
    const std::pair<int, const char*> buttonDefs[] = {{kOpen, "打开"},  {kSave, "保存"},     {kConvert, "转换"},
                                                      {kPrint, "打印"}, {kFetchCoord, "提取坐标"}, {kReturn, "返回"}};
    for (const auto& [id, text] : buttonDefs) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        // No button takes the default by focus; only 转换 is made default below, so Enter presses
        // 转换.
        b->setAutoDefault(false);
        m_Controls[id] = b;
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    static_cast<QPushButton*>(Control(kConvert))->setDefault(true);
    const std::pair<int, void (CCoordTransformDlg::*)()> commands[] = {
        {kOpen, &CCoordTransformDlg::OnOpen},
        {kSave, &CCoordTransformDlg::OnSave},
        {kConvert, &CCoordTransformDlg::OnOK},
        {kPrint, &CCoordTransformDlg::OnPrintPreview},
        {kFetchCoord, &CCoordTransformDlg::OnFetchCoord}};
    // The binding is copied into its own capture because a structured binding cannot be captured
    // by a lambda before C++20.
    for (const auto& [id, handler] : commands)
        bresk::ConnectCommandButton(static_cast<QPushButton*>(Control(id)),
                                    [this, handler = handler] { (this->*handler)(); });
    // 返回 closes the dialog without computing anything.
    connect(static_cast<QPushButton*>(Control(kReturn)), &QPushButton::clicked, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(commonBox, 1);
    left->addWidget(transformBox, 1);
    left->addWidget(params);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
}

CCoordTransformDlg::~CCoordTransformDlg() {
    // Released first, while both lists it was registered for still exist.
    m_Registration.reset();
    if (g_CoordTransformDlg == this) g_CoordTransformDlg = nullptr;
}

// Null for an id the constructor did not fill; the callers cast the result without checking, so
// they use only those ids.
QWidget* CCoordTransformDlg::Control(int id) const {
    auto it = m_Controls.find(id);
    return it == m_Controls.end() ? nullptr : it->second;
}

QStringList CCoordTransformDlg::ParameterTexts() const {
    QStringList texts;
    for (int id : {kShiftX, kShiftY, kRotation, kScale, kResiduals}) texts << static_cast<QLabel*>(Control(id))->text();
    return texts;
}

void CCoordTransformDlg::OnOK() {
    // The count includes the entry row: two filled points and the entry row make 3 and pass, and
    // transform4::Compute makes the fuller checks.
    const int common = m_CommonList.RowCount();
    if (common < 3) {
        DocUi().Message(transform4::kTooFewPoints);
        return;
    }
    // The lower list without its entry row; with only the entry row this is 0 and no row is
    // written.
    const int points = m_TransformList.RowCount() - 1;
    const transform4::Run run = transform4::Compute(m_CommonList.Rows(common - 1), m_TransformList.Rows(points));
    if (!run.ok) {
        DocUi().Message(run.message);
        return;
    }
    const int ids[4] = {kShiftX, kShiftY, kRotation, kScale};
    for (int i = 0; i < 4; ++i) static_cast<QLabel*>(Control(ids[i]))->setText(QString::fromStdString(run.lines[i]));
    static_cast<QLabel*>(Control(kResiduals))->setText(QString::fromStdString(run.residuals));
    // Bounded by both counts; columns 4 and 5 are new X and new Y.
    for (int r = 0; r < points && r < static_cast<int>(run.transformed.size()); ++r) {
        m_TransformList.SetText(r, 4, run.transformed[r][0]);
        m_TransformList.SetText(r, 5, run.transformed[r][1]);
    }
}

void CCoordTransformDlg::OnFetchCoord() {
    if (!m_Doc) return;
    for (CCalcTable* table : {&m_CommonList, &m_TransformList}) {
        std::vector<calc::Row> rows = table->Rows();
        // The entry row is left out of the count; the guard keeps an empty list from giving size()
        // − 1 wrapped round. Only the rows the fetch returns have their old X and Y written back.
        for (size_t r : calc::FetchCoordinates(*m_Doc, rows, rows.empty() ? 0 : rows.size() - 1)) {
            table->SetText(static_cast<int>(r), 2, rows[r][2]);
            table->SetText(static_cast<int>(r), 3, rows[r][3]);
        }
    }
}

void CCoordTransformDlg::OnOpen() {
    OpenExchangeFile(exchange::kTransformFile, m_CommonList, m_TransformList);
}

void CCoordTransformDlg::OnSave() {
    SaveExchangeFile(exchange::kTransformFile, m_CommonList, m_TransformList);
}

void CCoordTransformDlg::OnPrintPreview() {
    RunCalcPrintPreview(*this, kPrintTransform);
}

// An edit of any other list is accepted unchanged.
bool CCoordTransformDlg::OnEndCellEdit(int listId, int row, int displayColumn, const QString& oldText) {
    if (listId == kCommonListId) return m_CommonList.ApplyEntryRules(row, displayColumn, oldText);
    if (listId == kTransformListId) return m_TransformList.ApplyEntryRules(row, displayColumn, oldText);
    return true;
}
