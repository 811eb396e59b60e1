// Command and resource ids of the application.
#pragma once

// Resources of the main frame.
constexpr int IDR_MAINFRAME = 128;  // menu, accelerators, standard toolbar, application icon
// Resource group ids, kept apart from the command ids below.
constexpr int IDR_GRAPHBAR = 132;   // drawing toolbar
constexpr int IDR_LSQBAR = 146;     // adjustment toolbar
constexpr int IDD_ABOUTBOX = 100;
// The two link ids appear in the about box only as suffixes of the links' object names, such as
// WebLink1104.
constexpr int IDC_WEB_LINK = 1104;
constexpr int IDC_MAIL_LINK = 1105;

// Framework commands.
constexpr int ID_FILE_NEW = 57600;
// These ids are used as plain numbers by the command table, the menu, the accelerators and the
// toolbars. None may be 0, which those tables use for separators, and none may equal another id,
// since FindCommand returns only the first match and the accelerator switch would not compile.
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_PRINT_SETUP = 57606;
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_FILE_PRINT_DIRECT = 57608;
constexpr int ID_FILE_PRINT_PREVIEW = 57609;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_WINDOW_SPLIT = 57653;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_HELP_FINDER = 57667;
constexpr int ID_CONTEXT_HELP = 57669;
constexpr int ID_HELP = 57670;
constexpr int ID_DEFAULT_HELP = 57671;
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_VIEW_TOOLBAR = 59392;
constexpr int ID_VIEW_STATUS_BAR = 59393;

// The application's commands.
constexpr int ID_CALC_SCHEME = 32771;
// The same rules hold for the application's ids: nonzero, and distinct from each other and from
// the ids above.
constexpr int ID_CALC_MISCLOSURE = 32776;
constexpr int ID_TOOL_GAUSS_PROJECTION = 32777;
constexpr int ID_CALC_APPROX_COORD = 32778;
constexpr int ID_CALC_LSQ = 32779;
constexpr int ID_WINDOW_DRAWING = 32783;
constexpr int ID_WINDOW_REPORT = 32784;
constexpr int ID_WINDOW_REPORT_SETTING = 32785;
constexpr int ID_WINDOW_DRAWING_SETTING = 32786;
constexpr int ID_FILE_NEW_DATA = 32788;
constexpr int ID_FILE_SAVE_DATA = 32789;
constexpr int ID_FILE_SAVE_AS_DATA = 32790;
constexpr int ID_DRAWING_ZOOM_IN = 32791;
constexpr int ID_DRAWING_ZOOM_OUT = 32792;
constexpr int ID_DRAWING_PAN = 32793;
constexpr int ID_DRAWING_ZOOM_WINDOW = 32794;
constexpr int ID_DRAWING_ZOOM_ALL = 32795;
constexpr int ID_DRAWING_MARK_POINT = 32796;
constexpr int ID_CALC_PRELIM_REDUCTION = 32797;
constexpr int ID_RESULT_EXPORT_COORD_FILE = 32798;
constexpr int ID_DRAWING_FULL_SCREEN = 32800;
constexpr int ID_CALC_NET_PROPERTY = 32801;
constexpr int ID_TOOL_COORD_TRANSFORM = 32802;
constexpr int ID_CALC_NONORIENTED_TRAVERSE = 32803;
constexpr int ID_TOOL_FORWARD_INTERSECTION = 32804;
constexpr int ID_TOOL_DISTANCE_RESECTION = 32805;
constexpr int ID_TOOL_DISTANCE_ANGLE_RESECTION = 32806;
constexpr int ID_TOOL_SIDE_INTERSECTION = 32807;
constexpr int ID_TOOL_SINGLE_TRIANGLE = 32808;
constexpr int ID_TOOL_COORD_DIRECT_INVERSE = 32809;
constexpr int ID_RESULT_PRECISION_STAT = 32810;
constexpr int ID_RESULT_NET_SHAPE = 32811;
constexpr int ID_RESULT_WORD_REPORT = 32812;
constexpr int ID_RESULT_EXPORT_MISCLOSURE = 32814;
constexpr int ID_FILE_LSQ_WIZARD = 32815;
constexpr int ID_RESULT_EXPORT_WORD = 32821;
constexpr int ID_FILE_IMPORT_CONTROL = 32822;
constexpr int ID_CALC_TRIANGLE_CHAIN = 32826;
constexpr int ID_RESULT_EXPORT_SKETCH = 32827;
constexpr int ID_TOOL_RESECTION = 32828;
constexpr int ID_CALC_SHOW_MISCLOSURE = 32829;
constexpr int ID_PAGE_FIRST = 32830;
constexpr int ID_PAGE_PREV = 32831;
constexpr int ID_PAGE_NEXT = 32832;
constexpr int ID_PAGE_LAST = 32833;
// This command has two menu entries, the open item and the import item, as well as Ctrl+O and a
// button on the standard toolbar.
constexpr int ID_FILE_OPEN_DATA = 32834;
constexpr int ID_REPORT_FIT_HEIGHT = 32835;
constexpr int ID_REPORT_FIT_WIDTH = 32836;
constexpr int ID_REPORT_ZOOM_150 = 32837;
constexpr int ID_REPORT_ZOOM_75 = 32838;
constexpr int ID_REPORT_ZOOM_100 = 32839;
constexpr int ID_REPORT_ZOOM_125 = 32840;
constexpr int ID_EDIT_FIND_RECORD = 32841;
constexpr int ID_EDIT_DELETE_RECORD = 32842;
// The observation pane's popup menu.
constexpr int ID_OBSER_PLANE_ERROR_CHECK = 32843;
// Both popup-menu commands sit in the command table's part without menu entries.
constexpr int ID_OBSER_MISCLOSURE_INFO = 32844;
