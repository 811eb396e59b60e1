// The station and observation panes on a running main window: typing a network from nothing, the
// commit rules of both lists, deletions while a point or observation is current, the observation formats,
// moving across stations with Up and Down, the format of a project file, the misclosure list, the
// pane's menu, every example shown in the panes, and window commands that meet an open cell.
#include "DocUi.h"
#include "GeneratedNetwork.h"
#include "Gfxinedit.h"
#include "ObserView.h"
#include "ShellFixture.h"
#include "MisclosurePage.h"
#include "StationView.h"
#include "ViewTransform.h"
#include "breskView.h"
#include "resource.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QDir>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QMessageBox>
#include <QTableWidget>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <deque>
#include <filesystem>

namespace {

constexpr unsigned kSelectFocus = GFXIS_SELECTED | GFXIS_FOCUSED;

// Types text into a widget: ASCII as keys, other characters as an input method commits them.
void TypeInto(QWidget* w, const QString& text) {
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClicks(w, QString(ch));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QCoreApplication::sendEvent(w, &commit);
        }
    }
}

void Flush() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class PaneTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        frame = Start();
        frame->showNormal();
        frame->resize(1280, 800);
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        doc = theApp.Document();
        stations = g_StationView->m_StationList;
        obsList = g_ObserView->m_ObserList;
        onDialog = [this](QDialog& d) {
            if (auto* box = qobject_cast<QMessageBox*>(&d)) {
                boxes.push_back(box->text().toStdString());
                boxIcons.push_back(box->icon());
                if (box->standardButtons() & QMessageBox::Yes) {
                    QMessageBox::StandardButton a = QMessageBox::Yes;
                    if (!answers.empty()) {
                        a = answers.front();
                        answers.pop_front();
                    }
                    return int(a);
                }
                return int(QMessageBox::Ok);
            }
            if (auto* fd = qobject_cast<QFileDialog*>(&d)) {
                if (file.empty()) return int(QDialog::Rejected);
                fd->selectFile(QString::fromStdString(file));
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        };
    }

    // Points with the given names, each observing the next one; the lists filled again.
    void Points(const std::vector<std::string>& names) {
        doc->m_Stations.clear();
        for (size_t i = 0; i < names.size(); ++i) {
            CStation st;
            st.m_Name = names[i];
            st.m_X = 1000.0 + i;
            CObservation o;
            o.m_Target = names[(i + 1) % names.size()];
            o.m_Distance = o.m_RedDistance = 100.0 + i;
            st.m_Obs.push_back(o);
            doc->m_Stations.push_back(st);
        }
        g_StationView->FillStationList();
        doc->SetModifiedFlag(false);
    }
    void Select(CGfxListCtrl* list, int row) {
        list->SetItemState(row, kSelectFocus, kSelectFocus);
        Flush();
    }
    // Opens the cell's editor as the list does, replaces its text by typing (Delete for an empty text)
    // and ends the edit with Enter. The selection stays where it is, so an edit of a row that is not
    // the current one shows where the edit lands.
    void Edit(CGfxListCtrl* list, int row, int col, const QString& text) {
        list->setFocus(Qt::OtherFocusReason);
        list->m_CurColumn = col;
        CGfxInEdit* editor = list->EditCell(row, col, false);
        ASSERT_NE(editor, nullptr) << row << "," << col;
        editor->selectAll();
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        else
            TypeInto(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        Flush();
    }
    void Key(int key) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
        Flush();
    }
    void Type(const QString& text) { TypeInto(QApplication::focusWidget(), text); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const CStation& st : doc->m_Stations) names.push_back(st.m_Name);
        return names;
    }
    std::vector<QString> Headings(CGfxListCtrl* list) const {
        std::vector<QString> h;
        for (int i = 0; i < list->GetColumnCount(); ++i) h.push_back(list->GetColumnHeading(i));
        return h;
    }

    CMainFrame* frame = nullptr;
    CBreskDoc* doc = nullptr;
    CGfxListCtrl* stations = nullptr;
    CGfxListCtrl* obsList = nullptr;
    std::vector<std::string> boxes;
    std::vector<QMessageBox::Icon> boxIcons;
    std::deque<QMessageBox::StandardButton> answers;
    std::string file;
};

TEST_F(PaneTest, NetworkTypedFromNothingIsSavedAndReadBack) {
    ASSERT_EQ(stations->GetItemCount(), 1);
    // The points, typed cell after cell with Tab as a surveyor does.
    QRect cell;
    auto clickCell = [&](CGfxListCtrl* list, int row, int col) {
        list->GetCellRect(row, col, cell);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        Flush();
    };
    clickCell(stations, 0, 1);
    Key(Qt::Key_Return);
    Type("K1");
    Key(Qt::Key_Tab);
    Type("11");
    Key(Qt::Key_Tab);
    Type("3000.125");
    Key(Qt::Key_Tab);
    Type("5000.5");
    Key(Qt::Key_Tab);
    Type("50.25");
    Key(Qt::Key_Return);
    EXPECT_EQ(stations->GetItemCount(), 2);
    EXPECT_EQ(stations->GetItemText(1, 0), "002");
    EXPECT_EQ(g_ObserView->m_StationEdit->text(), "K1");
    EXPECT_EQ(g_StationView->m_CurStation, 0);
    for (const char* name : {"K2", "城西3"}) {
        const int row = stations->GetItemCount() - 1;
        Edit(stations, row, CStationView::ColName, QString::fromUtf8(name));
    }
    Edit(stations, 1, CStationView::ColType, "10");
    Edit(stations, 1, CStationView::ColX, "3400");
    Edit(stations, 1, CStationView::ColY, "5900");
    Edit(stations, 2, CStationView::ColInstHeight, "1.55");
    Edit(stations, 2, CStationView::ColEccAngle, "30.152");
    ASSERT_EQ(stations->GetItemCount(), 4);
    EXPECT_TRUE(boxes.empty());

    // The observations of K1 in the first format, then of 城西3 as levelling.
    Select(stations, 0);
    Edit(obsList, 0, 1, "K2");
    Edit(obsList, 0, 3, "984.886");
    Edit(obsList, 1, 1, QString::fromUtf8("城西3"));
    Edit(obsList, 1, 2, "47.3012");
    Edit(obsList, 1, 3, "520.114");
    Edit(obsList, 1, 4, "-1.234");
    EXPECT_EQ(obsList->GetItemCount(), 3);
    Select(stations, 2);
    EXPECT_EQ(g_ObserView->m_StationEdit->text(), QString::fromUtf8("城西3"));
    g_ObserView->m_FormatCombo->setCurrentIndex(4);  // (4)水准: distance, height difference
    Edit(obsList, 0, 1, "K1");
    Edit(obsList, 0, 2, "520.114");
    Edit(obsList, 0, 3, "1.234");
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(doc->IsModified());

    file = dir.File("typed.txt");
    EXPECT_TRUE(Run(ID_FILE_SAVE_AS_DATA));
    EXPECT_FALSE(doc->IsModified());

    // Read back by the open command into the panes.
    doc->m_Stations.clear();
    EXPECT_TRUE(Run(ID_FILE_OPEN_DATA));
    ASSERT_EQ(Names(), (std::vector<std::string>{"K1", "K2", "城西3"}));
    const CStation& k1 = doc->m_Stations[0];
    EXPECT_EQ(k1.m_Type, 11);
    EXPECT_DOUBLE_EQ(k1.m_X, 3000.125);
    EXPECT_DOUBLE_EQ(k1.m_Y, 5000.5);
    EXPECT_DOUBLE_EQ(k1.m_H, 50.25);
    EXPECT_EQ(doc->m_Stations[1].m_Type, 10);
    EXPECT_DOUBLE_EQ(doc->m_Stations[1].m_X, 3400);
    EXPECT_DOUBLE_EQ(doc->m_Stations[2].m_InstHeight, 1.55);
    EXPECT_DOUBLE_EQ(doc->m_Stations[2].m_EccAngle, 30.152);
    ASSERT_EQ(k1.m_Obs.size(), 2u);
    EXPECT_EQ(k1.m_Obs[0].m_Target, "K2");
    EXPECT_DOUBLE_EQ(k1.m_Obs[0].m_Distance, 984.886);
    EXPECT_EQ(k1.m_Obs[1].m_Target, "城西3");
    EXPECT_DOUBLE_EQ(k1.m_Obs[1].m_Direction, 47.3012);
    EXPECT_DOUBLE_EQ(k1.m_Obs[1].m_Distance, 520.114);
    EXPECT_DOUBLE_EQ(k1.m_Obs[1].m_HeightDiff, -1.234);
    ASSERT_EQ(doc->m_Stations[2].m_Obs.size(), 1u);
    EXPECT_DOUBLE_EQ(doc->m_Stations[2].m_Obs[0].m_Distance, 520.114);
    EXPECT_DOUBLE_EQ(doc->m_Stations[2].m_Obs[0].m_HeightDiff, 1.234);
    EXPECT_EQ(doc->m_Format, 4);
    EXPECT_EQ(g_ObserView->m_FormatCombo->currentIndex(), 4);
    EXPECT_EQ(stations->GetItemText(2, 1), QString::fromUtf8("城西3"));
    EXPECT_EQ(stations->GetItemText(2, 8), "30.152000");
    EXPECT_EQ(stations->GetItemText(3, 0), "004");
}

