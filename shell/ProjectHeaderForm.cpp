#include "ProjectHeaderForm.h"

#include "breskDoc.h"

#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <limits>

using namespace headerform;

namespace {

// The label a refusal names its field by.
const char* FieldLabel(int id) {
    switch (id) {
    case kNetName: return "网名";
    case kObserver: return "观测人";
    case kRecorder: return "记录人";
    case kComputer: return "计算者";
    case kOrgan: return "测量单位";
    default: return "";
    }
}

std::string& Member(const CProjectHeaderRefs& m, int id) {
    switch (id) {
    case kNetName: return m.netName;
    case kObserver: return m.observer;
    case kRecorder: return m.recorder;
    case kComputer: return m.computer;
    case kOrgan: return m.organ;
    default: return m.software;
    }
}

// The width of a line edit that shows text whole: the text, the edit's margins and its frame.
int TextFieldWidth(const QLineEdit* e, const QString& text) { return e->fontMetrics().horizontalAdvance(text) + 16; }

}  // namespace

CProjectHeaderForm::CProjectHeaderForm(QWidget* parent, QGridLayout* grid, int minEditWidth,
                                       const std::function<void(int, QWidget*)>& add)
    : m_MinEditWidth(minEditWidth) {
    auto edit = [&](int id) {
        auto* e = new QLineEdit(parent);
        e->setMinimumWidth(minEditWidth);
        // A header text from a file may be longer than a line edit holds by default (32767 characters):
        // it is shown and taken back whole.
        e->setMaxLength(std::numeric_limits<int>::max());
        m_Edits[id] = e;
        add(id, e);
        return e;
    };
    auto label = [parent](const char* text) { return new QLabel(QString::fromUtf8(text), parent); };
    grid->addWidget(label("网名:"), 0, 0);
    grid->addWidget(edit(kNetName), 0, 1);
    grid->addWidget(label("日期:"), 0, 2);
    m_DateEdit = new QDateEdit(parent);
    m_DateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_DateEdit->setCalendarPopup(true);
    add(kDate, m_DateEdit);
    grid->addWidget(m_DateEdit, 0, 3);
    grid->addWidget(label("观测人:"), 1, 0);
    grid->addWidget(edit(kObserver), 1, 1);
    grid->addWidget(label("记录人:"), 1, 2);
    grid->addWidget(edit(kRecorder), 1, 3);
    grid->addWidget(label("计算者："), 2, 0);
    grid->addWidget(edit(kComputer), 2, 1);
    grid->addWidget(label("计算软件:"), 2, 2);
    QLineEdit* software = edit(kSoftware);
    software->setEnabled(false);
    // The software's name is shown whole, whatever width the other fields take.
    const QString name = QString::fromUtf8(kSoftwareName);
    software->setMinimumWidth(std::max(minEditWidth, TextFieldWidth(software, name)));
    grid->addWidget(software, 2, 3);
    grid->addWidget(label("测量单位:"), 3, 0);
    grid->addWidget(edit(kOrgan), 3, 1, 1, 3);
    grid->addWidget(label("备注:"), 4, 0, Qt::AlignTop);
    m_RemarkEdit = new QPlainTextEdit(parent);
    // Tab moves on to the next control (确定, 取消, the wizard's buttons), as in every other field: the
    // remark is one line of the project file, where a typed tab has no place.
    m_RemarkEdit->setTabChangesFocus(true);
    m_RemarkEdit->setFixedHeight(m_RemarkEdit->fontMetrics().lineSpacing() * 3 + 12);
    add(kRemark, m_RemarkEdit);
    grid->addWidget(m_RemarkEdit, 4, 1, 1, 3);
}

void CProjectHeaderForm::Show(const CProjectHeaderRefs& m) const {
    for (const auto& [id, e] : m_Edits) {
        e->setText(QString::fromStdString(Member(m, id)));
        const int needed = TextFieldWidth(e, e->text());
        if (needed > e->minimumWidth()) e->setMinimumWidth(std::min(needed, 3 * m_MinEditWidth));
    }
    m_DateEdit->setDate(QDateTime::fromSecsSinceEpoch(m.date).date());
    m_RemarkEdit->setPlainText(QString::fromStdString(m.remark));
}

bool CProjectHeaderForm::Take(const CProjectHeaderRefs& m, bool validate, const std::vector<int>& checkOrder,
                              QString* error) const {
    std::vector<std::string> values;
    std::string why;
    for (int id : checkOrder) {
        QLineEdit* e = m_Edits.at(id);
        values.push_back(e->text().toStdString());
        if (validate && !CBreskDoc::IsFileSafeText(values.back(), &why, CBreskDoc::FileText::HeaderText)) {
            e->setFocus();
            if (error) *error = QString::fromUtf8(FieldLabel(id)) + QStringLiteral("：") + QString::fromStdString(why);
            return false;
        }
    }
    const std::string remark = m_RemarkEdit->toPlainText().toStdString();
    if (validate && !CBreskDoc::IsFileSafeText(remark, &why, CBreskDoc::FileText::HeaderText)) {
        m_RemarkEdit->setFocus();
        if (error) *error = QStringLiteral("备注：") + QString::fromStdString(why);
        return false;
    }
    for (size_t i = 0; i < checkOrder.size(); ++i) Member(m, checkOrder[i]) = values[i];
    m.remark = remark;
    // Only the day is edited: an unchanged day keeps the value as it was, a new one keeps its time of day.
    const QDateTime shown = QDateTime::fromSecsSinceEpoch(m.date);
    if (m_DateEdit->date() != shown.date())
        m.date = static_cast<std::time_t>(QDateTime(m_DateEdit->date(), shown.time()).toSecsSinceEpoch());
    return true;
}
