// The adjustment wizard's sheet and pages, driven without exec(): the page flow, the pre-reading on
// browse, the scheme and reduction pages' handlers and checks; each page grabbed to PNG (BRESK_GRAB_DIR).
#include "ModalRunner.h"
#include "MyPropertyPage1.h"
#include "MyPropertySheet.h"
#include "Numbers.h"
#include "Profile.h"
#include "RecordingUi.h"
#include "Reduction.h"
#include "TestUtil.h"
#include "TextFit.h"
#include "breskDoc.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QLineEdit* Edit(CWizardPage* p, int id) { return qobject_cast<QLineEdit*>(p->Control(id)); }
QAbstractButton* Button(CWizardPage* p, int id) { return qobject_cast<QAbstractButton*>(p->Control(id)); }
void Choose(QComboBox* c, int index) {
    c->setCurrentIndex(index);
    emit c->activated(index);
}
std::vector<int> Counts(CMyPropertyPage3* p) {
    return {p->m_LevelCombo->count(), p->m_Level1Combo->count(), p->m_DisMethodCombo->count(),
            p->m_LevelMethodCombo->count()};
}

// A sheet on screen with the document's preset, its message boxes answered and recorded.
class WizardSheet : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = CurrentPrelimReductionOptions();
        bresk::SetModalRunner([this](QDialog& d) {
            if (auto* box = qobject_cast<QMessageBox*>(&d)) messages.push_back(box->text().toStdString());
            return int(QMessageBox::Ok);
        });
        sheet.SetValues(doc.LsqWizardPreset());
        sheet.show();
        QApplication::processEvents();
    }
    void TearDown() override {
        bresk::SetModalRunner({});
        SetPrelimReductionGlobals(saved_);
    }

    // Looks at the current page: the caption is its own, the picture is there, every text shows whole
    // (TextFit.h); with BRESK_GRAB_DIR set the sheet is saved there as a PNG.
    void LookAt(const char* file) {
        QApplication::processEvents();
        auto* page = qobject_cast<CWizardPage*>(sheet.currentPage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(sheet.windowTitle(), page->Caption());
        // The picture stands along the whole page.
        QWidget* picture = page->findChild<QWidget*>(QStringLiteral("WizardPicture"));
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->isVisible());
        EXPECT_EQ(picture->height(), page->height());
        const QStringList misfits = textfit::ShowAndCheck(sheet, QString::fromUtf8(file));
        EXPECT_TRUE(misfits.isEmpty()) << file << ":\n" << misfits.join(QLatin1Char('\n')).toStdString();
    }
    bool NextEnabled() { return sheet.button(QWizard::NextButton)->isEnabled(); }

    testutil::TempDir dir;
    CRecordingUi ui;  // the file dialog and the pre-reader's messages
    CBreskDoc doc;
    CMyPropertySheet sheet;
    std::vector<std::string> messages;

private:
    CPrelimReductionOptions saved_;
};

}  // namespace