// A window command while a cell is open, as a new user meets it: a second click opens the name cell,
// "AA" is typed and Ctrl+S pressed on the editor. The cell is committed first, as Enter would, and the
// project is saved with it; a value the cell refuses shows its message, and nothing is saved. The
// toolbar's button, a pick from the menu, Ctrl+O and closing the window meet an open cell the same way.
TEST_F(PaneTest, WindowCommandsCommitTheOpenCellFirst) {
    auto openCell = [&](int row, int col) {
        QRect cell;
        stations->GetCellRect(row, col, cell);
        QTest::mouseClick(stations->viewport(), Qt::LeftButton, {}, cell.center());
        Flush();
        QTest::mouseClick(stations->viewport(), Qt::LeftButton, {}, cell.center());
        Flush();
        return stations->GetInPlaceEdit();
    };
    const std::string path = dir.File("cell.txt");
    auto saved = [&] { return testutil::ReadBytes(path); };
    file = path;
    CGfxInEdit* editor = openCell(0, CStationView::ColName);
    ASSERT_NE(editor, nullptr);
    TypeInto(editor, "AA");
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    Flush();
    EXPECT_EQ(stations->GetInPlaceEdit(), nullptr);
    EXPECT_EQ(Names(), std::vector<std::string>{"AA"});
    EXPECT_FALSE(doc->IsModified());
    EXPECT_NE(saved().find("AA,"), std::string::npos);
    EXPECT_TRUE(boxes.empty());

    // A type the cell refuses: its message, the editor closed, nothing saved.
    const std::string before = saved();
    editor = openCell(0, CStationView::ColType);
    ASSERT_NE(editor, nullptr);
    TypeInto(editor, "7");
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    Flush();
    EXPECT_EQ(boxes, std::vector<std::string>{"格式为00或01或10或11"});
    EXPECT_EQ(stations->GetInPlaceEdit(), nullptr);
    EXPECT_TRUE(doc->IsModified()) << "typing marked the project; the save did not run";
    EXPECT_EQ(saved(), before);
    boxes.clear();

    // The toolbar's save button, and 保存 picked from the 文件 menu.
    QWidget* saveButton = frame->m_ToolBar->widgetForAction(Action(ID_FILE_SAVE_DATA));
    ASSERT_NE(saveButton, nullptr);
    editor = openCell(1, CStationView::ColName);
    ASSERT_NE(editor, nullptr);
    TypeInto(editor, "BB");
    QTest::mouseClick(saveButton, Qt::LeftButton);
    Flush();
    EXPECT_EQ(Names(), (std::vector<std::string>{"AA", "BB"}));
    EXPECT_NE(saved().find("BB,"), std::string::npos);
    QMenu* fileMenu = nullptr;
    for (QAction* top : frame->menuBar()->actions())
        if (top->menu() && top->menu()->actions().contains(Action(ID_FILE_SAVE_DATA))) fileMenu = top->menu();
    ASSERT_NE(fileMenu, nullptr);
    editor = openCell(2, CStationView::ColName);
    ASSERT_NE(editor, nullptr);
    TypeInto(editor, "CC");
    fileMenu->popup(frame->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fileMenu));
    EXPECT_NE(stations->GetInPlaceEdit(), nullptr) << "the menu leaves the cell open";
    QTest::mouseClick(fileMenu, Qt::LeftButton, {}, fileMenu->actionGeometry(Action(ID_FILE_SAVE_DATA)).center());
    Flush();
    EXPECT_EQ(Names(), (std::vector<std::string>{"AA", "BB", "CC"}));
    EXPECT_NE(saved().find("CC,"), std::string::npos);
    EXPECT_FALSE(doc->IsModified());

    // Ctrl+O: the typed name goes in first, so the project is offered for saving with it, then opened.
    editor = openCell(3, CStationView::ColName);
    ASSERT_NE(editor, nullptr);
    TypeInto(editor, "DD");
    QTest::keyClick(editor, Qt::Key_O, Qt::ControlModifier);
    Flush();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front(), "将改动保存到" + path + "?");
    EXPECT_EQ(Names(), (std::vector<std::string>{"AA", "BB", "CC", "DD"})) << "read back from the saved file";

    // Closing the window with a refused value open keeps it open; with a good one it saves and closes.
    boxes.clear();
    editor = openCell(0, CStationView::ColType);
    ASSERT_NE(editor, nullptr);
    TypeInto(editor, "7");
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(boxes, std::vector<std::string>{"格式为00或01或10或11"});
    boxes.clear();
    editor = openCell(4, CStationView::ColName);
    ASSERT_NE(editor, nullptr);
    TypeInto(editor, "EE");
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(boxes, std::vector<std::string>{"将改动保存到" + path + "?"});
    EXPECT_NE(saved().find("EE,"), std::string::npos);
}

