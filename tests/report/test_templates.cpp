// Report template files and the template editor.
#include "Gbk.h"
#include "RecordingUi.h"
#include "ReportCustomDlg.h"
#include "ReportItems.h"
#include "ReportTemplate.h"
#include "TestUtil.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <sys/stat.h>

using testutil::ReadBytes;
using testutil::TempDir;
using testutil::WriteBytes;
using testutil::WriteGbkText;

namespace {

// GBK bytes of the characters used below, spelled out so that the expected files do not depend on our
// own encoder.
#define ZUO_BIAO "\xD7\xF8\xB1\xEA"  // 坐标
#define BIAO "\xB1\xED"              // 表
#define GAO_CHENG "\xB8\xDF\xB3\xCC"  // 高程
#define BEI_ZHU "\xB1\xB8\xD7\xA2"    // 备注

const char kExampleBytes[] = "[Name]:" ZUO_BIAO BIAO "\r\n[Type]:0\r\n[Header]:" ZUO_BIAO "X," ZUO_BIAO "Y," GAO_CHENG
                             "H," BEI_ZHU ",";

using Items = std::vector<std::string>;

QStringList Texts(const QListWidget* list) {
    QStringList t;
    for (int i = 0; i < list->count(); ++i) t << list->item(i)->text();
    return t;
}

QStringList ToQ(const Items& items) {
    QStringList t;
    for (const std::string& s : items) t << QString::fromStdString(s);
    return t;
}

// The bytes of a file holding the UTF-8 text in GBK with CR LF line ends.
std::string GbkFile(const std::string& utf8) {
    std::string crlf;
    for (char c : utf8) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return bresk::Utf8ToGbk(crlf);
}

void Select(QListWidget* list, std::initializer_list<int> rows) {
    list->clearSelection();
    for (int r : rows) list->item(r)->setSelected(true);
}

}  // namespace

TEST(ReportTemplateFile, TheExampleIsWrittenByteForByteAndReadBack) {
    TempDir dir;
    const std::string path = dir.File("坐标表.tem");
    std::string error;
    ASSERT_TRUE(WriteReportTemplate(path, {"坐标表", 0, {"坐标X", "坐标Y", "高程H", "备注"}}, error)) << error;
    EXPECT_EQ(ReadBytes(path), std::string(kExampleBytes));

    CReportTemplateFile f;
    ASSERT_TRUE(ReadReportTemplate(path, f, error)) << error;
    EXPECT_TRUE(f.m_HasName && f.m_HasType && f.m_HasHeader);
    EXPECT_EQ(f.m_Template.m_Name, "坐标表");  // no CR carried into the title
    EXPECT_EQ(f.m_Template.m_Type, 0);
    EXPECT_EQ(f.m_Template.m_Items, (Items{"坐标X", "坐标Y", "高程H", "备注"}));

    // No items: the header line is its prefix alone.
    ASSERT_TRUE(WriteReportTemplate(path, {"水准", 2, {}}, error)) << error;
    EXPECT_EQ(ReadBytes(path), "[Name]:\xCB\xAE\xD7\xBC\r\n[Type]:2\r\n[Header]:");
}

