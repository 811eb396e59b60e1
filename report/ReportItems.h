// The fixed texts of the adjustment report that more than one part of the program reads: the kinds of
// user-defined report tables, their column items (which the template editor offers, template files
// store and the report builder fills), and the names of the network grades.
//
// Plain C++ without Qt, so that the report builder, the exports and the dialogs read the same tables.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// Kinds of user-defined report tables, as template files store them.
enum : int {
    kOnePointTable = 0,   // one point per row: "点名" first
    kTwoPointTable = 1,   // two points per row: "起点" and "止点" first
    kLevellingTable = 2,  // the levelling-notebook layout: "点名" first, two-point items
};

// Whether kind is one of the three kinds above.
inline bool IsReportTableKind(int kind) { return kind >= kOnePointTable && kind <= kLevellingTable; }

// Column items of a one-point table, in the order the template editor offers them; null-terminated.
inline constexpr const char* g_OnePointItems[] = {
    "坐标X", "坐标Y", "高程H", "坐标中误差", "高程中误差", "点位误差长轴", "点位误差短轴", "点位误差方位角", "备注",
    nullptr};

// Column items of a two-point or levelling table; null-terminated.
inline constexpr const char* g_TwoPointItems[] = {
    "方向观测值", "方向改正数", "方向平差值", "方位角", "边长观测值m", "边长改正数m", "边长平差值m", "测段距离m",
    "测段高差m", "高差改正数m", "高差平差值m", "坐标X", "坐标Y", "高程H", "备注", nullptr};

// The item list of a table kind: the one-point items for kind 0, the two-point items for every other kind.
inline const char* const* ReportItemsOfKind(int kind) {
    return kind == kOnePointTable ? g_OnePointItems : g_TwoPointItems;
}

// The item list of a table kind as strings, in order.
inline std::vector<std::string> ReportItemList(int kind) {
    std::vector<std::string> items;
    for (const char* const* p = ReportItemsOfKind(kind); *p; ++p) items.emplace_back(*p);
    return items;
}

// Whether item is, exactly and case-sensitively, an entry of the item list of the kind.
inline bool IsReportItem(int kind, std::string_view item) {
    for (const char* const* p = ReportItemsOfKind(kind); *p; ++p)
        if (item == *p) return true;
    return false;
}

// The point columns a table of the kind starts with; template files do not store them.
inline std::vector<std::string> LeadingColumns(int kind) {
    if (kind == kTwoPointTable) return {"起点", "止点"};
    return {"点名"};
}

// Names of the plane network grades, indexed by the plane grade of the computation scheme (0..6).
inline constexpr const char* g_PlaneGradeNames[] = {"国家二等", "国家三等", "国家四等", "城市一级",
                                                    "城市二级", "图根测量", "平面控制"};
// Names of the levelling network grades, indexed by the levelling grade (0..4).
inline constexpr const char* g_HeightGradeNames[] = {"国家二等", "国家三等", "国家四等", "等外水准", "高程控制"};

// The grade name of an index, or "" for an index outside the table.
template <std::size_t N>
inline const char* GradeName(const char* const (&names)[N], int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? names[index] : "";
}