// One finished edit of a station cell per row: the box shown, what the cell shows and what the point
// holds afterwards. Rows 0 and 1 are the points "A" (type 11, X 7.25, eccentric angle 30.1520) and "B"
// (type 10); row 2 is the entry row.
TEST_F(PaneTest, StationCellCommits) {
    struct Case {
        int row, col;
        const char* typed;
        const char* box;   // "" for none
        const char* cell;  // the cell afterwards
        double value;      // the point's field afterwards (NAN: not checked)
        bool direct = false;  // put into the editor as it stands, past the key filter
    };
    const char* const typeBox = "格式为00或01或10或11";
    const char* const eccBox = "不是有效的角度（度.分秒，分和秒都须小于60），数据未被接受！";
    const std::string e1 = std::string("“30.6000”") + eccBox, e2 = std::string("“30.0075”") + eccBox,
                      e3 = std::string("“-1.60”") + eccBox;
    // Text pasted long is quoted short: forty characters and the length of the whole.
    const std::string longText = std::string(100, '1') + "-", longAngle = "30.6" + std::string(100, '0');
    const std::string longBox = "“" + std::string(40, '1') + "…（共 101 个字符）”不是有效的数字，数据未被接受！",
                      longAngleBox = "“30.6" + std::string(36, '0') + "…（共 104 个字符）”" + eccBox;
    const Case cases[] = {
        // A type that is none of the four: a message, and the point keeps its type (a known point
        // never becomes a new one).
        {0, CStationView::ColType, "99", typeBox, "11", 11},
        {0, CStationView::ColType, "1.5", typeBox, "11", 11},
        {0, CStationView::ColType, "5", typeBox, "11", 11},
        {1, CStationView::ColType, "abc", typeBox, "10", 10, true},
        {0, CStationView::ColType, "01", "", "01", 1},
        {0, CStationView::ColType, "10", "", "10", 10},
        {1, CStationView::ColType, "11", "", "11", 11},
        {0, CStationView::ColType, "00", "", "00", 0},
        {0, CStationView::ColType, "", "", "00", 0},
        {0, CStationView::ColX, "123.45", "", "123.4500", 123.45},
        {0, CStationView::ColY, "-0.5", "", "-0.5000", -0.5},
        {0, CStationView::ColH, "", "", "0.0000", 0},
        {0, CStationView::ColInstHeight, "1.6", "", "1.6000", 1.6},
        {0, CStationView::ColEccDistance, "0.012", "", "0.0120", 0.012},
        {0, CStationView::ColEccAngle, "45.5959", "", "45.595900", 45.5959},
        // An eccentric angle with 60 or more minutes or seconds: a message, and the point keeps its angle.
        {0, CStationView::ColEccAngle, "30.6000", e1.c_str(), "30.152000", 30.152},
        {0, CStationView::ColEccAngle, "30.0075", e2.c_str(), "30.152000", 30.152},
        {0, CStationView::ColEccAngle, "-1.60", e3.c_str(), "30.152000", 30.152},
        // Text that is no number: a message, and the point keeps its value.
        {0, CStationView::ColX, "1-2", "“1-2”不是有效的数字，数据未被接受！", "7.2500", 7.25},
        {0, CStationView::ColX, ".", "“.”不是有效的数字，数据未被接受！", "7.2500", 7.25},
        {0, CStationView::ColX, longText.c_str(), longBox.c_str(), "7.2500", 7.25},
        {0, CStationView::ColEccAngle, longAngle.c_str(), longAngleBox.c_str(), "30.152000", 30.152},
        // A value in the entry row, which has no name: refused, nothing created.
        {2, CStationView::ColX, "5", "测站点名不能为空，数据未被接受！", "", NAN},
        // Names the project file could not hold are refused where they are typed.
        {0, CStationView::ColName, "A,B", "名称中不能含有逗号“,”！", "A", NAN},
        {2, CStationView::ColName, " P", "名称的首尾不能有空格！", "", NAN},
        {0, CStationView::ColName, "北山", "", "北山", NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in column " + std::to_string(c.col));
        Points({"A", "B"});
        doc->m_Stations[0].m_X = 7.25;
        doc->m_Stations[0].m_Type = 11;
        doc->m_Stations[0].m_EccAngle = 30.152;
        doc->m_Stations[1].m_Type = 10;
        doc->m_ApproxReady = 1;
        boxes.clear();
        if (c.direct) {
            stations->setFocus(Qt::OtherFocusReason);
            CGfxInEdit* editor = stations->EditCell(c.row, c.col, false);
            ASSERT_NE(editor, nullptr);
            editor->setText(QString::fromUtf8(c.typed));
            QTest::keyClick(editor, Qt::Key_Return);
            Flush();
        } else {
            Edit(stations, c.row, c.col, QString::fromUtf8(c.typed));
        }
        EXPECT_EQ(boxes, *c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
        EXPECT_EQ(stations->GetItemText(c.row, c.col), QString::fromUtf8(c.cell));
        ASSERT_EQ(doc->m_Stations.size(), 2u);
        EXPECT_EQ(stations->GetItemCount(), 3);
        const CStation& st = doc->m_Stations[c.row < 2 ? c.row : 0];
        const double field[] = {0, 0, double(st.m_Type), st.m_X, st.m_Y, st.m_H, st.m_InstHeight, st.m_EccDistance,
                                st.m_EccAngle};
        if (!std::isnan(c.value)) {
            EXPECT_DOUBLE_EQ(field[c.col], c.value);
        }
        if (c.col == CStationView::ColName && c.row == 0) {
            EXPECT_EQ(st.m_Name, c.cell);
        }
        // Typing marks the document modified; a committed edit also sends the approximations to be
        // computed again, a refused one leaves them. A refused text that was not typed changes nothing.
        EXPECT_EQ(doc->IsModified(), !c.direct);
        EXPECT_EQ(doc->m_ApproxReady, c.direct || *c.box ? 1 : 0);
        // After a message the list has the focus and the row is selected.
        if (*c.box) {
            EXPECT_TRUE(stations->GetItemState(c.row, GFXIS_SELECTED));
        }
    }
}

// A number or angle cell left holding only blanks is an empty value, 0, as an emptied cell is, in both
// panes; blanks around a number are no part of it. (The cell editor lets no blank into a number cell; the
// commit takes the cell's text whatever put it there.)
TEST_F(PaneTest, ACellOfBlanksIsAnEmptyValue) {
    struct Case {
        bool observation;
        int col;
        const char* text;
        const char* cell;
        double value;
    };
    const Case cases[] = {
        {false, CStationView::ColX, "   ", "0.0000", 0},
        {false, CStationView::ColX, " \t ", "0.0000", 0},
        {false, CStationView::ColEccAngle, "  ", "0.000000", 0},
        {false, CStationView::ColX, " 12.5 ", "12.5000", 12.5},
        {true, 2, "   ", "0.000000", 0},  // 方向值, an angle
        {true, 3, "\t", "0.0000", 0},     // 观测边长
        {true, 3, " 7.25", "7.2500", 7.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.observation ? "observation" : "station") + " column " + std::to_string(c.col) +
                     " \"" + c.text + "\"");
        Points({"A", "B"});
        CStation& a = doc->m_Stations[0];
        a.m_X = 7.5;
        a.m_EccAngle = 30.152;
        a.m_Obs[0].m_Direction = a.m_Obs[0].m_RedDirection = 45.3;
        g_StationView->FillStationList();
        Select(stations, 0);
        boxes.clear();
        CGfxListCtrl* list = c.observation ? obsList : stations;
        Select(list, 0);
        // The cell as the editor hands it over, and its commit.
        const QString old = list->GetItemText(0, c.col);
        ASSERT_TRUE(list->SetItemText(0, c.col, QString::fromUtf8(c.text)));
        if (c.observation)
            g_ObserView->OnEndCellEdit(list->GetDlgCtrlID(), 0, c.col, old);
        else
            g_StationView->OnEndCellEdit(list->GetDlgCtrlID(), 0, c.col, old);
        Flush();
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? std::string() : boxes[0]);
        EXPECT_EQ(list->GetItemText(0, c.col), QString::fromUtf8(c.cell));
        const CObservation& o = doc->m_Stations[0].m_Obs[0];
        const double got = c.observation ? (c.col == 2 ? o.m_Direction : o.m_Distance)
                                         : (c.col == CStationView::ColX ? doc->m_Stations[0].m_X : doc->m_Stations[0].m_EccAngle);
        EXPECT_EQ(got, c.value);
    }
}

