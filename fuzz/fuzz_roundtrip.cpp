// Open, save, open again. Opening (with its check, counts and approximations) must leave every filed value
// as the file gave it; a saved project must open as the same project, every value the very double it was,
// with what the file held beside the project (other sections, lines and keys the program does not know,
// fields after a line's last one, coordinates of a point whose type marks them unknown); and saving that
// again must write the same bytes. What the input holds beside the project must be in the saved file, or
// its line must be among those the reading reported; so must every value of a header or scheme key given
// on a line (a key given again with another value replaces it). A file the save refuses must have been
// named so at opening.
#include "FuzzSupport.h"
#include "Numbers.h"
#include "ProjectFileSyntax.h"
#include "TextFile.h"
#include "breskDoc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace {

using bresk::Format;
using bresk::Trim;

constexpr size_t kMaxInput = 64 * 1024;

// The values of one point as the project file carries them (coordinates and height only when known).
std::vector<double> FiledValues(const CStation& st) {
    std::vector<double> v{st.m_InstHeight, st.m_EccDistance, st.m_EccAngle};
    if (st.PlaneKnown()) v.insert(v.end(), {st.m_X, st.m_Y});
    if (st.HeightKnown()) v.push_back(st.m_H);
    return v;
}

// The nine values of an observation as the file carries them.
std::vector<double> FiledValues(const CObservation& ob) {
    return {ob.m_Direction,    ob.m_Distance,     ob.m_HeightDiff,        ob.m_SlopeDist,     ob.m_VertAngle,
            ob.m_TargetHeight, ob.m_TargetEccDistance, ob.m_TargetEccAngle, ob.m_ZeroDirAngle};
}

// The same double; a zero may have lost its sign (the file leaves 0 empty).
bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (a == 0 && b == 0); }

bool SameKept(const std::shared_ptr<const CKeptFields>& a, const std::shared_ptr<const CKeptFields>& b) {
    const CKeptFields none;
    const CKeptFields &ka = a ? *a : none, &kb = b ? *b : none;
    return std::equal(std::begin(ka.m_Coords), std::end(ka.m_Coords), std::begin(kb.m_Coords)) &&
           ka.m_Rest == kb.m_Rest && ka.m_Type == kb.m_Type && ka.m_TypeAs == kb.m_TypeAs &&
           ka.m_BlankKnown == kb.m_BlankKnown;
}

bool SameLines(const CKeptLines& a, const CKeptLines& b) {
    if (a.m_Lead != b.m_Lead || a.m_Net != b.m_Net || a.m_Para != b.m_Para) return false;
    if (a.m_Sections.size() != b.m_Sections.size()) return false;
    for (size_t i = 0; i < a.m_Sections.size(); ++i)
        if (a.m_Sections[i].m_Marker != b.m_Sections[i].m_Marker || a.m_Sections[i].m_Lines != b.m_Sections[i].m_Lines)
            return false;
    return true;
}

// Compares the records of two documents: header, scheme, points and observations in order, and what was
// kept from the file. Returns the first difference, empty when none.
std::string Difference(const CBreskDoc& a, const CBreskDoc& b) {
    const CNetProperty &pa = a.m_NetProperty, &pb = b.m_NetProperty;
    if (pa.m_Name != pb.m_Name || pa.m_Organ != pb.m_Organ || pa.m_Obser != pb.m_Obser ||
        pa.m_Computer != pb.m_Computer || pa.m_Recorder != pb.m_Recorder || pa.m_Remark != pb.m_Remark)
        return "header";
    if (!Same(a.m_MO, b.m_MO) || !Same(a.m_MS, b.m_MS) || !Same(a.m_MR, b.m_MR) || !Same(a.m_DisError, b.m_DisError))
        return Format("scheme errors %.17g %.17g %.17g %.17g against %.17g %.17g %.17g %.17g", a.m_MO, a.m_MS, a.m_MR,
                      a.m_DisError, b.m_MO, b.m_MS, b.m_MR, b.m_DisError);
    const int ia[] = {a.m_DisMethod, a.m_LevelMethod, a.m_Mothed, a.m_LevelorAngle, a.m_MothedLevel,
                      a.m_Degree,    a.m_Level,       a.m_Level1, a.m_Limit,        a.m_Format};
    const int ib[] = {b.m_DisMethod, b.m_LevelMethod, b.m_Mothed, b.m_LevelorAngle, b.m_MothedLevel,
                      b.m_Degree,    b.m_Level,       b.m_Level1, b.m_Limit,        b.m_Format};
    if (std::memcmp(ia, ib, sizeof ia) != 0) return "scheme settings";
    if (!SameLines(a.m_KeptLines, b.m_KeptLines)) return "the lines kept from the file";
    if (a.m_Stations.size() != b.m_Stations.size())
        return Format("%zu points against %zu", a.m_Stations.size(), b.m_Stations.size());
    for (size_t i = 0; i < a.m_Stations.size(); ++i) {
        const CStation &sa = a.m_Stations[i], &sb = b.m_Stations[i];
        const std::string where = Format("point %zu \"", i + 1) + sa.m_Name + "\"";
        if (sa.m_Name != sb.m_Name || sa.m_Type != sb.m_Type) return where + ": name or type";
        if (!SameKept(sa.m_Kept, sb.m_Kept)) return where + ": the fields kept from the file";
        const std::vector<double> va = FiledValues(sa), vb = FiledValues(sb);
        for (size_t k = 0; k < va.size(); ++k)
            if (!Same(va[k], vb[k])) return where + Format(": value %zu, %.17g against %.17g", k, va[k], vb[k]);
        if (sa.m_Obs.size() != sb.m_Obs.size()) return where + ": number of observations";
        for (size_t j = 0; j < sa.m_Obs.size(); ++j) {
            const CObservation &oa = sa.m_Obs[j], &ob = sb.m_Obs[j];
            const std::string at = where + Format(", observation %zu \"", j + 1) + oa.m_Target + "\"";
            if (oa.m_Target != ob.m_Target) return at + ": target";
            if (!SameKept(oa.m_Kept, ob.m_Kept)) return at + ": the fields kept from the file";
            const std::vector<double> wa = FiledValues(oa), wb = FiledValues(ob);
            for (size_t k = 0; k < wa.size(); ++k)
                if (!Same(wa[k], wb[k])) return at + Format(": value %zu, %.17g against %.17g", k, wa[k], wb[k]);
        }
    }
    return std::string();
}

