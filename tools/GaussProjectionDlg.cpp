/*
 * Builds the 大地正反算 dialog, keeps every control in m_Controls under its id, and reads them back
 * through Settings() for gausscalc::Compute. Each list is defined once with six columns, and
 * SetMode only chooses which four of them show for the selected mode. 计算 passes the known list's
 * rows, without its entry row, and refills the result list from the returned rows. The lists are
 * opened from and saved to the Gauss exchange file. g_GaussProjectionDlg points at the dialog from
 * construction until destruction.
 */
#include "GaussProjectionDlg.h"

#include "DocUi.h"
#include "ExchangeFiles.h"
#include "Gfxlistowner.h"
#include "ViewPrintPreview.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CGaussProjectionDlg* g_GaussProjectionDlg = nullptr;

namespace {

// Column 0 is the number and column 1 the name; B and L (2, 3) and X and Y (4, 5) all exist at
// once, and ShowColumns picks which pair is visible.
const std::vector<CCalcTable::ColumnDef>& KnownColumns() {
    static const std::vector<CCalcTable::ColumnDef> columns = {{0, "序号", 40},         {1, "点名", 60},
                                                               {2, "纬度B(dms)", 110}, {3, "经度L(dms)", 110},
                                                               {4, "X(m)", 110},        {5, "Y(m)", 110}};
    return columns;
}

// The pairs are in the other order here: X and Y are 2 and 3, B and L are 4 and 5. So the set that
// shows B and L on the known list shows X and Y on the result list.
const std::vector<CCalcTable::ColumnDef>& ResultColumns() {
    static const std::vector<CCalcTable::ColumnDef> columns = {{0, "序号", 40},  {1, "点名", 60},
                                                               {2, "X(m)", 110}, {3, "Y(m)", 110},
                                                               {4, "纬度B(dms)", 110}, {5, "经度L(dms)", 110}};
    return columns;
}

// The meridian fields are read as ddd.mmss in 反算 (the one central meridian, snapped to its zone) and
// as decimal degrees in 换带计算, as users have always typed them: each label says which.
const char* const kFromLabelDecimal = "换带前(十进制度)";
// Label of the first meridian field in 反算, set by SetMode; the decimal label is used in the other
// two modes.
const char* const kFromLabelDms = "经度(度.分秒)";

// Column ids to show: kGeodetic gives B, L on the known list but X, Y on the result list; kPlane
// the reverse. Forward mode shows kGeodetic on both lists.
const std::vector<int> kGeodetic = {0, 1, 2, 3};
const std::vector<int> kPlane = {0, 1, 4, 5};

}  // namespace