TEST_F(WizardSheet, PageFlowKeepsListsAndTypedValues) {
    const std::string path = dir.File("net.txt");
    testutil::WriteGbkText(path, "[NET]\nName:城西网\nRemark:a:b\n[PARA]\nLevel1 :3\nMO:1.5\n[INFO]\nLimit:4\n");

    EXPECT_EQ(sheet.currentId(), 0);
    EXPECT_TRUE(NextEnabled());
    EXPECT_FALSE(sheet.button(QWizard::BackButton)->isEnabled());
    LookAt("wizard1.png");

    sheet.next();
    CMyPropertyPage2* p2 = sheet.m_Page2;
    EXPECT_EQ(sheet.currentPage(), p2);
    EXPECT_FALSE(NextEnabled());
    sheet.next();  // refused without a file
    EXPECT_EQ(sheet.currentPage(), p2);
    // The path cannot be typed: the field is read-only and hands the focus to 浏览….
    EXPECT_TRUE(Edit(p2, 1010)->isReadOnly());
    QApplication::setActiveWindow(&sheet);
    Edit(p2, 1010)->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(p2->m_BrowseButton->hasFocus());
    // A cancelled file dialog chooses nothing.
    p2->m_BrowseButton->click();
    EXPECT_FALSE(NextEnabled());
    ui.files = {path};
    p2->m_BrowseButton->click();
    EXPECT_EQ(ui.fileAsks.back().filter, "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||");
    EXPECT_EQ(Edit(p2, 1010)->text().toStdString(), path);
    EXPECT_TRUE(NextEnabled());
    LookAt("wizard2.png");

    sheet.next();
    CMyPropertyPage6* p6 = sheet.m_Page6;
    EXPECT_EQ(Edit(p6, 1074)->text(), "城西网");
    auto* remark = qobject_cast<QPlainTextEdit*>(p6->Control(1113));
    EXPECT_EQ(remark->toPlainText(), "a:b");
    // Tab leaves the remark for the sheet's buttons; no tab is typed into it.
    remark->setFocus();
    QTest::keyClick(remark, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), remark);
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
    EXPECT_EQ(remark->toPlainText(), "a:b");
    EXPECT_EQ(Edit(p6, 1079)->text(), "VeyracTolvane2002");
    EXPECT_FALSE(Edit(p6, 1079)->isEnabled());
    Edit(p6, 1076)->setText("王工");
    LookAt("wizard3.png");

    sheet.next();
    CMyPropertyPage3* p3 = sheet.m_Page3;
    EXPECT_EQ(Counts(p3), (std::vector<int>{7, 4, 3, 2}));
    EXPECT_EQ(p3->m_Level1Combo->currentText(), "等外水准");  // "Level1 " in the file
    EXPECT_EQ(Edit(p3, 1002)->text(), "1.5");
    EXPECT_EQ(Edit(p3, 1046)->text(), "2");  // the key after "[INFO]" was not read
    Edit(p3, 1002)->setText("3.3");
    LookAt("wizard4.png");

    // Back to the file page and forward again: the lists hold each entry once, the typed values stay.
    sheet.back();
    sheet.back();
    EXPECT_EQ(sheet.currentPage(), p2);
    sheet.next();
    EXPECT_EQ(Edit(p6, 1076)->text(), "王工");
    sheet.next();
    EXPECT_EQ(Counts(p3), (std::vector<int>{7, 4, 3, 2}));
    EXPECT_EQ(Edit(p3, 1002)->text(), "3.3");

    sheet.next();
    EXPECT_EQ(sheet.currentPage(), sheet.m_Page4);
    EXPECT_TRUE(sheet.button(QWizard::FinishButton)->isVisible());
    LookAt("wizard5.png");
    sheet.back();
    Button(p3, 1047)->click();  // 默认
    EXPECT_EQ(Edit(p3, 1002)->text(), "2.5");
    sheet.next();
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    const CLsqWizardValues v = sheet.Values();
    EXPECT_EQ(v.m_Path, path);
    EXPECT_EQ(v.m_Scheme.m_Level, 2);
    EXPECT_EQ(v.m_Scheme.m_Level1, 2);
    EXPECT_EQ(v.m_Scheme.m_MO, 2.5);
    EXPECT_EQ(v.m_NetName, "城西网");
    EXPECT_EQ(v.m_Observer, "王工");
    EXPECT_TRUE(messages.empty());
}

// A header text of the file longer than a line edit holds by default (32767 characters) stands whole on
// the header page and comes back whole when the wizard is finished.
TEST_F(WizardSheet, AHeaderTextLongerThanAnEditsDefaultStaysWhole) {
    std::string name, observer;
    for (int k = 0; k < 40000; ++k) name += "网", observer += "W";
    const std::string path = dir.File("long.txt");
    testutil::WriteGbkText(path, "[NET]\nName:" + name + "\nObser:" + observer + "\n");
    sheet.next();
    ui.files = {path};
    sheet.m_Page2->m_BrowseButton->click();
    sheet.next();
    ASSERT_EQ(sheet.currentPage(), sheet.m_Page6);
    EXPECT_EQ(Edit(sheet.m_Page6, 1074)->text().size(), 40000);
    sheet.next();
    sheet.next();
    sheet.accept();
    ASSERT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(sheet.Values().m_NetName, name);
    EXPECT_EQ(sheet.Values().m_Observer, observer);
    EXPECT_TRUE(messages.empty());
}

