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

// name is the key as the file wrote it (trimmed), for the note.
void ReadParaLine(const std::string& name, const std::string& key, const std::string& value, CWizardPreRead& v,
                  std::string& note) {
    if (key == "MO") v.m_MO = SchemeDouble(name, value, note);
    else if (key == "MS") v.m_MS = SchemeDouble(name, value, note);
    else if (key == "MR") v.m_MR = SchemeDouble(name, value, note);
    else if (key == "DISTANCEERROR") v.m_DisError = SchemeDouble(name, value, note);
    else if (key == "MOTHED") v.m_Mothed = SchemeInt(name, value, note);
    else if (key == "DISTANCEMETHOD") v.m_DisMethod = SchemeInt(name, value, note);
    else if (key == "LEVELMETHOD") v.m_LevelMethod = SchemeInt(name, value, note);
    else if (key == "TRIGONOBSER") v.m_MothedLevel = SchemeInt(name, value, note);
    else if (key == "LEVELTRIGON") v.m_LevelorAngle = SchemeInt(name, value, note);
    else if (key == "TIMES") v.m_Degree = SchemeInt(name, value, note);
    else if (key == "LEVEL") v.m_Level = SchemeInt(name, value, note);
    else if (key == "LEVEL1") v.m_Level1 = SchemeInt(name, value, note);
    else if (key == "LIMIT") v.m_Limit = SchemeInt(name, value, note);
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
    while (in.ReadLine(line)) {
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