CGaussProjectionDlg::CGaussProjectionDlg(QWidget* parent)
    : QDialog(parent), m_ResultList(this, kResultListId), m_KnownList(this, kKnownListId) {
    g_GaussProjectionDlg = this;
    setWindowTitle(QStringLiteral("大地正反算"));

    // Both lists start with the forward columns, matching the SetMode call at the end of the
    // constructor.
    m_KnownList.Define(KnownColumns(), kGeodetic);
    m_ResultList.Define(ResultColumns(), kGeodetic);
    for (CCalcTable* table : {&m_KnownList, &m_ResultList}) {
        table->Reset();
        table->List()->setMinimumSize(table->ColumnsWidth(), 22 + 10 * 17 + 6);
    }
    m_Registration =
        std::make_unique<CGfxEditTargetRegistration>(this, std::initializer_list<int>{kKnownListId, kResultListId});

    // 计算方案
    auto* modeBox = new QGroupBox(QStringLiteral("计算方案"), this);
    auto* modeLayout = new QVBoxLayout(modeBox);
    auto* modes = new QButtonGroup(this);
    const std::pair<int, const char*> modeDefs[] = {
        {kModeForward, "正算"}, {kModeInverse, "反算"}, {kModeZoneChange, "换带计算"}};
    for (const auto& [id, text] : modeDefs) {
        auto* r = new QRadioButton(QString::fromUtf8(text), modeBox);
        // Every control that Control() must find is stored here; Control() returns nullptr for an
        // id never stored, and the static_casts that follow assume the stored type.
        m_Controls[id] = r;
        modes->addButton(r);
        modeLayout->addWidget(r);
    }
    connect(static_cast<QRadioButton*>(Control(kModeForward)), &QRadioButton::clicked, this,
            &CGaussProjectionDlg::OnModeForward);
    connect(static_cast<QRadioButton*>(Control(kModeInverse)), &QRadioButton::clicked, this,
            &CGaussProjectionDlg::OnModeInverse);
    connect(static_cast<QRadioButton*>(Control(kModeZoneChange)), &QRadioButton::clicked, this,
            &CGaussProjectionDlg::OnModeZoneChange);

    // 坐标系统 (in its sorted order, 北京54坐标系 selected) and 投影带 (3度带 selected).
    auto* systemGrid = new QGridLayout;
    auto* coorSys = new QComboBox(this);
    // The item data is the system number (84, 54, 80) that Settings() reads with currentData(), so
    // the text order and the numbers stay independent.
    for (const gausscalc::CoordSystem& s : gausscalc::kCoordSystems) coorSys->addItem(QString::fromUtf8(s.text), s.system);
    coorSys->setCurrentIndex(gausscalc::kDefaultCoordSystem);
    coorSys->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_Controls[kCoorSys] = coorSys;
    auto* zone = new QComboBox(this);
    for (const char* text : gausscalc::kZoneTexts) zone->addItem(QString::fromUtf8(text));
    // The combo index is the ZoneWidth value, and Settings() casts the index back, so kZoneTexts
    // must stay in the enum's order.
    zone->setCurrentIndex(static_cast<int>(gausscalc::kDefaultZone));
    zone->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_Controls[kZone] = zone;
    systemGrid->addWidget(new QLabel(QStringLiteral("坐标系统"), this), 0, 0);
    systemGrid->addWidget(coorSys, 0, 1);
    systemGrid->addWidget(new QLabel(QStringLiteral("投影带"), this), 1, 0);
    systemGrid->addWidget(zone, 1, 1);
    systemGrid->setRowStretch(2, 1);

    // 中央子午线经度
    auto* meridianBox = new QGroupBox(QStringLiteral("中央子午线经度"), this);
    auto* meridianGrid = new QGridLayout(meridianBox);
    const std::pair<int, const char*> labels[] = {{kLabelFrom, kFromLabelDecimal}, {kLabelTo, "换带后(十进制度)"}};
    const int fields[] = {kMeridianFrom, kMeridianTo};
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(QString::fromUtf8(labels[i].second), meridianBox);
        auto* e = new QLineEdit(QStringLiteral("0"), meridianBox);
        // Wide enough for a ddd.mmss meridian like 117.30000, with 12 pixels to spare.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("117.30000")) + 12);
        m_Controls[labels[i].first] = l;
        m_Controls[fields[i]] = e;
        meridianGrid->addWidget(l, i, 0);
        meridianGrid->addWidget(e, i, 1);
    }

    auto* yBox = new QGroupBox(this);
    auto* yLayout = new QVBoxLayout(yBox);
    auto* yGroup = new QButtonGroup(this);
    const std::pair<int, const char*> yDefs[] = {{kYWithout, "Y坐标不含500公里"}, {kYWith, "Y坐标含500公里"}};
    for (const auto& [id, text] : yDefs) {
        auto* r = new QRadioButton(QString::fromUtf8(text), yBox);
        m_Controls[id] = r;
        yGroup->addButton(r);
        yLayout->addWidget(r);
    }
    // The default leaves y without the 500 km false easting.
    static_cast<QRadioButton*>(Control(kYWithout))->setChecked(true);

    auto* settings = new QHBoxLayout;
    settings->addWidget(modeBox);
    settings->addLayout(systemGrid);
    settings->addWidget(meridianBox);
    settings->addWidget(yBox);
    settings->addStretch(1);

    auto* knownBox = new QGroupBox(QStringLiteral("已知数据"), this);
    (new QVBoxLayout(knownBox))->addWidget(m_KnownList.List());
    auto* resultBox = new QGroupBox(QStringLiteral("计算结果"), this);
    (new QVBoxLayout(resultBox))->addWidget(m_ResultList.List());
    auto* lists = new QHBoxLayout;
    lists->addWidget(knownBox, 1);
    lists->addWidget(resultBox, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const std::pair<int, const char*> buttonDefs[] = {{kCompute, "计算"}, {kOpen, "打开"},  {kSave, "保存"},
                                                      {kPrint, "打印"},   {kClear, "清空"}, {kReturn, "返回"}};
    for (const auto& [id, text] : buttonDefs) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        // Only 计算 is made the default button below; with auto-default off, no other button takes
        // Enter when it has focus.
        b->setAutoDefault(false);
        m_Controls[id] = b;
        buttons->addWidget(b);
    }
    static_cast<QPushButton*>(Control(kCompute))->setDefault(true);
    const std::pair<int, void (CGaussProjectionDlg::*)()> commands[] = {
        {kCompute, &CGaussProjectionDlg::OnOK},
        {kOpen, &CGaussProjectionDlg::OnOpen},
        {kSave, &CGaussProjectionDlg::OnSave},
        {kPrint, &CGaussProjectionDlg::OnPrintPreview},
        {kClear, &CGaussProjectionDlg::OnClear}};
    // handler is captured by copy under a new name because C++17 lambdas cannot capture a
    // structured binding.
    for (const auto& [id, handler] : commands)
        bresk::ConnectCommandButton(static_cast<QPushButton*>(Control(id)),
                                    [this, handler = handler] { (this->*handler)(); });
    // 返回 closes the dialog through reject, leaving both lists as they are.
    connect(static_cast<QPushButton*>(Control(kReturn)), &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(settings);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    // setChecked emits no clicked signal, so SetMode is called directly to show the forward
    // columns and enable the matching fields.
    static_cast<QRadioButton*>(Control(kModeForward))->setChecked(true);
    SetMode(gausscalc::Mode::Forward);
}

