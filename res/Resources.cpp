/*
 * Holds the application's fixed resource tables and the help-page extraction. Commands is the
 * single source of each command's menu text, status line and tooltip. MainMenu builds its tree
 * from those ids through FindCommand, while Accelerators and the three toolbar lists name commands
 * by id only. Every table is a function-local static built on its first call and returned by
 * reference, so references and pointers into it stay valid for the rest of the program.
 * HelpPageFile copies the embedded help page to a writable directory and returns its path.
 */
#include "Resources.h"

#include "TextFile.h"
#include "resource.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <string_view>

namespace res {

// Built once, on the first call from any caller; C++ runs this initialisation only once even when
// threads call at the same time. Lookups go by id, so each id should appear only once, while
// several ids may share a text, as the three help ids do.
const std::vector<CommandDef>& Commands() {
    static const std::vector<CommandDef> table = {
        // 文件
        {ID_FILE_NEW_DATA, "新建(&N)", "建立新的控制网数据", "新建"},
        {ID_FILE_OPEN_DATA, "打开(&O)", "打开一个控制网数据文件", "打开文件"},
        {ID_FILE_SAVE_DATA, "保存(&S)", "保存当前的控制网数据", "保存"},
        {ID_FILE_SAVE_AS_DATA, "另存为(&A)...", "用新的文件名保存当前的控制网数据", "另存为"},
        {ID_FILE_LSQ_WIZARD, "平差向导...", "按向导逐步完成一个数据文件的平差计算", "平差向导"},
        {ID_FILE_PRINT, "打印(&P)...", "打印平差报告或网图", "打印"},
        {ID_FILE_PRINT_PREVIEW, "打印预览(&V)", "显示整页的打印效果", "打印预览"},
        {ID_FILE_PRINT_SETUP, "打印设置(&R)...", "选择打印机并设置纸张和打印选项", "打印设置"},
        {ID_APP_EXIT, "退出(&X)", "退出程序；提示保存数据", "退出"},
        // 编辑
        {ID_EDIT_FIND_RECORD, "查找记录", "按点名查找测站点记录", "查找记录"},
        {ID_EDIT_DELETE_RECORD, "删除记录", "删除选定的测站点记录", "删除记录"},
        // 平差
        {ID_CALC_NET_PROPERTY, "控制网属性", "编辑控制网的名称、观测者、记录者等属性", "控制网属性"},
        {ID_CALC_SCHEME, "计算方案", "设置验前中误差、等级、定权方式和平差方法", "设置平差方案"},
        {ID_CALC_MISCLOSURE, "闭合差计算", "计算观测值中图形闭合差", "计算闭合差"},
        {ID_CALC_SHOW_MISCLOSURE, "显示闭合差", "在数据录入与闭合差显示之间切换", "显示闭合差"},
        {ID_CALC_APPROX_COORD, "坐标推算", "推算待定点的近似坐标和近似高程", "坐标推算"},
        {ID_CALC_TRIANGLE_CHAIN, "三角锁坐标推算", "按三角锁推算待定点的近似坐标", "三角锁坐标推算"},
        {ID_CALC_NONORIENTED_TRAVERSE, "无定向导线坐标推算", "按无定向导线推算待定点的近似坐标",
         "无定向导线坐标推算"},
        {ID_CALC_PRELIM_REDUCTION, "选择概算...", "选择概算项目并对观测值进行概算", "选择概算"},
        {ID_CALC_LSQ, "平差计算", "进行平面网和高程网的平差计算", "平差计算"},
        // 成果
        {ID_RESULT_PRECISION_STAT, "精度统计", "统计点位精度并绘制精度图表", "精度统计"},
        {ID_RESULT_NET_SHAPE, "网形分析", "分析控制网的最弱边、最弱点、边长和角度", "网形分析"},
        {ID_RESULT_EXPORT_MISCLOSURE, "输出闭合差统计表…", "输出闭合差统计情况到文件", "输出闭合差"},
        {ID_RESULT_EXPORT_COORD_FILE, "输出Tessora坐标文件…", "输出Tessora坐标文件", "输出坐标文件"},
        {ID_RESULT_EXPORT_WORD, "输出到WORD", "将平差报告输出为文字处理文档", "输出到WORD"},
        {ID_RESULT_EXPORT_SKETCH, "输出平差略图", "将网图保存为位图文件", "输出平差略图"},
        // 窗口
        {ID_WINDOW_REPORT, "平差报告", "在右边窗格显示平差报告", "平差报告"},
        {ID_WINDOW_DRAWING, "网图显示", "在右边窗格显示控制网图", "网图显示"},
        {ID_REPORT_FIT_HEIGHT, "适合高度", "按窗口高度显示报告页", "适合高度"},
        {ID_REPORT_FIT_WIDTH, "适合宽度", "按窗口宽度显示报告页", "适合宽度"},
        {ID_REPORT_ZOOM_75, "75%", "按 75% 的比例显示报告", "75%"},
        {ID_REPORT_ZOOM_100, "100%", "按 100% 的比例显示报告", "100%"},
        {ID_REPORT_ZOOM_125, "125%", "按 125% 的比例显示报告", "125%"},
        {ID_REPORT_ZOOM_150, "150%", "按 150% 的比例显示报告", "150%"},
        {ID_WINDOW_REPORT_SETTING, "报表设置", "设置平差报告的内容、小数位数和页边距", "报表设置"},
        {ID_WINDOW_DRAWING_SETTING, "网图设置", "设置网图的显示内容、误差椭圆比例和颜色", "网图设置"},
        {ID_VIEW_TOOLBAR, "工具栏", "显示或隐藏工具栏", "显隐工具栏"},
        {ID_VIEW_STATUS_BAR, "状态栏", "显示或隐藏状态栏", "显隐状态栏"},
        {ID_WINDOW_SPLIT, "分隔", "将活动的窗口分隔成窗格", "分隔"},
        // 工具
        {ID_TOOL_COORD_TRANSFORM, "坐标变换", "平面坐标的四参数转换", "坐标变换"},
        {ID_TOOL_FORWARD_INTERSECTION, "角度前方交会", "角度前方交会计算", "角度前方交会"},
        {ID_TOOL_DISTANCE_RESECTION, "边长后方交会", "边长后方交会计算", "边长后方交会"},
        {ID_TOOL_DISTANCE_ANGLE_RESECTION, "边角后方交会", "边角后方交会计算", "边角后方交会"},
        {ID_TOOL_SIDE_INTERSECTION, "侧方交会", "侧方交会计算", "侧方交会"},
        {ID_TOOL_SINGLE_TRIANGLE, "单三角形", "单三角形计算", "单三角形"},
        {ID_TOOL_RESECTION, "后方交会", "后方交会计算", "后方交会"},
        {ID_TOOL_GAUSS_PROJECTION, "大地正反算", "高斯投影正算、反算和换带计算", "大地正反算"},
        {ID_TOOL_COORD_DIRECT_INVERSE, "坐标正反算", "平面坐标正算与反算", "坐标正反算"},
        // 帮助
        {ID_HELP_FINDER, "在线帮助", "打开在线帮助", "在线帮助"},
        {ID_APP_ABOUT, "关于 QX2002", "显示程序信息、版本号和版权", "关于"},
        // Commands without a menu entry.
        {ID_FILE_NEW, "新建", "建立新文档", "新建"},
        {ID_FILE_OPEN, "打开", "打开一个现有文档", "打开"},
        {ID_FILE_PRINT_DIRECT, "直接打印", "用当前设置直接打印", "打印"},
        {ID_FILE_IMPORT_CONTROL, "导入控制点", "导入控制点数据", "导入控制点"},
        {ID_RESULT_WORD_REPORT, "输出报告", "将平差报告输出为文字处理文档", "输出报告"},
        {ID_DRAWING_ZOOM_IN, "放大", "放大网图", "放大"},
        {ID_DRAWING_ZOOM_OUT, "缩小", "缩小网图", "缩小"},
        {ID_DRAWING_PAN, "移动", "拖动鼠标移动网图", "移动"},
        {ID_DRAWING_ZOOM_WINDOW, "窗选放大图形", "用鼠标拉出窗口放大网图", "窗选放大图形"},
        {ID_DRAWING_ZOOM_ALL, "显示整个控制网图", "显示整个控制网图", "显示整个控制网图"},
        {ID_DRAWING_MARK_POINT, "标定控制点", "在网图上标定控制点", "标定控制点"},
        {ID_DRAWING_FULL_SCREEN, "全屏显示", "隐藏或显示左边的数据窗格", "全屏显示"},
        {ID_PAGE_FIRST, "转到第一页", "转到报告的第一页", "转到第一页"},
        {ID_PAGE_PREV, "前一页", "转到报告的前一页", "前一页"},
        {ID_PAGE_NEXT, "下一页", "转到报告的下一页", "下一页"},
        {ID_PAGE_LAST, "转到最后一页", "转到报告的最后一页", "转到最后一页"},
        {ID_NEXT_PANE, "下一窗格", "切换到下一个窗格", "下一窗格"},
        {ID_HELP, "帮助", "显示帮助", "帮助"},
        {ID_CONTEXT_HELP, "帮助", "显示帮助", "帮助"},
        {ID_DEFAULT_HELP, "帮助", "显示帮助", "帮助"},
        {ID_EDIT_COPY, "复制", "复制选定内容到剪贴板", "复制"},
        {ID_EDIT_CUT, "剪切", "剪切选定内容到剪贴板", "剪切"},
        {ID_EDIT_PASTE, "粘贴", "插入剪贴板的内容", "粘贴"},
        {ID_EDIT_UNDO, "撤消", "撤消最后一步操作", "撤消"},
        {ID_OBSER_PLANE_ERROR_CHECK, "平面查错", "检查所选图形中的平面粗差", "平面查错"},
        {ID_OBSER_MISCLOSURE_INFO, "闭合差信息", "显示所选图形的闭合差信息", "闭合差信息"},
    };
    return table;
}

// Linear search in table order that returns the first entry with the id, or nullptr when the id is
// absent; the pointer points into the static table and must not be freed.
const CommandDef* FindCommand(int id) {
    for (const CommandDef& c : Commands())
        if (c.id == id) return &c;
    return nullptr;
}

namespace {

// Takes the menu text from the command table; an id missing from the table still yields an item
// with that id, but with empty text.
MenuItem Item(int id) {
    const CommandDef* c = FindCommand(id);
    return MenuItem{QString::fromUtf8(c ? c->text : ""), id, {}};
}
// An item with its own text, used for a further menu entry of an existing command, such as the
// import entry of the File menu that sends ID_FILE_OPEN_DATA.
MenuItem Item(const char* text, int id) { return MenuItem{QString::fromUtf8(text), id, {}}; }
// A value-initialised MenuItem has empty text, id 0 and no sub-items, which the header defines as
// a separator.
MenuItem Separator() { return MenuItem{}; }
// A popup has id 0 like a separator and differs from one only by its sub-items, so a popup built
// with an empty list would read as a separator.
MenuItem Popup(const char* text, std::vector<MenuItem> items) {
    return MenuItem{QString::fromUtf8(text), 0, std::move(items)};
}

}  // namespace

// Submenus, such as the report zoom popup in the Window menu, are MenuItems inside a popup's
// items. Building this table calls FindCommand and so Commands(), which is therefore fully built
// before the menu is.
const std::vector<MenuItem>& MainMenu() {
    static const std::vector<MenuItem> menu = {
        Popup("文件(&F)",
              {Item(ID_FILE_NEW_DATA), Item(ID_FILE_OPEN_DATA), Item(ID_FILE_SAVE_DATA), Item(ID_FILE_SAVE_AS_DATA),
               Separator(), Item("导入控制精灵...", ID_FILE_OPEN_DATA), Separator(), Item(ID_FILE_LSQ_WIZARD),
               Separator(), Item(ID_FILE_PRINT), Item(ID_FILE_PRINT_PREVIEW), Item(ID_FILE_PRINT_SETUP),
               Separator(), Item(ID_APP_EXIT)}),
        Popup("编辑(&E)", {Item(ID_EDIT_FIND_RECORD), Item(ID_EDIT_DELETE_RECORD)}),
        Popup("平差(&A)",
              {Item(ID_CALC_NET_PROPERTY), Separator(), Item(ID_CALC_SCHEME), Item(ID_CALC_MISCLOSURE),
               Item(ID_CALC_SHOW_MISCLOSURE), Separator(), Item(ID_CALC_APPROX_COORD), Item(ID_CALC_TRIANGLE_CHAIN),
               Item(ID_CALC_NONORIENTED_TRAVERSE), Separator(), Item(ID_CALC_PRELIM_REDUCTION), Item(ID_CALC_LSQ)}),
        Popup("成果(&R)",
              {Item(ID_RESULT_PRECISION_STAT), Item(ID_RESULT_NET_SHAPE), Item(ID_RESULT_EXPORT_MISCLOSURE),
               Separator(), Item(ID_RESULT_EXPORT_COORD_FILE), Item(ID_RESULT_EXPORT_WORD),
               Item(ID_RESULT_EXPORT_SKETCH)}),
        Popup("窗口(&W)",
              {Item(ID_WINDOW_REPORT), Item(ID_WINDOW_DRAWING),
               Popup("报表显示比例", {Item(ID_REPORT_FIT_HEIGHT), Item(ID_REPORT_FIT_WIDTH), Item(ID_REPORT_ZOOM_75),
                                      Item(ID_REPORT_ZOOM_100), Item(ID_REPORT_ZOOM_125), Item(ID_REPORT_ZOOM_150)}),
               Separator(), Item(ID_WINDOW_REPORT_SETTING), Item(ID_WINDOW_DRAWING_SETTING), Separator(),
               Item(ID_VIEW_TOOLBAR), Item(ID_VIEW_STATUS_BAR), Item(ID_WINDOW_SPLIT)}),
        Popup("工具(&T)",
              {Item(ID_TOOL_COORD_TRANSFORM),
               Popup("解析交会", {Item(ID_TOOL_FORWARD_INTERSECTION), Item(ID_TOOL_DISTANCE_RESECTION),
                                  Item(ID_TOOL_DISTANCE_ANGLE_RESECTION), Item(ID_TOOL_SIDE_INTERSECTION),
                                  Item(ID_TOOL_SINGLE_TRIANGLE), Item(ID_TOOL_RESECTION)}),
               Item(ID_TOOL_GAUSS_PROJECTION), Item(ID_TOOL_COORD_DIRECT_INVERSE)}),
        Popup("帮助(&H)", {Item(ID_HELP_FINDER), Item(ID_APP_ABOUT)}),
    };
    return menu;
}

// The copy, cut, paste and undo commands get a second sequence besides the usual one; an id
// without a case returns an empty list, meaning no accelerator. Two commands sharing an id value
// here would be duplicate case labels and would not compile.
QList<QKeySequence> Accelerators(int id) {
    switch (id) {
    case ID_FILE_NEW_DATA: return {QKeySequence(Qt::CTRL | Qt::Key_N)};
    case ID_FILE_OPEN_DATA: return {QKeySequence(Qt::CTRL | Qt::Key_O)};
    case ID_FILE_SAVE_DATA: return {QKeySequence(Qt::CTRL | Qt::Key_S)};
    case ID_FILE_PRINT: return {QKeySequence(Qt::CTRL | Qt::Key_P)};
    case ID_CALC_MISCLOSURE: return {QKeySequence(Qt::Key_F2)};
    case ID_EDIT_FIND_RECORD: return {QKeySequence(Qt::Key_F3)};
    case ID_CALC_LSQ: return {QKeySequence(Qt::Key_F4)};
    case ID_CALC_APPROX_COORD: return {QKeySequence(Qt::Key_F5)};
    case ID_NEXT_PANE: return {QKeySequence(Qt::Key_F6)};
    case ID_EDIT_COPY: return {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)};
    case ID_EDIT_PASTE: return {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)};
    case ID_EDIT_CUT: return {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)};
    case ID_EDIT_UNDO: return {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)};
    default: return {};
    }
}

