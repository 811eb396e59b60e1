// The Gauss projection dialog: 计算 through its lists, the mode switch, the lists' rules, 清空 and the
// exchange file through 保存 and 打开.
#include "CalcFixture.h"
#include "GaussProjectionDlg.h"
#include "Gbk.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

namespace {

using Dlg = CGaussProjectionDlg;

void Click(Dlg& dlg, int id) { static_cast<QAbstractButton*>(dlg.Control(id))->click(); }

std::string Label(const Dlg& dlg, int id) { return static_cast<QLabel*>(dlg.Control(id))->text().toStdString(); }

std::vector<std::string> Headings(const CCalcTable& t) {
    std::vector<std::string> h;
    for (int c = 0; c < t.List()->GetColumnCount(); ++c) h.push_back(t.List()->GetColumnHeading(c).toStdString());
    return h;
}

}  // namespace

using GaussDialog = CalcTest;

TEST_F(GaussDialog, StartsAsTheCalculatorAlwaysHas) {
    Dlg dlg;
    EXPECT_EQ(static_cast<QComboBox*>(dlg.Control(Dlg::kCoorSys))->currentText().toStdString(), "北京54坐标系");
    EXPECT_EQ(static_cast<QComboBox*>(dlg.Control(Dlg::kZone))->currentText().toStdString(), "3度带");
    EXPECT_EQ(dlg.Mode(), 0);
    EXPECT_FALSE(dlg.Control(Dlg::kMeridianFrom)->isEnabled());
    EXPECT_FALSE(dlg.Control(Dlg::kMeridianTo)->isEnabled());
    EXPECT_EQ(Headings(dlg.KnownTable()), (std::vector<std::string>{"序号", "点名", "纬度B(dms)", "经度L(dms)"}));
    EXPECT_EQ(Column(dlg.KnownTable(), 0), std::vector<std::string>{"001"});
    EXPECT_EQ(Column(dlg.ResultTable(), 0), std::vector<std::string>{"001"});
}

// 国家80, 3° zones: a point on the central meridian 117° lies at the meridian arc of its latitude; the
// first point that cannot be computed ends the run, and the points before it keep their results.
TEST_F(GaussDialog, ComputeFillsTheResultsUpToTheFirstBadPoint) {
    Dlg dlg;
    static_cast<QComboBox*>(dlg.Control(Dlg::kCoorSys))->setCurrentIndex(2);
    Click(dlg, Dlg::kYWith);
    Fill(dlg.KnownTable(), {{"P1", "30.0000", "117.0000"}, {"P2", "91", "117"}, {"P3", "31", "117"}});
    Click(dlg, Dlg::kCompute);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"大地纬度不能超过90度"});
    EXPECT_EQ(Column(dlg.ResultTable(), 0), (std::vector<std::string>{"001", "002"}));
    EXPECT_EQ(Column(dlg.ResultTable(), 1), (std::vector<std::string>{"P1", ""}));
    // PROJ: echo "117 30" | proj -f %.9f +proj=tmerc +lon_0=117 +k=1 +x_0=500000 +a=6378140 +rf=298.257
    // gives 500000.000000000 3320114.944995926.
    EXPECT_EQ(dlg.ResultTable().Utf8(0, 2), "3320114.944996");
    EXPECT_EQ(dlg.ResultTable().Utf8(0, 3), "500000.000000");

    // A known list of its entry row alone computes nothing and leaves the results.
    ui.boxes.clear();
    Click(dlg, Dlg::kClear);
    Fill(dlg.ResultTable(), {{"old", "1", "2"}});
    Click(dlg, Dlg::kCompute);
    EXPECT_EQ(dlg.ResultTable().Utf8(0, 1), "old");
    EXPECT_TRUE(ui.boxes.empty());

    // A meridian that is not a number stops before the first point, with a message naming the field.
    Click(dlg, Dlg::kModeInverse);
    static_cast<QLineEdit*>(dlg.Control(Dlg::kMeridianFrom))->setText(QStringLiteral("117x"));
    Fill(dlg.KnownTable(), {{"Q1", "3320114.9", "0"}});
    Click(dlg, Dlg::kCompute);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("117x"), std::string::npos);
    EXPECT_EQ(Column(dlg.ResultTable(), 1), std::vector<std::string>{""});
}

