// The language of what Qt itself shows: the buttons of message boxes, the file and print dialogs,
// the context menus of edit fields. The application is Chinese throughout, whatever the desktop's
// language.
#pragma once

namespace bresk {

// Loads Qt's own Chinese translations (package qt6-translations-l10n) into the application, makes
// Chinese the default locale of Qt's widgets (names of file types, dates in dialogs) and keeps Qt's own
// dialogs rather than the desktop's, which would follow the desktop's language. Needs the QApplication;
// safe to call again. Returns false when the translations are not installed (Qt's texts stay English).
bool InstallChineseDialogs();

// Gives the application's windows a font whose first face holds Chinese (ChineseUiFont in TextLine.h):
// Qt sizes and places the text of its edits, lists, menus and group titles by the first face, which
// would otherwise be a Latin face whose line is lower than the Chinese text's. Needs the QApplication;
// safe to call again.
void UseChineseUiFont();

// Whether an installed face draws common simplified Chinese: one that fontconfig counts as Chinese and
// that holds every character of a sample of the windows' commonest ones. Without one every Chinese
// text shows as boxes. Needs the QGuiApplication.
bool HasChineseFace();

// What the user is told at start when HasChineseFace is false: the packages are named in Latin letters,
// which any face draws.
inline constexpr const char* kNoChineseFaceText =
    "系统中没有可以显示中文的字体，窗口和打印中的中文将显示为方框。\n"
    "请安装中文字体后重新启动本程序，例如：\n"
    "sudo apt install fonts-noto-cjk\n"
    "或 sudo apt install fonts-wqy-microhei";

}  // namespace bresk
