// The report properties dialog, driven without exec().
#include "ModalRunner.h"
#include "RecordingUi.h"
#include "ReportCustomDlg.h"
#include "ReportPropDlg.h"
#include "TestUtil.h"
#include "breskView.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

using testutil::TempDir;
using testutil::WriteGbkText;

namespace {

using Items = std::vector<std::string>;

// Collects each row's text in row order so a whole list can be compared with one QStringList; an
// empty list gives an empty result.
QStringList Texts(const QListWidget* list) {
    QStringList t;
    for (int i = 0; i < list->count(); ++i) t << list->item(i)->text();
    return t;
}

// Compares element by element on name, type and column items, so the same templates in another
// order count as different; a size mismatch returns false before any element is read.
bool SameTemplates(const std::vector<CReportTemplate>& a, const std::vector<CReportTemplate>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].m_Name != b[i].m_Name || a[i].m_Type != b[i].m_Type || a[i].m_Items != b[i].m_Items) return false;
    return true;
}

// The report's current tables: a one-point and a two-point table.
std::vector<CReportTemplate> CurrentTables() {
    // The first table has type 0 and three columns, the second type 1 and two. Later checks rely
    // on these exact names, types and column texts, for example m_TemplateColumns[1] holding the
    // second name followed by its two columns.
    return {{"坐标表", 0, {"坐标X", "坐标Y", "高程H"}}, {"边长表", 1, {"方位角", "边长平差值m"}}};
}

// Every value lies inside the ranges the dialog checks (margins 10 to 120, decimal places 0 to
// 10). Left margin 25 and coordinate places 3 differ from the constructor's values, so a refused
// OK can be seen to have taken nothing. Custom tables start off.
CReportPropOptions Sample() {
    CReportPropOptions o;
    o.m_Cllectchk = 0;
    o.m_Coorchk = 1;
    o.m_Obserchk = 0;
    o.m_Precisionchk = 1;
    o.m_Errorchk = 1;
    o.m_CoordFormat = 3;
    o.m_DisFormat = 2;
    o.m_HeightFormat = 5;
    o.m_AngleFormat = 10;
    o.m_LeftMargin = 25;
    o.m_RightMargin = 120;
    o.m_CustomTable = 0;
    o.m_Templates = CurrentTables();
    return o;
}

class ReportPropDlgTest : public ::testing::Test {
protected:
    // Looks a control up by its numeric id; the typed helpers below cast it and give null when the
    // control is of another kind, so a wrong id fails at the call that uses it.
    QWidget* C(int id) { return dlg.Control(id); }
    QAbstractButton* Button(int id) { return qobject_cast<QAbstractButton*>(C(id)); }
    QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(C(id)); }
    // Options must be set before OnInitDialog, because initialisation fills the controls from the
    // stored values. Calling Open again on the same dialog resets every field to the given
    // options, which the looping tests rely on.
    void Open(const CReportPropOptions& o) {
        dlg.SetOptions(o);
        dlg.OnInitDialog();
    }
    // Writes the text GBK-encoded into the temporary folder and returns the path, which the tests
    // queue as the answer to the dialog's next file request; reusing a name overwrites the earlier
    // file.
    std::string Template(const std::string& name, const std::string& text) {
        const std::string path = dir.File(name);
        WriteGbkText(path, text);
        return path;
    }
    // Enabled states of 表名, 添加模板, 删除模板, 定义模板, 内容.
    std::string TemplateStates() {
        std::string s;
        // One character per control in the listed order, '1' when enabled, so "00000" means the
        // whole template group is disabled and "11111" that all of it is enabled.
        for (int id : {1157, 1163, 1164, 1165, 1158}) s += C(id)->isEnabled() ? '1' : '0';
        return s;
    }

    // Collects every message box the dialogs show in boxes, answers file requests from the files
    // queue and logs each request in fileAsks; the tests clear boxes before each step they check.
    CRecordingUi ui;
    TempDir dir;
    // Declared before dlg, so it is built first and destroyed after the dialog. The tests read its
    // m_CurPage after OK, which the dialog resets to 1 although the view is never passed to it.
    CBreskView view{nullptr};
    CReportPropDlg dlg;
};

}  // namespace