TEST(ReportTemplateFile, ReadingVariants) {
    struct Case {
        const char* what;
        const char* text;  // UTF-8, written as GBK with CR LF unless raw
        bool raw;
        bool hasName, hasType, hasHeader;
        const char* name;
        int type;
        Items items;
    } const cases[] = {
        {"prefixes in small letters", "[name]:坐标表\n[type]:1\n[header]:方位角,备注,", false, true, true, true,
         "坐标表", 1, {"方位角", "备注"}},
        {"prefixes in mixed letters", "[NAME]:甲\n[TyPe]:2\n[HEADER]:测段高差m,", false, true, true, true, "甲", 2,
         {"测段高差m"}},
        {"no trailing comma drops the last text", "[Name]:坐标表\n[Type]:0\n[Header]:坐标X,坐标Y", false, true,
         true, true, "坐标表", 0, {"坐标X"}},
        {"no [Type]: line", "[Name]:坐标表\n类型0\n[Header]:坐标X,", false, true, false, true, "坐标表", 0,
         {"坐标X"}},
        {"no header line", "[Name]:坐标表\n[Type]:0\n", false, true, true, false, "坐标表", 0, {}},
        {"LF line ends, CR before the end of the last line",
         "[Name]:\xD7\xF8\xB1\xEA\n[Type]:0\n[Header]:\xD7\xF8\xB1\xEAX,\r", true, true, true, true, "坐标", 0,
         {"坐标X"}},
        {"a line in its wrong place counts for nothing", "[Type]:1\n[Name]:坐标表\n[Header]:坐标X,", false, false,
         false, true, "", 0, {"坐标X"}},
        {"the kind is the number the value starts with", "[Name]:表\n[Type]: 1abc\n[Header]:", false, true, true,
         true, "表", 1, {}},
        {"empty pieces", "[Name]:表\n[Type]:0\n[Header]:,坐标X,,", false, true, true, true, "表", 0,
         {"", "坐标X", ""}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.File("t.tem");
        if (c.raw) WriteBytes(path, c.text);
        else WriteGbkText(path, c.text);
        CReportTemplateFile f;
        std::string error;
        ASSERT_TRUE(ReadReportTemplate(path, f, error)) << c.what << ": " << error;
        EXPECT_EQ(f.m_HasName, c.hasName) << c.what;
        EXPECT_EQ(f.m_HasType, c.hasType) << c.what;
        EXPECT_EQ(f.m_HasHeader, c.hasHeader) << c.what;
        EXPECT_EQ(f.m_Template.m_Name, c.name) << c.what;
        EXPECT_EQ(f.m_Template.m_Type, c.type) << c.what;
        EXPECT_EQ(f.m_Template.m_Items, c.items) << c.what;
    }
}

TEST(ReportTemplateFile, FilesThatAreNoTemplateAreRefusedWithTheirName) {
    TempDir dir;
    const std::string empty = dir.File("empty.tem"), other = dir.File("other.tem"), kind = dir.File("kind.tem"),
                      binary = dir.File("binary.tem"), missing = dir.File("missing.tem");
    WriteBytes(empty, "");
    WriteGbkText(other, "[NET]\nName:城西\n[STATION]\n");
    WriteGbkText(kind, "[Name]:表\n[Type]:3\n[Header]:坐标X,");
    // A kind that is no number is not taken for the one-point kind.
    const std::string letters = dir.File("letters.tem"), blank = dir.File("blank.tem");
    WriteGbkText(letters, "[Name]:表\n[Type]:一\n[Header]:坐标X,");
    WriteGbkText(blank, "[Name]:表\n[Type]: \n[Header]:坐标X,");
    std::string longKind = "[Name]:表\n[Type]:";
    for (int i = 0; i < 100; ++i) longKind += "一";
    const std::string longLetters = dir.File("long.tem");
    WriteGbkText(longLetters, longKind + "\n[Header]:坐标X,");
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += "一";
    const std::string longWords = "表格类型“" + forty + "…（共 100 个字符）”不是数字";
    WriteBytes(binary, std::string("[Name]:a\0\0\0", 11));
    // CRs among CR LF line ends that cut the lines, which would move the kind and the items out of place.
    // The second or the third line cut so; CRs that end the lines mostly, among LF line ends (the first
    // named); a name holding a lone CR, which stays in its line and would be taken unseen.
    const std::string cut = dir.File("cut.tem"), cut2 = dir.File("cut2.tem"), cut3 = dir.File("cut3.tem"),
                      mixed = dir.File("mixed.tem"), crName = dir.File("crname.tem");
    WriteBytes(cut, bresk::Utf8ToGbk("[Name]:坐标\r表\r\n[Type]:1\r\n[Header]:坐标X,\r坐标Y,"));
    WriteBytes(cut2, bresk::Utf8ToGbk("[Name]:坐标表\r\n[Type]:\r1\r\n[Header]:坐标X,\r坐标Y,\r\n"));
    WriteBytes(cut3, bresk::Utf8ToGbk("[Name]:坐标表\n[Type]:1\n[Header]:坐标X,\r坐标Y,\r坐标H,\n\n"));
    WriteBytes(mixed, bresk::Utf8ToGbk("[Name]:坐标表\n[Type]:1\r[Header]:坐标X,\r坐标Y,\r高程H,"));
    WriteBytes(crName, bresk::Utf8ToGbk("[Name]:坐标\r表\r\n[Type]:1\r\n[Header]:坐标X,坐标Y,\r\n"));
    const std::pair<std::string, const char*> cases[] = {
        {dir.Path(), "文件夹"},     {missing, "无法读入文件"},     {empty, "不是报表模板文件"},
        {other, "不是报表模板文件"}, {kind, "表格类型3不对"},             {binary, "二进制"},
        {letters, "表格类型“一”不是数字"}, {blank, "不是数字"}, {longLetters, longWords.c_str()},
        {cut, "第 1 行“[Name]:坐标\\r表”中的回车符（CR）把这一行分成了两行，没有读入"},
        {cut2, "第 2 行“[Type]:\\r1”中的回车符（CR）把这一行分成了两行，没有读入"},
        {cut3, "第 3 行“[Header]:坐标X,\\r坐标Y,”中的回车符（CR）把这一行分成了两行，没有读入"},
        {mixed, "第 2 行“[Type]:1\\r[Header]:坐标X,”中的回车符（CR）把这一行分成了两行，没有读入"},
        {crName, "中的表格名称“坐标\\r表”中有回车符（CR），没有读入"},
    };
    for (const auto& [path, words] : cases) {
        CReportTemplateFile f;
        std::string error;
        EXPECT_FALSE(ReadReportTemplate(path, f, error)) << path;
        EXPECT_NE(error.find("“" + path + "”"), std::string::npos) << error;
        EXPECT_NE(error.find(words), std::string::npos) << error;
    }
}

TEST(ReportTemplateFile, AFailedWriteSaysSoAndLeavesTheFileAlone) {
    TempDir dir;
    std::string error;
    // A folder as the target.
    EXPECT_FALSE(WriteReportTemplate(dir.Path(), {"表", 0, {"坐标X"}}, error));
    EXPECT_EQ(error.rfind("无法保存模板文件“" + dir.Path() + "”。", 0), 0u) << error;

    // A name the file cannot hold: nothing is written, the old file stays.
    const std::string path = dir.File("t.tem");
    WriteBytes(path, kExampleBytes);
    for (const char* name : {"表😀", "表\n二"}) {
        EXPECT_FALSE(WriteReportTemplate(path, {name, 0, {"坐标X"}}, error)) << name;
        EXPECT_NE(error.find("模板没有保存"), std::string::npos) << error;
        EXPECT_EQ(ReadBytes(path), std::string(kExampleBytes));
    }
    // Kind -1 (no radio) is never written.
    EXPECT_FALSE(WriteReportTemplate(path, {"表", -1, {}}, error));
    EXPECT_EQ(ReadBytes(path), std::string(kExampleBytes));
}

TEST(ReportTemplateFile, UnknownItemsAreDroppedByTheKindsList) {
    struct Case {
        int kind;
        Items in, kept, dropped;
    } const cases[] = {
        {0, {"坐标X", "方位角", "坐标中误差", "坐标x", "备注"}, {"坐标X", "坐标中误差", "备注"}, {"方位角", "坐标x"}},
        {1, {"方位角", "坐标中误差", "测段高差m"}, {"方位角", "测段高差m"}, {"坐标中误差"}},
        {2, {"测段距离m", "点位误差长轴", "", "高程H"}, {"测段距离m", "高程H"}, {"点位误差长轴"}},
    };
    for (const Case& c : cases) {
        Items items = c.in;
        EXPECT_EQ(DropUnknownItems(c.kind, items), c.dropped) << c.kind;
        EXPECT_EQ(items, c.kept) << c.kind;
    }
    EXPECT_EQ(DroppedItemsMessage("/t/a.tem", {"方位角", "坐标x", "方位角"}),
              "模板文件“/t/a.tem”中的下列内容项不属于这类表格，已略去：\n“方位角”\n“坐标x”");
    // A header line of a thousand unknown items, a hundred of them different: thirty are listed.
    Items many;
    for (int i = 0; i < 1000; ++i) many.push_back("项" + std::to_string(i % 100));
    const std::string text = DroppedItemsMessage("/t/a.tem", many);
    EXPECT_NE(text.find("：\n“项0”\n“项1”\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\n“项29”\n……共 100 项。")) << text;
    // An item of megabytes is quoted short, as every text a file brings into a message.
    EXPECT_EQ(DroppedItemsMessage("/t/a.tem", {std::string(1 << 20, 'x')}),
              "模板文件“/t/a.tem”中的下列内容项不属于这类表格，已略去：\n“" + std::string(40, 'x') + "…（共 1048576 个字符）”");
}

TEST(ReportItems, ListsAndLeadingColumns) {
    EXPECT_EQ(ReportItemList(0).size(), 9u);
    EXPECT_EQ(ReportItemList(1).size(), 15u);
    EXPECT_EQ(ReportItemList(2), ReportItemList(1));
    EXPECT_EQ(ReportItemList(0).back(), "备注");
    EXPECT_EQ(ReportItemList(1)[7], "测段距离m");
    EXPECT_EQ(LeadingColumns(0), (Items{"点名"}));
    EXPECT_EQ(LeadingColumns(1), (Items{"起点", "止点"}));
    EXPECT_EQ(LeadingColumns(2), (Items{"点名"}));
    EXPECT_STREQ(GradeName(g_PlaneGradeNames, 5), "图根测量");
    EXPECT_STREQ(GradeName(g_PlaneGradeNames, 7), "");
    EXPECT_STREQ(GradeName(g_HeightGradeNames, 4), "高程控制");
    EXPECT_STREQ(GradeName(g_HeightGradeNames, -1), "");
}

// ---- the editor ----

class ReportCustomDlgTest : public ::testing::Test {
protected:
    ReportCustomDlgTest() { dlg.OnInitDialog(); }
    QAbstractButton* Button(int id) { return qobject_cast<QAbstractButton*>(dlg.Control(id)); }
    QLineEdit* Name() { return qobject_cast<QLineEdit*>(dlg.Control(1166)); }
    // Enabled states of 增加->, <-删除, 上移, 下移, 保存模板.
    std::string States() {
        std::string s;
        for (int id : {1092, 1161, 1246, 1066, 1}) s += Button(id)->isEnabled() ? '1' : '0';
        return s;
    }
    // Loads the template file with the given text (UTF-8, stored as GBK).
    void Load(const std::string& text) {
        const std::string path = dir.File("load.tem");
        WriteGbkText(path, text);
        ui.files.push_back(path);
        dlg.OnLoadTemplate();
    }
    // Saves through 保存模板 and returns the file's bytes.
    std::string Save() {
        const std::string path = dir.File("save.tem");
        ui.files.push_back(path);
        EXPECT_TRUE(dlg.OnOK());
        return ReadBytes(path);
    }

    CRecordingUi ui;
    TempDir dir;
    CReportCustomDlg dlg;
};

TEST_F(ReportCustomDlgTest, TextsAndFirstStates) {
    EXPECT_EQ(dlg.windowTitle(), "报表模板自定义");
    const std::pair<int, const char*> texts[] = {{1092, "增加->"}, {1161, "<-删除"},   {1246, "上移"},
                                                 {1066, "下移"},   {1083, "载入模板"}, {1, "保存模板"},
                                                 {2, "返回"},      {1081, "表格中内容涉及一点"}, {1082, "表格中内容涉及两点"}};
    for (auto [id, text] : texts) EXPECT_EQ(Button(id)->text(), QString::fromUtf8(text)) << id;
    QStringList labels;
    for (QLabel* l : dlg.findChildren<QLabel*>()) labels << l->text();
    for (const char* l : {"表格名称：", "所有内容项", "输出表格内容"}) EXPECT_TRUE(labels.contains(QString::fromUtf8(l))) << l;
    EXPECT_TRUE(qobject_cast<QPushButton*>(Button(1))->isDefault());
    EXPECT_EQ(dlg.m_ItemList->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(dlg.m_ColumnList->selectionMode(), QAbstractItemView::ExtendedSelection);

    EXPECT_EQ(States(), "00000");
    EXPECT_TRUE(Button(1083)->isEnabled());
    EXPECT_TRUE(Button(1081)->isChecked());
    EXPECT_EQ(Texts(dlg.m_ItemList), ToQ(ReportItemList(0)));
    EXPECT_EQ(dlg.m_ColumnList->count(), 0);

    Button(1082)->click();
    EXPECT_EQ(Texts(dlg.m_ItemList), ToQ(ReportItemList(1)));
    Select(dlg.m_ItemList, {0});
    dlg.OnAddItems();
    Button(1081)->click();  // a radio empties both lists
    EXPECT_EQ(Texts(dlg.m_ItemList), ToQ(ReportItemList(0)));
    EXPECT_EQ(dlg.m_ColumnList->count(), 0);
}

TEST_F(ReportCustomDlgTest, ItemsAddedTogetherArriveInReverseOrder) {
    Select(dlg.m_ItemList, {1, 2});  // 坐标Y, 高程H
    EXPECT_EQ(States(), "10000");
    dlg.OnAddItems();
    EXPECT_EQ(Texts(dlg.m_ColumnList), (QStringList{"高程H", "坐标Y"}));
    EXPECT_FALSE(Texts(dlg.m_ItemList).contains("坐标Y"));
    EXPECT_EQ(dlg.m_ItemList->count(), 7);
    EXPECT_EQ(States(), "00001");  // nothing selected any more; saving is possible

    // Back again: to the end of the item list, again last selected first.
    Select(dlg.m_ColumnList, {0, 1});
    dlg.OnRemoveItems();
    EXPECT_EQ(dlg.m_ColumnList->count(), 0);
    EXPECT_EQ(Texts(dlg.m_ItemList).mid(7), (QStringList{"坐标Y", "高程H"}));

    // A double-click adds the item under the mouse.
    Select(dlg.m_ItemList, {0});
    emit dlg.m_ItemList->itemDoubleClicked(dlg.m_ItemList->item(0));
    EXPECT_EQ(Texts(dlg.m_ColumnList), (QStringList{"坐标X"}));
}

TEST_F(ReportCustomDlgTest, MoveButtonsFollowTheColumnSelection) {
    Select(dlg.m_ItemList, {2, 1, 0});
    dlg.OnAddItems();  // 高程H, 坐标Y, 坐标X
    struct Case {
        std::initializer_list<int> rows;
        const char* states;  // 增加-> <-删除 上移 下移 保存模板
    } const cases[] = {
        {{}, "00001"}, {{0}, "01011"}, {{1}, "01111"}, {{2}, "01101"}, {{0, 2}, "01001"},
    };
    for (const Case& c : cases) {
        Select(dlg.m_ColumnList, c.rows);
        EXPECT_EQ(States(), c.states) << c.rows.size();
    }
    Select(dlg.m_ColumnList, {2});
    dlg.OnMoveUp();
    EXPECT_EQ(Texts(dlg.m_ColumnList), (QStringList{"高程H", "坐标X", "坐标Y"}));
    EXPECT_EQ(dlg.m_ColumnList->selectedItems().size(), 1);
    EXPECT_EQ(dlg.m_ColumnList->selectedItems().front()->text(), "坐标X");
    dlg.OnMoveUp();
    EXPECT_EQ(Texts(dlg.m_ColumnList), (QStringList{"坐标X", "高程H", "坐标Y"}));
    EXPECT_EQ(States(), "01011");
    dlg.OnMoveUp();  // the first stays first
    EXPECT_EQ(Texts(dlg.m_ColumnList), (QStringList{"坐标X", "高程H", "坐标Y"}));
    dlg.OnMoveDown();
    EXPECT_EQ(Texts(dlg.m_ColumnList), (QStringList{"高程H", "坐标X", "坐标Y"}));
    Select(dlg.m_ColumnList, {0, 1});  // two selected: nothing moves
    dlg.OnMoveDown();
    EXPECT_EQ(Texts(dlg.m_ColumnList), (QStringList{"高程H", "坐标X", "坐标Y"}));
}

TEST_F(ReportCustomDlgTest, LoadingATwoPointTemplate) {
    Load("[Name]:边长表\n[Type]:1\n[Header]:方位角,边长观测值m,");
    EXPECT_EQ(ui.fileAsks.back().open, true);
    EXPECT_EQ(ui.fileAsks.back().filter, "模板文件(*.tem)|*.tem||");
    EXPECT_EQ(Name()->text(), "边长表");
    EXPECT_TRUE(Button(1082)->isChecked());
    EXPECT_EQ(Texts(dlg.m_ColumnList), (QStringList{"方位角", "边长观测值m"}));
    QStringList rest = ToQ(ReportItemList(1));
    rest.removeOne("方位角");
    rest.removeOne("边长观测值m");
    EXPECT_EQ(Texts(dlg.m_ItemList), rest);
    EXPECT_EQ(States(), "00000");  // loading does not enable saving
    EXPECT_TRUE(ui.boxes.empty());

    // A file without its kind line adds its items to the columns, checked against the kind shown.
    Load("[Name]:边长表二\n\n[Header]:测段高差m,坐标中误差,");
    EXPECT_EQ(Name()->text(), "边长表二");
    EXPECT_TRUE(Button(1082)->isChecked());
    EXPECT_EQ(Texts(dlg.m_ColumnList), (QStringList{"方位角", "边长观测值m", "测段高差m"}));
    EXPECT_EQ(dlg.m_ItemList->count(), 12);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("“坐标中误差”"), std::string::npos);
}

TEST_F(ReportCustomDlgTest, ItemsTheKindDoesNotKnowAreDroppedAndNamed) {
    Load("[Name]:坐标表\n[Type]:0\n[Header]:坐标X,方位角,坐标Y,无此项,备注,");
    EXPECT_EQ(Texts(dlg.m_ColumnList), (QStringList{"坐标X", "坐标Y", "备注"}));
    EXPECT_EQ(dlg.m_ItemList->count(), 6);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              "模板文件“" + dir.File("load.tem") + "”中的下列内容项不属于这类表格，已略去：\n“方位角”\n“无此项”");
    // What is saved afterwards holds only the known items, in their order.
    Select(dlg.m_ColumnList, {2});
    dlg.OnMoveUp();
    EXPECT_EQ(Save(), GbkFile("[Name]:坐标表\n[Type]:0\n[Header]:坐标X,备注,坐标Y,"));
}