// A file whose scheme cannot be shown as it stands: the pages show what will be used (their own values
// where the file gives one 计算方案 does not take, as opening keeps the scheme's), and the user is told;
// an unreadable file is named and keeps the pages as they were.
TEST_F(WizardSheet, PreReadProblemsAreTold) {
    testutil::WriteGbkText(dir.File("bad.txt"), "[NET]\nName:乙\n[PARA]\nLevel:9\nMS:x\nLevelTrigon:5\n");
    sheet.next();
    sheet.m_Page3->m_Level = 4;
    ui.files = {dir.File("bad.txt")};
    sheet.m_Page2->m_BrowseButton->click();
    EXPECT_EQ(sheet.m_Page3->m_Level, 4);
    EXPECT_EQ(sheet.m_Page3->m_MS, 0);
    EXPECT_EQ(sheet.m_Page3->m_LevelorAngle, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("第 4 行：项目“Level”（平面网等级）的值“9”须是 0 到 6 之间的整数，没有采用。\n"
                               "第 5 行：MS“x”不是一个数，按 0 读入。\n"
                               "第 6 行：项目“LevelTrigon”（高程测量方式）的值“5”须是 0 到 1 之间的整数，没有采用。\n"),
              std::string::npos)
        << messages[0];

    // A scheme of many bad lines: thirty are listed, then the count of all when there are more.
    for (const int bad : {30, 31, 5000}) {
        std::string many = "[PARA]\n";
        for (int i = 0; i < bad; ++i) many += "MO:x\n";
        testutil::WriteGbkText(dir.File("many.txt"), many);
        ui.files = {dir.File("many.txt")};
        messages.clear();
        sheet.m_Page2->m_BrowseButton->click();
        ASSERT_EQ(messages.size(), 1u);
        const std::string count = bad > 30 ? "……共 " + std::to_string(bad) + " 处。\n" : "";
        const std::string refused = "：项目“MO”（验前单位权中误差）的值“x”须大于 0 且不大于 60(s)，没有采用。\n";
        EXPECT_NE(messages[0].find("：\n第 2 行" + refused + "第 3 行："), std::string::npos);
        EXPECT_TRUE(messages[0].ends_with("\n第 31 行" + refused + count + "向导中显示的是实际采用的值。")) << messages[0];
    }

    ui.files = {dir.File("missing.txt")};
    sheet.m_Page2->m_BrowseButton->click();
    EXPECT_EQ(ui.boxes.size(), 1u);  // the reader's message names the file
    EXPECT_NE(ui.boxes.at(0).text.find("missing.txt"), std::string::npos);
    EXPECT_EQ(sheet.m_Page2->m_Path.toStdString(), dir.File("missing.txt"));  // still chosen
    EXPECT_EQ(sheet.m_Page6->m_NetName, "乙");
}

TEST_F(WizardSheet, SchemePageHandlersAndChecks) {
    sheet.m_Page2->SetPath("x.txt");
    sheet.next();
    sheet.next();
    sheet.next();
    CMyPropertyPage3* p = sheet.m_Page3;
    ASSERT_EQ(sheet.currentPage(), p);
    Choose(p->m_LevelCombo, 3);  // 城市一级
    EXPECT_EQ(Edit(p, 1002)->text(), "5");
    Edit(p, 1002)->setText("6.5");
    Choose(p->m_LevelCombo, 6);  // 自定义 keeps what was typed
    EXPECT_EQ(Edit(p, 1002)->text(), "6.5");

    Choose(p->m_DisMethodCombo, 2);
    EXPECT_FALSE(Edit(p, 1008)->isEnabled());
    EXPECT_FALSE(Edit(p, 1009)->isEnabled());
    EXPECT_TRUE(Edit(p, 1114)->isEnabled());
    Edit(p, 1114)->setText("4.5");
    Choose(p->m_LevelMethodCombo, 1);
    Choose(p->m_Level1Combo, 3);
    Button(p, 1123)->click();  // 对向观测

    // The tolerance multiple and the a-priori errors are checked as the scheme dialog checks them.
    Edit(p, 1046)->setText("7");
    sheet.next();
    EXPECT_EQ(sheet.currentPage(), p);
    EXPECT_EQ(messages, std::vector<std::string>{"“角度闭合差限差倍数”必须是 1 到 5 之间的整数，请重新输入！"});
    Edit(p, 1046)->setText("3");
    for (const auto& [field, text] : {std::pair{1002, "-1"}, {1002, "0"}, {1002, "61"}, {1114, "1e308"}, {1114, "-4.5"}}) {
        const QString typed = Edit(p, field)->text();
        Edit(p, field)->setText(text);
        messages.clear();
        sheet.next();
        EXPECT_EQ(sheet.currentPage(), p) << text;
        ASSERT_EQ(messages.size(), 1u) << text;
        EXPECT_EQ(QApplication::focusWidget(), Edit(p, field)) << text;
        Edit(p, field)->setText(typed);
    }
    EXPECT_EQ(messages[0], "“边长中误差(mm)”必须是 0 到 1000 之间的数，请重新输入！");
    sheet.next();
    EXPECT_EQ(sheet.currentPage(), sheet.m_Page4);
    CLsqWizardValues v = sheet.Values();
    EXPECT_EQ(v.m_Scheme.m_Level, 6);
    EXPECT_EQ(v.m_Scheme.m_MO, 6.5);
    EXPECT_EQ(v.m_Scheme.m_DisMethod, 2);
    EXPECT_EQ(v.m_Scheme.m_DisError, 4.5);
    EXPECT_EQ(v.m_Scheme.m_LevelMethod, 1);
    EXPECT_EQ(v.m_Scheme.m_Level1, 3);
    EXPECT_EQ(v.m_Scheme.m_MothedLevel, 1);
    EXPECT_EQ(v.m_Scheme.m_Limit, 3);

    // 三角高程测量 weights by distance, as in the scheme dialog.
    sheet.back();
    Button(p, 1125)->click();
    EXPECT_EQ(p->m_LevelMethodCombo->currentIndex(), 0);
    EXPECT_FALSE(p->m_LevelMethodCombo->isEnabled());
    sheet.next();
    v = sheet.Values();
    EXPECT_EQ(v.m_Scheme.m_LevelorAngle, 1);
    EXPECT_EQ(v.m_Scheme.m_LevelMethod, 0);
}