// Checks the captions, labels and group titles, the constructor's values, and that OK on the
// sample hands every value back unchanged while returning the report to page 1.
TEST_F(ReportPropDlgTest, TextsValuesInAndOutAndThePage) {
    EXPECT_EQ(dlg.windowTitle(), "平差报告属性");
    const std::pair<int, const char*> texts[] = {{1037, "统计页"}, {1036, "坐标"},     {1034, "观测值"},
                                                 {1035, "精度表"}, {1155, "闭合差"},   {1162, "自定义表格"},
                                                 {1163, "添加模板"}, {1164, "删除模板"}, {1165, "定义模板"},
                                                 {1, "确定"},      {2, "取消"}};
    // The id is streamed on failure so that a wrong caption names its control.
    for (auto [id, text] : texts) EXPECT_EQ(Button(id)->text(), QString::fromUtf8(text)) << id;
    QStringList labels, groups;
    // findChildren walks every descendant, so the label check only asks that each expected text
    // appears somewhere, not where or how often.
    for (QLabel* l : dlg.findChildren<QLabel*>()) labels << l->text();
    for (QGroupBox* g : dlg.findChildren<QGroupBox*>()) groups << g->title();
    for (const char* l : {"坐标小数位数:", "距离小数位数:", "高程小数位数:", "角度小数位数:", "左边距:", "右边距：",
                          "表名", "内容"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(l))) << l;
    // Both lists are sorted before comparing, so layout order does not matter, but an extra or
    // missing group still fails.
    groups.sort();
    QStringList expected{"成果输出", "输出精度", "打印页面设置", "报表模板"};
    expected.sort();
    EXPECT_EQ(groups, expected);

    // The constructor's values.
    const CReportPropOptions fresh = dlg.Options();
    // The four output switches are counted as flags, so a sum of 4 means all four start on.
    EXPECT_EQ(fresh.m_Cllectchk + fresh.m_Coorchk + fresh.m_Obserchk + fresh.m_Precisionchk, 4);
    EXPECT_EQ(fresh.m_Errorchk + fresh.m_CustomTable + fresh.m_CoordFormat + fresh.m_AngleFormat, 0);
    EXPECT_EQ(fresh.m_LeftMargin, 10);
    EXPECT_EQ(fresh.m_RightMargin, 10);

    // Every value shown and confirmed unchanged; OK takes the report back to its first page.
    Open(Sample());
    // 1099 is the angle places field, showing the sample's 10; 1041 is the left margin, showing
    // 25.
    EXPECT_EQ(Edit(1099)->text(), "10");
    EXPECT_EQ(Edit(1041)->text(), "25");
    // The page is moved away from 1 first so that the reset done by OK can be seen.
    view.m_CurPage = 5;
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(view.m_CurPage, 1);
    const CReportPropOptions back = dlg.Options();
    const CReportPropOptions in = Sample();
    // Comparing two int vectors reports every differing field at once in the failure output.
    EXPECT_EQ(std::vector<int>({back.m_Cllectchk, back.m_Coorchk, back.m_Obserchk, back.m_Precisionchk,
                                back.m_Errorchk, back.m_CoordFormat, back.m_DisFormat, back.m_HeightFormat,
                                back.m_AngleFormat, back.m_LeftMargin, back.m_RightMargin, back.m_CustomTable}),
              std::vector<int>({in.m_Cllectchk, in.m_Coorchk, in.m_Obserchk, in.m_Precisionchk, in.m_Errorchk,
                                in.m_CoordFormat, in.m_DisFormat, in.m_HeightFormat, in.m_AngleFormat,
                                in.m_LeftMargin, in.m_RightMargin, in.m_CustomTable}));
    // Custom tables off and never switched on: the report's tables come back as they were.
    EXPECT_TRUE(SameTemplates(back.m_Templates, CurrentTables()));
    // An empty box list shows OK found nothing to refuse.
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ReportPropDlgTest, NumberFieldsOutsideTheirRangeAreRefused) {
    Open(Sample());
    struct Case {
        int id;
        const char* text;
        const char* message;  // "" when accepted
    } const cases[] = {
        {1041, "9", "“左边距”必须是 10 到 120 之间的整数，请重新输入！"},
        {1041, "", "“左边距”必须是 10 到 120 之间的整数，请重新输入！"},
        {1039, "121", "“右边距”必须是 10 到 120 之间的整数，请重新输入！"},
        {1039, "1e2", "“右边距”必须是 10 到 120 之间的整数，请重新输入！"},
        {1096, "11", "“坐标小数位数”必须是 0 到 10 之间的整数，请重新输入！"},
        {1099, "-1", "“角度小数位数”必须是 0 到 10 之间的整数，请重新输入！"},
        {1097, "abc", "“距离小数位数”必须是 0 到 10 之间的整数，请重新输入！"},
        {1041, "10", ""},
        {1039, "120", ""},
        {1098, "0", ""},
    };
    // Each case reopens on the sample, so a value refused in one case cannot carry into the next;
    // only the one field under test is changed.
    for (const Case& c : cases) {
        Open(Sample());
        ui.boxes.clear();
        view.m_CurPage = 3;
        Edit(c.id)->setText(QString::fromUtf8(c.text));
        const bool ok = dlg.OnOK();
        EXPECT_EQ(view.m_CurPage, 1) << c.text;  // the page turns back even when a field is refused
        // Tests for a non-empty message; accepted cases carry "".
        if (*c.message) {
            EXPECT_FALSE(ok) << c.id << " " << c.text;
            ASSERT_EQ(ui.boxes.size(), 1u) << c.text;
            EXPECT_EQ(ui.boxes[0].text, c.message);
            // Left margin 25 and coordinate places 3 are the sample's values, so they prove no
            // field was taken, even when the refused field was another one.
            EXPECT_EQ(dlg.m_LeftMargin, 25);  // nothing was taken
            EXPECT_EQ(dlg.m_CoordFormat, 3);
        } else {
            EXPECT_TRUE(ok) << c.id << " " << c.text;
            EXPECT_TRUE(ui.boxes.empty());
        }
    }
    // Values from the settings outside the limits show, and are kept, as the nearest allowed value.
    CReportPropOptions wild = Sample();
    // 15 is above the 0 to 10 range, -2 below it, and 5 below the 10 to 120 margin range.
    wild.m_AngleFormat = 15;
    wild.m_DisFormat = -2;
    wild.m_LeftMargin = 5;
    Open(wild);
    ASSERT_TRUE(dlg.OnOK());
    // Each is clamped to the nearest limit: 15 to 10, -2 to 0 and 5 to 10; OK succeeds because the
    // fields already show the clamped values.
    EXPECT_EQ(dlg.Options().m_AngleFormat, 10);
    EXPECT_EQ(dlg.Options().m_DisFormat, 0);
    EXPECT_EQ(dlg.Options().m_LeftMargin, 10);
}

