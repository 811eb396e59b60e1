// 文件/平差向导... from the menu: the document's command runs the real wizard through the seam.
#include "MyPropertyPage1.h"
#include "MyPropertySheet.h"
#include "Gbk.h"
#include "ShellFixture.h"
#include "StationView.h"
#include "resource.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

TEST_F(ShellTest, WizardCommandOpensAdjustsAndWritesTheChosenFile) {
    Start();
    const std::string path = dir.File("net.txt");
    testutil::WriteGbkText(path, SampleProject());
    std::vector<std::string> boxes;
    // Each modal dialog passes through this handler: a file dialog is given the written path and
    // accepted, a message box is recorded and dismissed, the wizard sheet is driven page by page,
    // and any other dialog is rejected.
    onDialog = [&](QDialog& d) {
        if (auto* fd = qobject_cast<QFileDialog*>(&d)) {
            fd->selectFile(QString::fromStdString(path));
            return int(QDialog::Accepted);
        }
        if (auto* box = qobject_cast<QMessageBox*>(&d)) {
            boxes.push_back(box->text().toStdString());
            return int(QMessageBox::Ok);
        }
        auto* sheet = qobject_cast<CMyPropertySheet*>(&d);
        if (!sheet) return int(QDialog::Rejected);
        sheet->show();
        sheet->next();
        // Browsing opens a file dialog, which comes back through this same handler and receives
        // the path.
        sheet->m_Page2->m_BrowseButton->click();
        sheet->next();
        // The header page shows the file's header; the user adds the organisation.
        EXPECT_EQ(qobject_cast<QLineEdit*>(sheet->m_Page6->Control(1074))->text(), "城西控制网");
        qobject_cast<QLineEdit*>(sheet->m_Page6->Control(1080))->setText("测绘院");
        sheet->next();
        sheet->next();
        sheet->accept();
        return sheet->result();
    };
    EXPECT_TRUE(Action(ID_FILE_LSQ_WIZARD)->isEnabled());
    EXPECT_TRUE(Run(ID_FILE_LSQ_WIZARD));
    // The streamed message reads boxes.front() only when the expectation fails, so the vector is
    // never empty there.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    CBreskDoc* doc = theApp.Document();
    ASSERT_EQ(doc->m_Stations.size(), 5u);
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(doc->m_NetProperty.m_Organ, "测绘院");
    EXPECT_TRUE(doc->HasPlaneResult());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(g_StationView->m_StationList->GetItemCount(), 6);
    // The organisation must reach the file as GBK bytes with a CRLF line ending.
    EXPECT_NE(testutil::ReadBytes(path).find(bresk::Utf8ToGbk("Organ:测绘院\r\n")), std::string::npos);

    // Cancelled: nothing changes.
    testutil::WriteGbkText(path, "[STATION]\nQ,10,1,2,\n");
    onDialog = [](QDialog&) { return int(QDialog::Rejected); };
    EXPECT_TRUE(Run(ID_FILE_LSQ_WIZARD));
    EXPECT_EQ(doc->m_Stations.size(), 5u);
}
