#include "WizardPreRead.h"

#include "DocUi.h"
#include "Numbers.h"
#include "ProjectFileSyntax.h"
#include "TextFile.h"

using bresk::Format;
using bresk::Trim;
using bresk::UpperAscii;
using namespace projectfile;

namespace {

void ReadNetLine(const std::string& key, const std::string& value, CWizardPreRead& v) {
    if (key == "NAME") v.m_NetName = value;
    else if (key == "ORGAN") v.m_Organ = value;
    else if (key == "OBSER") v.m_Observer = value;
    else if (key == "COMPUTER") v.m_Computer = value;
    else if (key == "RECORDER") v.m_Recorder = value;
    else if (key == "REMARK") v.m_Remark = value;
}

// name is the key as the file wrote it (trimmed), for the note. A value 计算方案 does not take is left
// out, as opening leaves it: the page keeps its own, as for a key the file does not give.
void ReadParaLine(const std::string& name, const std::string& key, const std::string& value, CWizardPreRead& v,
                  std::string& note) {
    std::optional<double>* const real = key == "MO"              ? &v.m_MO
                                        : key == "MS"            ? &v.m_MS
                                        : key == "MR"            ? &v.m_MR
                                        : key == "DISTANCEERROR" ? &v.m_DisError
                                                                 : nullptr;
    std::optional<int>* const whole = key == "MOTHED"           ? &v.m_Mothed
                                      : key == "DISTANCEMETHOD" ? &v.m_DisMethod
                                      : key == "LEVELMETHOD"    ? &v.m_LevelMethod
                                      : key == "TRIGONOBSER"    ? &v.m_MothedLevel
                                      : key == "LEVELTRIGON"    ? &v.m_LevelorAngle
                                      : key == "TIMES"          ? &v.m_Degree
                                      : key == "LEVEL"          ? &v.m_Level
                                      : key == "LEVEL1"         ? &v.m_Level1
                                      : key == "LIMIT"          ? &v.m_Limit
                                                                : nullptr;
    if (!real && !whole) return;
    const double read = real ? SchemeDouble(name, value, note) : SchemeInt(name, value, note);
    if (!SchemeValueTaken(name, key, value, read, note)) return;
    if (real) *real = read;
    else *whole = static_cast<int>(read);
}

}  // namespace

bool PreReadProjectFile(const std::string& path, CWizardPreRead& values) {
    bresk::CTextReader in(path);
    if (!in.IsOpen()) {
        DocUi().MessageBox(CannotReadText(path, in.GetError()), std::string(), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    values.m_Notes = CMessageList();
    Section section = kNone;
    std::string line;
    bool crEndsNamed = false;  // where CRs end the lines mostly: they were named
    while (in.ReadLine(line)) {
        // A CR that cuts a line of the header or the scheme cuts its value. Where CRs end the file's lines
        // mostly, the first line of the header or the scheme so ended is named, with their number.
        const bool cut = in.CrLineEnds() > 0 ? in.LineEndedAtCr() && !crEndsNamed : in.LineCutAtCr();
        if (cut && (section == kNet || section == kPara)) {
            values.m_Notes.Add(Format("第 %d 行：", in.LineNumber()) + bresk::CrCutNote(in) + "。");
            crEndsNamed = true;
        }
        const std::string trimmed = Trim(line);
        if (trimmed.empty()) continue;
        if (IsMarker(trimmed)) {
            // A section of another name is passed over, as opening passes over it.
            section = SectionOf(trimmed);
            continue;
        }
        if (section != kNet && section != kPara) continue;
        std::string value = line, key;
        if (!SplitField(value, ':', key)) continue;
        const std::string name = Trim(key);
        key = UpperAscii(name);
        if (section == kNet) {
            ReadNetLine(key, value, values);
            continue;
        }
        std::string note;
        ReadParaLine(name, key, value, values, note);
        if (!note.empty()) values.m_Notes.Add(Format("第 %d 行：", in.LineNumber()) + note + "。");
    }
    return true;
}