TEST_F(WizardSheet, ReductionPageUnitsAndChecks) {
    g_LR = 6378245.0;
    g_SR = 6356863.018773047;
    CLsqWizardValues preset = doc.LsqWizardPreset();
    preset.m_Path = "x.txt";
    preset.m_CoorSys = 1;
    sheet.SetValues(preset);
    for (int i = 0; i < 4; ++i) sheet.next();
    CMyPropertyPage4* p = sheet.m_Page4;
    ASSERT_EQ(sheet.currentPage(), p);
    // 概算 off: every reduction control is off.
    for (int id : {1051, 1052, 1053, 1055, 1056, 1136, 1140, 1143, 1141, 1134, 1135})
        EXPECT_FALSE(p->Control(id)->isEnabled()) << id;
    Button(p, 1016)->click();
    for (int id : {1051, 1052, 1053, 1055, 1056, 1136, 1140, 1143, 1141}) EXPECT_TRUE(p->Control(id)->isEnabled()) << id;
    // The custom axes only with 自定义.
    EXPECT_FALSE(p->Control(1134)->isEnabled());
    Button(p, 1136)->click();
    EXPECT_TRUE(p->Control(1134)->isEnabled());
    EXPECT_TRUE(p->Control(1135)->isEnabled());
    EXPECT_EQ(Edit(p, 1134)->text(), "6378245");
    // The default 1013.2 hPa is shown as 760.204 mmHg and, untouched, comes back exactly.
    EXPECT_EQ(Edit(p, 1143)->text(), "760.204");
    EXPECT_EQ(Edit(p, 1060)->text(), "25");

    Button(p, 1052)->setChecked(true);  // 高斯改化: the axes are used and must be an ellipsoid
    Edit(p, 1135)->setText("6400000");
    sheet.accept();
    EXPECT_NE(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(messages.back(), kEllipsoidErrorText);
    Edit(p, 1135)->setText("abc");
    sheet.accept();
    EXPECT_EQ(messages.back(), "“椭球短半轴半径(m)”必须是一个数，请重新输入！");
    Edit(p, 1135)->setText("6356000");
    Edit(p, 1151)->setText("700");
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    const CLsqWizardValues v = sheet.Values();
    EXPECT_EQ(v.m_Budgetary, 1);
    EXPECT_EQ(v.m_GaoSiCure, 1);
    EXPECT_EQ(v.m_CoorSys, 3);
    EXPECT_EQ(v.m_LR, 6378245.0);
    EXPECT_EQ(v.m_SR, 6356000);
    EXPECT_EQ(v.m_AriPressure, preset.m_AriPressure);
    EXPECT_EQ(v.m_AriPressure0, 700);
}
