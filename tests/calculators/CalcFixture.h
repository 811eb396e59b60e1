// What the calculator dialog tests share: the document's seam recorded, a small project with two known
// points, and typing into a calculator's list the way the user does (the in-place editor opened over a
// cell, the text typed, the edit ended).
#pragma once
#include "CalcTable.h"
#include "Gfxinedit.h"
#include "ModalRunner.h"
#include "RecordingUi.h"
#include "TestUtil.h"
#include "ViewPrintPreview.h"
#include "breskDoc.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

class CalcTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_BreskDoc = &doc;
        AddPoint("K1", 3000, 5000);
        AddPoint("K2", 3400.12345, 5900.5);
        doc.SetModifiedFlag(false);
        bresk::SetModalRunner([this](QDialog& d) {
            dialogs.push_back({d.windowTitle().toStdString(), d.metaObject()->className(), d.parentWidget()});
            return onDialog ? onDialog(d) : int(QDialog::Rejected);
        });
    }
    void TearDown() override {
        bresk::SetModalRunner({});
        g_BreskDoc = nullptr;
        g_PrintMode = 0;
    }
    void AddPoint(const std::string& name, double x, double y, short type = 10) {
        CStation s;
        s.m_Name = name;
        s.m_X = x;
        s.m_Y = y;
        s.m_Type = type;
        doc.m_Stations.push_back(s);
    }

    // Types text into a cell through the list's in-place editor and ends the edit as leaving the cell
    // does, so the owner's commit runs.
    static void Type(CCalcTable& table, int row, int column, const QString& text) {
        CGfxInEdit* edit = table.List()->EditCell(row, column, false);
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
        edit->OnKillFocus();
        QCoreApplication::processEvents();
    }
    // Opens the editor over a cell and types into it without ending the edit.
    static CGfxInEdit* StartTyping(CCalcTable& table, int row, int column, const QString& text) {
        CGfxInEdit* edit = table.List()->EditCell(row, column, false);
        if (edit) edit->setText(text);
        return edit;
    }
    static std::vector<std::string> Column(const CCalcTable& table, int column) {
        std::vector<std::string> texts;
        for (int r = 0; r < table.RowCount(); ++r) texts.push_back(table.Utf8(r, column));
        return texts;
    }
    // Fills a list's rows: each row's cells from the name on; the entry row follows.
    static void Fill(CCalcTable& table, const std::vector<calc::Row>& rows) { table.Load(rows); }

    testutil::TempDir dir;
    CBreskDoc doc;
    CRecordingUi ui;
    // The dialogs run, in order: title, class and parent.
    struct DialogSeen {
        std::string title;
        std::string className;
        QWidget* parent;
    };
    std::vector<DialogSeen> dialogs;
    std::function<int(QDialog&)> onDialog;
};
