// The calculators' messages quote what a cell, a field or an exchange file brought at most forty
// characters long with its length: a name or a value of a megabyte gives a message of a line.
#include "CalcCells.h"
#include "CoordDirectInverseCalc.h"
#include "CoordTransformCalc.h"
#include "GaussCalc.h"
#include "NetFixture.h"
#include "RecordingUi.h"
#include "breskDoc.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

TEST(CalculatorMessages, NamesAndValuesOfMegabytesAreQuotedShort) {
    // A megabyte of nines: "H" + mega is 1048577 characters long, and "30.6" + mega is 1048580.
    const std::string mega(1 << 20, '9');
    const std::string name = "H" + mega, other = "G" + mega, value = mega + "z", angle = "30.6" + mega;
    // Builds the expected quote of a long name: its first 40 characters, "…" and the full length.
    // For name (1048577 characters) that is "H", 39 nines, then "…（共 1048577 个字符）".
    auto shown = [](char first, char rest, size_t length) {
        return std::string(1, first) + std::string(39, rest) + "…（共 " + std::to_string(length) + " 个字符）";
    };
    const std::string nameShown = shown('H', '9', name.size()), otherShown = shown('G', '9', other.size());
    // The trailing "z" of value lies beyond the first 40 characters, so only nines are quoted.
    const std::string valueShown = std::string(40, '9') + "…（共 1048577 个字符）";
    // "30.6" plus 36 nines makes the 40 quoted characters; 4 + 1048576 gives the length 1048580.
    const std::string angleShown = "30.6" + std::string(36, '9') + "…（共 1048580 个字符）";
    struct Case {
        const char* what;
        // Held as a function so that each calculator runs only inside the checking loop, where the
        // case's description is attached to any failure.
        std::function<std::string()> message;
        std::string expected;
    } cases[] = {
        {"a transformation cell that is no number",
         [&] { return transform4::Compute({{"001", "G1", value, "0", "0", "0"}, {"002", "G2", "1", "1", "1", "1"}}, {}).message; },
         "001行“X(m)”列的内容“" + valueShown + "”不是一个数，请改正后再计算。"},
        {"a common point with an empty coordinate",
         [&] { return transform4::Compute({{"001", name, "", "0", "0", "0"}, {"002", "G2", "1", "1", "1", "1"}}, {}).message; },
         "公共点" + nameShown + "的旧坐标X为空，不能转换！"},
        {"common points too close together",
         [&] { return transform4::Compute({{"001", name, "0", "0", "0", "0"}, {"002", other, "0.5", "0", "0.5", "0"}}, {}).message; },
         "公共点分布范围太小：相距最远的" + nameShown + "与" + otherShown +
             "仅相距0.500000m（应不小于1m），无法确定尺度和旋转，不能转换！"},
        {"the largest residual's point",
         [&] {
             // Three points fit a 1000 m square exactly and the fourth is moved 0.5 m, so the long
             // name is the one the residual text quotes.
             const std::string r = transform4::Compute({{"001", "G1", "0", "0", "0", "0"},
                                                        {"002", "G2", "1000", "0", "1000", "0"},
                                                        {"003", "G3", "1000", "1000", "1000", "1000"},
                                                        {"004", name, "0", "1000", "0.5", "1000"}},
                                                       {})
                                       .residuals;
             // Compares only the text from the first '(' on, the quoted name, whatever the
             // residual text holds before it.
             return r.substr(r.find('('));
         },
         "(" + nameShown + ")"},
        {"a Gauss cell that is no angle",
         [&] { return gausscalc::Compute({}, {{"001", "P1", angle, "117"}}).message; },
         "001行“纬度B(dms)”列的内容“" + angleShown + "”不是有效的角度（度.分秒，分和秒都须小于60），请改正后再计算。"},
        {"a Gauss field that is no number",
         [&] {
             gausscalc::Settings s;
             s.mode = gausscalc::Mode::ZoneChange;
             // Only the zone-change field is bad; the row itself holds valid values, so the
             // message can only be about the field.
             s.meridianFrom = value;
             return gausscalc::Compute(s, {{"001", "P1", "1", "2"}}).message;
         },
         "换带前中央子午线经度“" + valueShown + "”不是一个数，请改正后再计算。"},
        {"a point to write that the project lacks",
         [&] {
             // The write reports through ui; the case returns its first text, or an empty string
             // when nothing was shown, so the comparison fails instead of reading an empty list.
             CRecordingUi ui;
             CBreskDoc doc;
             // The project holds K1 alone, so the megabyte name cannot be found.
             doc.m_Stations = {netfix::Point("K1", 10, 200, 100)};
             coordcalc::WriteTargetPoint(doc, name, 1, 2);
             return ui.Texts().empty() ? std::string() : ui.Texts().front();
         },
         "找不到点" + nameShown + "，写入坐标失败"},
    };
    for (const Case& c : cases) {
        const std::string message = c.message();
        EXPECT_EQ(message, c.expected) << c.what;
        // size() counts UTF-8 bytes, so 400 bounds the message to about a line whatever the
        // input's length.
        EXPECT_LT(message.size(), 400u) << c.what;
    }
}
