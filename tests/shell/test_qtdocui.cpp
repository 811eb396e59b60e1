// The document's seam on Qt: message boxes and file dialogs as the document asks for them.
#include "ShellFixture.h"
#include "QtDocUi.h"
#include "StationView.h"
#include "breskView.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QTableWidget>

TEST(QtDocUi, FilterStrings) {
    EXPECT_EQ(CQtDocUi::ConvertFilter("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||"),
              (QStringList{"文本文件(*.txt)", "所有文件(*.*) (*)"}));
    EXPECT_EQ(CQtDocUi::ConvertFilter("模板文件|*.tem;*.txt||"), QStringList{"模板文件 (*.tem *.txt)"});
    EXPECT_TRUE(CQtDocUi::ConvertFilter("").isEmpty());
}

TEST_F(ShellTest, MessageBoxesAndFileDialogs) {
    CQtDocUi ui;
    struct Seen {
        QString title, text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    } seen{};
    int answer = QMessageBox::No;
    onDialog = [&](QDialog& d) {
        auto* box = qobject_cast<QMessageBox*>(&d);
        if (!box) return int(QDialog::Rejected);
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        return answer;
    };
    EXPECT_EQ(ui.MessageBox("将改动保存到?", "", MsgButtons::YesNoCancel, MsgIcon::Exclamation), MsgResult::No);
    EXPECT_EQ(seen.title, "QX2002");
    EXPECT_EQ(seen.text, "将改动保存到?");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    answer = QMessageBox::Ok;
    EXPECT_EQ(ui.MessageBox("x", "数据错误", MsgButtons::Ok, MsgIcon::Stop), MsgResult::Ok);
    EXPECT_EQ(seen.title, "数据错误");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    // Closed without a button: Cancel where there is one, No for a Yes/No question.
    answer = QDialog::Rejected;
    EXPECT_EQ(ui.MessageBox("x", "", MsgButtons::YesNoCancel, MsgIcon::Question), MsgResult::Cancel);
    EXPECT_EQ(ui.MessageBox("x", "", MsgButtons::YesNo, MsgIcon::Question), MsgResult::No);

    QStringList filters;
    bool saving = false;
    QString suffix;
    onDialog = [&](QDialog& d) {
        auto* fd = qobject_cast<QFileDialog*>(&d);
        if (!fd) return int(QDialog::Rejected);
        filters = fd->nameFilters();
        saving = fd->acceptMode() == QFileDialog::AcceptSave;
        suffix = fd->defaultSuffix();
        fd->selectFile(QString::fromStdString(dir.File("a.txt")));
        return int(QDialog::Accepted);
    };
    std::string chosen;
    EXPECT_TRUE(ui.FileDialog(false, "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||", "*.txt", "", chosen));
    EXPECT_EQ(chosen, dir.File("a.txt"));
    EXPECT_TRUE(saving);
    EXPECT_EQ(suffix, "txt");
    EXPECT_EQ(filters, (QStringList{"文本文件(*.txt)", "所有文件(*.*) (*)"}));
    onDialog = [](QDialog&) { return int(QDialog::Rejected); };
    chosen.clear();
    EXPECT_FALSE(ui.FileDialog(true, "文本文件(*.txt)|*.txt||", "*.txt", "", chosen));
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ShellTest, DocumentReachesThePanesThroughTheSeam) {
    Start();
    // The approximations write coordinates into the points and have the station list's cells redrawn.
    g_BreskView->GetDocument()->m_Stations.emplace_back();
    DocUi().Notify(DocEvent::FillStationList);
    g_BreskView->GetDocument()->m_Stations[0].m_X = 1234.5678;
    DocUi().SetStationCell(0, 3, "1234.5678");
    EXPECT_EQ(g_StationView->m_StationList->GetItemText(0, 3), "1234.5678");
    DocUi().SetStationCell(7, 3, "x");  // no such row: nothing
    DocUi().Notify(DocEvent::MisclosureMode);
    EXPECT_TRUE(g_StationView->m_StationList->isHidden());
    EXPECT_FALSE(g_StationView->m_MisclosureList->isHidden());
    DocUi().Notify(DocEvent::DataEntryMode);
    EXPECT_FALSE(g_StationView->m_StationList->isHidden());
    g_BreskView->m_DrawingMode = 0;
    DocUi().Notify(DocEvent::ContentsDeleted);
    EXPECT_EQ(g_BreskView->m_DrawingMode, 1);
    {
        CWaitCursor wait;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
