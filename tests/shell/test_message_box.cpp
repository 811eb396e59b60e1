// Every message box lies whole on the screen, its buttons in view and its whole text within reach, however
// long the text: the document's notes and questions and the controls' own boxes. ctest runs this on Qt's
// offscreen screen as it comes and on screens of 1024x768 and 1366x768 (the offscreen platform's
// configuration file). With BRESK_GRAB_DIR set, every box looked at is saved there.
#include "MessageBox.h"
#include "QtDocUi.h"
#include "ShellFixture.h"
#include "TextFit.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <cmath>
#include <iostream>

namespace {

// The note shown when a project opens with problem lines: the file's name, then n lines of about 100
// characters, Chinese and the line's own text.
QString ReadingNote(int n) {
    QString text = QStringLiteral("文件“/home/测量/2024/白云寺至青龙岗四等附合导线.txt”中以下各行有问题，请检查数据：\n");
    for (int i = 0; i < n; ++i)
        text += QStringLiteral("第 %1 行：“导%2,,188.112540,286.417200,,,,,,,”照准点名为空，已忽略；距离“286.4172米”不是数，按 0 读入\n")
                    .arg(40 + i).arg(i + 1);
    return text + QStringLiteral("除注明“保存时原样保留”的以外，这些行在保存时不能照原样写回文件；保存到这个文件前会再询问。\n");
}

QString ShortLines(int n) {
    QString text;
    for (int i = 0; i < n; ++i) text += QStringLiteral("第 %1 行：照准点名为空\n").arg(i + 1);
    return text;
}

struct TextCase {
    const char* name;
    QString text;
    bool measured;  // a plain QMessageBox is quick enough to show it, for comparison
};

const std::vector<TextCase>& Texts() {
    static const std::vector<TextCase> texts = {
        {"short", QStringLiteral("请先进行平差！"), true},
        {"notes30", ReadingNote(30), true},
        // A line of 200 KB that has no place to break, between two of Chinese.
        {"line200k", QStringLiteral("第 7 行：“") + QString(200000, QLatin1Char('7')) + QStringLiteral("”不是数"), false},
        {"lines600", ShortLines(600), true},
        {"rich", QStringLiteral("<p>") + ReadingNote(30).replace(QLatin1Char('\n'), QStringLiteral("</p><p>")) +
                     QStringLiteral("</p>"),
         true},
    };
    return texts;
}

struct ButtonsCase {
    const char* name;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
    int count;
};
const ButtonsCase kButtons[] = {
    {"ok", QMessageBox::Ok, QMessageBox::Warning, 1},
    {"yesno", QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, 2},
    {"yesnocancel", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question, 3},
};

// The widget a key typed into the box goes to.
QWidget* KeyTarget(QWidget& box) { return box.focusWidget() ? box.focusWidget() : &box; }
// The button that has the focus in the box, by its text.
QString Focused(QWidget& box) {
    auto* button = qobject_cast<QAbstractButton*>(box.focusWidget());
    return button ? button->text() : QStringLiteral("(no button)");
}

// What the box shows once shown: its place and size, the button with the focus, the result of a key.
struct Shown {
    QRect geometry;
    QString focused;
    int result = -1;
};

class MessageBoxFit : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        frame = Start();
        ASSERT_NE(frame, nullptr);
        // As the program starts: the main window fills the screen.
        frame->showMaximized();
        QCoreApplication::processEvents();
        area = frame->screen()->availableGeometry();
    }

    // A plain QMessageBox as Qt shows it, for comparison; key closes it.
    Shown Plain(const QString& text, const ButtonsCase& b, Qt::Key key) {
        QMessageBox box(b.icon, QStringLiteral("读取数据文件"), text, b.buttons, frame);
        box.show();
        QCoreApplication::processEvents();
        Shown shown{box.geometry(), Focused(box)};
        if (!area.contains(box.frameGeometry())) shown.geometry = QRect();  // it does not fit
        QTest::keyClick(KeyTarget(box), key);
        shown.result = box.result();
        return shown;
    }

    CMainFrame* frame = nullptr;
    QRect area;
};

