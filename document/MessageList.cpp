#include "MessageList.h"

#include "Numbers.h"

#include <algorithm>

void CMessageList::Add(std::string line) {
    if (m_Shown.size() < kShownAtMost) m_Shown.push_back(std::move(line));
    ++m_Count;
}

void CMessageList::Append(const CMessageList& other) {
    for (const std::string& line : other.m_Shown) Add(line);
    m_Count += other.m_Count - other.m_Shown.size();
}

std::string CMessageList::Text(const char* unit) const {
    std::string text;
    for (const std::string& line : m_Shown) text += line + "\n";
    if (m_Count > m_Shown.size()) text += bresk::Format("……共 %zu %s。\n", m_Count, unit);
    return text;
}

std::string FileLinesText(const std::string& path, const std::vector<int>& lines,
                          const std::vector<std::string>& notes) {
    std::string s = "文件“" + path + "”中以下各行有问题，请检查数据：\n";
    const size_t shown = std::min({lines.size(), notes.size(), CMessageList::kShownAtMost});
    for (size_t i = 0; i < shown; ++i) s += bresk::Format("第 %d 行：", lines[i]) + notes[i] + "\n";
    if (shown < lines.size())
        s += bresk::Format("……以上只列出前 %zu 行，共有 %zu 行有问题。\n", shown, lines.size());
    return s;
}
