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

// The lines of a file that its reading left out, changed or passed over, each with its note (lines and
// notes in pairs, in the file's order), as a message: "文件“path”中以下各行有问题，请检查数据：", then
// "第 N 行：note" for the first kShownAtMost, then how many lines there are when more.
std::string FileLinesText(const std::string& path, const std::vector<int>& lines,
                          const std::vector<std::string>& notes);