// The box of each text with each set of buttons, shown over the main window: its frame lies on the
// screen, every button lies in it and shows, the text is whole and the view's scroll bars reach all of
// it, the box is laid out without a misfit; a box Qt's own would show whole is that box, in its place;
// the focus and the results of Enter and Escape are those of Qt's box.
TEST_F(MessageBoxFit, EveryBoxLiesOnTheScreenWithItsButtonsAndItsWholeText) {
    std::cout << "screen " << area.width() << "x" << area.height() << "\n";
    for (const TextCase& t : Texts()) {
        for (const ButtonsCase& b : kButtons) {
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
                const std::string name = std::string(t.name) + "-" + b.name + (key == Qt::Key_Return ? "-enter" : "-escape");
                SCOPED_TRACE(name);
                // Qt's box with a short text for the keys, with this text for the size where it is quick.
                const Shown plain = Plain(t.measured ? t.text : QStringLiteral("请先进行平差！"), b, key);
                Shown shown;
                qint64 took = 0;
                bresk::SetModalRunner([&](QDialog& d) {
                    auto* box = qobject_cast<bresk::CMessageBox*>(&d);
                    if (!box) {
                        ADD_FAILURE() << "not the application's box";
                        return int(QDialog::Rejected);
                    }
                    QElapsedTimer timer;
                    timer.start();
                    box->show();
                    QCoreApplication::processEvents();
                    took = timer.elapsed();
                    shown.geometry = box->geometry();
                    shown.focused = Focused(*box);

                    EXPECT_TRUE(area.contains(box->frameGeometry()))
                        << "frame " << box->frameGeometry().x() << "," << box->frameGeometry().y() << " "
                        << box->frameGeometry().width() << "x" << box->frameGeometry().height();
                    EXPECT_EQ(box->buttons().size(), b.count);
                    for (QAbstractButton* button : box->buttons()) {
                        EXPECT_TRUE(button->isVisible()) << button->text().toStdString();
                        EXPECT_TRUE(box->rect().contains(QRect(button->mapTo(box, QPoint(0, 0)), button->size())))
                            << button->text().toStdString();
                    }
                    EXPECT_EQ(box->text(), t.text);
                    if (QTextBrowser* view = box->TextView(); view && view->isVisible()) {
                        const QTextDocument* doc = view->document();
                        QTextDocument read;
                        read.setHtml(t.text);
                        EXPECT_EQ(doc->toPlainText(), Qt::mightBeRichText(t.text) ? read.toPlainText() : t.text);
                        EXPECT_GE(view->verticalScrollBar()->maximum() + view->viewport()->height(),
                                  std::ceil(doc->size().height()));
                        EXPECT_GE(view->horizontalScrollBar()->maximum() + view->viewport()->width(),
                                  std::floor(doc->idealWidth()));
                        EXPECT_TRUE(box->rect().contains(QRect(view->mapTo(box, QPoint(0, 0)), view->size())));
                    }
                    const QStringList misfits = textfit::Misfits(*box);
                    EXPECT_TRUE(misfits.isEmpty()) << misfits.join(QLatin1Char('\n')).toStdString();
                    const QByteArray dir = qgetenv("BRESK_GRAB_DIR");
                    if (!dir.isEmpty() && key == Qt::Key_Return)
                        box->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(
                            QStringLiteral("box-%1x%2-%3.png").arg(area.width()).arg(area.height()).arg(QString::fromStdString(name))));

                    QTest::keyClick(KeyTarget(*box), key);
                    EXPECT_FALSE(box->isVisible());
                    return box->result();
                });
                shown.result = bresk::RunMessageBox(frame, t.text, QStringLiteral("读取数据文件"), b.buttons, b.icon);
                std::cout << name << ": " << shown.geometry.width() << "x" << shown.geometry.height() << "+"
                          << shown.geometry.x() << "+" << shown.geometry.y() << " shown in " << took << " ms\n";
                if (t.measured && plain.geometry.isValid()) {
                    EXPECT_EQ(shown.geometry, plain.geometry);
                }
                EXPECT_EQ(shown.focused, plain.focused);
                EXPECT_EQ(shown.result, plain.result);
            }
        }
    }
}

// The text can be selected and copied, whether the box shows it in its label or in the view: the whole of
// it selected, Ctrl+C puts it on the clipboard as it reads.
TEST_F(MessageBoxFit, TheTextIsSelectedAndCopiedAsFromTheLabel) {
    for (const QString& text : {QStringLiteral("请先进行平差！"), ReadingNote(30)}) {
        QGuiApplication::clipboard()->clear();
        bresk::SetModalRunner([&](QDialog& d) {
            auto* box = qobject_cast<bresk::CMessageBox*>(&d);
            if (!box) return int(QDialog::Rejected);
            box->show();
            QCoreApplication::processEvents();
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            QTextBrowser* view = box->TextView();
            QWidget* shows = view && view->isVisible() ? static_cast<QWidget*>(view) : label;
            // Qt's box of 30 notes is taller than any screen the tests run on.
            EXPECT_EQ(shows == view, text.size() > 100);
            EXPECT_EQ(shows->focusPolicy(), label->focusPolicy());
            if (!(label->textInteractionFlags() & Qt::TextSelectableByMouse)) return int(QMessageBox::Ok);
            // The user's click puts the focus there; the selection spans the text.
            shows->setFocus(Qt::MouseFocusReason);
            if (shows == view)
                view->selectAll();
            else
                label->setSelection(0, int(text.size()));
            QTest::keyClick(shows, Qt::Key_C, Qt::ControlModifier);
            EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
            QTest::keyClick(KeyTarget(*box), Qt::Key_Return);
            return box->result();
        });
        EXPECT_EQ(bresk::MessageBox(frame, text), QMessageBox::Ok);
    }
}

// The document's messages and the controls' own boxes are the same box: a note too long for the screen
// scrolls in either, with the document's arrow over it while a computation's wait cursor is up.
TEST_F(MessageBoxFit, TheDocumentsBoxesAndTheControlsBoxesFitAlike) {
    const QString text = ReadingNote(30);
    std::vector<QSize> sizes;
    bresk::SetModalRunner([&](QDialog& d) {
        auto* box = qobject_cast<bresk::CMessageBox*>(&d);
        if (!box) return int(QDialog::Rejected);
        box->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(area.contains(box->frameGeometry()));
        EXPECT_NE(box->TextView(), nullptr);
        sizes.push_back(box->size());
        if (QGuiApplication::overrideCursor()) {
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        }
        QTest::keyClick(KeyTarget(*box), Qt::Key_Escape);
        return box->result();
    });
    EXPECT_EQ(bresk::MessageBox(frame, text, QStringLiteral("读取数据文件"), QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::Question),
              QMessageBox::No);
    CQtDocUi& ui = *theApp.Ui();
    ui.SetWaitCursor(true);
    EXPECT_EQ(ui.MessageBox(text.toStdString(), "读取数据文件", MsgButtons::YesNo, MsgIcon::Question), MsgResult::No);
    ui.SetWaitCursor(false);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0], sizes[1]);
}

}  // namespace