// The lines of a file as the reader gives them; *numbers receives the number the reader gives each (the
// pieces of a line a CR cut share its number).
std::vector<std::string> Lines(const std::string& path, std::vector<int>* numbers = nullptr) {
    bresk::CTextReader in(path);
    std::vector<std::string> lines;
    for (std::string line; in.ReadLine(line);) {
        lines.push_back(line);
        if (numbers) numbers->push_back(in.LineNumber());
    }
    return lines;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
    return fields;
}

// The fields from the n-th (0-based) on, joined again and trimmed; "" when they hold nothing but commas
// and blanks.
std::string FieldsFrom(const std::vector<std::string>& fields, size_t n) {
    std::string rest;
    for (size_t k = n; k < fields.size(); ++k) rest += (k > n ? "," : "") + fields[k];
    rest = Trim(rest);
    return rest.find_first_not_of(", \t") == std::string::npos ? std::string() : rest;
}

// For a "[NET]" or "[PARA]" line of a key the reader takes in, the value the line gives and the value the
// document holds for the key, as text, each read as the reader reads it; false for any other line.
bool KeyValues(const std::string& line, projectfile::Section s, const CBreskDoc& doc, std::string& given,
               std::string& held) {
    std::string value = line, key;
    if (!projectfile::SplitField(value, ':', key)) return false;
    const std::string name = Trim(key);
    key = bresk::UpperAscii(name);
    if (s == projectfile::kNet) {
        const CNetProperty& p = doc.m_NetProperty;
        const std::pair<const char*, const std::string*> texts[] = {
            {"NAME", &p.m_Name},         {"ORGAN", &p.m_Organ},       {"OBSER", &p.m_Obser},
            {"COMPUTER", &p.m_Computer}, {"RECORDER", &p.m_Recorder}, {"REMARK", &p.m_Remark}};
        for (const auto& [k, text] : texts)
            if (key == k) {
                given = value;
                held = *text;
                return true;
            }
        return false;
    }
    std::string note;
    const std::pair<const char*, double> reals[] = {
        {"MO", doc.m_MO}, {"MS", doc.m_MS}, {"MR", doc.m_MR}, {"DISTANCEERROR", doc.m_DisError}};
    for (const auto& [k, v] : reals)
        if (key == k) {
            given = Format("%.17g", projectfile::SchemeDouble(name, value, note));
            held = Format("%.17g", v);
            return true;
        }
    const std::pair<const char*, int> wholes[] = {
        {"MOTHED", doc.m_Mothed},       {"DISTANCEMETHOD", doc.m_DisMethod}, {"LEVELMETHOD", doc.m_LevelMethod},
        {"TRIGONOBSER", doc.m_MothedLevel}, {"LEVELTRIGON", doc.m_LevelorAngle}, {"TIMES", doc.m_Degree},
        {"LEVEL", doc.m_Level},         {"LEVEL1", doc.m_Level1},         {"LIMIT", doc.m_Limit},
        {"FORMAT", doc.m_Format}};
    for (const auto& [k, v] : wholes)
        if (key == k) {
            given = std::to_string(projectfile::SchemeInt(name, value, note));
            held = std::to_string(v);
            return true;
        }
    return false;
}

