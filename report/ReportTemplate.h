// Report template files (".tem"): one user-defined report table per file, as three GBK text lines
//
//     [Name]:坐标表
//     [Type]:0
//     [Header]:坐标X,坐标Y,高程H,备注,
//
// the table name, its kind (ReportItems.h) and its column items, each item followed by a comma and no
// line end after the last. The leading point columns ("点名", "起点", "止点") are not stored.
//
// Plain C++ without Qt: the template editor and the report properties read templates through the one
// reader here, and the editor writes them through the writer.
#pragma once
#include <string>
#include <vector>

struct CReportTemplate {
    std::string m_Name;                // table name (the table's title)
    int m_Type = 0;                    // kind: 0 one point, 1 two points, 2 levelling notebook
    std::vector<std::string> m_Items;  // column items in order, without the leading point columns
};

// What a template file holds. Its first three lines are read in order; each counts only when it starts
// with its prefix ("[Name]:", "[Type]:", "[Header]:", letters in any case); a line without its prefix
// leaves its part unread. The kind is the integer at the start of its value (a value that does not
// start with one is refused); the header value is cut at each comma, the text after the last comma
// being dropped.
struct CReportTemplateFile {
    CReportTemplate m_Template;
    bool m_HasName = false;
    bool m_HasType = false;
    bool m_HasHeader = false;
};

// Reads a template file. False, with the message for the user in error, when the file cannot be read,
// holds none of the three lines, or gives a kind that is no number or other than 0, 1 or 2.
bool ReadReportTemplate(const std::string& path, CReportTemplateFile& file, std::string& error);

// Writes a template file, replacing the file only when all of it was written. False, with the message
// for the user in error, when the name cannot be stored (a line break, or a character GBK cannot hold),
// the kind is not 0, 1 or 2, or the file cannot be written.
bool WriteReportTemplate(const std::string& path, const CReportTemplate& tpl, std::string& error);

// Removes from items every item that is not in the item list of the kind (an item the report could not
// fill would shift every later cell under the wrong column) and returns the removed ones in order, empty
// texts (from ",,") left out.
std::vector<std::string> DropUnknownItems(int kind, std::vector<std::string>& items);

// The message that lists the items dropped from the template file path, each once, one per line, at most
// CMessageList::kShownAtMost of them followed by their count.
std::string DroppedItemsMessage(const std::string& path, const std::vector<std::string>& dropped);

// The message for a template file whose kind is not 0, 1 or 2.
std::string BadKindMessage(const std::string& path, int kind);