// A mode switch keeps each row's number and name and the values of every column still shown; the
// columns that change meaning start empty.
TEST_F(GaussDialog, ModeSwitchKeepsNamesAndTheValuesOfColumnsThatStay) {
    Dlg dlg;
    Fill(dlg.KnownTable(), {{"P1", "30.0000", "117.0000"}, {"P2", "31.0000", "118.0000"}});
    Click(dlg, Dlg::kCompute);
    ASSERT_EQ(Column(dlg.ResultTable(), 1), (std::vector<std::string>{"P1", "P2", ""}));
    const std::string x1 = dlg.ResultTable().Utf8(0, 2);

    Click(dlg, Dlg::kModeInverse);
    EXPECT_EQ(Headings(dlg.KnownTable()), (std::vector<std::string>{"序号", "点名", "X(m)", "Y(m)"}));
    EXPECT_EQ(Headings(dlg.ResultTable()), (std::vector<std::string>{"序号", "点名", "纬度B(dms)", "经度L(dms)"}));
    EXPECT_EQ(Column(dlg.KnownTable(), 0), (std::vector<std::string>{"001", "002", "003"}));
    EXPECT_EQ(Column(dlg.KnownTable(), 1), (std::vector<std::string>{"P1", "P2", ""}));
    EXPECT_EQ(Column(dlg.KnownTable(), 2), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(Column(dlg.ResultTable(), 1), (std::vector<std::string>{"P1", "P2", ""}));
    EXPECT_EQ(Column(dlg.ResultTable(), 2), (std::vector<std::string>{"", "", ""}));
    EXPECT_TRUE(dlg.Control(Dlg::kMeridianFrom)->isEnabled());
    // 反算 reads its one central meridian as ddd.mmss, 换带计算 both as decimal degrees: the labels say so.
    EXPECT_EQ(Label(dlg, Dlg::kLabelFrom), "经度(度.分秒)");

    // Inverse to zone change: the known X and Y stay (the same columns), the results become X and Y.
    dlg.KnownTable().SetText(0, 2, QString::fromStdString(x1));
    Click(dlg, Dlg::kModeZoneChange);
    EXPECT_EQ(dlg.KnownTable().Utf8(0, 2), x1);
    EXPECT_EQ(Headings(dlg.ResultTable()), (std::vector<std::string>{"序号", "点名", "X(m)", "Y(m)"}));
    EXPECT_EQ(Column(dlg.ResultTable(), 1), (std::vector<std::string>{"P1", "P2", ""}));
    EXPECT_TRUE(dlg.Control(Dlg::kMeridianTo)->isEnabled());
    EXPECT_FALSE(dlg.Control(Dlg::kZone)->isEnabled());
    EXPECT_EQ(Label(dlg, Dlg::kLabelFrom), "换带前(十进制度)");
    EXPECT_EQ(Label(dlg, Dlg::kLabelTo), "换带后(十进制度)");
    Click(dlg, Dlg::kModeInverse);
    EXPECT_EQ(Label(dlg, Dlg::kLabelFrom), "经度(度.分秒)");
}

TEST_F(GaussDialog, OnlyTheKnownListFollowsTheEntryRowRules) {
    Dlg dlg;
    dlg.show();
    Type(dlg.KnownTable(), 0, 1, QStringLiteral("P1"));
    EXPECT_EQ(Column(dlg.KnownTable(), 0), (std::vector<std::string>{"001", "002"}));
    Type(dlg.KnownTable(), 1, 2, QStringLiteral("30"));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"点名不能为空，数据未被接受！"});
    EXPECT_EQ(dlg.KnownTable().Utf8(1, 2), "");
    // The result list takes what is typed.
    Type(dlg.ResultTable(), 0, 2, QStringLiteral("12"));
    EXPECT_EQ(dlg.ResultTable().Utf8(0, 2), "12");
    EXPECT_EQ(dlg.ResultTable().RowCount(), 1);
    EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST_F(GaussDialog, ExchangeFileSavedAndOpenedAgain) {
    const std::string path = dir.File("g.txt");
    {
        Dlg dlg;
        Fill(dlg.KnownTable(), {{"P1", "30.1", "117.2"}});
        Fill(dlg.ResultTable(), {{"P1", "3330000.1", "19000.2"}});
        ui.files = {path};
        Click(dlg, Dlg::kSave);
    }
    EXPECT_EQ(testutil::ReadBytes(path), "[EARTHKNOWNDATA]\r\nP1,30.1,117.2,\r\n[EARTHUNKNOWNDATA]\r\nP1,3330000.1,19000.2,");

    // A file from elsewhere: GBK with CR LF, a lower-case header, a line with more pieces than columns.
    testutil::WriteGbkText(dir.File("w.txt"), "[earthknowndata]\n甲1,30.1,117.2,9,9,\n乙2,31,118,\n[EARTHUNKNOWNDATA]\n");
    Dlg dlg;
    ui.files = {dir.File("w.txt"), path};
    Click(dlg, Dlg::kOpen);
    EXPECT_EQ(Column(dlg.KnownTable(), 1), (std::vector<std::string>{"甲1", "乙2", ""}));
    EXPECT_EQ(Column(dlg.KnownTable(), 3), (std::vector<std::string>{"117.2", "118", ""}));
    EXPECT_EQ(Column(dlg.ResultTable(), 0), std::vector<std::string>{"001"});
    Click(dlg, Dlg::kOpen);
    EXPECT_EQ(Column(dlg.KnownTable(), 1), (std::vector<std::string>{"P1", ""}));
    EXPECT_EQ(Column(dlg.ResultTable(), 2), (std::vector<std::string>{"3330000.1", ""}));
}

