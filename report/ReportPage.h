// One page of the adjustment report as a display list: texts placed in rectangles (by their top-left,
// or centred, never by a baseline) and rules with their widths, in logical units relative to the
// printable area's top-left corner with y up. The same list is painted on the screen, on a printer or on
// an image (ReportPainter.h).
//
// Plain C++ without Qt.
#pragma once
#include "ReportLayout.h"

#include <string>
#include <vector>

// How a text sits in its rectangle.
enum : int {
    kTextLeft = 0,
    kTextCenter = 0x01,      // centred across
    kTextVCenter = 0x04,     // centred vertically (only with kTextSingleLine; otherwise at the top)
    kTextWordBreak = 0x10,   // broken into lines at the rectangle's width
    kTextSingleLine = 0x20,  // one line
};
// A single line, centred vertically and left-aligned: how table cells and most lines are drawn.
inline constexpr int kTextLine = kTextSingleLine | kTextVCenter;

// The report's fonts, all of the face 宋体.
enum : int {
    kFontPage = 0,    // page text: cell height 216 twips
    kFontHeader = 1,  // table titles, column headers and the footer: character height 216 twips
    kFontTitle = 2,   // the title of the title page: cell height 270 twips
};

struct CPageText {
    CPageRect rect;
    int flags = kTextLine;
    int font = kFontPage;
    std::string text;
};

// A straight rule from (x1, y1) to (x2, y2). width is in logical units; 0 is a thin rule of one device
// pixel.
struct CPageRule {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int width = 0;
};
// The width of the outer table rules.
inline constexpr int kThickRule = 24;

struct CReportPage {
    int page = 1;       // the page's number
    int pageCount = 0;  // pages of the whole report
    CPageSection section;
    std::vector<CPageRule> rules;
    std::vector<CPageText> texts;
};

// Page `page` (1-based) of the report. The printable area is printableWidth wide and printableHeight
// high (negative), the tables inset by tableMargin on both sides. sections, when given, are the
// report's pages as ReportPageSections found them for this content (so that the page is not located
// afresh).
CReportPage BuildReportPage(const CReportContent& content, int page,
                            const std::vector<CPageSection>* sections = nullptr);

// The column headers and title of a table section kind (2..9); empty for other kinds.
std::vector<std::string> SectionHeaders(const CBreskDoc& doc, int kind);
std::string SectionTitle(int kind);