// A surveyor types a row as in a spreadsheet, with real keys and Enter between the values, after one
// click on the row's name cell: each value lands in its own cell, in the observation pane and in the
// station pane alike.
TEST_F(PaneTest, TypingRunsFromCellToCellWithEnter) {
    Points({"A", "B"});
    Select(stations, 0);
    auto click = [&](CGfxListCtrl* list, int row, int col) {
        QRect cell;
        list->GetCellRect(row, col, cell);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        Flush();
    };
    // Keys go where the window sends them: to the widget with the keyboard focus, through the shortcuts.
    auto type = [&](const char* text) {
        QTest::keyClicks(static_cast<QWidget*>(nullptr), QString::fromUtf8(text));
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        Flush();
    };
    ASSERT_EQ(g_ObserView->m_FormatCombo->currentIndex(), 0);
    click(obsList, 1, 1);  // A's entry row
    ASSERT_EQ(obsList->GetInPlaceEdit(), nullptr);
    type("N1");
    QTest::keyClicks(static_cast<QWidget*>(nullptr), "250.0");
    testutil::GrabShown(*g_ObserView, "typing-opens-the-cell");
    QTest::keyClicks(static_cast<QWidget*>(nullptr), "000");
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
    type("150");
    testutil::GrabShown(*g_ObserView, "typing-row-done");
    ASSERT_EQ(doc->m_Stations[0].m_Obs.size(), 2u);
    const CObservation& o = doc->m_Stations[0].m_Obs[1];
    EXPECT_EQ(o.m_Target, "N1");
    EXPECT_EQ(o.m_Direction, 250.0);
    EXPECT_EQ(o.m_RedDirection, 250.0);
    EXPECT_EQ(o.m_Distance, 150.0);
    EXPECT_EQ(o.m_HeightDiff, 0.0);
    EXPECT_EQ(obsList->GetItemText(1, 2), "250.000000");
    EXPECT_EQ(obsList->GetItemText(1, 3), "150.0000");
    EXPECT_EQ(obsList->m_CurColumn, 4);

    click(stations, 2, CStationView::ColName);  // the entry row
    for (const char* value : {"K9", "11", "3000.5", "4000.25"}) type(value);
    ASSERT_EQ(Names(), (std::vector<std::string>{"A", "B", "K9"}));
    const CStation& k9 = doc->m_Stations[2];
    EXPECT_EQ(k9.m_Type, 11);
    EXPECT_EQ(k9.m_X, 3000.5);
    EXPECT_EQ(k9.m_Y, 4000.25);
    EXPECT_TRUE(boxes.empty());

    // The row-number column takes nothing typed; a character with Ctrl or Alt reaches the window's
    // shortcuts and opens no cell.
    click(stations, 0, CStationView::ColNumber);
    QTest::keyClicks(static_cast<QWidget*>(nullptr), "7");
    Flush();
    EXPECT_EQ(stations->GetInPlaceEdit(), nullptr);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "K9"}));
    click(stations, 0, CStationView::ColX);
    dialogs.clear();
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_S, Qt::ControlModifier);
    Flush();
    EXPECT_EQ(dialogs, std::vector<std::string>{"另存为"});
    EXPECT_EQ(stations->GetInPlaceEdit(), nullptr);
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_F, Qt::AltModifier);
    Flush();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions().contains(Action(ID_FILE_OPEN_DATA)));
    menu->close();
    Flush();
    EXPECT_EQ(stations->GetInPlaceEdit(), nullptr);
    EXPECT_DOUBLE_EQ(doc->m_Stations[0].m_X, 1000);
}

TEST_F(PaneTest, TypingMarksTheDocumentEditedAndResultsStale) {
    Points({"A"});
    doc->m_ApproxReady = 1;
    doc->m_PlaneM0 = 1.2;
    stations->setFocus();
    Select(stations, 0);
    CGfxInEdit* editor = stations->EditCell(0, CStationView::ColX, false);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "9");
    // Typing makes the project modified (closing now asks about it); the results wait for the commit.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->m_ApproxReady, 1);
    EXPECT_TRUE(doc->HasPlaneResult());
    // Esc ends the edit without a change: the approximations and the results stand.
    QTest::keyClick(editor, Qt::Key_Escape);
    Flush();
    EXPECT_DOUBLE_EQ(doc->m_Stations[0].m_X, 1000);
    EXPECT_EQ(doc->m_ApproxReady, 1);
    EXPECT_TRUE(doc->HasPlaneResult());
    // The same typing committed with Enter is an edit of the data.
    editor = stations->EditCell(0, CStationView::ColX, false);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "9");
    QTest::keyClick(editor, Qt::Key_Return);
    Flush();
    EXPECT_NE(doc->m_Stations[0].m_X, 1000);
    EXPECT_EQ(doc->m_ApproxReady, 0);
    EXPECT_FALSE(doc->HasPlaneResult());
}

// A list scrolled sideways (to the coordinates, by typing or by its bar) shows the next project from its
// first column: after 新建 and after opening a file.
TEST_F(PaneTest, AnotherProjectShowsTheListsFromTheirFirstColumn) {
    frame->resize(640, 480);
    testutil::WriteGbkText(dir.File("net.txt"), SampleProject());
    for (const int command : {ID_FILE_NEW_DATA, ID_FILE_OPEN_DATA}) {
        SCOPED_TRACE(command == ID_FILE_NEW_DATA ? "新建" : "打开");
        ASSERT_TRUE(doc->OpenDataFile(dir.File("net.txt")));
        Flush();
        Select(stations, 0);
        for (CGfxListCtrl* list : {stations, obsList}) {
            QScrollBar* bar = list->horizontalScrollBar();
            ASSERT_GT(bar->maximum(), 0) << "the list fits its pane: nothing to scroll";
            bar->setValue(bar->maximum());
        }
        file = dir.File("net.txt");
        Run(command);
        Flush();
        EXPECT_EQ(stations->horizontalScrollBar()->value(), 0);
        EXPECT_EQ(obsList->horizontalScrollBar()->value(), 0);
        EXPECT_EQ(stations->GetColumnHeading(0), QStringLiteral("序号"));
    }
}

// A project of 100,000 points, the first of them a station of 100,000 observations: the number column
// of each list shows the number of its last row, the entry row, whole.
TEST_F(PaneTest, RowNumbersOfAHundredThousandShowWhole) {
    doc->m_Stations = gen::Make(100000, 1).stations;
    doc->m_Stations[0].m_Obs.resize(100000, doc->m_Stations[0].m_Obs.front());
    g_StationView->FillStationList();
    Select(stations, 0);
    for (CGfxListCtrl* list : {stations, obsList}) {
        const int last = list->GetItemCount();
        ASSERT_EQ(last, 100001);
        const QString number = list->GetItemText(last - 1, 0);
        EXPECT_EQ(number, QStringLiteral("100001"));
        EXPECT_LE(QFontMetrics(list->GetListFont()).horizontalAdvance(number) + 4, list->GetColumnWidth(0));
    }
}

TEST_F(PaneTest, CellsLeftUnchangedKeepTheirFullValue) {
    Points({"A"});
    doc->m_Stations[0].m_X = 1234.567891;
    doc->m_Stations[0].m_Obs[0].m_Direction = 12.3456789;
    Select(stations, 0);
    for (CGfxListCtrl* list : {stations, obsList}) {
        list->setFocus();
        Select(list, 0);
        CGfxInEdit* editor = list->EditCell(0, list == stations ? CStationView::ColX : 2, false);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        Flush();
    }
    EXPECT_DOUBLE_EQ(doc->m_Stations[0].m_X, 1234.567891);
    EXPECT_DOUBLE_EQ(doc->m_Stations[0].m_Obs[0].m_Direction, 12.3456789);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(boxes.empty());
}