// As a user types: a value outside its field's range, typed into the field and confirmed with 确定 or
// with Enter, is named with its range in a message; the dialog stays open with the focus on the field
// and the value typed, and the settings keep their values. Every number field does so, below and above
// its range; a value in range closes the dialog.
TEST_F(ReportPropDlgTest, TypedValueOutsideItsRangeKeepsTheDialogOpenOnTheField) {
    struct Field {
        int id;
        const char* name;
        int lo, hi;
    } const fields[] = {{1041, "左边距", 10, 120},     {1039, "右边距", 10, 120},       {1096, "坐标小数位数", 0, 10},
                        {1097, "距离小数位数", 0, 10}, {1098, "高程小数位数", 0, 10}, {1099, "角度小数位数", 0, 10}};
    // Six fields, two values each (lo minus 5 and hi plus 1, e.g. 5 and 121 for a margin, -5 and
    // 11 for decimal places), each confirmed by click and by Enter: 24 runs.
    for (const Field& f : fields)
        for (int value : {f.lo - 5, f.hi + 1})
            for (bool enter : {false, true}) {
                Open(Sample());
                // The dialog must be shown and active for focus and typed keys to reach the edit.
                dlg.show();
                QApplication::setActiveWindow(&dlg);
                ui.boxes.clear();
                QLineEdit* edit = Edit(f.id);
                edit->setFocus();
                // Selecting all first makes the typed digits replace the sample value instead of
                // being appended to it.
                edit->selectAll();
                QTest::keyClicks(edit, QString::number(value));
                // Return goes to the edit itself, so Enter inside a field must confirm like the 确定
                // button does.
                if (enter) QTest::keyClick(edit, Qt::Key_Return);
                else QTest::mouseClick(Button(1), Qt::LeftButton);
                // Lets any queued events run before the state is read.
                QCoreApplication::processEvents();
                // Labels each failure with field name, value and how it was confirmed.
                const std::string what = std::string(f.name) + " " + std::to_string(value) + (enter ? " Enter" : " 确定");
                ASSERT_EQ(ui.boxes.size(), 1u) << what;
                EXPECT_EQ(ui.boxes[0].text, "“" + std::string(f.name) + "”必须是 " + std::to_string(f.lo) + " 到 " +
                                                std::to_string(f.hi) + " 之间的整数，请重新输入！")
                    << what;
                EXPECT_TRUE(dlg.isVisible()) << what;
                EXPECT_NE(dlg.result(), QDialog::Accepted) << what;
                EXPECT_EQ(QApplication::focusWidget(), edit) << what;
                EXPECT_EQ(edit->text(), QString::number(value)) << what;
                // The refused text is left selected, so the user's next keystrokes replace it.
                EXPECT_EQ(edit->selectedText(), QString::number(value)) << what;
                // The left margin stays at the sample's 25 in every run, including runs on other
                // fields, showing that no field was taken.
                EXPECT_EQ(dlg.m_LeftMargin, 25) << what;
                // Hidden so that the next run starts from a fresh show and activation.
                dlg.hide();
            }
    // A margin in its range, typed and confirmed: taken, and the dialog closes.
    Open(Sample());
    dlg.show();
    ui.boxes.clear();
    // The dialog is shown but not activated here; the typed keys go straight to the edit through
    // QTest.
    Edit(1041)->selectAll();
    QTest::keyClicks(Edit(1041), QStringLiteral("35"));
    QTest::mouseClick(Button(1), Qt::LeftButton);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // 35 lies inside 10 to 120, so OK takes it and closes the dialog.
    EXPECT_EQ(dlg.Options().m_LeftMargin, 35);
}

