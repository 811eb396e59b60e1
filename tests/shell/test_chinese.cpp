// What Qt itself shows (message box buttons, file and print dialogs) is Chinese like the rest, and
// print setup offers the printers, or a PDF file when none is installed. With BRESK_GRAB_DIR set the
// dialogs are saved there as pictures to look at.
#include "ShellFixture.h"
#include "Printer.h"
#include "QtDocUi.h"
#include "resource.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// The texts on screen with a Latin word in them and no Chinese: window title, labels, buttons, group
// boxes and tooltips of the visible controls. Names, paths and patterns the user typed or chose are
// not texts of the program.
QStringList EnglishTexts(QWidget& dialog) {
    // Two or more Latin letters in a row count as a word, so an access key such as the Y in
    // "是(&Y)" is never flagged on its own.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    // Any character from the CJK Unified Ideographs block makes a text Chinese, even when it also
    // holds Latin words.
    static const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    // These names are removed before the check, so a title such as "关于 QX2002" is judged only on
    // what is left.
    static const QStringList names = {QStringLiteral("QX2002"), QStringLiteral("PDF")};
    // Removes a typed or chosen file name, for example "城西.txt" as listed in the file dialog.
    static const QRegularExpression fileName(QStringLiteral("[^\\s/]+\\.(txt|pdf)"));
    // The window title is checked whether or not the dialog is visible; its children are checked
    // only while visible.
    QStringList texts{dialog.windowTitle()};
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        // Hidden widgets are skipped, so the print dialog's options part counts only once it has
        // been opened.
        if (!w->isVisible()) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) texts << g->title();
        // Every visible widget's tooltip is checked; an empty tooltip has no word and passes.
        texts << w->toolTip();
    }
    QStringList english;
    // Each text is taken by value, so the removals below change only the copy being judged.
    for (QString t : texts) {
        for (const QString& n : names) t.remove(n);
        t.remove(fileName);
        // For example, "Cancel" is returned, while "取消" and "PDF 文件" are not.
        if (t.contains(word) && !t.contains(chinese)) english << t;
    }
    return english;
}

// Unlike testutil::GrabShown, this does not show the widget and uses the name as given, extension
// included; a failed save fails the test.
void Grab(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BRESK_GRAB_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(w.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name)));
    }
}

}  // namespace

TEST_F(ShellTest, MessageBoxButtonsAreChinese) {
    Start();
    QStringList buttons, english;
    onDialog = [&](QDialog& d) {
        auto* box = qobject_cast<QMessageBox*>(&d);
        if (!box) return int(QDialog::Rejected);
        // The modal runner stands in for running the dialog, so the box is shown here; without
        // that, every child would be skipped as hidden.
        box->show();
        for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) buttons << box->button(b)->text();
        english = EnglishTexts(*box);
        Grab(*box, "message-box.png");
        box->hide();
        return int(QMessageBox::Cancel);
    };
    theApp.Ui()->MessageBox("将改动保存到?", "", MsgButtons::YesNoCancel, MsgIcon::Exclamation);
    EXPECT_EQ(buttons, (QStringList{"是(&Y)", "否(&N)", "取消"}));
    EXPECT_TRUE(english.isEmpty()) << english.join(" | ").toStdString();
}