// The angle cells show a value typed with more decimals than they show rounded with the carry
// (92°59'59.9999" as 93.000000, never 92.596000), a value the data check refuses as it stands, and
// keep the stored value when left unchanged.
TEST_F(PaneTest, AngleCellsCarryAtSixtySeconds) {
    struct Case {
        double value;
        const char* shown;
    } cases[] = {
        {92.5959999, "93.000000"}, {359.59599999, "360.000000"}, {-1.5959996, "-2.000000"},
        {-0.0000001, "0.000000"},  {92.5959994, "92.595999"},    {92.596, "92.596000"},
    };
    Points({"A", "B"});
    Select(stations, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CStation& st = doc->m_Stations[0];
        st.m_EccAngle = c.value;
        CObservation& o = st.m_Obs[0];
        o.m_Direction = o.m_RedDirection = o.m_VertAngle = o.m_RedVertAngle = c.value;
        o.m_TargetEccAngle = o.m_ZeroDirAngle = c.value;
        EXPECT_EQ(stations->GetItemText(0, CStationView::ColEccAngle), c.shown);
        for (int column : {2, 5, 8, 9}) EXPECT_EQ(obsList->GetItemText(0, column), c.shown) << column;
    }
    doc->m_Stations[0].m_Obs[0].m_Direction = 92.5959999;
    obsList->setFocus();
    Select(obsList, 0);
    CGfxInEdit* editor = obsList->EditCell(0, 2, false);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "93.000000");
    QTest::keyClick(editor, Qt::Key_Return);
    Flush();
    EXPECT_EQ(doc->m_Stations[0].m_Obs[0].m_Direction, 92.5959999);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PaneTest, DuplicateNamesGetAFreeAutomaticName) {
    // A project saved after an earlier run already holds the first automatic name.
    Points({"A", "Bresk1"});
    Edit(stations, 2, CStationView::ColName, "A");
    EXPECT_EQ(boxes, std::vector<std::string>{"测站点名重复,改为:\"Bresk2\""});
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "Bresk1", "Bresk2"}));
    EXPECT_EQ(stations->GetItemText(2, 1), "Bresk2");
    EXPECT_EQ(g_ObserView->m_StationEdit->text(), "Bresk2");
    // Renaming a point to a name in use; the count goes on.
    Edit(stations, 0, CStationView::ColName, "Bresk1");
    EXPECT_EQ(boxes.back(), "测站点名重复,改为:\"Bresk3\"");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Bresk3", "Bresk1", "Bresk2"}));
    // A name of its own is taken as typed.
    boxes.clear();
    Edit(stations, 0, CStationView::ColName, "A");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(doc->m_Stations[0].m_Name, "A");
}

// Deleting points and observations while one is current: later edits land on the record the user sees.
TEST_F(PaneTest, DeletionsKeepTheCurrentRecords) {
    Points({"A", "B", "C", "D", "E"});
    Select(stations, 3);
    ASSERT_EQ(g_ObserView->m_StationEdit->text(), "D");

    // No keeps the point and its name.
    answers = {QMessageBox::No};
    Edit(stations, 1, CStationView::ColName, "");
    EXPECT_EQ(boxes, std::vector<std::string>{"确实要删除这行数据吗？"});
    EXPECT_EQ(boxIcons.back(), QMessageBox::Question);
    EXPECT_EQ(stations->GetItemText(1, 1), "B");
    EXPECT_EQ(doc->m_Stations.size(), 5u);

    // Yes removes the point above the current one; D stays current.
    Select(stations, 3);
    answers = {QMessageBox::Yes};
    Edit(stations, 1, CStationView::ColName, "");
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C", "D", "E"}));
    EXPECT_EQ(stations->GetItemCount(), 5);
    EXPECT_EQ(stations->GetItemText(1, 0), "002");
    EXPECT_EQ(stations->GetItemText(3, 1), "E");
    EXPECT_EQ(stations->GetItemText(4, 0), "005");

    Select(stations, 2);
    ASSERT_EQ(g_StationView->m_CurStation, 2);
    // Deleting a row through the pane while D is current (as the delete command does).
    ASSERT_TRUE(g_StationView->DeleteStationRow(0));
    EXPECT_EQ(g_StationView->m_CurStation, 1);
    EXPECT_EQ(g_ObserView->m_StationEdit->text(), "D");
    Edit(obsList, 0, 3, "77.5");
    EXPECT_DOUBLE_EQ(doc->m_Stations[1].m_Obs[0].m_Distance, 77.5);
    EXPECT_EQ(doc->m_Stations[1].m_Name, "D");

    // Deleting the current point leaves no current station; the observation list refuses values.
    answers = {QMessageBox::Yes};
    Edit(stations, 1, CStationView::ColName, "");
    EXPECT_EQ(Names(), (std::vector<std::string>{"C", "E"}));
    EXPECT_EQ(g_StationView->m_CurStation, -1);
    EXPECT_EQ(g_ObserView->m_StationEdit->text(), "");
    EXPECT_EQ(obsList->GetItemCount(), 1);
    boxes.clear();
    Edit(obsList, 0, 1, "X");
    EXPECT_EQ(boxes, std::vector<std::string>{"无测站点！"});
    EXPECT_EQ(obsList->GetItemText(0, 1), "");
    EXPECT_EQ(doc->m_Stations[0].m_Obs.size(), 1u);
    EXPECT_EQ(doc->m_Stations[1].m_Obs.size(), 1u);

    // Observations: appended, the one above the edited row deleted, the next edit on the right one.
    Select(stations, 1);
    Edit(obsList, 1, 1, "C");
    Edit(obsList, 2, 1, "F");
    ASSERT_EQ(doc->m_Stations[1].m_Obs.size(), 3u);
    Select(obsList, 2);
    answers = {QMessageBox::No};
    boxes.clear();
    Edit(obsList, 0, 1, "");
    EXPECT_EQ(boxes, std::vector<std::string>{"确实要删除这行数据吗？"});
    EXPECT_EQ(boxIcons.back(), QMessageBox::NoIcon);
    EXPECT_EQ(doc->m_Stations[1].m_Obs.size(), 3u);
    answers = {QMessageBox::Yes};
    Edit(obsList, 0, 1, "");
    ASSERT_EQ(doc->m_Stations[1].m_Obs.size(), 2u);
    EXPECT_EQ(obsList->GetItemText(0, 1), "C");
    EXPECT_EQ(obsList->GetItemText(1, 0), "002");
    EXPECT_EQ(obsList->GetItemText(2, 0), "003");
    Edit(obsList, 1, 3, "12.5");
    EXPECT_EQ(doc->m_Stations[1].m_Obs[1].m_Target, "F");
    EXPECT_DOUBLE_EQ(doc->m_Stations[1].m_Obs[1].m_Distance, 12.5);
    EXPECT_DOUBLE_EQ(doc->m_Stations[1].m_Obs[0].m_Distance, 0);

    // A value without a target name, and a value that is no number.
    boxes.clear();
    Edit(obsList, 2, 2, "5");
    Edit(obsList, 1, 3, "4-");
    EXPECT_EQ(boxes, (std::vector<std::string>{"照准点名不能为空，数据未被接受！", "“4-”不是有效的数字，数据未被接受！"}));
    EXPECT_EQ(doc->m_Stations[1].m_Obs.size(), 2u);
    EXPECT_DOUBLE_EQ(doc->m_Stations[1].m_Obs[1].m_Distance, 12.5);
    EXPECT_EQ(obsList->GetItemText(1, 3), "12.5000");
}

