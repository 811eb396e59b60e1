// The lines of one message box whose number grows with the data (problems of the data check, names the
// project file cannot hold, points the coordinate file refuses): the first kShownAtMost are shown, the
// others only counted, so a message stays short and costs no more than its lines, however many there are.
#pragma once
#include <string>
#include <vector>

class CMessageList {
public:
    static constexpr size_t kShownAtMost = 30;

    // Adds one line (without its line end).
    void Add(std::string line);
    size_t Count() const { return m_Count; }
    bool Empty() const { return m_Count == 0; }
    // Adds the lines of another list after these: its shown lines while there is room, and its count.
    void Append(const CMessageList& other);
    // The shown lines, each followed by a line end; when lines were left out, "……共 N 处。" (N all lines,
    // unit "处" by default) follows them.
    std::string Text(const char* unit = "处") const;

private:
    std::vector<std::string> m_Shown;
    size_t m_Count = 0;
};
