// A grid list on a shown, active window with an owner that records everything it is asked and told.
#pragma once
#include "Gfxcolumnmanager.h"
#include "Gfxinedit.h"
#include "Gfxlistctrl.h"
#include "Gfxlisttext.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Runs what the event loop has pending, deferred deletions included.
inline void Flush() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// An owner keeping texts, recording requests (except the per-cell drawing requests unless asked),
// approvals, commits and text changes as short lines.
class RecordingOwner : public CGfxListTextData, public CGfxEditTarget {
public:
    int Answer(CGfxItemInfo* info) {
        if (info->m_Request == GFXREQ_DISPLAY) {
            if (recordDisplay) log.push_back("display " + std::to_string(info->m_Item) + "," + std::to_string(info->m_Column));
            if (displayAnswer) return displayAnswer(info);
            return 1;
        }
        if (info->m_Request == GFXREQ_APPROVE) {
            log.push_back("approve " + std::to_string(info->m_Item) + "," + std::to_string(info->m_Column) + " " +
                          info->m_Text.toStdString());
            if (!rewriteTo.isNull()) info->m_Text = rewriteTo;
            return approve ? 1 : 0;
        }
        log.push_back("request " + std::to_string(info->m_Request));
        return 0;
    }
    bool OnEndCellEdit(int listId, int row, int col, const QString& oldText) override {
        log.push_back("commit " + std::to_string(row) + "," + std::to_string(col) + " old=" + oldText.toStdString() +
                      " now=" + (list ? list->GetItemText(row, col).toStdString() : std::string()));
        if (onCommit) onCommit(row, col);
        return takeCommit;
    }
    void OnEditTextChanged(int, int row, int col) override {
        log.push_back("changed " + std::to_string(row) + "," + std::to_string(col));
    }

    CGfxListCtrl* list = nullptr;
    std::vector<std::string> log;
    bool approve = true;
    bool takeCommit = true;  // the commit's answer: false refuses the value
    QString rewriteTo;
    bool recordDisplay = false;
    std::function<int(CGfxItemInfo*)> displayAnswer;
    std::function<void(int, int)> onCommit;
};

// A list of rows x the given columns (ids in display order, widths), column 0 the row-number column and
// the rest data columns, on a top-level window that is shown and active.
class GfxListFixture : public ::testing::Test {
public:
    static constexpr int kListId = 4711;

    void Build(const std::vector<int>& ids, const std::vector<int>& widths, int rows, QSize size = QSize(420, 160)) {
        host = std::make_unique<QWidget>();
        host->resize(size);
        list = new CGfxListCtrl(host.get(), kListId);
        list->setGeometry(0, 0, size.width(), size.height());
        CGfxColumnManager* columns = list->CreateColumnManager();
        for (size_t i = 0; i < ids.size(); ++i)
            columns->AddColumn(ids[i], QStringLiteral("列%1").arg(ids[i]), QString(), GfxAlignLeft, widths[i],
                               ids[i] == 0 ? GFXCOL_ROWNUMBER : GFXCOL_DATA);
        columns->SetCurrentColumns(ids);
        list->SubclassHeader();
        list->ModifyGfxStyle(0, GFXS_OWNERBITS);
        list->ApplyColumnManager();
        list->SetListData(&owner);
        owner.list = list;
        for (int r = 0; r < rows; ++r) {
            list->InsertItem(r, QString::asprintf("%3.3d", r + 1));
            for (int c = 1; c < static_cast<int>(ids.size()); ++c)
                list->SetItemText(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
        }
        list->SetRowHeight(17);
        list->SetItemInfoCallback([this](CGfxItemInfo* info) { return owner.Answer(info); });
        registration = std::make_unique<CGfxEditTargetRegistration>(&owner, std::initializer_list<int>{kListId});
        host->show();
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        list->setFocus();
        Flush();
        owner.log.clear();
    }

    void TearDown() override {
        registration.reset();
        host.reset();
        Flush();
    }

    // The centre of a cell in the list's viewport.
    QPoint CellCentre(int row, int col) {
        QRect rect;
        list->GetCellRect(row, col, rect);
        return rect.center();
    }
    void Click(int row, int col) { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CellCentre(row, col)); }
    // Clicks the cell (its row becomes selected and the column current), then opens it with Enter, all
    // its text selected.
    CGfxInEdit* Open(int row, int col) {
        Click(row, col);
        if (list->GetInPlaceEdit()) Key(Qt::Key_Escape);
        Key(Qt::Key_Return);
        return list->GetInPlaceEdit();
    }
    void Key(int key, Qt::KeyboardModifiers mods = {}) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : list, static_cast<Qt::Key>(key), mods);
        Flush();
    }
    // Types the characters one by one (characters without a key of their own arrive as text only, as
    // an input method gives them).
    void Type(const QString& text) {
        for (QChar ch : text) {
            QWidget* target = QApplication::focusWidget();
            if (ch.unicode() < 0x80) {
                QTest::keyClick(target, ch.toLatin1());
            } else {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(target, &press);
            }
        }
    }

    std::unique_ptr<QWidget> host;
    CGfxListCtrl* list = nullptr;
    RecordingOwner owner;
    std::unique_ptr<CGfxEditTargetRegistration> registration;
};