TEST_F(ShellTest, FileDialogsAreTitledAndLabelledInChinese) {
    Start();
    std::vector<std::pair<QString, QString>> seen;  // title, accept button
    QStringList english;
    onDialog = [&](QDialog& d) {
        auto* fd = qobject_cast<QFileDialog*>(&d);
        if (!fd) return int(QDialog::Rejected);
        // Opens the dialog in the test's folder, where 城西.txt is written below, so the listing
        // holds a real file name.
        fd->setDirectory(QString::fromStdString(dir.Path()));
        fd->show();
        // Lets the shown dialog handle its pending events before its texts and buttons are read.
        QCoreApplication::processEvents();
        auto* box = fd->findChild<QDialogButtonBox*>();
        // The accept button is looked up by the dialog's mode: Open for the open dialog, Save for
        // the save dialog.
        QPushButton* accept = box ? box->button(fd->acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open
                                                                                          : QDialogButtonBox::Save)
                                  : nullptr;
        seen.emplace_back(fd->windowTitle(), accept ? accept->text() : QString());
        english << EnglishTexts(*fd);
        Grab(*fd, fd->acceptMode() == QFileDialog::AcceptOpen ? "file-open.png" : "file-save.png");
        fd->hide();
        return int(QDialog::Rejected);
    };
    testutil::WriteGbkText(dir.File("城西.txt"), SampleProject());
    EXPECT_TRUE(Run(ID_FILE_OPEN_DATA));
    EXPECT_TRUE(Run(ID_FILE_SAVE_AS_DATA));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(QString("打开"), QString("打开(&O)")));
    EXPECT_EQ(seen[1], std::make_pair(QString("另存为"), QString("保存(&S)")));
    EXPECT_TRUE(english.isEmpty()) << english.join(" | ").toStdString();
}

TEST_F(ShellTest, PrintSetupOffersThePrinterOrAPdfFile) {
    Start();
    bool isPrintDialog = false, pageRange = true, toFile = false;
    QPrinter* printer = nullptr;
    QString ok;
    QStringList english;
    onDialog = [&](QDialog& d) {
        auto* dlg = qobject_cast<QPrintDialog*>(&d);
        if (!dlg) return int(QDialog::Rejected);
        isPrintDialog = true;
        printer = dlg->printer();
        // What to print is chosen when printing, not here.
        pageRange = dlg->testOption(QAbstractPrintDialog::PrintPageRange);
        toFile = dlg->testOption(QAbstractPrintDialog::PrintToFile);
        dlg->show();
        QCoreApplication::processEvents();
        if (auto* box = dlg->findChild<QDialogButtonBox*>()) ok = box->button(QDialogButtonBox::Ok)->text();
        english = EnglishTexts(*dlg);
        Grab(*dlg, "print-setup.png");
        // The options below, opened.
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text().startsWith(QStringLiteral("选项"))) b->click();
        // Handles the click on the options button, so the opened part is visible to the second
        // check.
        QCoreApplication::processEvents();
        // Appended, so texts from both the closed and the opened state are reported.
        english << EnglishTexts(*dlg);
        Grab(*dlg, "print-setup-options.png");
        dlg->hide();
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(Run(ID_FILE_PRINT_SETUP));
    ASSERT_TRUE(isPrintDialog);
    EXPECT_EQ(dialogs, std::vector<std::string>{"打印设置"});
    // The dialog edits the application's printer itself, not a copy of it.
    EXPECT_EQ(printer, &bresk::AppPrinter());
    EXPECT_EQ(ok, "确定");
    EXPECT_FALSE(pageRange);
    EXPECT_TRUE(toFile);
    EXPECT_TRUE(english.isEmpty()) << english.join(" | ").toStdString();
    // The PDF fallback is checked only where no printer is installed.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        EXPECT_EQ(bresk::AppPrinter().outputFormat(), QPrinter::PdfFormat);
        EXPECT_TRUE(bresk::AppPrinter().outputFileName().endsWith("/QX2002.pdf"));
    }
}

// The main window with the sample project, for a look at the whole.
TEST_F(ShellTest, MainWindowGrab) {
    // The example project is given on the command line, as a user would open it at start.
    CMainFrame* frame = Start({QString::fromStdString(testutil::SourcePath("examples/traverse.txt"))});
    frame->showNormal();
    // A fixed size, so every grab of the main window is taken at the same size.
    frame->resize(1280, 800);
    QCoreApplication::processEvents();
    Grab(*frame, "main-window.png");
    // EnglishTexts is called a second time only to build the failure message.
    EXPECT_TRUE(EnglishTexts(*frame).isEmpty()) << EnglishTexts(*frame).join(" | ").toStdString();
}