TEST_F(ReportCustomDlgTest, ALevellingTemplateStaysOneWhenSaved) {
    Load("[Name]:水准表\n[Type]:2\n[Header]:测段距离m,测段高差m,");
    EXPECT_FALSE(Button(1081)->isChecked());
    EXPECT_FALSE(Button(1082)->isChecked());
    EXPECT_EQ(dlg.m_ItemList->count(), 13);  // the two-point items less the two columns
    Select(dlg.m_ColumnList, {0});
    dlg.OnMoveDown();
    EXPECT_EQ(Save(), GbkFile("[Name]:水准表\n[Type]:2\n[Header]:测段高差m,测段距离m,"));
    // Choosing a radio makes it a table of that kind.
    Button(1081)->click();
    Select(dlg.m_ItemList, {0});
    dlg.OnAddItems();
    EXPECT_EQ(Save(), GbkFile("[Name]:水准表\n[Type]:0\n[Header]:坐标X,"));
}

TEST_F(ReportCustomDlgTest, SavingKeepsTheDialogOpenAndReportsFailures) {
    dlg.show();
    Name()->setText("坐标表");
    Select(dlg.m_ItemList, {3, 0});
    dlg.OnAddItems();
    EXPECT_EQ(Save(), GbkFile("[Name]:坐标表\n[Type]:0\n[Header]:坐标中误差,坐标X,"));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(ui.fileAsks.back().open, false);
    EXPECT_EQ(ui.fileAsks.back().filter, "模板文件(*.tem)|*.tem||");
    EXPECT_EQ(ui.fileAsks.back().defaultExt, "tem");

    // Enter (accept) saves too and keeps the dialog; cancelling the file dialog writes nothing.
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(ui.boxes.empty());

    // A folder as the target: the message names it; the dialog stays.
    ui.files.push_back(dir.Path());
    EXPECT_FALSE(dlg.OnOK());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text.rfind("无法保存模板文件“" + dir.Path() + "”。", 0), 0u) << ui.boxes[0].text;
    EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Stop);
    EXPECT_TRUE(dlg.isVisible());

    // A folder to load: named in a message, the lists stay as they were.
    const QStringList columns = Texts(dlg.m_ColumnList);
    ui.files.push_back(dir.Path());
    dlg.OnLoadTemplate();
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_NE(ui.boxes[1].text.find("“" + dir.Path() + "”是一个文件夹"), std::string::npos);
    EXPECT_EQ(Texts(dlg.m_ColumnList), columns);
    EXPECT_EQ(Name()->text(), "坐标表");

    // 返回 ends the dialog.
    Button(2)->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);

    const QByteArray shots = qgetenv("BRESK_SHOTS");
    if (!shots.isEmpty()) {
        dlg.show();
        dlg.grab().save(QDir(QString::fromLocal8Bit(shots)).filePath("report_custom_dlg.png"));
    }
}
