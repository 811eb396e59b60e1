/*
 * Keeps message lines short however many come in. CMessageList keeps the first kShownAtMost lines
 * and only counts the rest. CLineNotes collects per-line notes in added_ and merges them in
 * batches into line numbers that are sorted and appear once each, a sorted loss list, and joined
 * note texts for the first kShownAtMost lines. Callers may Add notes in any line order, but must
 * call Finish before reading Lines, Losses or Notes; FileLinesText then formats the line and note
 * pairs.
 */
#include "MessageList.h"

#include "Numbers.h"

#include <algorithm>

void CMessageList::Add(std::string line) {
    // The count grows even when the line is dropped, so Text can say how many were left out.
    if (m_Shown.size() < kShownAtMost) m_Shown.push_back(std::move(line));
    ++m_Count;
}

void CMessageList::Append(const CMessageList& other) {
    // Add already counts each copied line, so only the other list's unshown lines are added
    // afterwards: another list with 30 shown of 40 adds 30 through Add and 10 here.
    for (const std::string& line : other.m_Shown) Add(line);
    m_Count += other.m_Count - other.m_Shown.size();
}

std::string CMessageList::Text(const char* unit) const {
    std::string text;
    for (const std::string& line : m_Shown) text += line + "\n";
    if (m_Count > m_Shown.size()) text += bresk::Format("……共 %zu %s。\n", m_Count, unit);
    return text;
}

void CLineNotes::Add(int line, std::string note, bool lost) {
    // Past the last line whose text is kept, a line is never among those shown: lines only come in.
    if (notes_.size() == CMessageList::kShownAtMost && line > lines_[notes_.size() - 1]) note.clear();
    added_.push_back({line, lost, std::move(note)});
    // Batching keeps Add cheap; Lines and Notes stay stale until the next Merge.
    if (added_.size() >= mergeAt_) Merge();
}

void CLineNotes::Merge() {
    if (added_.empty()) return;
    // The sort is stable, so the notes of one line are joined in the order they were added.
    std::stable_sort(added_.begin(), added_.end(), [](const Added& a, const Added& b) { return a.line < b.line; });
    std::vector<int> lines, losses;
    lines.reserve(lines_.size() + added_.size());
    std::vector<std::string> notes;
    std::vector<size_t> counts;
    size_t old = 0, lost = 0;
    auto addLoss = [&](int line) {
        if (losses.empty() || losses.back() != line) losses.push_back(line);
    };
    // The notes a line is given, joined: the first kNotesPerLine of them.
    auto give = [&](const std::string& note) {
        if (++counts.back() <= kNotesPerLine) (notes.back() += notes.back().empty() ? "" : "；") += note;
    };
    auto startLine = [&](int line) {
        lines.push_back(line);
        if (lines.size() <= CMessageList::kShownAtMost) {
            notes.emplace_back();
            counts.push_back(0);
        }
    };
    for (size_t a = 0; a < added_.size() || old < lines_.size();) {
        // On equal line numbers the old entry is taken first and the added notes of that line join
        // it, so each line appears once in lines.
        const bool takeOld = old < lines_.size() && (a == added_.size() || lines_[old] <= added_[a].line);
        const int line = takeOld ? lines_[old] : added_[a].line;
        startLine(line);
        const bool shown = lines.size() <= CMessageList::kShownAtMost;
        if (takeOld) {
            if (shown && old < notes_.size()) {
                notes.back() = std::move(notes_[old]);
                counts.back() = counts_[old];
            }
            ++old;
        }
        while (lost < losses_.size() && losses_[lost] <= line) addLoss(losses_[lost++]);
        for (; a < added_.size() && added_[a].line == line; ++a) {
            if (shown) give(added_[a].note);
            if (added_[a].lost) addLoss(line);
        }
    }
    while (lost < losses_.size()) addLoss(losses_[lost++]);
    lines_ = std::move(lines);
    losses_ = std::move(losses);
    notes_ = std::move(notes);
    counts_ = std::move(counts);
    added_.clear();
    // Merged again once as many notes came as there are lines: each note is merged a few times at most.
    mergeAt_ = std::max<size_t>(1024, lines_.size());
}

void CLineNotes::Finish() {
    Merge();
    for (size_t i = 0; i < notes_.size(); ++i)
        if (counts_[i] > kNotesPerLine) {
            notes_[i] += bresk::Format("；……（这一行共有 %zu 处问题，以上只列出前 %zu 处）", counts_[i], kNotesPerLine);
            counts_[i] = kNotesPerLine;  // said once, however often Finish is called
        }
}

std::string FileLinesText(const std::string& path, const std::vector<int>& lines,
                          const std::vector<std::string>& notes) {
    std::string s = "文件“" + path + "”中以下各行有问题，请检查数据：\n";
    // notes may be shorter than lines, since CLineNotes keeps texts only for the first lines;
    // lines beyond the shown ones are only counted in the trailer.
    const size_t shown = std::min({lines.size(), notes.size(), CMessageList::kShownAtMost});
    for (size_t i = 0; i < shown; ++i) s += bresk::Format("第 %d 行：", lines[i]) + notes[i] + "\n";
    if (shown < lines.size())
        s += bresk::Format("……以上只列出前 %zu 行，共有 %zu 行有问题。\n", shown, lines.size());
    return s;
}
