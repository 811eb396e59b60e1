// The two pages the observation pane shows in misclosure display, as plain models (no Qt): the
// misclosure information page and the plane gross-error check page of the selected condition. A model
// is the page's texts and lines in pixels from the page's top-left corner, in drawing order, laid out
// for the pane's size (the page may need more room, which the pane then scrolls); it is built when the
// selection, the page or the pane's size changes, and painted as it is (CMisclosurePage).
//
// Layout units of a pane W wide and H high (integer divisions): u = H / 25, x0 = W / 25, and on the
// gross-error page the grid row height r = H / 14.
#pragma once
#include <functional>
#include <string>
#include <vector>

class CBreskDoc;

struct CPageItem {
    enum class Kind {
        Text,         // a text whose top-left corner is (x1, y1)
        BoxText,      // a text from the top-left of the box (x1, y1)-(x2, y2), cut at the box
        CentredText,  // a text centred in the box (x1, y1)-(x2, y2)
        Line,         // a line from (x1, y1) to (x2, y2)
    };
    Kind m_Kind = Kind::Text;
    std::string m_Text;  // UTF-8
    int m_X1 = 0, m_Y1 = 0, m_X2 = 0, m_Y2 = 0;
};

// Items are painted in order, each text on its own opaque background, so a later text covers an
// earlier one at the same place.
struct CPageModel {
    std::vector<CPageItem> m_Items;
    // The room the page needs, at least the pane's size: more where its texts reach further (a long
    // path moves what follows it down; the pane then scrolls).
    int m_Width = 0, m_Height = 0;
    bool Empty() const { return m_Items.empty(); }
};

// The figures of a traverse's coordinate misclosure as the computation left them in the document.
struct CTraverseFigures {
    double m_Fx = 0, m_Fy = 0, m_Fd = 0;  // north, east and total misclosure, m
    double m_SumS = 0;                    // traverse length [s], m
    double m_K = 0;                       // the k of the relative misclosure 1/k
    double m_AvgSide = 0;                 // mean side, m
};

// How the pane measures its texts: a UTF-8 text's width and the height of a line, in pixels. Without a
// width, every text is taken to fit the page.
struct CPageTextMeasure {
    std::function<int(const std::string&)> width;
    int lineHeight = 0;
};

// What the information page shows of one condition: gathered from the document's computations, then
// laid out.
struct CMisclosureInfo {
    int m_Loop = 0;             // the condition's serial (1-based); 0 none, which leaves the page empty
    short m_Kind = 0;           // 2 to 6 (CGeoCondition::m_Type); another kind shows title and serial only
    std::string m_Path;         // the path names joined with "-"
    std::string m_Misclosure;   // column 1 of the condition's misclosure row, as listed (may be empty)
    bool m_KnownPlane = false;  // the network has plane-known points
    bool m_KnownHeight = false; // the network has height-known points
    // The coordinate misclosure of the kind succeeded (closed, connecting or non-oriented traverse), with
    // its figures taken right after it.
    bool m_TraverseOk = false;
    CTraverseFigures m_Traverse;
    // Kind 4 when the coordinate misclosure failed: the angle misclosure alone succeeded.
    bool m_AngleOk = false;
    // The levelling loop (kind 4) or line (kind 6) succeeded, with its height misclosure in mm.
    bool m_HeightOk = false;
    double m_Height = 0;
};

// Runs the condition's computations quietly (no message for a target that names no point), with loop as
// the selected condition while they run, and gathers what the information page shows. A loop outside 1
// to the number of conditions gives m_Loop 0.
CMisclosureInfo GatherMisclosureInfo(CBreskDoc& doc, int loop);
// Lays the information page out for a pane of width W and height H. A path wider than the page (less
// x0 on each side) is broken after a "-" into lines measure.lineHeight apart, names kept whole; the row
// at 24u is raised to end at the page's bottom where a line of measure.lineHeight would reach below it.
// Every text stands at its fixed place unless a text placed before is in its way (texts and rows keep
// half a line, measure.lineHeight / 2, apart): a path of more lines than fit above 13u moves the rows
// after it down, all alike; a text that would reach the text before it on its row or pass the page's
// right edge starts a new line at x0. The page's m_Height may then exceed H. Without a measure the texts
// stand at their fixed places.
CPageModel LayoutMisclosureInfo(const CMisclosureInfo& info, int W, int H, const CPageTextMeasure& measure = {});
// The information page of condition loop (1-based; 0 none).
CPageModel BuildMisclosureInfoPage(CBreskDoc& doc, int loop, int W, int H, const CPageTextMeasure& measure = {});

// The plane gross-error check page of condition loop (1-based; 0 none): the title, the two grids with
// their headers, and for a closed or connecting traverse whose check could be computed the rows and the
// line naming the angle and the side of the largest error.
CPageModel BuildPlaneErrorCheckPage(CBreskDoc& doc, int loop, int W, int H);
