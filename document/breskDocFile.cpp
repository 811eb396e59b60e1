// The project text file: sections "[NET]" (header), "[PARA]" (computation scheme), "[STATION]" (points)
// and "[OBSER]" (observations), GBK text with CR LF line ends.
#include "breskDoc.h"

#include "AngleText.h"
#include "CalcScheme.h"
#include "DocUi.h"
#include "Gbk.h"
#include "MessageList.h"
#include "Numbers.h"
#include "ProjectFileSyntax.h"
#include "TextFile.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <unordered_set>

using bresk::Format;
using bresk::Trim;
using bresk::UpperAscii;
using namespace projectfile;

namespace {

// Reads number fields one after another from a comma-separated rest. A field that is missing because the
// line ended gives 0, as does an empty one. A field that is not wholly a number gives the number it
// starts with (0 for text), and a note says so.
class FieldReader {
public:
    struct Note {
        std::string text;
        bool lost;  // the value filed again will not be the field's text
    };
    explicit FieldReader(std::string rest) : rest_(std::move(rest)), more_(true) {}
    // The next field as text, trimmed ("" when the line had ended).
    const std::string& NextText() {
        field_.clear();
        if (!more_) return field_;
        std::string field;
        more_ = SplitField(rest_, ',', field);
        field_ = Trim(field);
        return field_;
    }
    // kept: the field's text is kept as it stands (CKeptFields), so a save gives it back whatever it is.
    double Next(const char* what, bool kept = false) {
        if (NextText().empty()) return 0.0;
        size_t used = 0;
        double v = bresk::StrToD(field_, &used);
        if (used != field_.size()) notes_.push_back({NotANumber(what, field_, v), !kept});
        return v;
    }
    // The last field read, trimmed ("" when the line had ended).
    const std::string& Field() const { return field_; }
    // What follows the last field read (without the comma before it), trimmed; "" when nothing does.
    std::string Rest() const { return more_ ? Trim(rest_) : std::string(); }
    const std::vector<Note>& Notes() const { return notes_; }

private:
    std::string rest_, field_;
    bool more_;
    std::vector<Note> notes_;
};

using bresk::EncodingName;
using bresk::QuotedText;

// CBreskDoc::IsFileSafeText; checkGbk false leaves out whether GBK holds the text, for text known to be
// GBK text (decoded from a GBK file without a replaced byte), whose conversion is the check's cost.
bool FileSafeText(const std::string& text, std::string* why, CBreskDoc::FileText kind, bool checkGbk) {
    const char* const what = kind == CBreskDoc::FileText::PointName ? "名称" : "文字";
    auto fail = [&](const std::string& msg) {
        if (why) *why = what + msg;
        return false;
    };
    // One pass over the bytes (every name of the project goes through here at each opening and save).
    bool lineBreak = false, control = false, comma = false;
    for (const char c : text) {
        lineBreak = lineBreak || c == '\r' || c == '\n';
        control = control || (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F;
        comma = comma || c == ',';
    }
    if (lineBreak) return fail("中不能含有换行符！");
    if (control) return fail("中不能含有控制字符！");
    if (kind == CBreskDoc::FileText::PointName) {
        // A name is a field of a comma-separated line, and the reader trims every field (of blanks and
        // tabs; its other blanks are control characters).
        if (comma) return fail("中不能含有逗号“,”！");
        const auto blank = [](char c) { return c == ' ' || c == '\t'; };
        if (!text.empty() && (blank(text.front()) || blank(text.back()))) return fail("的首尾不能有空格！");
    }
    if (checkGbk) {
        const std::string bad = bresk::FirstNonGbkChar(text);
        if (!bad.empty()) return fail("中含有GBK编码不能表示的字符“" + bad + "”！");
    }
    if (why) why->clear();
    return true;
}

// Every name and header text of the document that the project file cannot hold, and every value to be
// written that is not finite, one entry each for the user. namesAreGbk: the point and target names were
// all decoded from a GBK file without a replaced byte, so GBK holds them (the header texts may have
// come from elsewhere and are checked whole).
CMessageList UnfileableEntries(const CBreskDoc& doc, bool namesAreGbk = false) {
    CMessageList list;
    std::unordered_set<std::string> listed;  // a name met again (a target of many observations) is listed once
    // label gives what the text is; it is asked only for a text that cannot be filed.
    auto text = [&](auto label, const std::string& t, CBreskDoc::FileText kind) {
        std::string why;
        const bool name = kind == CBreskDoc::FileText::PointName;
        if (FileSafeText(t, &why, kind, !(name && namesAreGbk))) return;
        std::string entry = std::string(label()) + "“" + QuotedText(t) + "”：" + why;
        if (listed.insert(entry).second) list.Add(std::move(entry));
    };
    const CNetProperty& p = doc.m_NetProperty;
    const std::pair<const char*, const std::string*> header[] = {
        {"网名", &p.m_Name},       {"单位", &p.m_Organ},    {"观测者", &p.m_Obser},
        {"计算者", &p.m_Computer}, {"记录者", &p.m_Recorder}, {"备注", &p.m_Remark}};
    for (const auto& [label, value] : header)
        text([label = label] { return label; }, *value, CBreskDoc::FileText::HeaderText);
    for (const double v : {doc.m_MO, doc.m_MS, doc.m_MR, doc.m_DisError})
        if (!std::isfinite(v)) {
            list.Add("计算方案中的误差值不是有限的数");
            break;
        }
    for (const CStation& st : doc.m_Stations) {
        text([] { return "点名"; }, st.m_Name, CBreskDoc::FileText::PointName);
        bool finite = std::isfinite(st.m_InstHeight) && std::isfinite(st.m_EccDistance) && std::isfinite(st.m_EccAngle);
        if (st.PlaneKnown()) finite = finite && std::isfinite(st.m_X) && std::isfinite(st.m_Y);
        if (st.HeightKnown()) finite = finite && std::isfinite(st.m_H);
        if (!finite) list.Add("点“" + QuotedText(st.m_Name) + "”：坐标、高程或偏心数据不是有限的数");
    }
    for (const CStation& st : doc.m_Stations)
        for (const CObservation& ob : st.m_Obs) {
            // An observation without a target would be filed as a line the reader drops.
            if (ob.m_Target.empty()) list.Add("测站“" + QuotedText(st.m_Name) + "”：有一个观测值的照准点名为空");
            text([&] { return "测站“" + QuotedText(st.m_Name) + "”的照准点名"; }, ob.m_Target,
                 CBreskDoc::FileText::PointName);
            for (const double v : {ob.m_Direction, ob.m_Distance, ob.m_HeightDiff, ob.m_SlopeDist, ob.m_VertAngle,
                                   ob.m_TargetHeight, ob.m_TargetEccDistance, ob.m_TargetEccAngle, ob.m_ZeroDirAngle})
                if (!std::isfinite(v)) {
                    list.Add("测站“" + QuotedText(st.m_Name) + "”至“" + QuotedText(ob.m_Target) + "”的观测值不是有限的数");
                    break;
                }
        }
    return list;
}

// A value as filed: to six decimals, the form of every number of the file, where that text reads
// back as the value itself; a value too small for six decimals (its fixed text would read back as 0 and
// turn a tiny direction into the zero direction) with its exponent; any other value with the shortest text
// that reads back as it, so that no digit a value holds is lost. A file saved before keeps its bytes.
std::string FiledNumber(double v) {
    using bresk::NumberForm;
    // Six decimals of a value from a millionth up are never all zeros; below, they say.
    const bool sixZeros = v != 0 && std::fabs(v) < 1e-6 &&
                          bresk::FormatDecimals(v, 6).find_first_of("123456789") == std::string::npos;
    return bresk::FormatExact(v, 6, sixZeros ? NumberForm::Scientific : NumberForm::Fixed);
}

// A value to six decimals, as the file holds its numbers; 0 is left empty.
std::string NumberField(double v) {
    std::string field(",");
    if (v != 0) field += FiledNumber(v);
    return field;
}

// A ddd.mmss angle as the data check takes it: to six decimals with the seconds carried at 60 where that
// text is the value itself (an angle read from a file, or typed, with at most six decimals), otherwise
// the value's own digits, which keep its seconds below 60 as they stand. A value the data check refuses
// (no angle, or past a full turn) is filed as it stands too, for the user to correct: carrying its
// seconds would change a slip into another number.
std::string AngleField(double v) {
    if (v == 0) return ",";
    if (IsDmsValue(v) && std::fabs(v) <= 360) {
        const std::string dms = FormatDms(v, 6);
        if (bresk::StrToD(dms) == v) {
            std::string field(",");
            return field += dms;
        }
    }
    return NumberField(v);
}

// How WriteDataFile would store the document (CTextWriter's rule), decided on the texts of the file that
// may hold other characters than ASCII, one by one: the header texts, the names and what was kept from
// the file read (the writer writes nothing else of the user's). Keys, numbers and separators are ASCII
// and stand between them, so these texts alone say it, without the cost of the whole file's text.
bresk::CTextWriter::SavedEncoding SavedEncodingOf(const CBreskDoc& doc) {
    const CNetProperty& p = doc.m_NetProperty;
    bresk::CTextWriter::SavedAsTally tally;
    for (const std::string* s : {&p.m_Name, &p.m_Organ, &p.m_Obser, &p.m_Computer, &p.m_Recorder, &p.m_Remark})
        tally.Add(*s);
    auto kept = [&](const std::shared_ptr<const CKeptFields>& k) {
        if (!k) return;
        for (const std::string& c : k->m_Coords) tally.Add(c);
        tally.Add(k->m_Rest);
        tally.Add(k->m_Type);
    };
    for (const CStation& st : doc.m_Stations) {
        tally.Add(st.m_Name);
        kept(st.m_Kept);
        for (const CObservation& ob : st.m_Obs) {
            tally.Add(ob.m_Target);
            kept(ob.m_Kept);
        }
    }
    const CKeptLines& lines = doc.m_KeptLines;
    for (const std::vector<std::string>* v : {&lines.m_Lead, &lines.m_Net, &lines.m_Para})
        for (const std::string& l : *v) tally.Add(l);
    for (const CKeptLines::Section& section : lines.m_Sections) {
        tally.Add(section.m_Marker);
        for (const std::string& l : section.m_Lines) tally.Add(l);
    }
    return tally.Result();
}

// The fields a record kept from its file line beyond its own, with the comma before them; "" for none.
std::string KeptRest(const std::shared_ptr<const CKeptFields>& kept) {
    std::string rest;
    if (kept && !kept->m_Rest.empty()) (rest = ",") += kept->m_Rest;
    return rest;
}

// Whether the file holds a section marker, or no text at all (an empty project); reads up to the first
// marker. A file of text without one gets in cutMarkers the markers that CRs which ended lines cut
// ("[NE\rT]" read as "[NE" and "T]"), each with its line, for the refusal to name them.
bool HasSectionMarker(bresk::CTextReader& in, CMessageList& cutMarkers) {
    std::string line;
    bool text = false;
    // The last pieces of text that ended at a CR, with their line numbers: a marker CRs cut ends in the
    // line read and begins at one of them. A marker is short, and so is the window.
    struct Piece {
        std::string text;
        int line;
    };
    std::deque<Piece> pieces;
    size_t piecesSize = 0;
    constexpr size_t kLongestMarker = 64, kMostPieces = 16;  // "[ STATION ]" with blanks to spare
    while (in.ReadLine(line)) {
        const std::string t = Trim(line);
        if (!t.empty()) {
            if (SectionOf(t) != kNone) return true;
            text = true;
        }
        for (size_t i = pieces.size(); i-- > 0;) {
            std::string joined, shown;
            for (size_t k = i; k < pieces.size(); ++k) {
                joined += pieces[k].text;
                (shown += pieces[k].text) += '\r';
            }
            const std::string j = Trim(joined + line);
            if (IsMarker(j) && SectionOf(j) != kNone) {
                cutMarkers.Add(Format("第 %d 行：“", pieces[i].line) + QuotedText(shown + line) + "”");
                pieces.clear();
                piecesSize = 0;
                break;
            }
        }
        if (!in.LineEndedAtCr() || line.size() > kLongestMarker) {
            pieces.clear();
            piecesSize = 0;
            continue;
        }
        pieces.push_back({line, in.LineNumber()});
        piecesSize += line.size();
        while (piecesSize > kLongestMarker || pieces.size() > kMostPieces) {
            piecesSize -= pieces.front().text.size();
            pieces.pop_front();
        }
    }
    return !text;
}

}  // namespace

bool CBreskDoc::IsFileSafeText(const std::string& text, std::string* why, FileText kind) {
    return FileSafeText(text, why, kind, true);
}

bool CBreskDoc::ReadDataFile(const std::string& path) {
    bresk::CTextReader in(path);
    if (!in.IsOpen()) {
        const std::string text = projectfile::CannotReadText(path, in.GetError());
        DocUi().MessageBox(text, std::string(), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }

    // Text with no section marker at all is some other file: nothing of it would be read, and saving
    // would replace it by an empty project. A file without any text is an empty project.
    {
        CMessageList cutMarkers;
        if (!HasSectionMarker(in, cutMarkers)) {
            std::string message = "文件“" + path + "”中没有[NET]、[PARA]、[STATION]或[OBSER]节，不是数据文件，没有打开。";
            if (!cutMarkers.Empty())
                message += "\n其中以下节名被回车符（CR）分成了几行（回车符被当作行尾）：\n" + cutMarkers.Text("个") +
                           "用文本编辑器删去这些回车符后就可以打开。";
            DocUi().MessageBox(message, std::string(), MsgButtons::Ok, MsgIcon::Stop);
            return false;
        }
        in.Rewind();
    }

    // The user may stop the reading: the header, the scheme and the points are then as they were.
    CProgress reading("正在读入数据文件……", in.Size(), true);
    const CNetProperty header = m_NetProperty;
    const CCalcScheme scheme = GetCalcScheme();
    std::vector<CStation> points = std::move(m_Stations);
    CKeptLines keptBefore = std::move(m_KeptLines);
    m_Stations.clear();
    m_KeptLines = CKeptLines();
    ForgetNameIndex();
    Section section = kNone;
    std::vector<std::string>* otherSection = nullptr;  // the lines of a section of another name
    std::vector<std::string> lostSection;  // stands for one whose name the file cannot carry back
    std::string line;
    // What became of the lines the reader skipped or guessed at.
    CLineNotes problems;
    auto problem = [&](const std::string& note, bool lost = true) { problems.Add(in.LineNumber(), note, lost); };
    // Keeps text the reader has no use for where the file can carry it back as it stands; otherwise it is
    // lost, and the note says so with why.
    auto unkeepable = [](const std::string& text) {  // why the file cannot carry it back, "" when it can
        std::string why;
        if (IsFileSafeText(text, &why, FileText::HeaderText)) return why;
        if (const size_t bang = why.rfind("！"); bang != std::string::npos && bang + 3 == why.size()) why.resize(bang);
        return "不能存入数据文件（" + why + "）";
    };
    auto keepable = [&](const std::string& text, const std::string& what) {
        const std::string why = unkeepable(text);
        if (!why.empty()) problem(what + "“" + QuotedText(text) + "”" + why + "，保存时不保留");
        return why.empty();
    };
    // A line of "[NET]" or "[PARA]" the reader does not take in.
    auto keepLine = [&](std::vector<std::string>& to, const std::string& note) {
        if (keepable(line, "这一行")) {
            to.push_back(line);
            problem(note + "，没有读入，保存时原样保留", false);
        }
    };
    // Where each key of "[NET]" and "[PARA]" was given, as the file wrote it, with the value read. A key
    // given again with another value replaces it (the last one counts, wherever the file gives it): the
    // lines of the value replaced are lines a save does not keep, each named with the line that replaced
    // it. A key given again with the same value loses nothing.
    struct Given {
        std::string name, value;
        std::vector<int> lines;  // those that gave the value
    };
    std::unordered_map<std::string, Given> given;
    auto give = [&](const std::string& key, const std::string& name, std::string value) {
        Given& g = given[key];
        if (!g.lines.empty() && g.value != value) {
            const std::string note = "项目“" + QuotedText(g.name) +
                                     Format("”在第 %d 行再次给出，这一行的值没有采用，保存时不保留", in.LineNumber());
            for (const int line : g.lines) problems.Add(line, note, true);
            g.lines.clear();
        }
        g.name = name;
        g.value = std::move(value);
        g.lines.push_back(in.LineNumber());
    };
    // What a point or observation line holds beyond its fields: kept with its record.
    auto keptRest = [&](const FieldReader& f, CKeptFields& kept) {
        const std::string rest = f.Rest();
        if (rest.find_first_not_of(", \t") == std::string::npos) return false;  // only empty fields
        if (!keepable(rest, "行末多出的字段")) return false;
        kept.m_Rest = rest;
        return true;
    };

    // Points whose type marks a coordinate or the height known while the file leaves it empty: it is read
    // as 0, which is named once the whole project shows whether any computation uses it.
    struct BlankKnown {
        int line;
        size_t point;
        unsigned fields;  // bit 0 X, 1 Y, 2 H
    };
    std::vector<BlankKnown> blanks;

    while (in.ReadLine(line)) {
        if (!reading.Step(in.Position())) {
            m_NetProperty = header;
            SetCalcScheme(scheme);
            m_Stations = std::move(points);
            m_KeptLines = std::move(keptBefore);
            ForgetNameIndex();
            return false;
        }
        if (in.LineHadBadBytes())
            problem(std::string("含有不是") + EncodingName(in.GetEncoding()) + "编码的字节，已换成“\xEF\xBF\xBD”");
        // A CR that slipped into a field cuts it where CRs end lines; the save writes the two lines.
        if (in.LineCutAtCr()) problem(bresk::CrCutNote(in));
        const std::string trimmed = Trim(line);
        if (trimmed.empty()) continue;  // blank lines, and lines of blanks only, are skipped anywhere
        if (IsMarker(trimmed)) {
            section = SectionOf(trimmed);
            otherSection = nullptr;
            if (section == kNone) {
                // A section of another name is passed over, kept as it stands; the reading goes on.
                const std::string note = "“" + QuotedText(trimmed) + "”不是数据文件的节，这一节没有读入";
                if (const std::string why = unkeepable(trimmed); why.empty()) {
                    m_KeptLines.m_Sections.push_back({trimmed, {}});
                    otherSection = &m_KeptLines.m_Sections.back().m_Lines;
                    problem(note + "，保存时原样保留在文件末尾", false);
                } else {
                    otherSection = &lostSection;
                    problem(note + "；节名" + why + "，这一节保存时不保留");
                }
            }
            continue;
        }
        if (otherSection == &lostSection) {
            problem("所在的节保存时不保留");
            continue;
        }
        if (otherSection) {
            if (keepable(line, "这一行")) otherSection->push_back(line);
            continue;
        }
        switch (section) {
        case kNone:
            if (keepable(line, "这一行")) {
                m_KeptLines.m_Lead.push_back(line);
                problem("不在任何节中，没有读入，保存时原样保留", false);
            }
            break;
        case kNet: {
            std::string rest = line, key;
            if (!SplitField(rest, ':', key)) {
                keepLine(m_KeptLines.m_Net, "没有“:”");
                break;
            }
            const std::string name = Trim(key);
            key = UpperAscii(name);
            CNetProperty& p = m_NetProperty;
            std::string* const text = key == "NAME"       ? &p.m_Name
                                      : key == "ORGAN"    ? &p.m_Organ
                                      : key == "OBSER"    ? &p.m_Obser
                                      : key == "COMPUTER" ? &p.m_Computer
                                      : key == "RECORDER" ? &p.m_Recorder
                                      : key == "REMARK"   ? &p.m_Remark
                                                          : nullptr;
            if (text) {
                *text = rest;
                give(key, name, rest);
            } else if (key != "SOFTWARE") {
                keepLine(m_KeptLines.m_Net, "不认识的项目“" + QuotedText(key) + "”");
            }
            break;
        }
        case kPara: {
            std::string rest = line, key;
            if (!SplitField(rest, ':', key)) {
                keepLine(m_KeptLines.m_Para, "没有“:”");
                break;
            }
            const std::string name = Trim(key);
            key = UpperAscii(name);
            double* const real = key == "MO"              ? &m_MO
                                 : key == "MS"            ? &m_MS
                                 : key == "MR"            ? &m_MR
                                 : key == "DISTANCEERROR" ? &m_DisError
                                                          : nullptr;
            int* const whole = key == "MOTHED"           ? &m_Mothed
                               : key == "DISTANCEMETHOD" ? &m_DisMethod
                               : key == "LEVELMETHOD"    ? &m_LevelMethod
                               : key == "TRIGONOBSER"    ? &m_MothedLevel
                               : key == "LEVELTRIGON"    ? &m_LevelorAngle
                               : key == "TIMES"          ? &m_Degree
                               : key == "LEVEL"          ? &m_Level
                               : key == "LEVEL1"         ? &m_Level1
                               : key == "LIMIT"          ? &m_Limit
                               : key == "FORMAT"         ? &m_Format
                                                         : nullptr;
            if (!real && !whole) {
                keepLine(m_KeptLines.m_Para, "不认识的项目“" + QuotedText(name) + "”");
                break;
            }
            std::string note;
            const double v = real ? SchemeDouble(name, rest, note) : SchemeInt(name, rest, note);
            // A value 计算方案 does not take (a tolerance multiple of 99, a heighting of 5) is not taken
            // from a file either: the scheme keeps what it had, as where the file has no such line.
            if (!SchemeValueTaken(name, key, rest, v, note)) {
                problem(note + "，仍为 " + SchemeValueText(*SchemeBoundOf(key), real ? *real : *whole));
                break;
            }
            if (real) *real = v;
            else *whole = static_cast<int>(v);
            give(key, name, real ? Format("%.17g", v) : std::to_string(*whole));
            if (!note.empty()) problem(note);
            break;
        }
        case kStation: {
            CStation st;
            std::string rest = line, name;
            if (!SplitField(rest, ',', name)) {
                // A line without a comma is a point of that name with every value 0.
                st.m_Name = trimmed;
                m_Stations.push_back(std::move(st));
                break;
            }
            st.m_Name = Trim(name);
            FieldReader f(rest);
            CKeptFields kept;
            bool keep = false;  // each of the three kinds of kept text below sets it
            std::string typeNote;
            bool beyond = false;
            st.m_Type = ReadPointType(f.NextText(), typeNote, &beyond);
            if (!typeNote.empty()) problem(typeNote);
            // A type beyond any type is kept as the file wrote it: the data check names it, the file gets
            // it back, while the point keeps the value read in its place.
            if (beyond && keepable(f.Field(), "类型")) {
                kept.m_Type = f.Field();
                kept.m_TypeAs = st.m_Type;
                keep = true;
            }
            // Coordinates and a height that the type marks unknown are working values to the program; the
            // file's text of them is kept and written back while the type stays so.
            const bool known[3] = {st.PlaneKnown(), st.PlaneKnown(), st.HeightKnown()};
            double* const value[3] = {&st.m_X, &st.m_Y, &st.m_H};
            const char* const label[3] = {"X", "Y", "H"};
            unsigned blank = 0;  // bit k: known field k is empty (or the line ended before it)
            for (int k = 0; k < 3; ++k) {
                *value[k] = f.Next(label[k], !known[k]);
                if (known[k] && f.Field().empty()) blank |= 1u << k;
                if (!known[k] && !f.Field().empty() && keepable(f.Field(), label[k])) {
                    kept.m_Coords[k] = f.Field();
                    keep = true;
                }
            }
            if (blank) blanks.push_back({in.LineNumber(), m_Stations.size(), blank});
            st.m_InstHeight = f.Next("仪器高");
            st.m_EccDistance = f.Next("偏心距");
            st.m_EccAngle = f.Next("偏心角");
            for (const FieldReader::Note& note : f.Notes()) problem(note.text, note.lost);
            if (keptRest(f, kept)) keep = true;
            if (keep) st.m_Kept = std::make_shared<const CKeptFields>(std::move(kept));
            m_Stations.push_back(std::move(st));
            break;
        }
        case kObser: {
            std::string rest = line, stationName, target;
            if (!SplitField(rest, ',', stationName)) {
                problem("没有“,”，已忽略");
                break;
            }
            stationName = Trim(stationName);
            CObservation ob;
            const bool values = SplitField(rest, ',', target);
            ob.m_Target = Trim(target);
            // "A," names no target; the writer would file it as "A,,,,,,,,,," which is dropped the same way.
            if (ob.m_Target.empty()) {
                problem("照准点名为空，已忽略");
                break;
            }
            const int at = PointIndex(stationName);
            if (at < 0) {
                problem("测站“" + QuotedText(stationName) + "”不是此前列出的点，这条观测已忽略");
                break;
            }
            if (values) {
                FieldReader f(rest);
                ob.m_Direction = f.Next("方向值");
                ob.m_Distance = f.Next("距离");
                ob.m_HeightDiff = f.Next("高差");
                ob.m_SlopeDist = f.Next("斜距");
                ob.m_VertAngle = f.Next("竖直角");
                ob.m_TargetHeight = f.Next("觇标高");
                ob.m_TargetEccDistance = f.Next("照准偏心距");
                ob.m_TargetEccAngle = f.Next("照准偏心角");
                ob.m_ZeroDirAngle = f.Next("零方向角");
                for (const FieldReader::Note& note : f.Notes()) problem(note.text, note.lost);
                CKeptFields kept;
                if (keptRest(f, kept)) ob.m_Kept = std::make_shared<const CKeptFields>(std::move(kept));
            }
            // A zero direction goes in front of a station whose first direction is not zero.
            std::vector<CObservation>& obs = m_Stations[at].m_Obs;
            if (ob.m_Direction == 0 && !obs.empty() && obs.front().m_Direction != 0)
                obs.insert(obs.begin(), std::move(ob));
            else
                obs.push_back(std::move(ob));
            break;
        }
        }
    }
    if (!blanks.empty()) {
        // An empty field the computations use is a value the file does not hold: the adjustment would take
        // 0 for it (a benchmark metres off its height, a known point at the origin, thousands of kilometres
        // from its network) and a save would file "0.000000" in its place. Fields no computation uses (the
        // coordinates of the benchmarks of a levelling net) pass unnamed.
        bool plane = false, height = false;
        KnownValuesUsed(plane, height);
        const unsigned used = (plane ? 3u : 0u) | (height ? 4u : 0u);
        const char* const names[3] = {"X坐标", "Y坐标", "高程"};
        for (const BlankKnown& b : blanks) {
            // The fields no computation uses are filed empty again (CKeptFields::m_BlankKnown).
            if (const unsigned unused = b.fields & ~used) {
                CStation& st = m_Stations[b.point];
                CKeptFields kept = st.m_Kept ? *st.m_Kept : CKeptFields();
                kept.m_BlankKnown = static_cast<unsigned char>(unused);
                st.m_Kept = std::make_shared<const CKeptFields>(std::move(kept));
            }
            if (!(b.fields & used)) continue;
            std::string fields;
            for (int k = 0; k < 3; ++k)
                if (b.fields & used & (1u << k)) (fields += fields.empty() ? "" : "、") += names[k];
            problems.Add(b.line, "已知点“" + QuotedText(m_Stations[b.point].m_Name) + "”的" + fields + "为空，按 0 读入",
                         true);
        }
    }
    problems.Finish();
    m_ReadProblems = problems.Lines();
    m_ReadProblemTexts = problems.Notes();
    m_ReadLosses = problems.Losses();
    m_ReadPath = path;

    // One message: the encoding when the next save will not keep it, the names and texts the save would
    // refuse (a stray CR or another control character in a GBK file too), then the problem lines. What
    // the save will do is decided by the writer's own rule on the texts it would write, so a file this
    // program saved (GBK, or UTF-8 with a byte-order mark) opens without a note.
    std::string text;
    using Encoding = bresk::CTextReader::Encoding;
    const Encoding encoding = in.GetEncoding();
    const CMessageList unsafe = UnfileableEntries(*this, encoding == Encoding::Gbk && !in.HadBadBytes());
    const bool toUtf8 =
        unsafe.Empty() && SavedEncodingOf(*this) == bresk::CTextWriter::SavedEncoding::Utf8WithBom;
    if (toUtf8 ? !(encoding == Encoding::Utf8 && in.HadByteOrderMark()) : encoding != Encoding::Gbk) {
        text = std::string("文件“") + path + "”是" + EncodingName(encoding) + "编码的文本，已按" +
               EncodingName(encoding) + "读入；" +
               (toUtf8 ? "其中的生僻字以GBK编码保存后会被误认作UTF-8编码的文字，保存时将以带字节顺序标记（BOM）的"
                         "UTF-8编码保存。\n"
                       : "保存时将以GBK编码保存。\n");
        if (!unsafe.Empty()) text += "以下名称或文字不能以GBK编码保存，保存前须修改：\n" + unsafe.Text();
    } else if (!unsafe.Empty()) {
        text = "文件“" + path + "”中以下名称或文字不能存入数据文件，保存前须修改：\n" + unsafe.Text();
    }
    if (!m_ReadProblems.empty()) {
        if (!text.empty()) text += "\n";
        text += FileLinesText(path, m_ReadProblems, m_ReadProblemTexts);
        if (!m_ReadLosses.empty())
            text += "除注明“保存时原样保留”的以外，这些行在保存时不能照原样写回文件；保存到这个文件前会再询问。\n";
    }
    if (!text.empty())
        DocUi().MessageBox(text, "读取数据文件", MsgButtons::Ok,
                           m_ReadProblems.empty() && unsafe.Empty() ? MsgIcon::Information : MsgIcon::Exclamation);
    return true;
}

void CBreskDoc::KeepTypedCoordinate(int i, int k) {
    if (i < 0 || i >= static_cast<int>(m_Stations.size()) || k < 0 || k > 2) return;
    CStation& st = m_Stations[i];
    const unsigned blank = st.m_Kept ? st.m_Kept->m_BlankKnown & (1u << k) : 0u;
    const bool known = k < 2 ? st.PlaneKnown() : st.HeightKnown();
    if (known && !blank) return;  // filed from the value itself
    CKeptFields kept = st.m_Kept ? *st.m_Kept : CKeptFields();
    kept.m_BlankKnown = static_cast<unsigned char>(kept.m_BlankKnown & ~blank);
    if (!known) {
        const double value = k == 0 ? st.m_X : k == 1 ? st.m_Y : st.m_H;
        kept.m_Coords[k] = value == 0 ? std::string() : FiledNumber(value);
    }
    st.m_Kept = std::make_shared<const CKeptFields>(std::move(kept));
}

bool CBreskDoc::WriteDataFile(const std::string& path) const {
    // Nothing is written when anything would not read back as it is.
    const CMessageList unsafe = UnfileableEntries(*this);
    if (!unsafe.Empty()) {
        const std::string text = "下列名称或数据不能存入数据文件，文件“" + path + "”没有保存：\n" + unsafe.Text();
        DocUi().MessageBox(text + "请修改后再保存。", std::string(), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    bresk::CTextWriter out;
    auto failed = [&] {
        DocUi().MessageBox("无法写入文件“" + path + "”，数据没有保存。\n" + out.ErrorText(), std::string(),
                           MsgButtons::Ok, MsgIcon::Stop);
        return false;
    };
    if (!out.Open(path)) return failed();
    // The user's texts written here are those SavedEncodingOf looks at; everything else is ASCII. The
    // lines and fields kept from the file read are written back where they belong: lines before the
    // first section first, those of "[NET]" and "[PARA]" at the end of their sections, other sections
    // at the end of the file, a record's extra fields after its last field.
    const CNetProperty& p = m_NetProperty;
    for (const std::string& kept : m_KeptLines.m_Lead) out.WriteString(kept + "\n");
    out.WriteString("\n[NET]\n");
    out.WriteString("Name:" + p.m_Name + "\n");
    out.WriteString("Organ:" + p.m_Organ + "\n");
    out.WriteString("Obser:" + p.m_Obser + "\n");
    out.WriteString("Computer:" + p.m_Computer + "\n");
    out.WriteString("Recorder:" + p.m_Recorder + "\n");
    out.WriteString("Remark:" + p.m_Remark + "\n");
    out.WriteString(std::string("Software:") + kSoftwareName + "\n");
    for (const std::string& kept : m_KeptLines.m_Net) out.WriteString(kept + "\n");

    out.WriteString("\n[PARA]\n");
    // The scheme's errors keep the one or four decimals they were always filed with where those hold them.
    out.WriteString("MO:" + bresk::FormatExact(m_MO, 1) + "\n");
    out.WriteString("MS:" + bresk::FormatExact(m_MS, 1) + "\n");
    out.WriteString("MR:" + bresk::FormatExact(m_MR, 1) + "\n");
    out.WriteString("DistanceError:" + bresk::FormatExact(m_DisError, 4) + "\n");
    out.WriteString(Format("DistanceMethod:%d\n", m_DisMethod));
    out.WriteString(Format("LevelMethod:%d\n", m_LevelMethod));
    out.WriteString(Format("Mothed:%d\n", m_Mothed));
    out.WriteString(Format("LevelTrigon:%d\n", m_LevelorAngle));
    out.WriteString(Format("TrigonObser:%d\n", m_MothedLevel));
    out.WriteString(Format("Times:%d\n", m_Degree));
    out.WriteString(Format("Level:%d\n", m_Level));
    out.WriteString(Format("Level1:%d\n", m_Level1));
    out.WriteString(Format("Limit:%d\n", m_Limit));
    out.WriteString(Format("Format:%d\n", m_Format));
    for (const std::string& kept : m_KeptLines.m_Para) out.WriteString(kept + "\n");

    out.WriteString("\n[STATION]\n");
    for (const CStation& st : m_Stations) {
        std::string s = st.m_Name + "," + st.TypeText();
        // Coordinates and heights of points not marked known are working values and are not filed.
        const bool known[3] = {st.PlaneKnown(), st.PlaneKnown(), st.HeightKnown()};
        const double value[3] = {st.m_X, st.m_Y, st.m_H};
        const unsigned blank = st.m_Kept ? st.m_Kept->m_BlankKnown : 0u;
        for (int k = 0; k < 3; ++k) {
            s += ",";
            if (known[k]) {
                // A known field the file left empty, which nothing has filled, stays empty.
                if (!(blank >> k & 1u) || value[k] != 0) s += FiledNumber(value[k]);
            } else if (st.m_Kept) {
                s += st.m_Kept->m_Coords[k];  // the file's text, as it was read
            }
        }
        s += NumberField(st.m_InstHeight) + NumberField(st.m_EccDistance) + AngleField(st.m_EccAngle);
        out.WriteString(s + KeptRest(st.m_Kept) + "\n");
    }

    out.WriteString("\n[OBSER]\n");
    for (const CStation& st : m_Stations)
        for (const CObservation& ob : st.m_Obs) {
            std::string s = st.m_Name + "," + ob.m_Target;
            s += AngleField(ob.m_Direction) + NumberField(ob.m_Distance) + NumberField(ob.m_HeightDiff) +
                 NumberField(ob.m_SlopeDist) + AngleField(ob.m_VertAngle) + NumberField(ob.m_TargetHeight) +
                 NumberField(ob.m_TargetEccDistance) + AngleField(ob.m_TargetEccAngle) +
                 AngleField(ob.m_ZeroDirAngle);
            out.WriteString(s + KeptRest(ob.m_Kept) + "\n");
        }
    for (const CKeptLines::Section& section : m_KeptLines.m_Sections) {
        out.WriteString("\n" + section.m_Marker + "\n");
        for (const std::string& kept : section.m_Lines) out.WriteString(kept + "\n");
    }
    // The checks above leave nothing GBK cannot hold; should anything slip through, no '?' reaches the file.
    if (out.Lossy()) {
        out.Discard();
        DocUi().MessageBox("数据中含有GBK编码不能表示的字符，文件“" + path + "”没有保存。", std::string(),
                           MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    if (!out.Commit()) return failed();
    return true;
}
