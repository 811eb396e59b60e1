// The application's resources: the string table of the commands, the menu bar, the accelerators, the
// three toolbars, the toolbar images, the application icon, the about-box texts and the help page.
#pragma once
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <vector>

namespace res {

// The application title (window title, message box captions, profile application name).
inline constexpr const char* kAppTitle = "QX2002";
// The name of a project that has no file yet.
inline constexpr const char* kUntitled = "无标题";
// The status bar's text while no menu item is highlighted, and its indicators.
inline constexpr const char* kIdleText = "就绪";
inline constexpr const char* kIndicatorCaps = "大写";
inline constexpr const char* kIndicatorNum = "数字";
inline constexpr const char* kIndicatorScroll = "滚动";
// Floating captions of the three toolbars.
inline constexpr const char* kStandardBarCaption = "普通工具条";
inline constexpr const char* kGraphBarCaption = "图形工具条";
inline constexpr const char* kLsqBarCaption = "平差工具条";

// About box.
inline constexpr const char* kAboutTitle = "关于 QX2002";
inline constexpr const char* kAboutProduct = "QX2002 控制网平差系统  1.0 版";
inline constexpr const char* kAboutNotice = "版权所有 (C) 2002 Veyrac 公司。本软件受著作权法保护。";
inline constexpr const char* kAboutWebLabel = "Veyrac公司网站：";
inline constexpr const char* kAboutMailLabel = "电子邮件：";
inline constexpr const char* kWebAddress = "http://www.veyrac.example.com/";
inline constexpr const char* kMailAddress = "support@veyrac.example.com";

// One command of the string table: its name (menu text, with the & of its access key), the status
// bar line shown while it is highlighted, and its tooltip.
struct CommandDef {
    int id;
    const char* text;
    const char* status;
    const char* tip;
};
// Every command of the application, in menu order, then the commands without a menu entry.
const std::vector<CommandDef>& Commands();
const CommandDef* FindCommand(int id);

// The menu bar: a popup has items; an item with id 0 and no items is a separator. An item whose text
// differs from its command's text is a further entry for that command.
struct MenuItem {
    QString text;
    int id = 0;
    std::vector<MenuItem> items;
};
const std::vector<MenuItem>& MainMenu();

// The accelerators of a command (the first is the one menus show).
QList<QKeySequence> Accelerators(int id);

// The toolbars' buttons in order; 0 is a separator.
const std::vector<int>& StandardBar();
const std::vector<int>& GraphBar();
const std::vector<int>& LsqBar();

// The toolbar image of a command (16 x 16), or a null icon.
QIcon CommandIcon(int id);
// The application icon.
QIcon AppIcon();

// The help page (a local HTML file written from the resources on first use); empty when it cannot be written.
QString HelpPageFile();

}  // namespace res