// Ids are in button order and each 0 marks a separator, so no command may use id 0; here the three
// file buttons are followed by a separator before the wizard button.
const std::vector<int>& StandardBar() {
    static const std::vector<int> bar = {ID_FILE_NEW_DATA,      ID_FILE_OPEN_DATA, ID_FILE_SAVE_DATA, 0,
                                         ID_FILE_LSQ_WIZARD,    0,                 ID_FILE_PRINT_PREVIEW,
                                         ID_FILE_PRINT,         0,                 ID_HELP_FINDER};
    return bar;
}

// These drawing ids have no menu entry; their texts sit in the second part of the command table.
const std::vector<int>& GraphBar() {
    static const std::vector<int> bar = {ID_DRAWING_ZOOM_IN,  ID_DRAWING_ZOOM_OUT,   ID_DRAWING_PAN, ID_DRAWING_ZOOM_WINDOW,
                                         ID_DRAWING_ZOOM_ALL, 0, ID_DRAWING_MARK_POINT, 0,              ID_DRAWING_FULL_SCREEN};
    return bar;
}

const std::vector<int>& LsqBar() {
    static const std::vector<int> bar = {ID_CALC_SCHEME, ID_CALC_MISCLOSURE, ID_CALC_SHOW_MISCLOSURE, 0,
                                         ID_CALC_APPROX_COORD, ID_CALC_LSQ, 0, ID_RESULT_PRECISION_STAT, 0,
                                         ID_WINDOW_REPORT, ID_WINDOW_DRAWING, 0, ID_PAGE_FIRST, ID_PAGE_PREV,
                                         ID_PAGE_NEXT, ID_PAGE_LAST};
    return bar;
}

