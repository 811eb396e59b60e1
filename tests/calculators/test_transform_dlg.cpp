// The coordinate transformation dialog: 转换 through its lists, the edit rules of the lists, 提取坐标,
// and the exchange file through 保存 and 打开.
#include "CalcFixture.h"
#include "CoordTransformDlg.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

void Click(CCoordTransformDlg& dlg, int id) { static_cast<QPushButton*>(dlg.Control(id))->click(); }

}  // namespace

using TransformDialog = CalcTest;

// Two common points fix the four parameters: they come out exactly, and a lower row at an old point
// lands on its new coordinates. Here new = old turned by 90° and shifted by (100, 200).
TEST_F(TransformDialog, ConvertShowsTheParametersAndFillsTheLowerList) {
    CCoordTransformDlg dlg;
    Fill(dlg.CommonTable(), {{"G1", "0", "0", "100", "200"}, {"G2", "10", "0", "100", "210"}});
    Fill(dlg.TransformTable(), {{"T1", "10", "0"}, {"T2", "0", "-20"}});
    Click(dlg, CCoordTransformDlg::kConvert);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(Column(dlg.TransformTable(), 4), (std::vector<std::string>{"100.0000", "120.0000", ""}));
    EXPECT_EQ(Column(dlg.TransformTable(), 5), (std::vector<std::string>{"210.0000", "200.0000", ""}));
    const QStringList p = dlg.ParameterTexts();
    EXPECT_EQ(p[0].toStdString(), "平移Xo=100.000");
    EXPECT_EQ(p[1].toStdString(), "平移Yo=200.000");
    EXPECT_EQ(p[2].toStdString(), "旋转角度(弧度)T=1.570796326794897") << "π/2";
    EXPECT_EQ(p[3].toStdString(), "尺度K=1.000000000000000") << "the scale of a 90° turn";
}

// A list of 100,000 points (an exchange file of that size): the number column shows the entry row's
// number, 100001, whole.
TEST_F(TransformDialog, RowNumbersOfAHundredThousandShowWhole) {
    CCoordTransformDlg dlg;
    std::vector<calc::Row> rows(100000, calc::Row{"T", "1", "2"});
    dlg.TransformTable().Load(rows);
    const CGfxListCtrl* list = dlg.TransformTable().List();
    ASSERT_EQ(list->GetItemCount(), 100001);
    const QString number = list->GetItemText(100000, 0);
    EXPECT_EQ(number, QStringLiteral("100001"));
    EXPECT_LE(QFontMetrics(list->GetListFont()).horizontalAdvance(number) + 4, list->GetColumnWidth(0));
}

TEST_F(TransformDialog, TooFewCommonPointsChangeNothing) {
    CCoordTransformDlg dlg;
    Fill(dlg.TransformTable(), {{"T1", "10", "0"}});
    for (const std::vector<calc::Row>& common :
         {std::vector<calc::Row>{}, std::vector<calc::Row>{{"G1", "0", "0", "1", "1"}},
          std::vector<calc::Row>{{"G1", "5", "5", "1", "1"}, {"G2", "5", "5", "2", "2"}}}) {
        ui.boxes.clear();
        Fill(dlg.CommonTable(), common);
        Click(dlg, CCoordTransformDlg::kConvert);
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{"公共点太少,不能转换!"}) << common.size();
        EXPECT_EQ(dlg.ParameterTexts()[0].toStdString(), "平移Xo:");
        EXPECT_EQ(dlg.TransformTable().Utf8(0, 4), "");
    }
}

// The residuals of the common points follow the parameters; common points refused by the computation
// (a new X and Y left empty) leave the texts and the lower list of the last good 转换 as they were.
TEST_F(TransformDialog, ResidualsShownAndRefusedCommonPointsChangeNothing) {
    CCoordTransformDlg dlg;
    // A shift of (100, 200); G3's new Y mistyped by half a metre.
    Fill(dlg.CommonTable(), {{"G1", "0", "0", "100", "200"}, {"G2", "100", "0", "200", "200"},
                             {"G3", "0", "100", "100", "300.5"}, {"G4", "100", "100", "200", "300"},
                             {"G5", "50", "50", "150", "250"}});
    Fill(dlg.TransformTable(), {{"T1", "50", "50"}});
    Click(dlg, CCoordTransformDlg::kConvert);
    EXPECT_TRUE(ui.boxes.empty());
    const QStringList p = dlg.ParameterTexts();
    ASSERT_EQ(p.size(), 5);
    EXPECT_TRUE(p[4].startsWith(QStringLiteral("残差均方根="))) << p[4].toStdString();
    EXPECT_TRUE(p[4].endsWith(QStringLiteral("(G3)"))) << p[4].toStdString();
    const std::string t1 = dlg.TransformTable().Utf8(0, 4);

    dlg.CommonTable().SetText(2, 4, QString());
    dlg.CommonTable().SetText(2, 5, QString());
    ui.boxes.clear();
    Click(dlg, CCoordTransformDlg::kConvert);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"公共点G3的新坐标X为空，不能转换！"});
    EXPECT_EQ(dlg.ParameterTexts(), p);
    EXPECT_EQ(dlg.TransformTable().Utf8(0, 4), t1);
}