TEST_F(ReportPropDlgTest, SwitchingCustomTablesOnListsTheReportsTables) {
    Open(Sample());
    // With custom tables off all template controls are disabled and the list is still empty; the
    // options' templates are not listed yet.
    EXPECT_EQ(TemplateStates(), "00000");
    EXPECT_EQ(dlg.m_TemplateList->count(), 0);

    // Clicking 自定义表格 sets m_CustomTable, enables the group, lists the options' templates and
    // selects the first, whose columns fill 内容.
    Button(1162)->click();
    EXPECT_EQ(dlg.m_CustomTable, 1);
    EXPECT_EQ(TemplateStates(), "11111");
    EXPECT_EQ(Texts(dlg.m_TemplateList), (QStringList{"坐标表", "边长表"}));
    EXPECT_EQ(dlg.m_TemplateList->currentRow(), 0);
    EXPECT_EQ(Texts(dlg.m_ColumnList), (QStringList{"坐标X", "坐标Y", "高程H"}));
    // One type per listed row; m_TemplateColumns likewise holds one entry per row, the name first
    // and then the columns.
    EXPECT_EQ(dlg.m_TemplateTypes, (std::vector<int>{0, 1}));
    EXPECT_EQ(dlg.m_TemplateColumns[1], (Items{"边长表", "方位角", "边长平差值m"}));

    // Off and on again: the list keeps what it holds.
    dlg.m_TemplateList->setCurrentRow(1);
    // Deletes the second table before turning custom tables off and on, to show that switching
    // back on does not reload the list from the options.
    dlg.OnDeleteTemplate();
    Button(1162)->click();
    EXPECT_EQ(TemplateStates(), "00000");
    Button(1162)->click();
    EXPECT_EQ(Texts(dlg.m_TemplateList), (QStringList{"坐标表"}));
    // With custom tables on, OK hands back what the list holds, here one table.
    ASSERT_TRUE(dlg.OnOK());
    ASSERT_EQ(dlg.Options().m_Templates.size(), 1u);
    EXPECT_EQ(dlg.Options().m_Templates[0].m_Name, "坐标表");

    // Opened with custom tables on: listed at once.
    CReportPropDlg on;
    CReportPropOptions o = Sample();
    o.m_CustomTable = 1;
    on.SetOptions(o);
    on.OnInitDialog();
    EXPECT_EQ(Texts(on.m_TemplateList), (QStringList{"坐标表", "边长表"}));
    ASSERT_TRUE(on.OnOK());
    // Opened on and confirmed unchanged, the templates come back equal to the report's in name,
    // type, columns and order.
    EXPECT_TRUE(SameTemplates(on.Options().m_Templates, CurrentTables()));
}

