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

// The notes a file's reading gives its lines, for FileLinesText: several notes of one line are joined
// ("；"), in the order they came; a line is lost when a save would not write it back as the file has it.
// Notes may come for a line read before (a value a later line replaced, a field the whole project shows
// to be wanted); the lines are put in order as notes come, and for good by Finish. Only the texts of the
// lines a message can show (the first kShownAtMost) are kept, each with at most kNotesPerLine notes and
// how many there were, so that what the reading keeps stays small however many lines have notes: of the
// others, only their numbers.
class CLineNotes {
public:
    static constexpr size_t kNotesPerLine = 5;

    void Add(int line, std::string note, bool lost = true);
    // Puts every note in its line; call once all notes are in.
    void Finish();
    // Every line with a note, in order; those of them that are lost; the texts of the first lines (at most
    // CMessageList::kShownAtMost), each the notes of the line in Lines() of the same index.
    const std::vector<int>& Lines() const { return lines_; }
    const std::vector<int>& Losses() const { return losses_; }
    const std::vector<std::string>& Notes() const { return notes_; }

private:
    // Puts the notes added since into the lines.
    void Merge();
    struct Added {
        int line;
        bool lost;
        std::string note;  // "" when the line cannot be among those shown
    };
    std::vector<Added> added_;
    std::vector<int> lines_, losses_;
    std::vector<std::string> notes_;
    std::vector<size_t> counts_;  // how many notes each line of notes_ was given
    size_t mergeAt_ = 1024;
};

// The lines of a file that its reading left out, changed or passed over, each with its note (lines and
// notes in pairs, in the file's order), as a message: "文件“path”中以下各行有问题，请检查数据：", then
// "第 N 行：note" for the first kShownAtMost, then how many lines there are when more.
std::string FileLinesText(const std::string& path, const std::vector<int>& lines,
                          const std::vector<std::string>& notes);