// Returns the path of the local copy, or an empty string when any step fails: creating the
// directory, reading the embedded page, opening the writer or committing it.
QString HelpPageFile() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // When the platform gives no cache location, a program-named folder in the temporary directory
    // is used instead.
    if (dir.isEmpty()) dir = QDir::tempPath() + QStringLiteral("/QX2002");
    dir += QStringLiteral("/help");
    // mkpath also succeeds when the directory already exists, so this check passes again on every
    // later call.
    if (!QDir().mkpath(dir)) return QString();
    const QString path = dir + QStringLiteral("/index.html");
    QFile src(QStringLiteral(":/help/index.html"));
    if (!src.open(QIODevice::ReadOnly)) return QString();
    const QByteArray page = src.readAll();
    // Write the page only when it differs, so that an open browser tab is not disturbed needlessly; it is
    // put in place whole, as every file of the program is, so two programs starting help at once never
    // leave half a page.
    QFile dst(path);
    // When no copy exists yet, the open fails and the code goes on to write one; an identical copy
    // returns at once without touching the file.
    if (dst.open(QIODevice::ReadOnly) && dst.readAll() == page) return path;
    // Releases the read handle on the same path before the writer replaces the file; closing a
    // file that never opened does nothing.
    dst.close();
    bresk::CTextWriter out;
    if (!out.Open(path.toStdString())) return QString();
    out.WriteBytes(std::string_view(page.constData(), static_cast<size_t>(page.size())));
    // Only a successful Commit counts as written; otherwise the empty string tells the caller that
    // no page is available.
    if (!out.Commit()) return QString();
    return path;
}

}  // namespace res
