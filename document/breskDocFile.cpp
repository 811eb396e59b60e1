// The project text file: sections "[NET]" (header), "[PARA]" (computation scheme), "[STATION]" (points)
// and "[OBSER]" (observations), GBK text with CR LF line ends.
#include "breskDoc.h"

#include "DocUi.h"
#include "Gbk.h"
#include "Numbers.h"
#include "TextFile.h"

#include <algorithm>
#include <climits>

using bresk::Format;
using bresk::Trim;
using bresk::UpperAscii;

namespace {

enum Section { kNone = 0, kNet = 1, kStation = 2, kObser = 3, kPara = 4 };

// A section marker is a whole line of the form "[...]". Only those switch or end the reading; a name or
// header text that merely holds a bracket stays data.
bool IsMarker(const std::string& trimmed) {
    return trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']';
}

Section SectionOf(const std::string& upperTrimmed) {
    if (upperTrimmed == "[NET]") return kNet;
    if (upperTrimmed == "[STATION]") return kStation;
    if (upperTrimmed == "[OBSER]") return kObser;
    if (upperTrimmed == "[PARA]") return kPara;
    return kNone;
}

// Splits off the text before the first separator; rest keeps what follows it. Returns false when the
// separator does not occur (field then holds the whole rest).
bool SplitField(std::string& rest, char sep, std::string& field) {
    size_t p = rest.find(sep);
    if (p == std::string::npos) {
        field = rest;
        rest.clear();
        return false;
    }
    field = rest.substr(0, p);
    rest = rest.substr(p + 1);
    return true;
}

// Reads number fields one after another from a comma-separated rest. A field that is missing because the
// line ended gives 0, as does an empty one. A field that is not wholly a number gives what strtod takes
// from its start (0 for text), and marks the line as guessed.
class FieldReader {
public:
    explicit FieldReader(std::string rest) : rest_(std::move(rest)), more_(true) {}
    double Next() {
        if (!more_) return 0.0;
        std::string field;
        more_ = SplitField(rest_, ',', field);
        std::string t = Trim(field);
        if (t.empty()) return 0.0;
        size_t used = 0;
        double v = bresk::StrToD(t, &used);
        if (used != t.size()) guessed_ = true;
        return v;
    }
    bool Guessed() const { return guessed_; }

private:
    std::string rest_;
    bool more_;
    bool guessed_ = false;
};

// atof / atoi of a scheme value, noting whether the text was wholly a number of that kind.
double SchemeDouble(const std::string& text, bool& guessed) {
    double v = 0;
    if (bresk::ParseDouble(text, v)) return v;
    guessed = true;
    return bresk::AtoF(text);
}

int SchemeInt(const std::string& text, bool& guessed) {
    int v = 0;
    if (bresk::ParseInt(text, v)) return v;
    guessed = true;
    return bresk::AtoI(text);
}

short ClampType(double v) {
    // Truncated to a whole number; values outside the 16-bit range are clamped (validation reports them).
    if (v >= SHRT_MAX) return SHRT_MAX;
    if (v <= SHRT_MIN) return SHRT_MIN;
    return static_cast<short>(v);
}

std::string JoinLineNumbers(const std::vector<int>& lines) {
    std::string s;
    const size_t shown = std::min<size_t>(lines.size(), 30);
    for (size_t i = 0; i < shown; ++i) {
        if (i) s += "、";
        s += std::to_string(lines[i]);
    }
    if (shown < lines.size()) s += Format(" 等共 %d 行", static_cast<int>(lines.size()));
    return s;
}

// A header text is written on one line: line ends inside it become blanks.
std::string OneLine(const std::string& text) {
    std::string s = text;
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

std::string NumberField(double v) { return v != 0 ? Format(",%f", v) : std::string(","); }

}  // namespace

bool CBreskDoc::IsFileSafeText(const std::string& text, std::string* why) {
    auto fail = [&](const char* msg) {
        if (why) *why = msg;
        return false;
    };
    if (text.find_first_of("\r\n") != std::string::npos) return fail("名称中不能含有换行符！");
    if (text.find(',') != std::string::npos) return fail("名称中不能含有逗号“,”！");
    if (Trim(text) != text) return fail("名称的首尾不能有空格！");
    bool lossy = false;
    bresk::Utf8ToGbk(text, &lossy);
    if (lossy) return fail("名称中含有GBK编码不能表示的字符！");
    return true;
}

bool CBreskDoc::ReadDataFile(const std::string& path) {
    m_ReadProblems.clear();
    bresk::CTextReader in(path);
    if (!in.IsOpen()) return false;
    m_Stations.clear();

    Section section = kNone;
    std::string line;
    auto problem = [&] { m_ReadProblems.push_back(in.LineNumber()); };

    while (in.ReadLine(line)) {
        const std::string trimmed = Trim(line);
        if (trimmed.empty()) continue;  // blank lines, and lines of blanks only, are skipped anywhere
        if (IsMarker(trimmed)) {
            Section s = SectionOf(UpperAscii(trimmed));
            if (s == kNone) {
                // Another section ends the reading; what follows it is not read.
                problem();
                break;
            }
            section = s;
            continue;
        }
        switch (section) {
        case kNone:
            problem();  // data before the first section
            break;
        case kNet: {
            std::string rest = line, key;
            if (!SplitField(rest, ':', key)) {
                problem();
                break;
            }
            key = UpperAscii(Trim(key));
            if (key == "NAME") m_NetProperty.m_Name = rest;
            else if (key == "ORGAN") m_NetProperty.m_Organ = rest;
            else if (key == "OBSER") m_NetProperty.m_Obser = rest;
            else if (key == "COMPUTER") m_NetProperty.m_Computer = rest;
            else if (key == "RECORDER") m_NetProperty.m_Recorder = rest;
            else if (key == "REMARK") m_NetProperty.m_Remark = rest;
            else if (key != "SOFTWARE") problem();
            break;
        }
        case kPara: {
            std::string rest = line, key;
            if (!SplitField(rest, ':', key)) {
                problem();
                break;
            }
            key = UpperAscii(Trim(key));
            bool guessed = false;
            if (key == "MO") m_MO = SchemeDouble(rest, guessed);
            else if (key == "MS") m_MS = SchemeDouble(rest, guessed);
            else if (key == "MR") m_MR = SchemeDouble(rest, guessed);
            else if (key == "DISTANCEERROR") m_DisError = SchemeDouble(rest, guessed);
            else if (key == "MOTHED") m_Mothed = SchemeInt(rest, guessed);
            else if (key == "DISTANCEMETHOD") m_DisMethod = SchemeInt(rest, guessed);
            else if (key == "LEVELMETHOD") m_LevelMethod = SchemeInt(rest, guessed);
            else if (key == "TRIGONOBSER") m_MothedLevel = SchemeInt(rest, guessed);
            else if (key == "LEVELTRIGON") m_LevelorAngle = SchemeInt(rest, guessed);
            else if (key == "TIMES") m_Degree = SchemeInt(rest, guessed);
            else if (key == "LEVEL") m_Level = SchemeInt(rest, guessed);
            else if (key == "LEVEL1") m_Level1 = SchemeInt(rest, guessed);
            else if (key == "LIMIT") m_Limit = SchemeInt(rest, guessed);
            else if (key == "FORMAT") m_Format = SchemeInt(rest, guessed);
            else guessed = true;
            if (guessed) problem();
            break;
        }
        case kStation: {
            CStation st;
            std::string rest = line, name;
            if (!SplitField(rest, ',', name)) {
                // A line without a comma is a point of that name with every value 0.
                st.m_Name = line;
                m_Stations.push_back(std::move(st));
                break;
            }
            st.m_Name = Trim(name);
            FieldReader f(rest);
            st.m_Type = ClampType(f.Next());
            st.m_X = f.Next();
            st.m_Y = f.Next();
            st.m_H = f.Next();
            st.m_InstHeight = f.Next();
            st.m_EccDistance = f.Next();
            st.m_EccAngle = f.Next();
            if (f.Guessed()) problem();
            m_Stations.push_back(std::move(st));
            break;
        }
        case kObser: {
            std::string rest = line, stationName, target;
            if (!SplitField(rest, ',', stationName)) {
                problem();
                break;
            }
            stationName = Trim(stationName);
            CObservation ob;
            bool guessed = false;
            if (!SplitField(rest, ',', target)) {
                ob.m_Target = Trim(target);
            } else {
                ob.m_Target = Trim(target);
                if (ob.m_Target.empty()) {
                    problem();
                    break;
                }
                FieldReader f(rest);
                ob.m_Direction = f.Next();
                ob.m_Distance = f.Next();
                ob.m_HeightDiff = f.Next();
                ob.m_SlopeDist = f.Next();
                ob.m_VertAngle = f.Next();
                ob.m_TargetHeight = f.Next();
                ob.m_TargetEccDistance = f.Next();
                ob.m_TargetEccAngle = f.Next();
                ob.m_ZeroDirAngle = f.Next();
                guessed = f.Guessed();
            }
            const int at = PointIndex(stationName);
            if (at < 0) {
                problem();  // the station names no point listed before it
                break;
            }
            if (guessed) problem();
            // A zero direction goes in front of a station whose first direction is not zero.
            std::vector<CObservation>& obs = m_Stations[at].m_Obs;
            if (ob.m_Direction == 0 && !obs.empty() && obs.front().m_Direction != 0)
                obs.insert(obs.begin(), ob);
            else
                obs.push_back(ob);
            break;
        }
        }
    }

    if (!m_ReadProblems.empty())
        DocUi().MessageBox("文件“" + path + "”中以下各行无法识别或数据有误，已忽略或按 0 读入：\n第 " +
                               JoinLineNumbers(m_ReadProblems) + " 行\n请检查数据。",
                           "读取数据文件", MsgButtons::Ok, MsgIcon::Exclamation);
    return true;
}

bool CBreskDoc::WriteDataFile(const std::string& path) const {
    bresk::CTextWriter out;
    if (!out.Open(path)) return false;
    const CNetProperty& p = m_NetProperty;
    out.WriteString("\n[NET]\n");
    out.WriteString("Name:" + OneLine(p.m_Name) + "\n");
    out.WriteString("Organ:" + OneLine(p.m_Organ) + "\n");
    out.WriteString("Obser:" + OneLine(p.m_Obser) + "\n");
    out.WriteString("Computer:" + OneLine(p.m_Computer) + "\n");
    out.WriteString("Recorder:" + OneLine(p.m_Recorder) + "\n");
    out.WriteString("Remark:" + OneLine(p.m_Remark) + "\n");
    out.WriteString(std::string("Software:") + kSoftwareName + "\n");

    out.WriteString("\n[PARA]\n");
    out.WriteString(Format("MO:%.1f\n", m_MO));
    out.WriteString(Format("MS:%.1f\n", m_MS));
    out.WriteString(Format("MR:%.1f\n", m_MR));
    out.WriteString(Format("DistanceError:%.4f\n", m_DisError));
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

    out.WriteString("\n[STATION]\n");
    for (const CStation& st : m_Stations) {
        std::string s = OneLine(st.m_Name) + Format(",%2.2d", st.m_Type);
        // Coordinates and heights of points not marked known are working values and are not filed.
        s += st.PlaneKnown() ? Format(",%f", st.m_X) : ",";
        s += st.PlaneKnown() ? Format(",%f", st.m_Y) : ",";
        s += st.HeightKnown() ? Format(",%f", st.m_H) : ",";
        s += NumberField(st.m_InstHeight) + NumberField(st.m_EccDistance) + NumberField(st.m_EccAngle);
        out.WriteString(s + "\n");
    }

    out.WriteString("\n[OBSER]\n");
    for (const CStation& st : m_Stations)
        for (const CObservation& ob : st.m_Obs) {
            std::string s = OneLine(st.m_Name) + "," + OneLine(ob.m_Target);
            s += NumberField(ob.m_Direction) + NumberField(ob.m_Distance) + NumberField(ob.m_HeightDiff) +
                 NumberField(ob.m_SlopeDist) + NumberField(ob.m_VertAngle) + NumberField(ob.m_TargetHeight) +
                 NumberField(ob.m_TargetEccDistance) + NumberField(ob.m_TargetEccAngle) +
                 NumberField(ob.m_ZeroDirAngle);
            out.WriteString(s + "\n");
        }
    return out.Commit();
}
