// The project header's fields (网名, 日期, 观测人, 记录人, 计算者, 计算软件, 测量单位, 备注) as the project
// properties dialog and the wizard's first page both lay them out, show them and take them back.
#pragma once
#include <QString>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QDateEdit;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace headerform {
// The fields' resource ids.
enum : int {
    kNetName = 1074, kDate = 1075, kObserver = 1076, kRecorder = 1077, kComputer = 1078, kSoftware = 1079,
    kOrgan = 1080, kRemark = 1113,
};
}  // namespace headerform

// The members a header is shown from and taken into.
struct CProjectHeaderRefs {
    std::string& netName;
    std::string& observer;
    std::string& recorder;
    std::string& computer;
    std::string& organ;
    std::string& software;
    std::string& remark;
    std::time_t& date;  // the day is edited; the time of day stays
};

// The references to an owner's members of the usual names.
template <class Owner>
CProjectHeaderRefs HeaderRefs(Owner& o) {
    return {o.m_NetName, o.m_Observer, o.m_Recorder, o.m_Computer, o.m_Organ, o.m_Software, o.m_Remark, o.m_Date};
}

class CProjectHeaderForm {
public:
    // Lays the fields out in rows 0 to 4 of grid's four columns, as controls of parent; each control is
    // recorded under its id through add. Line edits are at least minEditWidth pixels wide; the software
    // field is shown, never edited.
    CProjectHeaderForm(QWidget* parent, QGridLayout* grid, int minEditWidth,
                       const std::function<void(int id, QWidget* control)>& add);

    // Shows the members; a line edit widens to show its text whole, up to three times its least width.
    void Show(const CProjectHeaderRefs& m) const;
    // Takes the controls into the members. With validate, every text is checked first (the project file
    // carries each on one line; CBreskDoc::IsFileSafeText), in checkOrder (field ids) and then the remark:
    // on the first refusal that field gets the focus, nothing is taken, *error says "field：why" and false is
    // returned.
    bool Take(const CProjectHeaderRefs& m, bool validate, const std::vector<int>& checkOrder, QString* error) const;

private:
    std::map<int, QLineEdit*> m_Edits;
    int m_MinEditWidth = 0;
    QDateEdit* m_DateEdit = nullptr;
    QPlainTextEdit* m_RemarkEdit = nullptr;
};
