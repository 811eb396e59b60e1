/*
 * Checks that values written through CQtProfile persist in the INI file and read back through a
 * new instance, that reads fall back to their defaults for absent keys or non-integer text, and
 * that SetProfile redirects the free profile functions.
 */
#include "QtProfile.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

using namespace bresk;

TEST(Profile, QSettingsRoundTripAndDefaults) {
    testutil::TempDir dir;
    QString ini = QString::fromStdString(dir.File("bresk.ini"));
    {
        CQtProfile p(ini);
        EXPECT_EQ(p.GetInt("obser", "Level", 2), 2);
        EXPECT_EQ(p.GetString("obser", "MO", "2.5"), "2.5");
        EXPECT_TRUE(p.WriteInt("GridAttribute", "m_ShowGrid", 1));
        EXPECT_TRUE(p.WriteString("obser", "MO", "3.25"));
        EXPECT_TRUE(p.WriteString("ReportSetting", "Title", "平差报告"));
        EXPECT_TRUE(p.WriteString("obser", "Level", "abc"));
    }
    // Opened after the first instance left scope, so it sees only what that one wrote to the file.
    CQtProfile p(ini);
    EXPECT_EQ(p.GetInt("GridAttribute", "m_ShowGrid", 0), 1);
    EXPECT_EQ(p.GetString("obser", "MO", "2.5"), "3.25");
    EXPECT_EQ(p.GetString("ReportSetting", "Title", ""), "平差报告");
    EXPECT_EQ(p.GetInt("obser", "Level", 2), 2);  // not a whole number: the default

    CMemoryProfile m;
    // SetProfile hands back the profile it replaces; restoring it below keeps later tests on the
    // previous one.
    CProfile* old = SetProfile(&m);
    WriteProfileInt("a", "b", 5);
    EXPECT_EQ(GetProfileInt("a", "b", 0), 5);
    SetProfile(old);
}