// The quantity the observation list's display index stands for in each format, as the format table
// gives it (display index 0 is the row number, 1 the target name).
enum class Qty { None, Direction, Distance, HeightDiff, VertAngle, TargetHeight, EccDistance, EccAngle, ZeroDir };
Qty QuantityAt(int format, int display) {
    auto in = [format](std::initializer_list<int> set) { return std::find(set.begin(), set.end(), format) != set.end(); };
    switch (display) {
    case 2: return in({0, 1, 2, 6, 7}) ? Qty::Direction : Qty::Distance;
    case 3: return in({0, 1, 6, 7}) ? Qty::Distance : Qty::HeightDiff;
    case 4: return in({0, 6, 7}) ? Qty::HeightDiff : Qty::VertAngle;
    case 5: return format == 5 ? Qty::TargetHeight : in({0, 7}) ? Qty::VertAngle : Qty::None;
    case 6: return Qty::TargetHeight;
    case 7: return Qty::EccDistance;
    case 8: return Qty::EccAngle;
    case 9: return Qty::ZeroDir;
    default: return Qty::None;
    }
}

TEST_F(PaneTest, ObservationFormatsColumnsAndCommits) {
    const std::vector<std::vector<const char*>> headings = {
        {"序号", "照准名", "方向值", "观测边长", "高差", "垂直角", "觇标高", "偏心距", "偏心角", "零方向角"},
        {"序号", "照准名", "方向值", "观测边长"},
        {"序号", "照准名", "方向值"},
        {"序号", "照准名", "观测边长"},
        {"序号", "照准名", "观测边长", "高差"},
        {"序号", "照准名", "观测边长", "高差", "垂直角", "觇标高"},
        {"序号", "照准名", "方向值", "观测边长", "高差"},
        {"序号", "照准名", "方向值", "观测边长", "高差", "垂直角", "觇标高"},
    };
    QComboBox* combo = g_ObserView->m_FormatCombo;
    ASSERT_EQ(combo->count(), 8);
    EXPECT_EQ(combo->itemText(7), "(7)三角高程导线");
    for (int f = 0; f < 8; ++f) {
        SCOPED_TRACE("format " + std::to_string(f));
        Points({"S", "T"});
        Select(stations, 0);
        combo->setCurrentIndex(f);
        EXPECT_EQ(doc->m_Format, f);
        std::vector<QString> expected;
        for (const char* h : headings[f]) expected.push_back(QString::fromUtf8(h));
        ASSERT_EQ(Headings(obsList), expected);
        for (int d = 2; d < obsList->GetColumnCount(); ++d) {
            SCOPED_TRACE("display index " + std::to_string(d));
            CObservation before = doc->m_Stations[0].m_Obs[0];
            const double v = 10 * f + d + 0.125;
            Edit(obsList, 0, d, QString::number(v, 'f', 3));
            const CObservation& o = doc->m_Stations[0].m_Obs[0];
            // The field named by the format table takes the value, its reduced copy too; nothing else
            // changes.
            switch (QuantityAt(f, d)) {
            case Qty::Direction: before.m_Direction = before.m_RedDirection = v; break;
            case Qty::Distance: before.m_Distance = before.m_RedDistance = v; break;
            case Qty::HeightDiff: before.m_HeightDiff = before.m_RedHeightDiff = v; break;
            case Qty::VertAngle: before.m_VertAngle = before.m_RedVertAngle = v; break;
            case Qty::TargetHeight: before.m_TargetHeight = v; break;
            case Qty::EccDistance: before.m_TargetEccDistance = v; break;
            case Qty::EccAngle: before.m_TargetEccAngle = v; break;
            case Qty::ZeroDir: before.m_ZeroDirAngle = v; break;
            case Qty::None: ADD_FAILURE() << "no quantity at this display index"; break;
            }
            auto expectFields = [&] {
                const double got[] = {o.m_Direction,    o.m_RedDirection,      o.m_Distance,       o.m_RedDistance,
                                      o.m_HeightDiff,   o.m_RedHeightDiff,     o.m_VertAngle,      o.m_RedVertAngle,
                                      o.m_TargetHeight, o.m_TargetEccDistance, o.m_TargetEccAngle, o.m_ZeroDirAngle,
                                      o.m_SlopeDist};
                const double want[] = {before.m_Direction,    before.m_RedDirection,      before.m_Distance,
                                       before.m_RedDistance,  before.m_HeightDiff,        before.m_RedHeightDiff,
                                       before.m_VertAngle,    before.m_RedVertAngle,      before.m_TargetHeight,
                                       before.m_TargetEccDistance, before.m_TargetEccAngle, before.m_ZeroDirAngle,
                                       before.m_SlopeDist};
                for (size_t k = 0; k < std::size(got); ++k) EXPECT_EQ(got[k], want[k]) << "field " << k;
            };
            expectFields();
            // The cell shows the value as its column formats it (four decimals for lengths).
            const Qty q = QuantityAt(f, d);
            const bool length = q == Qty::Distance || q == Qty::HeightDiff || q == Qty::EccDistance;
            EXPECT_EQ(obsList->GetItemText(0, d), QString::number(v, 'f', length ? 4 : 6));
            // A ddd.mmss angle of 70 minutes is refused with a message; the observation keeps its value
            // and the cell shows it again.
            if (q == Qty::Direction || q == Qty::VertAngle || q == Qty::EccAngle || q == Qty::ZeroDir) {
                Edit(obsList, 0, d, "123.7000");
                EXPECT_EQ(boxes, std::vector<std::string>{
                                     "“123.7000”不是有效的角度（度.分秒，分和秒都须小于60），数据未被接受！"});
                boxes.clear();
                expectFields();
                EXPECT_EQ(obsList->GetItemText(0, d), QString::number(v, 'f', 6));
            }
        }
        // The entry row: a target name creates an observation with every value 0.
        Edit(obsList, 1, 1, "S");
        ASSERT_EQ(doc->m_Stations[0].m_Obs.size(), 2u);
        const CObservation& added = doc->m_Stations[0].m_Obs[1];
        EXPECT_EQ(added.m_Direction + added.m_Distance + added.m_HeightDiff + added.m_VertAngle, 0);
        EXPECT_EQ(obsList->GetItemText(2, 0), "003");
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PaneTest, UpAndDownMoveAcrossStations) {
    Points({"A", "B", "C"});
    doc->m_Stations[0].m_Obs.push_back(doc->m_Stations[0].m_Obs[0]);  // A: two observations
    doc->m_Stations[1].m_Obs.clear();                                   // B: none
    g_StationView->FillStationList();
    Select(stations, 0);
    obsList->setFocus();
    Select(obsList, 2);  // A's entry row
    Key(Qt::Key_Down);
    EXPECT_EQ(stations->GetSelectionMark(), 1);
    EXPECT_EQ(g_ObserView->m_StationEdit->text(), "B");
    EXPECT_EQ(obsList->GetFocusedItem(), 0);
    Key(Qt::Key_Down);  // B has only its entry row: on to C
    EXPECT_EQ(stations->GetSelectionMark(), 2);
    Key(Qt::Key_Up);  // back to B, whose list has only the entry row
    EXPECT_EQ(stations->GetSelectionMark(), 1);
    EXPECT_EQ(obsList->GetFocusedItem(), 0);
    Key(Qt::Key_Up);  // to A, on its last observation
    EXPECT_EQ(stations->GetSelectionMark(), 0);
    EXPECT_EQ(g_ObserView->m_StationEdit->text(), "A");
    EXPECT_EQ(obsList->GetFocusedItem(), 1);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);  // first station, first row: nothing beyond the list's own move
    EXPECT_EQ(stations->GetSelectionMark(), 0);
    EXPECT_EQ(obsList->GetFocusedItem(), 0);

    // Down at the end of the last point's list reaches the station entry row (no station), and no
    // further.
    Select(stations, 2);
    obsList->setFocus();
    Select(obsList, 1);
    Key(Qt::Key_Down);
    EXPECT_EQ(stations->GetSelectionMark(), 3);
    EXPECT_EQ(g_StationView->m_CurStation, -1);
    EXPECT_EQ(g_ObserView->m_StationEdit->text(), "");
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(stations->GetSelectionMark(), 3);
    EXPECT_EQ(stations->GetItemCount(), 4);
}

