// The adjustment wizard's look at a chosen project file before it is opened: the header of "[NET]" and
// the computation scheme of "[PARA]", so that the wizard's pages start from the file's own values.
#pragma once
#include "MessageList.h"

#include <optional>
#include <string>
#include <vector>

// The values found; a key the file does not give stays empty, so reading several files in turn into the
// same values overwrites only the keys each file gives.
struct CWizardPreRead {
    // "[NET]": texts as the file holds them after the first ':' (not trimmed).
    std::optional<std::string> m_NetName;   // NAME
    std::optional<std::string> m_Organ;     // ORGAN
    std::optional<std::string> m_Observer;  // OBSER
    std::optional<std::string> m_Computer;  // COMPUTER
    std::optional<std::string> m_Recorder;  // RECORDER
    std::optional<std::string> m_Remark;    // REMARK
    // "[PARA]", read as the project file reader reads them: a value 计算方案 does not take (kSchemeBounds)
    // is not found, as the reader does not take it.
    std::optional<double> m_MO;           // MO, a-priori direction error, seconds
    std::optional<double> m_MS;           // MS, distance-meter constant error, mm
    std::optional<double> m_MR;           // MR, distance-meter proportional error, ppm
    std::optional<double> m_DisError;     // DISTANCEERROR, side error, mm
    std::optional<int> m_Mothed;          // MOTHED, 0 single, 1 iterated adjustment
    std::optional<int> m_DisMethod;       // DISTANCEMETHOD, distance weighting index
    std::optional<int> m_LevelMethod;     // LEVELMETHOD, levelling weighting index
    std::optional<int> m_MothedLevel;     // TRIGONOBSER, 0 one-way, 1 two-way height observations
    std::optional<int> m_LevelorAngle;    // LEVELTRIGON, 0 levelling, 1 trigonometric heighting
    std::optional<int> m_Degree;          // TIMES, iteration count
    std::optional<int> m_Level;           // LEVEL, plane grade index
    std::optional<int> m_Level1;          // LEVEL1, levelling grade index
    std::optional<int> m_Limit;           // LIMIT, tolerance multiple
    // Scheme values of the last file read that were not wholly numbers, with the value taken, or that
    // 计算方案 does not take, one sentence "第 n 行：...。" each; a file of many such lines keeps the list
    // short (CMessageList).
    CMessageList m_Notes;
};

// Reads the "[NET]" and "[PARA]" sections of the project file at path into values; the file's encoding is
// recognised as the project file reader recognises it (GBK, or UTF-8 and UTF-16 saved by another
// editor). Keys are compared trimmed and upper-cased, values are kept as they stand; lines of the other
// sections and of sections of other names, lines outside any section, lines without ':' and keys of no
// page (FORMAT, SOFTWARE, ...) are passed over, and the reading goes on after them, as opening reads the
// file. Section markers are recognised in any case and with blanks inside the brackets ("[ net ]"). Notes
// quote the file's values short (bresk::QuotedText). A file that cannot be read gets a message
// naming it (CDocUi) and false, with values untouched; a file without these sections is read without
// finding anything (true).
bool PreReadProjectFile(const std::string& path, CWizardPreRead& values);
