#include "MessageList.h"

#include "Numbers.h"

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
