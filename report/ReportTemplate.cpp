#include "ReportTemplate.h"

#include "Gbk.h"
#include "MessageList.h"
#include "Numbers.h"
#include "ReportItems.h"
#include "TextFile.h"

#include <string_view>
#include <unordered_set>

namespace {

const std::string_view kNamePrefix = "[Name]:";
const std::string_view kTypePrefix = "[Type]:";
const std::string_view kHeaderPrefix = "[Header]:";

// Whether line starts with prefix, ASCII letters compared in either case. The prefixes are ASCII, so a
// byte of a multibyte UTF-8 character never matches one of them.
bool HasPrefix(const std::string& line, std::string_view prefix) {
    return bresk::UpperAscii(std::string_view(line).substr(0, prefix.size())) == bresk::UpperAscii(prefix);
}

// Whether text starts, after blanks, with a whole number (a sign allowed), as the kind's value must.
bool StartsWithInteger(std::string_view text) {
    const std::string t = bresk::TrimLeft(text);
    const size_t digit = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
    return digit < t.size() && t[digit] >= '0' && t[digit] <= '9';
}

}  // namespace

bool ReadReportTemplate(const std::string& path, CReportTemplateFile& file, std::string& error) {
    file = CReportTemplateFile();
    error.clear();
    bresk::CTextReader in(path);
    if (!in.IsOpen()) {
        error = bresk::CannotReadText(path, in.GetError(), "模板文件", "读入");
        return false;
    }
    CReportTemplate& t = file.m_Template;
    std::string line;
    // A CR that cut one of the three lines would move the lines after it out of their places: the file
    // is not taken, and the message shows where the CR stands.
    auto cut = [&] {
        if (!in.LineCutAtCr()) return false;
        error = bresk::Format("模板文件“%s”第 %d 行“", path.c_str(), in.LineNumber()) + in.CrCutContext() +
                "”中的回车符（CR）把这一行分成了两行，没有读入。请用文本编辑器删去这个回车符后再读入。";
        return true;
    };
    // The reader drops the line end, a CR before it included, and gives "" past the end of the file.
    in.ReadLine(line);
    if (cut()) return false;
    if (HasPrefix(line, kNamePrefix)) {
        t.m_Name = line.substr(kNamePrefix.size());
        file.m_HasName = true;
        // A lone CR stays in its line: the name would hold it unseen, and no template could be saved so.
        if (t.m_Name.find('\r') != std::string::npos) {
            error = "模板文件“" + path + "”中的表格名称“" + bresk::QuotedText(t.m_Name) +
                    "”中有回车符（CR），没有读入。请用文本编辑器删去这个回车符后再读入。";
            return false;
        }
    }
    // A kind that is no number is refused below rather than taken for kind 0.
    std::string typeText;
    bool typeIsNumber = true;
    in.ReadLine(line);
    if (cut()) return false;
    if (HasPrefix(line, kTypePrefix)) {
        typeText = line.substr(kTypePrefix.size());
        typeIsNumber = StartsWithInteger(typeText);
        if (typeIsNumber) t.m_Type = bresk::AtoI(typeText);
        file.m_HasType = true;
    }
    in.ReadLine(line);
    if (cut()) return false;
    if (HasPrefix(line, kHeaderPrefix)) {
        file.m_HasHeader = true;
        const std::string value = line.substr(kHeaderPrefix.size());
        // Every text followed by a comma is one item; what follows the last comma is no item.
        size_t start = 0;
        for (size_t comma = value.find(','); comma != std::string::npos; comma = value.find(',', start)) {
            t.m_Items.push_back(value.substr(start, comma - start));
            start = comma + 1;
        }
    }
    if (!file.m_HasName && !file.m_HasType && !file.m_HasHeader) {
        error = "文件“" + path + "”不是报表模板文件（没有“[Name]:”、“[Type]:”和“[Header]:”行），没有读入。";
        return false;
    }
    if (!typeIsNumber) {
        error = "模板文件“" + path + "”中的表格类型“" + bresk::QuotedText(typeText) + "”不是数字（只能是0、1或2），没有读入。";
        return false;
    }
    if (file.m_HasType && !IsReportTableKind(t.m_Type)) {
        error = BadKindMessage(path, t.m_Type);
        return false;
    }
    return true;
}

bool WriteReportTemplate(const std::string& path, const CReportTemplate& tpl, std::string& error) {
    error.clear();
    if (tpl.m_Name.find_first_of("\r\n") != std::string::npos) {
        error = "表格名称中不能有换行，模板没有保存。";
        return false;
    }
    const std::string bad = bresk::FirstNonGbkChar(tpl.m_Name);
    if (!bad.empty()) {
        error = "表格名称中含有GBK编码不能表示的字符“" + bad + "”，模板没有保存。";
        return false;
    }
    if (!IsReportTableKind(tpl.m_Type)) {
        error = bresk::Format("表格类型%d不对（只能是0、1或2），模板没有保存。", tpl.m_Type);
        return false;
    }
    bresk::CTextWriter out;
    if (out.Open(path)) {
        out.WriteString("[Name]:" + tpl.m_Name + "\n");
        out.WriteString(bresk::Format("%s%d\n", "[Type]:", tpl.m_Type));
        std::string header = "[Header]:";
        for (const std::string& item : tpl.m_Items) header += item + ",";
        out.WriteString(header);
        if (out.Commit()) return true;
    }
    error = "无法保存模板文件“" + path + "”。\n" + out.ErrorText();
    return false;
}

std::vector<std::string> DropUnknownItems(int kind, std::vector<std::string>& items) {
    std::vector<std::string> dropped, kept;
    for (std::string& item : items) {
        if (IsReportItem(kind, item)) kept.push_back(std::move(item));
        else if (!item.empty()) dropped.push_back(std::move(item));  // an empty piece (",,") is no item at all
    }
    items = std::move(kept);
    return dropped;
}

std::string DroppedItemsMessage(const std::string& path, const std::vector<std::string>& dropped) {
    // One line per item, an item met again listed once; a header line of thousands of items keeps the
    // message short.
    CMessageList list;
    std::unordered_set<std::string_view> listed;
    for (const std::string& item : dropped)
        if (listed.insert(item).second) list.Add("“" + bresk::QuotedText(item) + "”");
    std::string text = "模板文件“" + path + "”中的下列内容项不属于这类表格，已略去：\n" + list.Text("项");
    text.pop_back();  // the list's last line end
    return text;
}

std::string BadKindMessage(const std::string& path, int kind) {
    return bresk::Format("模板文件“%s”中的表格类型%d不对（只能是0、1或2），没有读入。", path.c_str(), kind);
}