TEST_F(PaneTest, ProjectFormatSelectsTheColumns) {
    const std::string path = dir.File("f.txt");
    auto open = [&](const char* format) {
        testutil::WriteGbkText(path, std::string("[PARA]\nFormat:") + format +
                                         "\n[STATION]\nA,10,100,200,\nB,00,,,\n[OBSER]\nA,B,0,150.5\n");
        file = path;
        EXPECT_TRUE(Run(ID_FILE_OPEN_DATA));
    };
    open("3");
    EXPECT_EQ(g_ObserView->m_FormatCombo->currentIndex(), 3);
    EXPECT_EQ(Headings(obsList), (std::vector<QString>{"序号", "照准名", "观测边长"}));
    Select(stations, 0);
    EXPECT_EQ(obsList->GetItemText(0, 2), "150.5000");
    // A number that is no format is not taken (opening names its line): the format and its columns stay.
    open("9");
    EXPECT_EQ(g_ObserView->m_FormatCombo->currentIndex(), 3);
    EXPECT_EQ(Headings(obsList), (std::vector<QString>{"序号", "照准名", "观测边长"}));
    EXPECT_EQ(doc->m_Format, 3);
    g_ObserView->m_FormatCombo->setCurrentIndex(2);
    EXPECT_EQ(doc->m_Format, 2);
    EXPECT_EQ(Headings(obsList), (std::vector<QString>{"序号", "照准名", "方向值"}));
}

// The height difference cells show what was observed, never what the trigonometric heighting computed
// from it; a typed one stays as typed, counts until the heighting runs again, and is what the file keeps.
TEST_F(PaneTest, HeightDifferenceCellsShowWhatWasObserved) {
    const std::string path = dir.File("trig.txt");
    testutil::WriteBytes(path, testutil::ReadBytes(testutil::SourcePath("tests/data/trig_reciprocal.txt")));
    file = path;
    ASSERT_TRUE(Run(ID_FILE_OPEN_DATA));
    // (5)三角高程: 序号, 照准名, 观测边长, 高差, 垂直角, 觇标高.
    ASSERT_EQ(g_ObserView->m_FormatCombo->currentIndex(), 5);
    const CObservation& ab = doc->m_Stations[0].m_Obs[0];
    const CObservation& ba = doc->m_Stations[1].m_Obs[0];
    // B's own sight to A, as the heighting computes it (0.42·D²/R for curvature and refraction); A has no
    // instrument height, so the pair is A's observed 5.830 and this sight, averaged into ±5.8409.
    const double D = ba.m_Distance;
    const double hBA = std::tan(CBreskDoc::DmsToRad(ba.m_VertAngle)) * D + 0.42 * D * D / 6370000 +
                       doc->m_Stations[1].m_InstHeight - ba.m_TargetHeight;
    ASSERT_NE(hBA, 0);
    EXPECT_NEAR(ab.WorkingHeightDiff(), 5.8409, 1e-12);
    EXPECT_NEAR(ba.WorkingHeightDiff(), -5.8409, 1e-12);
    struct Cell {
        int station, row;
        const char* shown;
    } cells[] = {{0, 0, "5.8300"}, {1, 0, "0.0000"}, {2, 1, "2.1000"}};
    for (const Cell& c : cells) {
        Select(stations, c.station);
        EXPECT_EQ(obsList->GetItemText(c.row, 3), c.shown) << c.station << "," << c.row;
    }

    Select(stations, 0);
    Edit(obsList, 0, 3, "5.835");
    EXPECT_EQ(ab.m_HeightDiff, 5.835);
    EXPECT_EQ(ab.WorkingHeightDiff(), 5.835);
    EXPECT_EQ(doc->m_ApproxReady, 0);
    ASSERT_TRUE(Run(ID_CALC_APPROX_COORD));
    EXPECT_NEAR(ab.WorkingHeightDiff(), std::round((5.835 - hBA) / 2 * 1e4) / 1e4, 1e-12);
    EXPECT_EQ(ab.m_HeightDiff, 5.835);
    Select(stations, 1);
    Select(stations, 0);
    EXPECT_EQ(obsList->GetItemText(0, 3), "5.8350");
    ASSERT_TRUE(Run(ID_FILE_SAVE_DATA));
    EXPECT_NE(testutil::ReadBytes(path).find("A,B,,800.000000,5.835000,,0.251500,1.500000,,,\r\nB,A,,800.000000,,,"),
              std::string::npos);
    EXPECT_TRUE(boxes.empty()) << boxes[0];
}