// What the input holds beside the project and the saved file lacks, on a line the reading did not report:
// the lines of sections of other names, the fields after a point's eighth field or an observation's
// eleventh, the coordinates of a point whose type marks them unknown, and the value of a header or scheme
// key given on a line, which a later line of the key may have replaced. Empty when nothing is missing.
std::string Unreported(const std::string& input, const CBreskDoc& read, const std::string& saved) {
    using namespace projectfile;
    std::vector<int> numbers;
    const std::vector<std::string> in = Lines(input, &numbers), out = Lines(saved);
    const std::set<std::string> outLines(out.begin(), out.end());
    std::vector<std::vector<std::string>> outPoints;
    Section s = kNone;
    for (const std::string& line : out) {
        const std::string t = Trim(line);
        if (IsMarker(t)) s = SectionOf(t);
        else if (s == kStation && !t.empty()) outPoints.push_back(Fields(line));
    }
    const std::vector<int>& problems = read.ReadProblems();
    auto reported = [&](size_t i) { return std::binary_search(problems.begin(), problems.end(), numbers[i]); };
    auto endsOneOf = [&](const std::string& tail) {
        return std::any_of(out.begin(), out.end(), [&](const std::string& l) {
            return l.size() > tail.size() && l.compare(l.size() - tail.size(), tail.size(), tail) == 0;
        });
    };
    s = kNone;
    bool other = false;
    size_t point = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        const std::string t = Trim(in[i]);
        if (t.empty()) continue;
        const std::string where = Format("input line %d", numbers[i]);
        if (IsMarker(t)) {
            s = SectionOf(t);
            other = s == kNone;
            if (other && !outLines.count(t) && !reported(i)) return where + ": its section";
            continue;
        }
        if (other) {
            if (!outLines.count(in[i]) && !reported(i)) return where + ": a line of another section";
            continue;
        }
        if (s == kNet || s == kPara) {
            std::string given, held;
            if (KeyValues(in[i], s, read, given, held) && given != held && !reported(i))
                return where + ": the value of its key, replaced by a later line";
            continue;
        }
        const std::vector<std::string> f = Fields(in[i]);
        if (s == kObser) {
            const std::string rest = FieldsFrom(f, 11);
            if (!rest.empty() && !endsOneOf("," + rest) && !reported(i)) return where + ": the fields after the last";
        } else if (s == kStation && point < read.m_Stations.size()) {
            // Every point line makes a point, in order, and is saved in that order.
            const CStation& st = read.m_Stations[point];
            const std::vector<std::string>* o = point < outPoints.size() ? &outPoints[point] : nullptr;
            ++point;
            if (reported(i)) continue;
            if (!o) return where + ": its point is not saved";
            const std::string rest = FieldsFrom(f, 8);
            if (!rest.empty() && FieldsFrom(*o, 8) != rest) return where + ": the fields after the last";
            const bool known[3] = {st.PlaneKnown(), st.PlaneKnown(), st.HeightKnown()};
            for (size_t k = 0; k < 3; ++k)
                if (!known[k] && f.size() > k + 2 && o->size() > k + 2 && Trim(f[k + 2]) != (*o)[k + 2])
                    return where + Format(": the text of the unknown coordinate %zu", k);
        }
    }
    return std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return -1;
    static const std::string input = fuzz::ScratchPath("input.txt");
    static const std::string saved1 = fuzz::ScratchPath("saved1.txt");
    static const std::string saved2 = fuzz::ScratchPath("saved2.txt");
    fuzz::WriteFile(input, data, size);

    fuzz::CFuzzUi ui;
    // The file as read, and the file as opened: opening computes beside the observations, never into them.
    CBreskDoc read;
    if (!read.ReadDataFile(input)) return 0;
    const bool said = ui.m_Messages > 0;
    CBreskDoc first;
    FUZZ_CHECK(first.OpenDataFile(input), "a file that reads does not open", &ui);
    const std::string changed = Difference(read, first);
    FUZZ_CHECK(changed.empty(), "opening changed a filed value: " + changed, &ui);

    // A save may refuse (a name GBK cannot hold, a control character in a text), with its message, where
    // opening named it: the user is not left with a file that opened without a word and cannot be saved.
    if (!first.WriteDataFile(saved1)) {
        FUZZ_CHECK(said, "a file that opened without a word cannot be saved", &ui);
        return 0;
    }
    const std::string missing = Unreported(input, read, saved1);
    FUZZ_CHECK(missing.empty(), "the save lost what the reading did not report: " + missing, &ui);
    CBreskDoc second;
    FUZZ_CHECK(second.OpenDataFile(saved1), "a saved project does not open", &ui);
    FUZZ_CHECK(second.ReadLosses().empty(), "reading a saved project left lines out or changed them", &ui);
    const std::string differs = Difference(first, second);
    FUZZ_CHECK(differs.empty(), "the saved project opened differently: " + differs, &ui);
    FUZZ_CHECK(second.WriteDataFile(saved2), "a saved project opened again cannot be saved", &ui);
    FUZZ_CHECK(fuzz::ReadFile(saved1) == fuzz::ReadFile(saved2), "saving the reopened project wrote other bytes", &ui);
    return 0;
}