TEST_F(ReportPropDlgTest, AddingAndDeletingTemplates) {
    CReportPropOptions o = Sample();
    o.m_CustomTable = 1;
    // Starting from an empty list, so each accepted case adds exactly the next row.
    o.m_Templates.clear();
    Open(o);
    const struct Case {
        const char* text;
        const char* name;
        int type;
        Items items;
        const char* message;  // words of the one message shown, or ""
    } cases[] = {
        {"[Name]:边长表\n[Type]:1\n[Header]:方位角,边长观测值m,", "边长表", 1, {"方位角", "边长观测值m"}, ""},
        {"[name]:水准表\n[type]:2\n[header]:测段距离m,测段高差m", "水准表", 2, {"测段距离m"}, ""},
        {"[Name]:坐标表\n\n[Header]:坐标X,方位角,", "坐标表", 0, {"坐标X"}, "“方位角”"},
        {"[Name]:1号表\nxx\n[Header]:方位角,", "1号表", 1, {"方位角"}, ""},
        {"xx\n[Type]:0\n[Header]:备注,", "", 0, {"备注"}, ""},
        {"[Name]:3abc\n\n[Header]:坐标X,", nullptr, 0, {}, "表格类型3不对"},
        {"[Name]:表\n[Type]:-1\n[Header]:坐标X,", nullptr, 0, {}, "表格类型-1不对"},
        {"", nullptr, 0, {}, "不是报表模板文件"},
    };
    // Counts the rows the list should hold so far, raised only for cases that name a table.
    size_t listed = 0;
    for (const Case& c : cases) {
        ui.boxes.clear();
        // Every case writes the same file name, overwriting the previous text, and queues its path
        // as the answer to the next file request.
        ui.files.push_back(Template("t.tem", c.text));
        dlg.OnAddTemplate();
        // The file request uses the pipe-separated filter form: description, pattern, then a
        // double bar ending the list.
        EXPECT_EQ(ui.fileAsks.back().filter, "模板文件(*.tem)|*.tem||");
        if (*c.message) {
            ASSERT_EQ(ui.boxes.size(), 1u) << c.text;
            // Only a part of the message is matched, so the case's words must appear somewhere in
            // it. The third case is expected to be added with 坐标X while its message names 方位角;
            // with no [Type] line, 1号表 is expected as type 1 and 3abc is refused as type 3.
            EXPECT_NE(ui.boxes[0].text.find(c.message), std::string::npos) << ui.boxes[0].text;
        } else {
            EXPECT_TRUE(ui.boxes.empty()) << c.text;
        }
        // Refused cases carry a null name and must leave the list exactly as long as before.
        if (!c.name) {
            EXPECT_EQ(dlg.m_TemplateList->count(), static_cast<int>(listed)) << c.text;  // nothing half-added
            continue;
        }
        ++listed;
        ASSERT_EQ(dlg.m_TemplateList->count(), static_cast<int>(listed));
        // A newly added table becomes the current row, so 内容 shows its columns, which the last
        // check in the loop counts.
        EXPECT_EQ(dlg.m_TemplateList->currentRow(), static_cast<int>(listed) - 1);
        EXPECT_EQ(dlg.m_TemplateList->item(listed - 1)->text(), QString::fromUtf8(c.name));
        EXPECT_EQ(dlg.m_TemplateTypes.back(), c.type) << c.text;
        // The expected column entry is the table name followed by its accepted items, matching the
        // layout of m_TemplateColumns.
        Items columns{c.name};
        columns.insert(columns.end(), c.items.begin(), c.items.end());
        EXPECT_EQ(dlg.m_TemplateColumns.back(), columns);
        EXPECT_EQ(Texts(dlg.m_ColumnList).size(), static_cast<int>(c.items.size()));
    }
    // A folder named as the template file: a message naming it, nothing added.
    ui.boxes.clear();
    // A folder path is queued as the chosen file.
    ui.files.push_back(dir.Path());
    dlg.OnAddTemplate();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("“" + dir.Path() + "”"), std::string::npos);
    // Five of the eight cases were added; the folder added nothing.
    EXPECT_EQ(dlg.m_TemplateList->count(), 5);

    // Deleting the second: the three lists stay in step and 内容 is emptied.
    dlg.m_TemplateList->setCurrentRow(1);
    EXPECT_EQ(Texts(dlg.m_ColumnList), (QStringList{"测段距离m"}));
    dlg.OnDeleteTemplate();
    // The fifth case's table had no name, so its row text is empty.
    EXPECT_EQ(Texts(dlg.m_TemplateList), (QStringList{"边长表", "坐标表", "1号表", ""}));
    EXPECT_EQ(dlg.m_TemplateTypes, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(dlg.m_TemplateColumns[1], (Items{"坐标表", "坐标X"}));
    // After a delete no row is current, so 内容 is left empty.
    EXPECT_EQ(dlg.m_ColumnList->count(), 0);
    // With no current row the delete has nothing to remove.
    dlg.OnDeleteTemplate();  // nothing selected: nothing happens
    EXPECT_EQ(dlg.m_TemplateList->count(), 4);
    // Row 2 is now 1号表, and selecting it refills 内容 with its column.
    dlg.m_TemplateList->setCurrentRow(2);
    EXPECT_EQ(Texts(dlg.m_ColumnList), (QStringList{"方位角"}));
}