// The rules of both lists, as the user meets them while typing.
TEST_F(TransformDialog, EditRulesOfTheLists) {
    CCoordTransformDlg dlg;
    dlg.show();
    for (CCalcTable* table : {&dlg.CommonTable(), &dlg.TransformTable()}) {
        ui.boxes.clear();
        // A name typed into the entry row makes a point and a new entry row.
        for (const char* name : {"A", "B", "C"}) Type(*table, table->RowCount() - 1, 1, QString::fromUtf8(name));
        EXPECT_EQ(Column(*table, 0), (std::vector<std::string>{"001", "002", "003", "004"}));
        // A value typed into a row without a name is refused.
        Type(*table, 3, 2, QStringLiteral("12.5"));
        EXPECT_EQ(table->Utf8(3, 2), "");
        EXPECT_EQ(table->List()->GetFocusedItem(), 3);
        // Clearing a name asks; No keeps the row, Yes deletes it and the rows after it are numbered again.
        ui.answers = {MsgResult::No, MsgResult::Yes};
        Type(*table, 1, 1, QString());
        EXPECT_EQ(table->Utf8(1, 1), "B");
        Type(*table, 1, 1, QString());
        EXPECT_EQ(Column(*table, 1), (std::vector<std::string>{"A", "C", ""}));
        EXPECT_EQ(Column(*table, 0), (std::vector<std::string>{"001", "002", "003"}));
        // A name the exchange file could not hold is refused and the old one stays.
        Type(*table, 0, 1, QStringLiteral("A,1"));
        EXPECT_EQ(table->Utf8(0, 1), "A");
        EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"点名不能为空，数据未被接受！", "确实要删除这行数据吗？",
                                                        "确实要删除这行数据吗？", "名称中不能含有逗号“,”！"}));
    }
}

TEST_F(TransformDialog, FetchFillsOldCoordinatesInBothLists) {
    CCoordTransformDlg dlg;
    Fill(dlg.CommonTable(), {{"K2", "", "", "1", "2"}, {"X9", "7", "8"}});
    Fill(dlg.TransformTable(), {{"K1"}});
    Click(dlg, CCoordTransformDlg::kFetchCoord);
    EXPECT_EQ(Column(dlg.CommonTable(), 2), (std::vector<std::string>{"3400.1235", "7", ""}));
    EXPECT_EQ(Column(dlg.CommonTable(), 4), (std::vector<std::string>{"1", "", ""}));
    EXPECT_EQ(Column(dlg.TransformTable(), 3), (std::vector<std::string>{"5000.0000", ""}));
}

TEST_F(TransformDialog, ExchangeFileSavedAndOpenedAgain) {
    const std::string path = dir.File("t.txt");
    {
        CCoordTransformDlg dlg;
        Fill(dlg.CommonTable(), {{"G1", "0", "0", "100", "200"}, {"G2", "10", "0", "100", "210"}});
        Fill(dlg.TransformTable(), {{"T1", "10", "0", "100.0000", "210.0000"}});
        ui.files = {path};
        Click(dlg, CCoordTransformDlg::kSave);
    }
    EXPECT_EQ(testutil::ReadBytes(path),
              "[COMMONALITY]\r\nG1,0,0,100,200,\r\nG2,10,0,100,210,\r\n[TRANSFORM]\r\nT1,10,0,100.0000,210.0000,");
    CCoordTransformDlg dlg;
    ui.files = {path};
    Click(dlg, CCoordTransformDlg::kOpen);
    EXPECT_EQ(Column(dlg.CommonTable(), 1), (std::vector<std::string>{"G1", "G2", ""}));
    EXPECT_EQ(Column(dlg.CommonTable(), 5), (std::vector<std::string>{"200", "210", ""}));
    EXPECT_EQ(Column(dlg.TransformTable(), 0), (std::vector<std::string>{"001", "002"}));
    EXPECT_EQ(dlg.TransformTable().Utf8(0, 4), "100.0000");
    // An empty file, a file of another kind and a file that is not there change nothing; only the
    // last is reported.
    testutil::WriteBytes(dir.File("empty.txt"), "");
    testutil::WriteBytes(dir.File("other.txt"), "[EARTHKNOWNDATA]\r\nP1,30,117,\r\n");
    ui.files = {dir.File("empty.txt"), dir.File("other.txt"), dir.File("missing.txt")};
    for (int i = 0; i < 3; ++i) Click(dlg, CCoordTransformDlg::kOpen);
    EXPECT_EQ(Column(dlg.CommonTable(), 1), (std::vector<std::string>{"G1", "G2", ""}));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("无法打开文件"), std::string::npos);
    // A file with binary data is named as no text file (not as missing), and changes nothing either.
    ui.boxes.clear();
    testutil::WriteBytes(dir.File("bin.txt"), std::string("[COMMONALITY]\r\nG9,1,2,3,4,\r\n\0\0", 30));
    ui.files = {dir.File("bin.txt")};
    Click(dlg, CCoordTransformDlg::kOpen);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"文件“" + dir.File("bin.txt") + "”含有二进制数据，不是文本文件，没有打开。"});
    EXPECT_EQ(Column(dlg.CommonTable(), 1), (std::vector<std::string>{"G1", "G2", ""}));
    // UTF-16 that lost its byte-order mark is named as such.
    ui.boxes.clear();
    testutil::WriteBytes(dir.File("u16.txt"), std::string("[\0C\0O\0M\0]\0\r\0\n\0", 14));
    ui.files = {dir.File("u16.txt")};
    Click(dlg, CCoordTransformDlg::kOpen);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("可能是没有字节顺序标记（BOM）的UTF-16编码文本"), std::string::npos) << ui.boxes[0].text;
}

