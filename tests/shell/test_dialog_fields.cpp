// The number fields of the settings pages read through one table: all or nothing when checked, each
// field that holds its number when taken quietly; and a field that only has to hold a number while in use.
#include "DialogFields.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

struct Table {
    QLineEdit scale, limit, error;
    double m_Scale = 1.5, m_Error = 2.0;
    int m_Limit = 3;
    bresk::NumberField fields[3] = {
        {&scale, "比例误差", &m_Scale, nullptr, 1, 0},
        {&limit, "限差倍数", nullptr, &m_Limit, 1, 5},
        {&error, "中误差", &m_Error, nullptr, 1, 0},
    };
    void Type(const char* s, const char* l, const char* e) {
        scale.setText(QString::fromUtf8(s));
        limit.setText(QString::fromUtf8(l));
        error.setText(QString::fromUtf8(e));
    }
};

}  // namespace

TEST(NumberFields, CheckedTakesAllOrNothingQuietTakesEachFieldThatHoldsItsNumber) {
    struct Case {
        const char *scale, *limit, *error;
        bool validate;
        bool ok;
        double wantScale;
        int wantLimit;
        double wantError;
        const char* message;  // the refusal, when there is one
    } const cases[] = {
        {"0.25", "5", "-1e-3", true, true, 0.25, 5, -1e-3, ""},
        // A bad field after a good one: the good one is not taken either.
        {"0.25", "6", "4", true, false, 1.5, 3, 2.0, "“限差倍数”必须是 1 到 5 之间的整数，请重新输入！"},
        {"0.25", "4", "abc", true, false, 1.5, 3, 2.0, "“中误差”必须是一个数，请重新输入！"},
        {"0.25", "4.0", "4", true, false, 1.5, 3, 2.0, "“限差倍数”必须是 1 到 5 之间的整数，请重新输入！"},
        // Quietly: out of range and not a number keep their members; the others are taken.
        {"0.25", "6", "abc", false, true, 0.25, 3, 2.0, ""},
        {"", "0", "7", false, true, 1.5, 3, 7.0, ""},
        {"x", "1", "", false, true, 1.5, 1, 2.0, ""},
    };
    for (const Case& c : cases) {
        Table t;
        t.Type(c.scale, c.limit, c.error);
        QString error;
        EXPECT_EQ(bresk::TakeNumberFields(t.fields, c.validate, &error), c.ok) << c.scale << " " << c.limit << " " << c.error;
        EXPECT_EQ(t.m_Scale, c.wantScale) << c.scale;
        EXPECT_EQ(t.m_Limit, c.wantLimit) << c.limit;
        EXPECT_EQ(t.m_Error, c.wantError) << c.error;
        EXPECT_EQ(error.toStdString(), c.message);
    }
}

TEST(NumberFields, AFieldNotInUseNeedNotHoldANumber) {
    QLineEdit edit;
    double value = 7;
    bool taken = true;
    QString error = QStringLiteral("earlier");
    edit.setText(QStringLiteral("abc"));
    EXPECT_TRUE(bresk::TakeDoubleIfUsed(&edit, "气压", false, value, &taken, &error));
    EXPECT_FALSE(taken);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(error, QStringLiteral("earlier"));
    EXPECT_FALSE(bresk::TakeDoubleIfUsed(&edit, "气压", true, value, &taken, &error));
    EXPECT_FALSE(taken);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(error, QStringLiteral("“气压”必须是一个数，请重新输入！"));
    edit.setText(QStringLiteral("1013.25"));
    for (bool used : {false, true}) {
        value = 7;
        EXPECT_TRUE(bresk::TakeDoubleIfUsed(&edit, "气压", used, value, &taken, &error));
        EXPECT_TRUE(taken);
        EXPECT_EQ(value, 1013.25);
    }
}