TEST_F(ReportPropDlgTest, TheEleventhTemplateIsRefused) {
    CReportPropOptions o = Sample();
    o.m_CustomTable = 1;
    // Nine identical templates; identical entries are all listed.
    o.m_Templates.assign(9, CReportTemplate{"表", 0, {"坐标X"}});
    Open(o);
    ui.files.push_back(Template("tenth.tem", "[Name]:第十\n[Type]:0\n[Header]:坐标Y,"));
    dlg.OnAddTemplate();
    ASSERT_EQ(dlg.m_TemplateList->count(), 10);
    EXPECT_TRUE(ui.boxes.empty());
    // The request count taken here proves that the limit is checked before any file is asked for.
    const size_t asked = ui.fileAsks.size();
    ui.files.push_back(Template("eleventh.tem", "[Name]:第十一\n[Type]:0\n[Header]:坐标Y,"));
    dlg.OnAddTemplate();
    EXPECT_EQ(dlg.m_TemplateList->count(), 10);
    EXPECT_EQ(ui.fileAsks.size(), asked);  // no file is asked for
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "自定义表格不能大于十个！");
    // The refusal uses the stop icon.
    EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Stop);
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(dlg.Options().m_Templates.size(), 10u);
    // The tenth table stays last; the eleventh file is never read.
    EXPECT_EQ(dlg.Options().m_Templates.back().m_Name, "第十");
}

TEST_F(ReportPropDlgTest, DefineTemplateRunsTheEditorModally) {
    CReportPropOptions o = Sample();
    o.m_CustomTable = 1;
    Open(o);
    std::vector<std::string> shown;
    int items = 0;
    // SetModalRunner returns the runner it replaces, restored right after the click so later code
    // runs dialogs as before. This one records each dialog's title, reads the editor's item count
    // and rejects.
    bresk::ModalRunner previous = bresk::SetModalRunner([&](QDialog& d) {
        shown.push_back(d.windowTitle().toStdString());
        if (auto* editor = qobject_cast<CReportCustomDlg*>(&d)) items = editor->m_ItemList->count();
        return static_cast<int>(QDialog::Rejected);
    });
    Button(1165)->click();
    bresk::SetModalRunner(previous);
    EXPECT_EQ(shown, (std::vector<std::string>{"报表模板自定义"}));
    // The editor is expected to open listing nine items.
    EXPECT_EQ(items, 9);
    EXPECT_EQ(dlg.m_TemplateList->count(), 2);  // the editor adds nothing to the list

    // Through the runner the whole dialog: values in, OK, values out.
    CReportPropOptions values = Sample();
    // This runner drives the properties dialog itself: it turns one switch off and confirms,
    // returning the dialog's own result.
    previous = bresk::SetModalRunner([&](QDialog& d) {
        auto* p = qobject_cast<CReportPropDlg*>(&d);
        // 闭合差 is on in the sample, so one click turns it off.
        qobject_cast<QAbstractButton*>(p->Control(1155))->click();  // 闭合差 off
        p->OnOK();
        return d.result();
    });
    // RunReportPropDlg returns true and writes the confirmed values back into values.
    EXPECT_TRUE(RunReportPropDlg(values, nullptr));
    bresk::SetModalRunner(previous);
    EXPECT_EQ(values.m_Errorchk, 0);
    // The untouched angle places pass through as the sample's 10.
    EXPECT_EQ(values.m_AngleFormat, 10);

    // With BRESK_SHOTS set to a folder, a screenshot of the dialog with the second table selected
    // is saved there; unset or empty, nothing is saved.
    const QByteArray shots = qgetenv("BRESK_SHOTS");
    if (!shots.isEmpty()) {
        dlg.m_TemplateList->setCurrentRow(1);
        dlg.show();
        dlg.grab().save(QDir(QString::fromLocal8Bit(shots)).filePath("report_prop_dlg.png"));
    }
}