// 打开 names the lines whose text the lists do not hold as it stands (bytes that are no GBK, cells after
// the last column, a stray CR in a cell) in one message as the project file's reading does, the lists filled all the same; a
// clean file opens without one. 保存 then asks before it writes the '?' it said: No writes nothing and
// asks for no file, Yes writes it and says nothing more.
TEST_F(GaussDialog, OpenNamesWhatWillChangeAndSaveAsksBeforeIt) {
    const std::string in = dir.File("in.txt"), out = dir.File("out.txt"), clean = dir.File("clean.txt");
    const std::string fffd = "\xEF\xBF\xBD";
    testutil::WriteBytes(in, "[EARTHKNOWNDATA]\r\nP\x81\x7f" "1,30.1,117.2,\r\nP2,31,118,9,9,\r\n[EARTHUNKNOWNDATA]\r\n"
                             "Q\xff,1,2,\r\n");
    testutil::WriteBytes(clean, "[earthknowndata]\nP1,30.1,117.2,,,\n\n[EARTHUNKNOWNDATA]\nQ1,1,2\n");
    Dlg dlg;
    ui.files = {in};
    Click(dlg, Dlg::kOpen);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "读取交换文件");
    EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(ui.boxes[0].text, "文件“" + in + "”中以下各行有问题，请检查数据：\n"
                                "第 2 行：“P" + fffd + "□1”中有不是GBK编码的字节，已换成“" + fffd + "”，保存时写为“?”\n"
                                "第 3 行：行末多出的字段“9,9,”没有读入，保存时不保留\n"
                                "第 5 行：“Q" + fffd + "”中有不是GBK编码的字节，已换成“" + fffd + "”，保存时写为“?”\n");
    EXPECT_EQ(Column(dlg.KnownTable(), 1), (std::vector<std::string>{"P" + fffd + "\x7f" "1", "P2", ""}));
    EXPECT_EQ(Column(dlg.ResultTable(), 1), (std::vector<std::string>{"Q" + fffd, ""}));

    ui.boxes.clear();
    ui.fileAsks.clear();
    ui.answers = {MsgResult::No};
    ui.files = {out};
    Click(dlg, Dlg::kSave);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "下列内容中有GBK编码不能表示的字符，保存时将写为“?”：\n"
                                "001行“点名”列的内容“P" + fffd + "□1”中的“" + fffd + "”\n"
                                "001行“点名”列的内容“Q" + fffd + "”中的“" + fffd + "”\n是否仍然保存？");
    EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(ui.fileAsks.empty());
    EXPECT_FALSE(std::filesystem::exists(out));

    ui.boxes.clear();
    ui.answers = {MsgResult::Yes};
    Click(dlg, Dlg::kSave);
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(testutil::ReadBytes(out),
              "[EARTHKNOWNDATA]\r\nP?\x7f" "1,30.1,117.2,\r\nP2,31,118,\r\n[EARTHUNKNOWNDATA]\r\nQ?,1,2,");

    ui.boxes.clear();
    ui.files = {clean};
    Click(dlg, Dlg::kOpen);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(Column(dlg.KnownTable(), 3), (std::vector<std::string>{"117.2", ""}));
    EXPECT_EQ(Column(dlg.ResultTable(), 1), (std::vector<std::string>{"Q1", ""}));

    // A stray CR in a cell is named on opening, before 保存 refuses the cell it stands in.
    const std::string cr = dir.File("cr.txt");
    testutil::WriteBytes(cr, bresk::Utf8ToGbk("[EARTHKNOWNDATA]\r\n甲\r乙,30.1,117.2,\r\n[EARTHUNKNOWNDATA]\r\n"));
    ui.boxes.clear();
    ui.files = {cr};
    Click(dlg, Dlg::kOpen);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "文件“" + cr + "”中以下各行有问题，请检查数据：\n"
                                "第 2 行：“甲\\r乙”中有换行符，文件中存不下，保存前须改正\n");
    EXPECT_EQ(Column(dlg.KnownTable(), 1), (std::vector<std::string>{"甲\r乙", ""}));
    ui.boxes.clear();
    ui.fileAsks.clear();
    Click(dlg, Dlg::kSave);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "001行“点名”列的内容“甲\\r乙”中有逗号或换行符，文件中存不下，请改正后再保存。");
    EXPECT_TRUE(ui.fileAsks.empty());
}