// A coordinate typed for a point whose type marks it unknown is filed as typed, in place of what the
// file gave there (a cleared cell files nothing); the approximations' working values are never filed,
// and a known point files its value itself.
TEST_F(PaneTest, CoordinatesTypedForPointsOfUnknownTypeAreFiledAsTyped) {
    const std::string path = dir.File("kept.txt");
    testutil::WriteGbkText(path, "[STATION]\nA,10,1000,2000\nB,00,1500.25,2000.75,66.6\nC,00\nD,10,1000,2600\n"
                                 "[OBSER]\nA,B,0,600\nA,C,30,500\nA,D,60,600\nD,B,0,600\nD,C,40,500\n");
    file = path;
    ASSERT_TRUE(Run(ID_FILE_OPEN_DATA));
    Edit(stations, 1, CStationView::ColX, "1600");  // over the file's 1500.25
    Edit(stations, 1, CStationView::ColH, "");      // the file's 66.6 cleared
    Edit(stations, 2, CStationView::ColY, "2300.5");  // where the file had nothing
    Edit(stations, 3, CStationView::ColX, "1000.5");  // a known point
    ASSERT_TRUE(Run(ID_CALC_APPROX_COORD));         // working values for B and C
    ASSERT_TRUE(Run(ID_FILE_SAVE_DATA));
    const std::string saved = testutil::ReadBytes(path);
    for (const char* line : {"\r\nB,00,1600.000000,2000.75,,", "\r\nC,00,,2300.500000,,", "\r\nD,10,1000.500000,2600.000000,,"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
    EXPECT_TRUE(boxes.empty()) << boxes[0];
}

TEST_F(PaneTest, OpeningFitsThePointsIntoTheDrawing) {
    const std::string path = dir.File("zoom.txt");
    testutil::WriteGbkText(path, "[STATION]\nA,11,1000,2000,10\nB,11,1300,2500,11\nC,11,1100,2200,12\n");
    file = path;
    EXPECT_TRUE(Run(ID_FILE_OPEN_DATA));
    const int cx = g_BreskView->m_ClientCx, cy = g_BreskView->m_ClientCy;
    ASSERT_GT(cx, 200);
    ASSERT_GT(cy, 200);
    // Every point inside the client area, at least 50 pixels from each edge (to the pixel), and the
    // extent centred.
    int left = cx, right = 0, top = cy, bottom = 0;
    for (const CStation& st : doc->m_Stations) {
        int px = 0, py = 0;
        WorldToPixel(st.m_Y, st.m_X, &px, &py);
        left = std::min(left, px), right = std::max(right, px);
        top = std::min(top, py), bottom = std::max(bottom, py);
    }
    EXPECT_GE(left, 49);
    EXPECT_LE(right, cx - 49);
    EXPECT_GE(top, 49);
    EXPECT_LE(bottom, cy - 49);
    EXPECT_NEAR(left + right, cx, 2);
    EXPECT_NEAR(top + bottom, cy, 2);
    EXPECT_TRUE(left <= 51 || top <= 51);  // the tighter direction has 50 pixels free
    EXPECT_EQ(g_PrevViewScale, 0.5f);

    // A view too small for the margins still gets a usable transform.
    g_BreskView->m_ClientCx = 100;
    g_BreskView->m_ClientCy = 80;
    DocUi().Notify(DocEvent::ZoomToAll);
    EXPECT_TRUE(std::isfinite(g_ViewScale));
    EXPECT_FLOAT_EQ(g_ViewScale, 5.0f);  // 500 m east over 100 px against 300 m north over 80 px
    EXPECT_TRUE(std::isfinite(g_ViewLeft) && std::isfinite(g_ViewTop));
}

TEST_F(PaneTest, MisclosureRowsSelectTheirCondition) {
    std::vector<CMisclosureRow> rows(3);
    rows[0] = {{"1", " 3.2", "6", "9.8"}, 0, 1};
    rows[1] = {{"2", "-12.0", "5", "8.9"}, 1, 2};
    rows[2] = {{"error", "", "", ""}, 2, 3};
    g_StationView->FillMisclosureList(rows);
    DocUi().Notify(DocEvent::MisclosureMode);
    QTableWidget* list = g_StationView->m_MisclosureList;
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->item(1, 1)->text(), "-12.0");
    EXPECT_EQ(list->item(2, 0)->text(), "error");
    EXPECT_FALSE(list->item(2, 0)->icon().isNull());
    EXPECT_EQ(list->horizontalHeaderItem(2)->text(), "权倒数");

    g_SelectedLoop = 0;
    list->selectRow(1);
    EXPECT_EQ(g_SelectedLoop, 2);
    EXPECT_EQ(g_StationView->m_LastLoop, 2);
    // A click on the row handled last changes nothing; another row is selected.
    g_SelectedLoop = 0;
    g_StationView->OnClickMisclosureList(1);
    EXPECT_EQ(g_SelectedLoop, 0);
    g_StationView->OnClickMisclosureList(2);
    EXPECT_EQ(g_SelectedLoop, 3);
    // A row that stands for no condition is not selected as one.
    rows[0].m_Tag = 0;
    g_StationView->FillMisclosureList(rows);
    g_SelectedLoop = 0;
    list->selectRow(0);
    EXPECT_EQ(g_SelectedLoop, 0);
    // Refilling the station list empties the misclosure list.
    DocUi().Notify(DocEvent::FillStationList);
    EXPECT_EQ(list->rowCount(), 0);
    DocUi().Notify(DocEvent::DataEntryMode);
}

// F2 lists the document's rows, icons included, and a new project empties the list.
TEST_F(PaneTest, MisclosureCommandFillsTheList) {
    file = testutil::SourcePath("examples/traverse.txt");
    ASSERT_TRUE(Run(ID_FILE_OPEN_DATA));
    ASSERT_TRUE(Run(ID_CALC_MISCLOSURE));
    QTableWidget* list = g_StationView->m_MisclosureList;
    const std::vector<CMisclosureRow>& rows = doc->m_MisclosureRows;
    ASSERT_FALSE(rows.empty());
    ASSERT_EQ(list->rowCount(), static_cast<int>(rows.size()));
    for (int r = 0; r < list->rowCount(); ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_EQ(list->item(r, c)->text().toStdString(), rows[r].m_Text[c]) << r;
        EXPECT_EQ(list->item(r, 0)->icon().isNull(), rows[r].m_Image < 0) << r;
    }
    EXPECT_TRUE(list->isVisible());

    // Selecting a row shows that condition's page in the observation pane; the pane's menu switches
    // the page to the gross-error check of the same condition.
    CMisclosurePage* page = g_ObserView->m_Page;
    EXPECT_TRUE(page->isVisible());
    list->selectRow(0);
    EXPECT_EQ(g_SelectedLoop, 1);
    EXPECT_EQ(page->SelectedLoop(), 1);
    g_ObserView->OnObserPlaneErrorCheck();
    EXPECT_EQ(page->DrawMode(), 1);
    g_ObserView->OnObserMisclosureInfo();
    EXPECT_EQ(page->DrawMode(), 0);

    ASSERT_TRUE(Run(ID_FILE_NEW_DATA));
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(page->SelectedLoop(), 0);
}

// A right click on the page, anywhere in the room it shows, opens the pane's menu of the two pages.
TEST_F(PaneTest, RightClickOnThePageOpensThePanesMenu) {
    file = testutil::SourcePath("examples/traverse.txt");
    ASSERT_TRUE(Run(ID_FILE_OPEN_DATA));
    ASSERT_TRUE(Run(ID_CALC_MISCLOSURE));
    g_StationView->m_MisclosureList->selectRow(0);
    QWidget* paper = g_ObserView->m_Page->viewport();
    const QPoint at(paper->width() / 2, paper->height() - 5);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, paper->mapToGlobal(at));
    QCoreApplication::sendEvent(paper, &click);
    QMenu* menu = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) menu = m;
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions()[0]->text(), "平面查错");
    menu->actions()[0]->trigger();
    EXPECT_EQ(g_ObserView->m_Page->DrawMode(), 1);
    menu->close();
}

TEST_F(PaneTest, PaneMenuSwitchesTheConditionPage) {
    std::unique_ptr<QMenu> menu(g_ObserView->CreateContextMenu(nullptr));
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "平面查错");
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), "闭合差信息");
    actions[0]->trigger();
    EXPECT_EQ(g_ObserView->m_DrawMode, 1);
    actions[2]->trigger();
    EXPECT_EQ(g_ObserView->m_DrawMode, 0);
    g_ObserView->m_DrawMode = 1;
    DocUi().Notify(DocEvent::ContentsDeleted);
    EXPECT_EQ(g_ObserView->m_DrawMode, 0);
}

// Each example opened by the open command: the station list shows its points, and the station with
// the most observations, selected, shows them in the observation list above its entry row.
TEST_F(PaneTest, EveryExampleShowsItsPointsAndAStationsObservations) {
    int examples = 0;
    for (const auto& e : std::filesystem::directory_iterator(testutil::SourcePath("examples"))) {
        if (e.path().extension() != ".txt") continue;
        ++examples;
        SCOPED_TRACE(e.path().string());
        file = e.path().string();
        ASSERT_TRUE(Run(ID_FILE_OPEN_DATA));
        const int points = static_cast<int>(doc->m_Stations.size());
        ASSERT_EQ(stations->GetItemCount(), points + 1);
        int row = 0;
        for (int i = 0; i < points; ++i) {
            EXPECT_EQ(stations->GetItemText(i, CStationView::ColName).toStdString(), doc->m_Stations[i].m_Name);
            if (doc->m_Stations[i].m_Obs.size() > doc->m_Stations[row].m_Obs.size()) row = i;
        }
        const std::vector<CObservation>& obs = doc->m_Stations[row].m_Obs;
        ASSERT_GE(obs.size(), 2u);
        Select(stations, row);
        EXPECT_EQ(g_ObserView->m_StationEdit->text().toStdString(), doc->m_Stations[row].m_Name);
        ASSERT_EQ(obsList->GetItemCount(), static_cast<int>(obs.size()) + 1);
        for (size_t k = 0; k < obs.size(); ++k)
            EXPECT_EQ(obsList->GetItemText(static_cast<int>(k), 1).toStdString(), obs[k].m_Target) << k;
    }
    EXPECT_GE(examples, 4);
}

}  // namespace