// 打开 names the lines whose text the lists do not hold as it stands (cells after the last column, a byte
// that is no GBK, a header met again) in one message, the lists filled all the same; a clean file opens
// without one.
TEST_F(TransformDialog, OpenNamesWhatWillChange) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string bytes, message;
        std::vector<std::string> names, lower;
    } cases[] = {
        {"[COMMONALITY]\r\nG1,0,0,100,200,7,\r\nG2,\xff,0,100,210,\r\n[TRANSFORM]\r\n[TRANSFORM]\r\nT1,10,0,,,\r\n",
         "第 2 行：行末多出的字段“7,”没有读入，保存时不保留\n"
         "第 3 行：“" + fffd + "”中有不是GBK编码的字节，已换成“" + fffd + "”，保存时写为“?”\n"
         "第 5 行：重复的表头“[TRANSFORM]”已略过，保存时不保留\n",
         {"G1", "G2", ""}, {"T1", ""}},
        {"\n[commonality]  \nG1,0,0,100,200\nG2,10,0,100,210,, ,\n[TRANSFORM]\nT1,10,0,", "", {"G1", "G2", ""}, {"T1", ""}},
        {"[COMMONALITY]\r\nG1,0,0,100,200,\r\nG2,10,0,100\r5,210,\r\n[TRANSFORM]\r\n",
         "第 3 行：“100\\r5”中有换行符，文件中存不下，保存前须改正\n", {"G1", "G2", ""}, {""}},
    };
    for (const Case& c : cases) {
        ui.boxes.clear();
        const std::string path = dir.File("t.txt");
        testutil::WriteBytes(path, c.bytes);
        CCoordTransformDlg dlg;
        ui.files = {path};
        Click(dlg, CCoordTransformDlg::kOpen);
        EXPECT_EQ(Column(dlg.CommonTable(), 1), c.names);
        EXPECT_EQ(Column(dlg.TransformTable(), 1), c.lower);
        if (c.message.empty()) {
            EXPECT_TRUE(ui.boxes.empty());
            continue;
        }
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].caption, "读取交换文件");
        EXPECT_EQ(ui.boxes[0].text, "文件“" + path + "”中以下各行有问题，请检查数据：\n" + c.message);
    }
}

// A button pressed while a cell is open commits the cell first, as Enter would; a value the cell refuses
// shows its message and the button's command does not run. Pressed with the mouse, as the user does.
TEST_F(TransformDialog, ButtonsCommitTheOpenCellFirst) {
    CCoordTransformDlg dlg;
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    auto press = [&](int id) {
        QTest::mouseClick(dlg.Control(id), Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    // A value in the entry row, which has no name: refused, and 转换 does not run.
    CGfxInEdit* edit = StartTyping(dlg.CommonTable(), 0, 2, QStringLiteral("12.5"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    press(CCoordTransformDlg::kConvert);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"点名不能为空，数据未被接受！"});
    EXPECT_EQ(dlg.CommonTable().List()->GetInPlaceEdit(), nullptr);
    // A name: taken (a new entry row follows), then 转换 runs and finds too few common points.
    ui.boxes.clear();
    ASSERT_NE(StartTyping(dlg.CommonTable(), 0, 1, QStringLiteral("G1")), nullptr);
    press(CCoordTransformDlg::kConvert);
    EXPECT_EQ(Column(dlg.CommonTable(), 1), (std::vector<std::string>{"G1", ""}));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"公共点太少,不能转换!"});
}

// A calculator closed with a cell still being edited goes without a crash and without a message.
TEST_F(TransformDialog, ClosedWhileACellIsEdited) {
    for (int list = 0; list < 2; ++list) {
        auto dlg = std::make_unique<CCoordTransformDlg>();
        dlg->show();
        CCalcTable& table = list == 0 ? dlg->CommonTable() : dlg->TransformTable();
        ASSERT_NE(StartTyping(table, 0, 1, QStringLiteral("G1")), nullptr);
        static_cast<QPushButton*>(dlg->Control(CCoordTransformDlg::kReturn))->click();
        dlg.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(ui.boxes.empty());
}