// 保存 never ends in a file that reads back otherwise or in a failure taken for success: a cell with a
// comma or a line break (in either list) is named before any file is asked for, and a file that cannot
// be written is reported as not saved.
TEST_F(GaussDialog, SaveRefusesCellsTheFileCannotHoldAndReportsAFailedWrite) {
    const std::string path = dir.File("g.txt");
    struct Case {
        calc::Row known, result;
        std::string message;
    } cases[] = {
        {{"P1", "30,1", "117.2"}, {"P1", "1", "2"}, "001行“纬度B(dms)”列的内容“30,1”中有逗号或换行符"},
        {{"P1", "30.1", "117.2"}, {"P1", "1", "2\n3"}, "001行“Y(m)”列的内容“2↵3”中有逗号或换行符"},
        // A stray CR that an exchange file brought into a cell is shown where it stands.
        {{"P1", "30.1", "117.2"}, {"P1", "1\r2", "2"}, "001行“X(m)”列的内容“1\\r2”中有逗号或换行符"},
    };
    for (const Case& c : cases) {
        ui.boxes.clear();
        ui.fileAsks.clear();
        Dlg dlg;
        Fill(dlg.KnownTable(), {c.known});
        Fill(dlg.ResultTable(), {c.result});
        ui.files = {path};
        Click(dlg, Dlg::kSave);
        ASSERT_EQ(ui.boxes.size(), 1u) << c.message;
        EXPECT_NE(ui.boxes[0].text.find(c.message), std::string::npos) << ui.boxes[0].text;
        EXPECT_TRUE(ui.fileAsks.empty());
        EXPECT_FALSE(std::filesystem::exists(path));
    }

    ui.boxes.clear();
    Dlg dlg;
    Fill(dlg.KnownTable(), {{"P1", "30.1", "117.2"}});
    const std::string blocked = dir.File("no/such/dir/g.txt");
    ui.files = {blocked};
    Click(dlg, Dlg::kSave);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("无法写入文件“" + blocked + "”，数据没有保存。"), std::string::npos);
    EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Stop);
}