CGaussProjectionDlg::~CGaussProjectionDlg() {
    // The registration ends while the lists it names still exist; the global pointer is cleared
    // only if it still refers to this dialog.
    m_Registration.reset();
    if (g_GaussProjectionDlg == this) g_GaussProjectionDlg = nullptr;
}

QWidget* CGaussProjectionDlg::Control(int id) const {
    auto it = m_Controls.find(id);
    return it == m_Controls.end() ? nullptr : it->second;
}

int CGaussProjectionDlg::Mode() const {
    // The numbers match gausscalc::Mode, which Settings() casts them to.
    if (static_cast<QRadioButton*>(Control(kModeInverse))->isChecked()) return 1;
    if (static_cast<QRadioButton*>(Control(kModeZoneChange))->isChecked()) return 2;
    return 0;
}

gausscalc::Settings CGaussProjectionDlg::Settings() const {
    gausscalc::Settings s;
    s.mode = static_cast<gausscalc::Mode>(Mode());
    s.system = static_cast<QComboBox*>(Control(kCoorSys))->currentData().toInt();
    // An empty combo reports index −1; it is clamped to 0, i.e. 6° zones.
    s.zone = static_cast<gausscalc::ZoneWidth>(std::max(static_cast<QComboBox*>(Control(kZone))->currentIndex(), 0));
    s.yWithFalseEasting = static_cast<QRadioButton*>(Control(kYWith))->isChecked();
    // The fields are handed over as UTF-8, the encoding calc::ReadField receives in Compute.
    s.meridianFrom = static_cast<QLineEdit*>(Control(kMeridianFrom))->text().toStdString();
    s.meridianTo = static_cast<QLineEdit*>(Control(kMeridianTo))->text().toStdString();
    return s;
}

void CGaussProjectionDlg::SetMode(gausscalc::Mode mode) {
    // The columns change: a cell still open is committed first.
    bresk::CommitOpenEdit();
    const bool forward = mode == gausscalc::Mode::Forward;
    const bool inverse = mode == gausscalc::Mode::Inverse;
    m_KnownList.ShowColumns(forward ? kGeodetic : kPlane);
    m_ResultList.ShowColumns(inverse ? kPlane : kGeodetic);
    Control(kMeridianFrom)->setEnabled(!forward);
    Control(kMeridianTo)->setEnabled(mode == gausscalc::Mode::ZoneChange);
    Control(kZone)->setEnabled(mode != gausscalc::Mode::ZoneChange);
    // In 反算 the first field is the one central meridian, not the one before a change of zone.
    static_cast<QLabel*>(Control(kLabelFrom))->setText(QString::fromUtf8(inverse ? kFromLabelDms : kFromLabelDecimal));
}

void CGaussProjectionDlg::OnModeForward() { SetMode(gausscalc::Mode::Forward); }
void CGaussProjectionDlg::OnModeInverse() { SetMode(gausscalc::Mode::Inverse); }
void CGaussProjectionDlg::OnModeZoneChange() { SetMode(gausscalc::Mode::ZoneChange); }

void CGaussProjectionDlg::OnOK() {
    // RowCount counts the entry row, so fewer than 2 means no point was typed; Rows(known − 1)
    // leaves the entry row out.
    const int known = m_KnownList.RowCount();
    if (known < 2) return;
    const gausscalc::Run run = gausscalc::Compute(Settings(), m_KnownList.Rows(known - 1));
    // Nothing to compute: the old results stay on screen.
    if (!run.ran) return;
    // Results are rebuilt from scratch, so rows from an earlier run never mix with this one.
    m_ResultList.Reset();
    for (const calc::Row& cells : run.results) {
        // r is taken before appending: it is the last row's index, where the appended numbered
        // row's cells are written. Result cells 0–2 (name, first, second) go to display columns
        // 1–3, after the number column.
        const int r = m_ResultList.RowCount() - 1;
        m_ResultList.AppendNumberedRow();
        for (size_t i = 0; i < cells.size() && i < 3; ++i) m_ResultList.SetText(r, static_cast<int>(i) + 1, cells[i]);
    }
    // The message comes after the rows are filled, so the points computed before the failing one
    // are already visible.
    if (!run.message.empty()) DocUi().Message(run.message);
}

void CGaussProjectionDlg::OnClear() {
    m_KnownList.Reset();
    m_ResultList.Reset();
}

void CGaussProjectionDlg::OnOpen() {
    // kGaussFile takes three cells per row (name and two values), the same layout in every mode.
    OpenExchangeFile(exchange::kGaussFile, m_KnownList, m_ResultList);
}

void CGaussProjectionDlg::OnSave() {
    SaveExchangeFile(exchange::kGaussFile, m_KnownList, m_ResultList);
}

void CGaussProjectionDlg::OnPrintPreview() {
    RunCalcPrintPreview(*this, kPrintGauss);
}

bool CGaussProjectionDlg::OnEndCellEdit(int listId, int row, int displayColumn, const QString& oldText) {
    // Only the known list's edits go through the entry rules; any edit of the result list is
    // accepted.
    return listId != kKnownListId || m_KnownList.ApplyEntryRules(row, displayColumn, oldText);
}
