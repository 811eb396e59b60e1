// The process-wide settings: keys, defaults, the profile's place, colours.
#include "ShellFixture.h"
#include "Color.h"
#include "Reduction.h"

#include <QFileInfo>

namespace {

// One integer setting in the profile: its section and key, the address of the global it is loaded
// into, and the value that global must hold when the profile has no such key.
struct IntKey {
    const char* section;
    const char* key;
    const void* global;  // int or COLORREF
    long long def;
};

const IntKey kIntKeys[] = {
    {"GridAttribute", "m_ShowGrid", &g_ShowGrid, 0},
    {"GridAttribute", "m_ShowRato", &g_ShowRato, 1},
    {"GridAttribute", "m_ShowWC", &g_ShowWC, 1},
    {"GridAttribute", "m_ElipseColor", &g_ElipseColor, 0},
    {"GridAttribute", "m_BackColor", &g_BackColor, 0xFFFFFF},
    {"GridAttribute", "m_AbserveColor", &g_AbserveColor, 0},
    {"GridAttribute", "m_StationColor", &g_StationColor, 0},
    {"GridAttribute", "BkScale", &g_BkScale, 2000},
    {"ReportSetting", "Cllectchk", &g_Cllectchk, 1},
    {"ReportSetting", "Coorchk", &g_Coorchk, 1},
    {"ReportSetting", "Precisionchk", &g_Precisionchk, 1},
    {"ReportSetting", "Obserchk", &g_Obserchk, 1},
    {"ReportSetting", "Errorchk", &g_Errorchk, 1},
    {"ReportSetting", "CoordFormat", &g_CoordFormat, 4},
    {"ReportSetting", "DisFormat", &g_DisFormat, 4},
    {"ReportSetting", "AngleFormat", &g_AngleFormat, 6},
    {"ReportSetting", "HeightFormat", &g_HeightFormat, 4},
    {"BudgetarySetting", "CenterCure", &g_CenterCure, 1},
    {"BudgetarySetting", "GaoSiCure", &g_GaoSiCure, 1},
    {"BudgetarySetting", "DisCure", &g_DisCure, 1},
    {"BudgetarySetting", "HeightDisDie", &g_HeightDisDie, 1},
    {"BudgetarySetting", "IncludeY", &g_IncludeY, 1},
    {"BudgetarySetting", "CoorSys", &g_CoorSys, 0},
    {"BudgetarySetting", "WeatherDie", &g_WeatherDie, 0},
};

// Every global is read through an int pointer, so int and COLORREF globals compare the same way
// against the long long defaults; 0xFFFFFF still fits in an int.
long long Value(const IntKey& k) {
    // The colour globals are unsigned; all of them are 32 bits wide.
    return *static_cast<const int*>(k.global);
}

}  // namespace

// Starting with an empty profile must reset every listed global to its table default, and leave
// the file empty or absent.
TEST_F(ShellTest, SettingsDefaultsWithAnEmptyProfile) {
    // Spoil every global first, so that a key the loader misses shows.
    for (const IntKey& k : kIntKeys) *static_cast<int*>(const_cast<void*>(k.global)) = 12345;
    // The double settings get -1, a value no default has, so a loader that skips them shows up.
    g_HeightDie = g_LR = g_SR = -1;
    Start();
    for (const IntKey& k : kIntKeys) EXPECT_EQ(Value(k), k.def) << k.section << "/" << k.key;
    EXPECT_EQ(g_HeightDie, 0.0);
    EXPECT_EQ(g_LR, 6378140.0);
    EXPECT_EQ(g_SR, 6356755.28815);
    // Start and exit write nothing.
    theApp.ExitInstance();
    // A profile that is missing or empty after exit shows that neither start nor exit wrote to it.
    QFileInfo ini(ProfileFile());
    EXPECT_TRUE(!ini.exists() || ini.size() == 0);
}

TEST_F(ShellTest, SettingsAreReadFromTheApplicationsProfile) {
    {
        // The profile as earlier runs of the settings dialogs left it.
        bresk::CQtProfile p;
        // This profile must resolve to the fixture's profile file, or Start would not see what is
        // written here.
        EXPECT_EQ(p.Settings().fileName(), ProfileFile());
        int v = 7;
        // Each key gets its own value, 7, 8, 9 and so on in table order, so a key loaded into the
        // wrong global is caught.
        for (const IntKey& k : kIntKeys) p.WriteInt(k.section, k.key, v++);
        p.WriteInt("GridAttribute", "m_ElipseColor", 0x0000FF);  // red
        p.WriteString("BudgetarySetting", "m_HeightDie", "12.5");
        p.WriteString("BudgetarySetting", "LR", "abc");  // not a number: 0
        p.WriteString("BudgetarySetting", "SR", "6356863.0188");
    }
    Start();
    int v = 7;
    for (const IntKey& k : kIntKeys) {
        // The overwritten colour key is skipped, but v still advances so the keys after it keep
        // their expected numbers.
        if (std::string(k.key) == "m_ElipseColor") {
            ++v;
            continue;
        }
        EXPECT_EQ(Value(k), v++) << k.key;
    }
    EXPECT_EQ(g_ElipseColor, 0x0000FFu);
    // In a COLORREF the red channel is the low byte, so 0x0000FF converts to pure red.
    EXPECT_EQ(bresk::ToQColor(g_ElipseColor), QColor(255, 0, 0));
    EXPECT_EQ(g_HeightDie, 12.5);
    EXPECT_EQ(g_LR, 0.0);
    EXPECT_EQ(g_SR, 6356863.0188);
    // The document reads its own section.
    theApp.ExitInstance();
    {
        // The document's "obser" section is written only after exit, so the fresh Start that
        // follows is what must read it.
        bresk::CQtProfile p;
        p.WriteString("obser", "MO", "1.2");
        p.WriteInt("obser", "Level", 5);
    }
    Start();
    EXPECT_EQ(theApp.Document()->m_MO, 1.2);
    EXPECT_EQ(theApp.Document()->m_Level, 5);
}

// A COLORREF is laid out as 0x00BBGGRR: QColor(255,128,1,10) gives blue 0x01, green 0x80 and red
// 0xFF, so 0x0180FF, and its alpha is dropped.
TEST(Color, ColorRefIsRedInTheLowByte) {
    EXPECT_EQ(bresk::ToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(bresk::ToQColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(bresk::ToQColor(0x00C800), QColor(0, 200, 0));
    EXPECT_EQ(bresk::ToQColor(0xFFDCDCDC), QColor(220, 220, 220));  // the high byte is no alpha
    EXPECT_EQ(bresk::ToColorRef(QColor(0, 0, 255)), 0xFF0000u);
    EXPECT_EQ(bresk::ToColorRef(QColor(255, 128, 1, 10)), 0x0180FFu);
    EXPECT_EQ(bresk::MakeColorRef(255, 255, 255), 0xFFFFFFu);
}
