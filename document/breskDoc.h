// The network document: every point with its observations, the project header, the computation scheme,
// the working state of the approximations and the adjustment, and the adjustment results.
//
// Conventions used throughout: X is north and Y is east (metres); azimuths are counted clockwise from X;
// observed angles are ddd.mmss numbers (30°15'20.5" is 30.15205), computations use radians; point type
// codes are 0, 1, 10, 11 (tens digit: plane coordinates known, units digit: height known).
#pragma once
#include "Connection.h"
#include "Gauss.h"
#include "ResultTable.h"
#include "SparseNormals.h"

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// Fields of a project file line that the program has no use for, kept with the record they came with so
// that saving writes them back as they were read. Never changed once read: records share them.
struct CKeptFields {
    // X, Y and H as the file gave them for a point whose type marks them unknown, written back while the
    // type still does ("" where the file left a field empty).
    std::string m_Coords[3];
    // What followed the line's last field, without the comma before it: fields of the user's own.
    std::string m_Rest;
    // A point's type as the file gave it where it is a number beyond any type (99999), with the value
    // read in its place (32767); "" for none. It stands while the point's type is still that value.
    std::string m_Type;
    short m_TypeAs = 0;
    // Bit k (0 X, 1 Y, 2 H): a field the point's type marks known that the file left empty where no
    // computation of the project used it (read as 0 without a note). It is filed empty again while its
    // value is still that 0 and nothing was typed into it, so that the file keeps the blank, and opening
    // it again names it once a computation comes to use it.
    unsigned char m_BlankKnown = 0;
};

// One observation made at a station toward a target.
class CObservation {
public:
    CObservation() = default;
    // Copy and assignment copy every value. AssignRaw is the record's own assignment: it copies the
    // target, the nine raw values and the fields kept from the file, and keeps this observation's reduced
    // values and computed height difference.
    void AssignRaw(const CObservation& src);

    std::string m_Target;            // target point name
    double m_Direction = 0;          // ddd.mmss
    double m_VertAngle = 0;          // ddd.mmss
    double m_Distance = 0;           // horizontal distance, m; for levelling the section length (m) or set-ups
    double m_SlopeDist = 0;          // m
    double m_HeightDiff = 0;         // m
    double m_TargetEccDistance = 0;  // m
    double m_TargetEccAngle = 0;     // ddd.mmss
    double m_ZeroDirAngle = 0;       // ddd.mmss
    double m_TargetHeight = 0;       // signal height, m
    // Working copies of the first five raw values, changed by the preliminary reductions. The plane
    // approximation and adjustment take their directions and distances from these.
    double m_RedDirection = 0;
    double m_RedVertAngle = 0;
    double m_RedDistance = 0;
    double m_RedSlopeDist = 0;
    double m_RedHeightDiff = 0;
    // The height difference the trigonometric heighting computed for this observation (m): its own
    // value, or the rounded mean of a reciprocal pair. Empty until the heighting has run, and when it
    // could not compute one. It lives beside the observed m_HeightDiff and never replaces it: the project
    // file and the observation pane keep what was read or typed.
    std::optional<double> m_TrigHeightDiff;
    // Whether the two-way heighting averaged this leg with its reverse: m_TrigHeightDiff is then the
    // pair's mean and the reverse leg holds its negative, the two making one observation. Says nothing
    // while m_TrigHeightDiff is empty (see IsAveragedLeg).
    bool m_TrigPairMean = false;

    // The height difference every height computation uses (m): the computed one when there is one, else
    // the observed one.
    double WorkingHeightDiff() const { return m_TrigHeightDiff.value_or(m_HeightDiff); }
    // Whether the observation holds a height difference. A computed one is a value whatever it is, 0
    // included (flat ground, or a reciprocal mean that rounds to 0.0000); an observed 0 is none, as the
    // project file holds no height difference as an empty field.
    bool HasHeightDiff() const { return m_TrigHeightDiff.has_value() || m_HeightDiff != 0; }
    // Whether the working height difference is the mean of a reciprocal pair the heighting averaged.
    bool IsAveragedLeg() const { return m_TrigHeightDiff && m_TrigPairMean; }

    // The fields after the nine values that the file line held (CKeptFields::m_Rest); nullptr for none.
    std::shared_ptr<const CKeptFields> m_Kept;
};

// A point, with the observations made at it as station (zero direction first).
class CStation {
public:
    // Copy and assignment copy everything, the observations' reduced values included, so inserting or
    // deleting a point never mixes up another point's values. The record's own assignment: name, type and values, then the observations by AssignRaw, so the
    // reduced values of the copied observations are not carried over.
    void AssignRaw(const CStation& src);

    bool PlaneKnown() const { return m_Type / 10 % 10 == 1; }
    bool HeightKnown() const { return m_Type % 10 == 1; }
    // Whether m_H is a height: a known one, or one the approximation of heights propagated to this point.
    bool HasHeight() const { return HeightKnown() || m_ApproxHeight; }
    // The type as the pane shows it, the data check names it and the file holds it: at least two digits
    // ("01"), or the file's own text of a type beyond any type while it stands (CKeptFields::m_Type).
    std::string TypeText() const;

    std::string m_Name;
    std::vector<CObservation> m_Obs;
    short m_Type = 0;
    double m_Y = 0;            // east, m
    double m_X = 0;            // north, m
    double m_H = 0;            // height, m
    double m_L = 0;            // geodetic longitude, radians
    double m_B = 0;            // geodetic latitude, radians
    double m_EccDistance = 0;  // station eccentric distance, m
    double m_EccAngle = 0;     // station eccentric angle, ddd.mmss
    double m_InstHeight = 0;   // instrument height, m
    // m_H of a point of unknown height was computed by the last approximation of heights (and perhaps
    // adjusted since); false while it is 0 or a value left from the file or from an earlier run.
    bool m_ApproxHeight = false;
    // What the file line held that the point's values do not carry (CKeptFields); nullptr for nothing.
    std::shared_ptr<const CKeptFields> m_Kept;
};

// Lines of a project file that the reader has no use for, kept so that saving writes them back: lines
// before the first section, the lines of "[NET]" and "[PARA]" that are no key the program knows (or no
// "key:value" at all), and every section of another name with its lines.
struct CKeptLines {
    std::vector<std::string> m_Lead, m_Net, m_Para;
    struct Section {
        std::string m_Marker;  // the marker line, trimmed ("[Survey]")
        std::vector<std::string> m_Lines;
    };
    std::vector<Section> m_Sections;  // in the order read; written after "[OBSER]"
};

// The project header.
class CNetProperty {
public:
    std::string m_Name;
    std::time_t m_Date = 0;  // when the document was constructed; not filed
    std::string m_Obser;
    std::string m_Recorder;
    std::string m_Computer;
    std::string m_Software;
    std::string m_Organ;
    std::string m_Remark;
};

// A geometric condition found by the misclosure search.
class CGeoCondition {
public:
    // 2 braced quadrilateral, 3 central-point polygon (centre last), 4 closed traverse or levelling loop,
    // 5 connecting traverse, 6 connecting levelling line or non-oriented traverse.
    short m_Type = 0;
    std::vector<std::string> m_Path;  // point names in order
    // The path as the list, the report and the statistics file show it: the names joined by '-'.
    std::string PathText() const {
        std::string p;
        for (size_t i = 0; i < m_Path.size(); ++i) p += (i ? "-" : "") + m_Path[i];
        return p;
    }
};

// One row of the misclosure list: what the station pane shows for one geometric condition. The document
// fills the rows; the pane only shows them, and the traverse computations read the angle misclosure and
// its count back from the texts of columns 1 and 2.
struct CMisclosureRow {
    // 0 serial (or "error"), 1 misclosure, 2 number of angles, 3 tolerance.
    std::string m_Text[4];
    // 0 within tolerance, 1 over tolerance, 2 not computable, -1 no icon (a row that carries no
    // misclosure of its own). The icon resource of image i is g_MisclosureIcons[i].
    int m_Image = 0;
    // The condition's serial (row + 1); never 0, so every row is known to carry a condition.
    int m_Tag = 0;
};
inline constexpr int kNoMisclosureImage = -1;

// The gross-error check of a closed or connecting traverse (CBreskDoc::PlaneErrorCheck): one entry per
// traverse angle and one per side, each with a name and a check coefficient. The traverse is computed
// forward and backward with the observed angles; an angle coefficient is the difference of the two north
// coordinates of its station (m), and a side coefficient the acute angle between the side and the
// direction of the coordinate misclosure (ddd.mmss, to the whole second). The smaller a coefficient, the
// more likely its angle or side carries the gross error. A coefficient below 0 stands for none.
struct CPlaneErrorCheck {
    std::vector<std::string> m_AngleNames;  // station names
    std::vector<double> m_AngleCoef;
    std::vector<std::string> m_SideNames;   // "from-to"
    std::vector<double> m_SideCoef;
    // The entries shown: the first min(entries, 9) of each list. More than nine entries are sorted from
    // the smallest coefficient; nine or fewer stay in the order of the computation.
    int m_Rows = 0;
    // Names of the smallest angle and side coefficient among the shown entries (the upper one of equal
    // ones), empty when none is shown.
    std::string m_WorstAngle, m_WorstSide;
};
inline constexpr int kPlaneErrorRows = 9;

// π as every computation uses it, and seconds of arc per radian.
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kRho = 206264.80624709636;

// The software field of every project header.
inline constexpr const char* kSoftwareName = "VeyracTolvane2002";

struct CPrelimReductionOptions;
struct CCalcScheme;
struct CLsqWizardValues;
struct CReportTables;
class CMessageList;

class CBreskDoc {
public:
    CBreskDoc();
    virtual ~CBreskDoc();
    CBreskDoc(const CBreskDoc&) = delete;
    CBreskDoc& operator=(const CBreskDoc&) = delete;

    // ---- document framework ----
    virtual void DeleteContents();
    bool IsModified() const { return m_Modified; }
    void SetModifiedFlag(bool modified = true) { m_Modified = modified; }
    const std::string& GetPathName() const { return m_PathName; }
    void SetPathName(const std::string& path) { m_PathName = path; }

    // Reads the computation scheme from the profile section "obser". Choices outside their lists are
    // refused with one message and replaced by their defaults (CheckSchemeIndices).
    void ReadScheme();
    // The scheme's choices (kSchemeBounds): the list indices m_Level 0..6, m_Level1 0..3, m_DisMethod 0..2
    // and m_LevelMethod 0..1, and the radio buttons m_Mothed, m_LevelorAngle and m_MothedLevel 0..1: each
    // one outside its range is set to its default (2, 2, 0, 0, 1, 0, 0). Returns one sentence per choice
    // replaced, naming the field, the value and the default; empty when all are in range. The check of
    // the settings and of the wizard's pages; a project file's line of such a value is not taken at all.
    std::vector<std::string> CheckSchemeIndices();
    // The same check of a scheme held outside the document (the adjustment wizard's pages).
    static std::vector<std::string> CheckSchemeIndices(CCalcScheme& scheme);
    // The scheme as one value (CalcScheme.h), with the levelling coefficient of grade m_Level1; and back,
    // the coefficient going to the grade of the new m_Level1. Indices are taken as they are. A scheme of
    // levelling drops the computed height differences (CObservation::m_TrigHeightDiff).
    CCalcScheme GetCalcScheme() const;
    void SetCalcScheme(const CCalcScheme& scheme);
    // Copies the raw direction, vertical angle, distance, slope distance and height difference of every
    // observation into its reduced values.
    void ResetReducedValues();

    // ---- project text file ----
    // Reads a project file into the document (points and observations replaced; header and scheme
    // values the file does not give keep theirs). GBK is the file's encoding; a file another editor saved
    // as UTF-8 or UTF-16 is read as such, and when the next save will change the file's encoding the user
    // is told once how it will be saved (CTextWriter::SavedAsTally). False,
    // with a message and the document untouched, when the file cannot be opened or is no project: a
    // folder, a file with NUL bytes, or text without any section marker (an empty file is an empty
    // project). Section markers count in any letter case and with blanks inside their brackets; names
    // and fields are trimmed of blanks. What the file holds beside the project is kept for WriteDataFile
    // (CKeptLines, CKeptFields): sections of other names are passed over and the reading goes on. Lines
    // the reader kept, skipped or guessed at (an unknown key or section, a number field that is not
    // wholly a number, bytes that are not text of the file's encoding) are listed afterwards in one
    // message, each with what became of it, quoting the file short (bresk::QuotedText); the message says
    // which of them a save would not write back as they stand (ReadLosses). The reading goes through a
    // progress window ("正在读入数据文件……") in which the user may stop it: false then, without a message,
    // the document as it was.
    bool ReadDataFile(const std::string& path);
    // Writes the document to a project file, every number with the digits it holds, and what the file read
    // held beside the project where it belongs. Refuses, with one message listing them and no file touched,
    // when a point name, target name or header text cannot be filed and read back unchanged (see
    // IsFileSafeText) or a value to be written is not finite. False with a message saying why when the
    // file cannot be written; the old file is then untouched. A replaced file keeps its permissions, and
    // a symbolic link is written through to the file it names.
    bool WriteDataFile(const std::string& path) const;
    // A value typed for X (k = 0), Y (1) or H (2) of point i whose type marks that field unknown: the next
    // save files it in place of the text the file gave there (nothing for 0), as a file holding it is read
    // and written back. The approximations' working values are never filed. A value typed for a known
    // field the file left empty (CKeptFields::m_BlankKnown) is filed from then on, 0 included.
    void KeepTypedCoordinate(int i, int k);
    // Line numbers of the last ReadDataFile that were skipped or guessed at.
    const std::vector<int>& ReadProblems() const { return m_ReadProblems; }
    // Those of them that a save would not write back as the file had them (lines left out, values read
    // otherwise than the file wrote them); the lines the reader keeps (CKeptLines, CKeptFields) are not
    // among them. Emptied by DeleteContents and by a save to the file read.
    const std::vector<int>& ReadLosses() const { return m_ReadLosses; }
    // Writes the project to path as the save commands and the wizard do: when path is the file last
    // read and the reading left lines out or changed them (ReadLosses), the user is asked first whether
    // to overwrite it, naming them. False, with nothing written, when the user says No or the writer
    // refuses (it said why).
    bool SaveProjectFile(const std::string& path);
    // What the text is to the project file: a point name (a field of a comma-separated line, trimmed on
    // reading) or a header text (the rest of a "key:" line).
    enum class FileText { PointName, HeaderText };
    // Whether a point name or header text can be written to the project file and read back unchanged;
    // when not, *why receives a sentence for the user that names the cause ("名称中不能含有逗号“,”！").
    // The one check for every place where a name or header text enters the document.
    static bool IsFileSafeText(const std::string& text, std::string* why = nullptr,
                               FileText kind = FileText::PointName);

    // ---- survey geometry (indices are 0-based positions in m_Stations) ----
    // ddd.mmss to radians. The value is first moved 1e-11 away from zero, so that a number stored a hair
    // below its decimal text (30.1520) still yields its minutes and seconds; 0 gives about 4.8e-13.
    static double DmsToRad(double dms);
    // The same angle without that push (4.8e-13 rad, a ten-millionth of a second, toward the sign of
    // dms), for results shown to the micrometre: 0 gives 0 and 117.0000 gives 117° to the last bits.
    static double DmsToRadUnpushed(double dms);
    // Radians to ddd.mmss in (0, 360]: 0 gives 360 and a negative angle is brought into range.
    static double RadToDms(double rad);
    // Azimuth of a coordinate difference (dY east, dX north, metres), clockwise from north, in [0, 2π).
    static double Azimuth(double dY, double dX);
    // The first point of that name, or nullptr.
    const CStation* FindPoint(const std::string& name) const;
    // Index of the first point of that name, or -1.
    int PointIndex(const std::string& name) const;
    // Index of the target point of a station's observation (first point of that name), or -999 with a
    // message when no point has that name.
    int TargetIndex(int station, int observation) const;
    // While one exists, the computations raise no message about a target name that names no point: a
    // page that recomputes its condition for the screen stays quiet, and the commands that check the
    // data report such names. Scopes nest.
    class CQuietScope {
    public:
        explicit CQuietScope(const CBreskDoc& doc) : m_Doc(doc) { ++m_Doc.m_QuietDepth; }
        ~CQuietScope() { --m_Doc.m_QuietDepth; }
        CQuietScope(const CQuietScope&) = delete;
        CQuietScope& operator=(const CQuietScope&) = delete;

    private:
        const CBreskDoc& m_Doc;
    };
    bool IsQuiet() const { return m_QuietDepth > 0; }
    // The clockwise angle at station s from the direction to b to the direction to a, radians in
    // [0, 2π), or -1 when it cannot be had. From coordinates when all three points have known plane
    // coordinates, otherwise from the reduced directions observed at s.
    double AngleAtStation(int s, int a, int b) const;
    // The reduced distances from a to b and from a to c (metres), from a's observations or else the
    // reverse ones; -999 where none is observed. Does nothing unless b is among the counted points and
    // the connection graph links b to c.
    void DistancesFromPoint(int a, int b, int c, double* ab, double* ac) const;
    // m_Connection: Linked(i, k) when point i observes point k (0-based positions).
    void BuildConnection();
    // m_Known: one flag per point of the array, 1 when the point is known for the kind (1 plane, 2 height).
    void BuildKnownFlags(int kind);
    // Whether point i is flagged in m_Known (false outside the array), and how many points are.
    bool KnownFlag(int i) const { return i >= 0 && static_cast<size_t>(i) < m_Known.size() && m_Known[i] == 1; }
    int KnownFlagCount() const {
        int k = 0;
        for (unsigned char f : m_Known) k += f == 1 ? 1 : 0;
        return k;
    }
    // m_UnknownOrder: the points known for the kind first (in reverse array order), then the new points in
    // array order.
    void BuildUnknownOrder(int kind);
    // Position of the name among the first m_PointCount entries of m_UnknownOrder, or -1.
    int UnknownIndex(const std::string& name) const;

    // ---- project commands ----
    // New project: asks to save changes, empties the document and returns the panes to data entry.
    void OnFileNewData();
    // Open: asks for a project file, then OpenDataFile.
    void OnFileOpenData();
    // Save to the document's path (save as when it has none). True when the project was written.
    bool OnFileSaveData();
    // Save under a name chosen in a file dialog. True when the project was written.
    bool OnFileSaveAsData();
    // Asks whether to save a modified project. True when the caller may go on: nothing to save, the
    // user said No, or the project was saved; false on Cancel or when the save did not happen.
    virtual bool SaveModified();
    // Opens a project file as the open command does after its dialog: asks to save changes, empties the
    // document, reads, validates and counts, and computes approximate coordinates and heights. False when
    // the command stopped before the file was read (Cancel, or a file that cannot be read).
    bool OpenDataFile(const std::string& path);
    // 文件/平差向导...: the wizard's pages (CDocUi::LsqWizard), preset by LsqWizardPreset; on 完成 the
    // chosen file becomes the project with the pages' header and scheme, approximations are computed,
    // the scheme and reduction settings are stored, the chosen reductions applied, the network adjusted
    // and the project written back to the same file. Nothing changes on Cancel, when the pages' values
    // cannot be used (message), or when the save question is cancelled or its save fails. Stops with the
    // project loaded and marked modified (no adjustment, nothing written) when the file fails validation,
    // the approximations leave m_ApproxReady 0, or the reductions cannot run.
    void OnFileLsqWizard();
    // What the wizard's pages start from: the document's scheme, the reduction settings (weather values
    // converted to millimetres of mercury), 概算 off, an empty header with today's date and the software
    // name, and no file.
    CLsqWizardValues LsqWizardPreset() const;

    // ---- validation and counts ----
    // Refuses duplicate names, observations aimed at their own station or at no point, empty names, type
    // codes other than 00, 01, 10, 11, height differences without a positive weight basis, angles that
    // are no ddd.mmss value or lie beyond a full turn (directions, eccentric and zero-direction angles
    // also below 0, vertical angles 90° or more from the horizon), and values beyond physical bounds: lengths over 1000 km, heights, instrument and
    // signal heights beyond ±10 km, height differences beyond ±20 km, known coordinates beyond ±1e9 m; and
    // a-priori errors and a tolerance multiple of the scheme beyond what 计算方案 takes (kSchemeBounds; an
    // a-priori unit-weight error of 0 passes), as the settings may bring them.
    // Every problem goes into one "数据错误" box and the offending rows of the station list are selected.
    // Data without a problem may still hold levelling sections that take no part in the adjustment: with
    // heights by levelling, where the counts call for the height part alone, a section with a length (or
    // set-up count) but no height difference (none typed, or 0, which the file holds as an empty field).
    // They are named, as the problems are, in a note that lets the computation go on; the note is shown
    // when what it says differs from what it said last (so once, not before every command), and again
    // after new or open.
    bool CheckData();
    // Sets m_PointCount, m_KnownPlane, m_KnownHeight, m_UnknownPlane, m_UnknownHeight, m_StationCount.
    void CountPoints();
    // The parts of the approximations and the adjustment for n counted points of which up have unknown
    // plane coordinates and uh unknown heights: the plane part alone when some plane coordinates are known
    // and the heights are all known or none is; else the height part alone when some heights are known
    // and the plane coordinates are all known or none is.
    static bool PlanePartAlone(int n, int up, int uh) { return up < n && (uh == 0 || uh == n); }
    static bool HeightPartAlone(int n, int up, int uh) {
        return !PlanePartAlone(n, up, uh) && uh < n && (up == 0 || up == n);
    }
    // The parts the adjustment runs, by the points known: n named points, of which knownPlane have known
    // plane coordinates (type 10 or 11) and knownHeight known heights (01 or 11). The plane part alone
    // when some plane coordinates are known and the heights all are or none is; the height part alone
    // when some heights are known and the plane coordinates all are or none is; else both when points of
    // either kind are known.
    static void AdjustedParts(int n, int knownPlane, int knownHeight, bool& plane, bool& height);
    // Whether the computations use the known plane coordinates and the known heights of the points as
    // they stand: the part runs (AdjustedParts) and the project holds observations of its kind, a
    // direction other than a zero direction or a distance for the plane part, a height difference or
    // (with trigonometric heighting) a sight TrigHeightDiffObserved computes one from for the height part.
    void KnownValuesUsed(bool& plane, bool& height) const;
    // Whether trigonometric heighting computes a height difference for observation o of station st: the
    // station has an instrument height and the observation a distance.
    static bool TrigHeightDiffObserved(const CStation& st, const CObservation& o) {
        return st.m_InstHeight != 0 && o.m_Distance != 0;
    }

    // ---- preliminary reductions and the Gauss inverse projection ----
    // Command 平差/选择概算...: validation, the reduction dialog (CDocUi::PrelimReductionDialog), then (on
    // OK) the reduced values reset to the raw ones, the chosen reductions, the optional table file and the
    // section "BudgetarySetting". The latitudes of the points are computed, and the ellipsoid and the
    // coordinates checked, only when a Gauss reduction (directions or distances) is chosen. When the
    // ellipsoid, the coordinates or the weather values cannot be used the command is refused with its
    // message and changes nothing: reduced values, latitudes, settings and section stay as they were.
    void OnCalcPrelimReduction();
    // Ellipsoid index 0..2 from the table, 3 from the custom semi-axes g_LR and g_SR. Any other index,
    // or custom axes that are no Earth ellipsoid (b <= 0, b > a, a flattening beyond 1/100), give the message "椭球参数错误,..." and false
    // with out untouched.
    bool GetEllipsoid(int index, EllipsoidParams* out) const;
    // Gauss-Krüger inverse on ellipsoid index ellipsoid: x north and y east of the central meridian L0
    // (whole degrees), metres, without false easting; *B latitude and *L absolute longitude (L0 plus the
    // difference), radians (gauss::GaussInverse). False when the ellipsoid is refused (with its message)
    // or the coordinates are outside the Gauss-Krüger range (no message; outputs untouched).
    bool GaussInverse(double x, double y, int L0, double* B, double* L, int ellipsoid) const;
    // CStation::m_B and m_L of every point from its plane coordinates (Y less the 500 km false easting
    // when g_IncludeY is 1) by GaussInverse, central meridian L0 in whole degrees. When the ellipsoid is
    // refused, or any point lies outside the Gauss-Krüger range (listed in one message), no point is
    // changed and the result is false.
    bool ComputeGeodeticCoords(int ellipsoid, int L0);
    // Centring correction of the reduced directions from the station's and the targets' eccentric
    // distances and angles. A station with a zero-length side or an unknown target keeps its directions
    // ("坐标值有重复值！").
    void ApplyCentringCorrection();
    // Gauss direction reduction (arc-to-chord) of the reduced directions; returns the table text when
    // makeTable is non-zero, else "".
    std::string ReduceDirections(int makeTable);
    // Reduction of the raw distances from the side's height to the reference surface and onto the
    // projection plane, into the reduced distances (first observation of each observed pair only). The
    // side's height is the mean of its ends' heights where both have one (CStation::HasHeight), else the
    // reduction height g_HeightDie. Returns the table text when makeTable is non-zero, else "".
    std::string ReduceDistances(int makeTable);
    // Meteorological correction of every non-zero reduced distance from the observed (P, T, e) to the
    // reference (P0, T0, e0) conditions: pressures and vapour pressures in millimetres of mercury,
    // temperatures in °C, the carrier wavelength lambda in µm. False with a message, nothing changed,
    // when the values give no finite correction (lambda <= 0, a temperature at or below −273.16 °C).
    bool ApplyMeteoCorrection(double P, double T, double e, double lambda, double P0, double T0, double e0);

    // ---- approximate coordinates and heights ----
    // The approximation case, after CountPoints: the plane part alone when some plane coordinates are
    // known and the heights are all known or none is; the height part alone (trigonometric heighting
    // first when the scheme says so) when some heights are known and the plane coordinates are all known
    // or none is; otherwise both. m_ApproxReady ends 1 only when every part that ran placed every point.
    void RunApproximationCase();
    // Approximate plane coordinates (metres) of the new points from the known ones, from the reduced
    // directions and distances: forward intersection (directions only), intersection of two distances
    // (distances only) or polar propagation with intersection as fallback (both). The points these
    // passes leave are placed from the stations' side and by local solutions fitted onto the known
    // points (PointPlacement.h). A degenerate intersection never places a point. Sets m_ApproxReady 1
    // when every counted point is placed; otherwise 0, with a message naming the points the
    // observations leave undetermined, or saying that two distances form no triangle.
    void ComputeApproxCoords();
    // The approximation command: validation, counts, coordinates and heights of the new points zeroed,
    // the approximation case, the station list's X, Y and H columns rewritten.
    void OnCalcApproxCoord();
    // Approximate heights (metres) of the new points propagated from the height-known points along the
    // working height differences (CObservation::WorkingHeightDiff); with the two-way scheme the mean of both
    // directions, after CheckReciprocalHeights. CStation::m_ApproxHeight marks the points it reached.
    void ComputeApproxHeights();
    // Two-way scheme: every linked pair needs its reverse height difference, and forward plus reverse
    // must stay within c·sqrt(km) mm of the levelling grade (c 4, 12, 20, 24), else the user is asked
    // once, about every pair over it, whether to go on. False when a reverse difference is missing or the
    // user answers No. With trigonometric heighting a pair that holds a height difference in one direction
    // only was observed one way (its other leg could not be computed) and needs no reverse.
    bool CheckReciprocalHeights();
    // Trigonometric heighting: h = tan(vertical angle)·D + 0.42·D²/6370000 + instrument height - target
    // height (metres) into the computed height difference (CObservation::m_TrigHeightDiff) of every
    // observation that has a distance and whose station has an instrument height (a vertical angle of 0,
    // or none, is a level sight); with the two-way scheme each reciprocal pair is checked against
    // 40·sqrt(km) mm and both get their mean (to 0.1 mm), noted as averaged (CObservation::IsAveragedLeg).
    // A pair one of whose legs cannot be computed (and holds no observed value) is a one-way observation:
    // the other leg stands for it unchecked. Every run starts from the observed height differences, which
    // it never changes, so running it again gives the same values. False when the user stops at the pairs
    // over the tolerance (asked once about all of them) or a reverse observation is incomplete; the
    // computed height differences (and the notes) are then as they were before.
    bool ComputeTrigHeightDiffs();
    // Asks once whether to go on despite the problems listed (one line each, the list capped); the text
    // ends in "是否继续？", on the line itself when there is one. True for Yes.
    static bool ContinueDespite(const CMessageList& problems);


    // ---- least-squares adjustment and precision measures ----
    // Plane unknowns: the corrections dY (east) and dX (north), metres, of every counted point whose plane
    // coordinates are not known, in array order; the k-th such point owns the 0-based columns 2k (dY) and
    // 2k + 1 (dX) of the normal equations, rows and columns 2k + 1 and 2k + 2 of m_QPlane. Height unknowns:
    // the corrections dH of the points whose height is not known, the k-th in column k (row k + 1 of
    // m_QHeight). Directions are equations in seconds of arc with weight 1, so m_PlaneM0 is in seconds;
    // distances are equations in metres weighted by m_DisMethod (m_MO² / σ² with σ in metres, or 1e6 for
    // equal weights), halved for a side measured from both ends, whose two legs thus make one observation
    // (their weighted mean, with the full weight) in the plane unit-weight error and its redundancy; height
    // differences are equations in metres weighted 1 / L (L in km, or set-ups when m_LevelMethod is 1).
    //
    // m_Residual after a solve, one counter per column, each over the counted points and their
    // observations in order (see the three predicates below):
    //   column 1: the direction residual, seconds, of every direction of the pass, the station's first
    //             included; it is adjusted minus observed, with the station's adjusted orientation (the mean
    //             of adjusted azimuth minus observed direction), so a station's residuals sum to zero;
    //   column 2: the distance residual, metres (adjusted minus observed), of every observation with a
    //             raw distance above 0;
    //   column 3: the height-difference residual, metres (adjusted minus observed), of every observation
    //             that holds a height difference (CObservation::HasHeightDiff).
    // m_PlaneM0 and m_HeightM0: >= 0 the unit-weight error; -1 no result; kM0NotAvailable when the solve
    // succeeded but the network has no redundant observation, so the unit-weight error and every figure
    // scaled by it (point and side errors, ellipses, maxima) do not exist.
    static constexpr double kM0NotAvailable = -2;
    // The repeated passes of one adjustment part end after this many passes at the latest.
    static constexpr int kMaxAdjustPasses = 50;
    // The largest correction of a point (m) that the last plane pass may make for the passes to have
    // settled, and that the last of kMaxAdjustPasses passes may make for the part to keep that pass: a
    // millimetre, below what a control survey measures.
    static constexpr double kSettledCorrection = 0.001;

    // Which observations own a row in each column of m_Residual: a station's first observation (its zero
    // direction) and every later one with a direction; every one with a distance; every one with a height
    // difference. Whoever reads the residuals numbers the rows by these.
    static bool HasDirectionRow(const CStation& station, size_t observation) {
        return observation == 0 || station.m_Obs[observation].m_RedDirection != 0;
    }
    static bool HasDistanceRow(const CObservation& o) { return o.m_Distance > 0; }
    static bool HasHeightDiffRow(const CObservation& o) { return o.HasHeightDiff(); }

    // One plane pass: equations linearised at the current coordinates, every station's orientation
    // eliminated, solve, coordinates corrected (and written to the station list), residuals, m_PlaneM0.
    // False when the pass has no equation, its normal equations are singular or its corrections are not
    // finite: then no coordinate changes and m_PlaneM0 is -1. The pass says nothing; its caller says why
    // (RepeatPasses: kBadData for a first pass, a later one has not converged).
    bool RunPlanePass();
    void AddDirectionEquations();
    void AddDistanceEquations();
    // Fills the equation buffer (m_Coef, m_CoefCol, m_CoefCount) for a direction (radians) observed at
    // station toward target, with the station's approximate orientation (radians).
    void BuildDirectionEquation(int station, int target, double direction, double orientation);
    // Fills the equation buffer and m_Weight for a distance (metres) observed at station toward target.
    void BuildDistanceEquation(int station, int target, double distance);
    // Adds the buffered equation with weight m_Weight to the normal equations m_N.
    void AccumulateNormals();
    // Solves the accumulated normal equations of a plane (kind 1) or height (kind 2) pass with the given
    // number of unknowns, corrects the coordinates or heights, forms the residuals and the unit-weight
    // error. False (nothing changed, the unit-weight error -1, no message: the pass's caller says why)
    // for an empty or singular system or corrections that are not finite.
    bool SolveNormals(int unknowns, int kind);
    // One height pass: one equation per observed height difference, then the shared solve. Refused as
    // the plane pass is, without a word.
    bool RunHeightPass();
    // Fills the equation buffer and m_Weight for the height difference (metres) of a station's
    // observation over distance (metres, or set-ups when m_LevelMethod is 1).
    void AddLevellingEquation(int station, int observation, double heightDiff, double distance);

    // The adjustment command: validation, counts, then the plane part, the height part or both by the
    // points known, the report hook and a repaint. Runs whether or not approximations were computed. The
    // command changes nothing unless it succeeds: when any pass is refused, runs away or cannot weight its
    // observations, the coordinates, heights and results from before the command are put back (and the
    // station list shows them again).
    void OnCalcLsq();
    // The plane part: order of unknowns, one pass or passes until m_PlaneM0 changes by no more than 0.001
    // and the last pass moves no point by more than kSettledCorrection (without redundancy, where there
    // is no m_PlaneM0, until the last pass moves no point by more than that), at most kMaxAdjustPasses;
    // then side precision and the three maximum errors. Returns the passes run.
    // Refused before any pass, with a message naming the setting, when the distance weights cannot be
    // formed (weighting 0 with constant and proportional error both 0, weighting 2 with side error 0).
    // Passes that do not converge end the part with a message of NotConvergedText: passes that run away
    // (corrections that are not finite, the unit-weight error growing by more than 1 % on three passes in
    // a row, a single pass moving a point by more than the network's extent, or kMaxAdjustPasses passes
    // whose corrections have not shrunk, see RepeatPasses), kMaxAdjustPasses passes whose last moved a
    // point by more than kSettledCorrection, and a pass after the first whose solve breaks down. A first
    // pass that is refused says kBadData. Either way the part puts back what it changed (and what the
    // command changed before it) before it says why, and AdjustFailed() is true. Passes that reach
    // kMaxAdjustPasses with their corrections shrinking and the last within kSettledCorrection keep the
    // last pass, with a message saying so.
    int AdjustPlanePart();
    // The height part: order of unknowns, one pass or passes until m_HeightM0 changes by no more than
    // 0.0001 (without redundancy one pass), at most kMaxAdjustPasses. Its equations are linear, so one
    // pass lands on the solution however far it moves the heights: unlike the plane part, the size of
    // the last correction does not keep the passes going. Returns the passes run; fails as the plane
    // part does.
    int AdjustHeightPart();
    // Whether the last adjustment part failed (and put back what it had changed).
    bool AdjustFailed() const { return m_PartFailed; }
    // What a pass says when its data cannot be solved: unknowns that do not match the points, an empty or
    // singular system, an unknown the observations do not determine. Within repeated passes only the
    // first pass says it; a later one has been led to its system by passes that did not converge.
    static constexpr const char* kBadData = "数据输入有误或数据不完整！";
    // What the computing commands say on a project without a point, instead of doing nothing silently.
    static constexpr const char* kNoPoints = "控制网中还没有点，请先输入或打开控制网数据！";
    // The start of a computing command: the data check, the counts, and kNoPoints on a project without
    // a point. False when the command must not go on (the user has been told why).
    bool CheckedAndCounted();
    // m_SidePrecision: one row per observation whose station or target is a new plane point, in point and
    // observation order, sized to the counted observations (unused rows 0). Columns: 1 relative point
    // error M of the two ends (m), 2 side-length error mS (m), 3 S / mS (0 when mS is 0), 4 orientation of
    // the relative error ellipse (ddd.mmss from north), 5 zero. Also m_WeakestSideError (m) and
    // m_WeakestSide ("station-target"), the largest sqrt(M² + mS²). Errors are 0 when m_PlaneM0 is not >= 0.
    void ComputeSidePrecision();
    // Largest point error m0·sqrt(Qxx + Qyy) of the new plane points (m); 0 without a plane-known point or
    // without m0.
    double MaxPointError() const;
    // Largest relative point error M of the side table as ComputeSidePrecision left it (m); 0 without a
    // plane-known point.
    double MaxInterPointError() const;
    // Smallest S / mS of the side table as ComputeSidePrecision left it; 0 without a plane-known point or
    // without a side that has one.
    double MaxSideRatioError() const;
    // Whether any counted point has an observation with a raw direction (kind 1) or distance (kind 2)
    // whose absolute value is above 0, or that holds a height difference (kind 3,
    // CObservation::HasHeightDiff).
    bool HasObservations(int kind) const;

    // Error ellipse of a point, or relative ellipse of two points, from the unit-weight error m0 and the
    // cofactors of north (qxx), east (qyy) and north-east (qxy): semi-axes E >= F and the point error
    // M = sqrt(E² + F²) in the units of m0 times the square root of the cofactors' units, and the azimuth
    // Phi of the major axis, radians in [0, π) clockwise from north. Square roots of differences are taken
    // of max(0, value), so rounding never gives NaN; a circle gives Phi 0.
    struct CErrorEllipse {
        double E = 0, F = 0, M = 0, Phi = 0;
    };
    static CErrorEllipse ErrorEllipse(double m0, double qxx, double qyy, double qxy);

    // ---- results, as every reader outside the adjustment sees them ----
    // Whether a plane (height) adjustment result exists: a unit-weight error >= 0, or kM0NotAvailable
    // (solved without redundancy). -1 means no result.
    bool HasPlaneResult() const { return m_PlaneM0 >= 0 || m_PlaneM0 == kM0NotAvailable; }
    bool HasHeightResult() const { return m_HeightM0 >= 0 || m_HeightM0 == kM0NotAvailable; }
    // Cofactor Q(r, c) of the last plane solve, 1-based: rows 2k + 1 (dY, east) and 2k + 2 (dX, north)
    // belong to the k-th new plane point (0-based k, in array order), in m² over the unit weight. Asserts
    // that a plane result exists and that r and c are within the unknowns. Every entry the precision
    // measures read (a point's own block, the two ends of an observed side) is held; any other is computed
    // when asked for, at the cost of a solve.
    double PlaneCofactor(int r, int c) const;
    // Cofactor Q(r, c) of the last height solve, 1-based: row k + 1 is the k-th new height point.
    double HeightCofactor(int r, int c) const;
    // Number of plane (height) unknowns of the last solve: 2 per new plane point, 1 per new height point.
    int PlaneCofactorSize() const;
    int HeightCofactorSize() const;
    // The adjustment results no longer describe the data (a point, a type or an observation changed):
    // both unit-weight errors become -1 and the screen is told (DocEvent::ResultsStale), so a shown
    // report returns to the drawing.
    void MarkResultsStale();
    // What every committed edit of points or observations does: the document is modified, the
    // approximations must be computed again, the results are stale, and the look-up of points by name
    // (PointIndex) starts afresh, as a point may have been renamed.
    void NoteDataEdited();

    // ---- triangulation chain and non-oriented traverse; the coordinate file ----
    // 三角锁坐标推算: approximate plane coordinates of a chain of triangles observed by directions between
    // the first two points of known plane coordinates that observe two points or more (P1 and P2).
    // Validation first. The chain is computed by forward intersections (at most 100 passes) in a
    // provisional frame, with P1 as it is and P1's first target without known plane coordinates at X 1000,
    // Y 500 (metres), then moved onto P1 and P2 by one similarity (scale and rotation about P1). Type
    // codes and known coordinates are as before afterwards; the new points' X and Y go into the station
    // list. Without P1 or P2 nothing happens; when every target of P1 is plane-known, or the chain cannot
    // be computed, a message says so, m_ApproxReady is 0 and every coordinate and type code is as before.
    void OnCalcTriangleChain();
    // 无定向导线坐标推算: the points in array order form a traverse from point 0 to the last point, both of
    // known plane coordinates. Each leg's length is the known coordinate distance, else the reduced
    // distance observed (forward, else backward); each angle is the clockwise angle at a point from the
    // back point to the forward point. The traverse is computed on a provisional first bearing, turned so
    // that its closing chord points at the last point, and the points without known plane coordinates are
    // placed on it (not scaled, the misclosure is not distributed) and shown in the station list;
    // m_ApproxReady and m_NonOriented become 1. A missing length or angle, an end point without known plane
    // coordinates, or a traverse that closes on itself: "数据不够，推算近似坐标失败！", m_ApproxReady 0 and
    // nothing changed. A single point changes nothing.
    void OnCalcNonorientedTraverse();
    // Forward intersection of a point s seen from e under alpha, the clockwise angle at e from l to s, and
    // from l under beta, the clockwise angle at l from s to e (radians): *y east and *x north in metres.
    // False, outputs untouched, when the rays run along the base or parallel (no finite point).
    static bool IntersectDirections(const CStation& e, const CStation& l, double alpha, double beta, double* y,
                                    double* x);
    // 输出Tessora坐标文件: asks for a file (".dat") and writes the count of points, then every point as
    // "name,131100,Y,X,H" (metres, "%.3f"), GBK with CR LF. A point the file cannot carry (a name with a
    // comma, a line break or a character GBK does not have; a value that is not finite) stops the export
    // before the file dialog, with one message listing them; a file that cannot be written gets a message
    // naming it, and no file is left behind or changed.
    void OnResultExportCoordFile();
    // Whether the coordinate export is enabled: while a plane or height result exists.
    bool OnUpdateResultExportCoordFile() const;

    // ---- result and window commands ----
    // 平差/控制网属性: the header's eight fields in the network properties dialog (CDocUi::NetPropertyDialog);
    // on OK they are taken back, and the project is marked modified when any of them changed.
    void OnCalcNetProperty();
    // 成果/精度统计: the precision statistics dialog (CDocUi::PrecisionStatDialog) on the plane result;
    // without points or without a plane result the user is asked to adjust first, and a plane result
    // without redundant observations (no unit-weight error, so no point errors) is named as such.
    void OnResultPrecisionStat();
    // 平差/显示闭合差: switches the panes between data entry and the misclosure display. Nothing is
    // computed again; the misclosure list keeps the rows of the last misclosure command.
    void OnCalcShowMisclosure();
    // The control-import placeholder: one message, nothing else.
    void OnFileImportControl();
    static constexpr const char* kImportControlText = "控制精灵将在近期推出，详细情况请联系Veyrac总部！";
    // Enable rules of the commands above and of the report window:
    // 精度统计 while some point is known (plane or height);
    bool OnUpdateResultPrecisionStat() const { return m_KnownPlane != 0 || m_KnownHeight != 0; }
    // 输出到WORD while a plane or height result exists;
    bool OnUpdateResultExportWord() const { return HasPlaneResult() || HasHeightResult(); }
    // 显示闭合差 while the last misclosure command found conditions (checked in misclosure display);
    bool OnUpdateCalcShowMisclosure() const { return !m_Conditions.empty(); }
    // 窗口/平差报告 once a result exists and each part of the network that can be adjusted has its
    // result: the plane part when some points have known plane coordinates and some have not, the height
    // part when some heights are known and some are not. A part whose points are all known (or none) has
    // nothing to adjust and is not waited for. Counts as CountPoints left them.
    bool OnUpdateWindowReport() const;

    // ---- the adjustment report ----
    // The report's row tables: the result view's, lent to the document for the view's lifetime (null
    // without a view). The document never looks inside them; the builder below, which lives with the
    // report (report/ReportBuilder.cpp), fills them.
    CReportTables* m_ReportTables = nullptr;
    // Empties the eight row tables and the rows of every user-defined table (their definitions stay).
    void ClearReportTables();
    // Turns the current results into the report's ready-formatted rows: observations with their
    // corrections, point errors, height results, inter-point errors, control points and the rows of the
    // user-defined tables. Run after each adjustment (at DocEvent::ReportChanged). Reports nothing and
    // raises no box; a section whose result does not exist stays empty.
    void BuildReportTables();
    // m_TotalSide, m_MeanSide, m_MinSide, m_MaxSide (m) over the observed distances, and m_MinAngle,
    // m_MaxAngle (ddd.mmss) over the angles between neighbouring directions of each station. A pair
    // without an angle (a missing direction) is left out; with no angle both angles are 0 (an angle
    // itself is never 0: RadToDms gives 360 for it). True when some observed distance is above 0; the
    // four side values are 0 otherwise. Raises no box.
    bool ComputeSideAngleStatistics();

private:
    // Look-ups of one pass: the first point of each name, and for each counted point its rank among the
    // new points of the kind (1 plane, 2 height), -1 when known.
    void IndexNetwork(int kind);
    // The station list's cells of point i: X and Y (columns 3 and 4), H (column 5), as "%.4f".
    void ShowPlaneCells(int i) const;
    void ShowHeightCell(int i) const;
    void BuildNormalPattern(int kind);
    void AddLevellingEquations(int n);
    // The cofactors of the last solve into q; false when a point (blockSize unknowns) is not determined.
    bool TakeCofactors(CCofactors& q, int blockSize);
    int m_PatternKind = 0;          // the kind the pattern of m_N was built for
    bool m_PatternMissed = false;   // an equation fell outside the pattern
    bool BeginPlaneEquation(int station, int target, int& constCol);
    int IndexedPoint(const std::string& name) const;
    int TargetOf(int station, int observation) const;
    double DistanceWeight(int station, int target, double distance, bool* bothWays) const;
    void ComputeResiduals(int kind);
    int RepeatPasses(bool (CBreskDoc::*pass)(), double& m0, double threshold, const char* part, int kind,
                     CCofactors& cofactors);
    bool DistanceWeightsUsable();
    int CountAveragedPairs(int n) const;
    // What an adjustment command may change: coordinates, heights and every result. A command that fails
    // puts it all back.
    struct CAdjustState;
    void SaveAdjustState(CAdjustState& state);
    void RestoreAdjustState(CAdjustState& state);
    bool m_PartFailed = false;         // the last adjustment part failed and put its state back
    // While the adjustment command runs: what it started from, which a failing part puts back too before
    // it says why, so that the lists and the drawing behind the message show the project as it was.
    CAdjustState* m_CommandStart = nullptr;
    double m_LastMaxCorrection = 0;    // largest correction of a point in the last solve (m)
    int m_LastMaxCorrectionPoint = -1; // the point it moved (index in m_Stations), -1 when none moved
    // What a part of passes that did not converge says: its first line (what happened, as
    // "平面平差迭代发散，无法收敛！"), then the point the last pass that solved moved farthest and by how
    // much, as the place to look first, and that what the adjustment started from is back.
    std::string NotConvergedText(const std::string& headline) const;
    std::unordered_map<std::string, int> m_PointIndex;
    mutable std::unordered_map<std::string, int> m_NameIndex;  // PointIndex's table
    mutable size_t m_NameIndexSize = 0;                         // points it covers
    void ForgetNameIndex() const;
    std::vector<int> m_NewRank;
    int m_IndexKind = 0;
    int m_IndexNew = 0;

public:
    // ---- geometric conditions and misclosures ----
    // Command 平差/闭合差计算 (F2): validation and counts, misclosure display, the four searches, then one
    // row of m_MisclosureRows and the report lines m_ClosureLines per condition; the screen is told by
    // DocEvent::MisclosureListChanged. Nothing changes when the data do not pass validation.
    void OnCalcMisclosure();
    // Command 成果/输出闭合差统计表…: the statistics text file of the conditions of the last misclosure
    // command (GBK, CR LF). A file that cannot be written gets a message naming it and stays as it was.
    void OnResultExportMisclosure();
    // Whether the statistics command is enabled: more than three point records.
    bool CanExportMisclosure() const { return m_Stations.size() > 3; }

    // The searches; each rebuilds m_Connection and appends to m_Conditions. Central-point polygons
    // (kind 3) and braced quadrilaterals (kind 2, then duplicates removed), each only where its stations
    // read the directions its pole condition takes its angles from (at every ring point to its two ring
    // neighbours and the centre; at every corner to the other three), closed traverses and levelling
    // loops (kind 4, or kind 5 for a loop through three consecutive plane-known points), connecting
    // traverses (kind 5) and levelling lines (kind 6).
    void FindCentralPolygons();
    void FindQuadrilaterals();
    void FindTraverses();
    void FindConnectingLines();
    // Whether the ray from (px east, py north) toward increasing north crosses the edge (x1, y1)-(x2, y2),
    // half-open at the vertices; whole metres, 64-bit products, division truncating toward zero, so the
    // endpoint order can change the rounding.
    static bool EdgeCrossing(long long px, long long py, long long x1, long long y1, long long x2, long long y2);

    // Pole misclosure w (difference of common logarithms) and its tolerance t of condition cond (0-based)
    // of kind 3 or 2, computed on the figure taken clockwise whatever the sense of its path (and, for a
    // quadrilateral, in the order of its corners around it, whatever the order of the path). False, w and
    // t untouched, when an angle is missing or the angles do not form the figure (an angle of 0, or of
    // 180° or more, taken clockwise).
    bool CentralPolygonMisclosure(int cond, double* w, double* t);
    bool QuadrilateralMisclosure(int cond, double* w, double* t);
    // Angle misclosure f and tolerance t (seconds) of a closed traverse (kind 4) or connecting traverse
    // (kind 5). A loop's misclosure is that of its interior angles ((n - 2)π less their sum) whichever way
    // its path runs; a connecting traverse's is the azimuth carried along its path less the known one at
    // its end, so its reverse path gives the opposite sign. A loop with two neighbouring plane-known
    // points is computed as a connecting traverse over its known side and keeps its path rotated to begin
    // after that side. False when an angle or known point is missing, or when every point of a loop is
    // plane-known (no observed angle enters).
    bool ClosedTraverseAngleMisclosure(int cond, double* f, double* t);
    bool ConnectingTraverseAngleMisclosure(int cond, double* f, double* t);
    // The sum (radians) of the angles of the loop of points p (positions) measured at each point
    // clockwise from its forward point to its back point: (n - 2)π when the loop runs clockwise (the
    // interior angles), (n + 2)π when it runs anticlockwise. NaN when an angle is missing or 0.
    double LoopAngleSum(const std::vector<int>& p) const;
    // Height misclosure f and tolerance t (mm) of a levelling loop (kind 4) or line (kind 6); m_SumS gets
    // the sum of the section weights. False when a height difference or section length is missing, and
    // for a line whose two ends are not both height-known.
    bool LevellingLoopMisclosure(int cond, double* f, double* t);
    bool LevellingLineMisclosure(int cond, double* f, double* t);
    // Coordinate misclosure of the condition g_SelectedLoop names: m_Fx, m_Fy (north, east, m), m_Fd,
    // m_SumS (traverse length, m), m_K (the k of 1/k), m_AvgSide (m). The closed and connecting forms
    // spread the angle misclosure read back from that condition's row of m_MisclosureRows. The
    // non-oriented form closes only between two ends of known plane coordinates (typed so, or the ends of
    // the non-oriented traverse command). False (the results unchanged, except as noted for the closed
    // form) when the traverse cannot be computed.
    bool ClosedTraverseMisclosure();
    bool ConnectingTraverseMisclosure();
    bool NonOrientedTraverseMisclosure();
    // Azimuth of the leg out of a traverse point, from the azimuth t of the leg into it and the angle beta
    // there (clockwise from the back point to the forward point), radians in [0, 2π).
    static double CarryAzimuth(double t, double beta);
    // Distance between points a and b (m): from the coordinates when both are plane-known, else the
    // reduced observed distance; below 0 when none is available (-999, or -1 for a zero reverse one).
    double StationDistance(int a, int b) const;
    // The observed distance between a and b (m), field m_RedDistance (reduced) or m_Distance (as
    // typed), the forward observation first, whatever the points' coordinates; below 0 as above when
    // none is available.
    double ObservedDistance(int a, int b, double CObservation::*field) const;
    // Height difference H(b) - H(a) (m): from the heights when both are height-known, else the working
    // one (forward, else minus the reverse); -9999999 when none is available.
    double StationHeightDiff(int a, int b) const;
    // The gross-error check of condition cond (0-based), a closed (kind 4) or connecting (kind 5)
    // traverse. Computes the condition's coordinate misclosure again (m_Fx ... m_AvgSide), then the check
    // entries. False, with *out emptied, for another kind, when the coordinate misclosure cannot be
    // computed, or when an angle or a distance is missing. A traverse that closes exactly (fx = fy = 0)
    // has no side coefficient.
    bool PlaneErrorCheck(int cond, CPlaneErrorCheck* out);
    // Orders one list of check entries as the page shows them: more than kPlaneErrorRows entries are
    // sorted from the smallest coefficient, every entry taking part, equal ones keeping their order and
    // entries without a coefficient (below 0) going last; fewer stay as they are.
    static void OrderPlaneErrorEntries(std::vector<std::string>& names, std::vector<double>& coefs);

    // The row of condition cond (0-based) of the given kind and path length whose misclosure w and
    // tolerance t were computed: serial, misclosure (kinds 2 and 3 times 100000, whole; others to 0.1,
    // a blank before a value that is not negative), the count (kind 4 the names, kind 5 the names less
    // 2), the tolerance, and image 1 when |w| > t.
    static CMisclosureRow FormatMisclosureRow(int cond, short type, size_t names, double w, double t);
    // A misclosure or tolerance with the given decimals; one that rounds to zero is shown as zero
    // without a sign ("0.000", not "-0.000").
    static std::string Figure(double v, int decimals);
    // The misclosure lines the report and the statistics file share: a pole condition's (w and t in
    // common logarithms, shown times 100000), a connecting traverse's angle misclosure (seconds), a
    // levelling misclosure (mm), and the coordinate misclosure and length of the last traverse computed.
    static std::string PoleMisclosureLine(double w, double t);
    static std::string ConnectingAngleMisclosureLine(double w, double t);
    static std::string HeightMisclosureLine(double w, double t);
    std::string TraverseMisclosureLine() const;
    std::string TraverseLengthLine() const;
    // The report's path block: "路径：[" and the path text in lines of at most 82 bytes of GBK text (cut
    // between characters), continued after six blanks, the last line closed by "]".
    static std::vector<std::string> PathBlockLines(const std::string& pathText);

    // The rows of the misclosure list, row i for condition i.
    std::vector<CMisclosureRow> m_MisclosureRows;
    // The report's misclosure section, one string per printed line.
    std::vector<std::string> m_ClosureLines;

private:
    void ListMisclosure(int cond, CMisclosureRow& row);
    void ReportMisclosure(int cond);
    std::string StatisticsBlock(int cond);
    int ConditionPoint(const std::string& name) const;
    std::vector<int> ConditionIndexList(int cond) const;
    // The length a levelling section counts with: the observed length of the levelled route (the number
    // of set-ups when levelled by set-ups), else, for a length, the station distance; below 0 when none.
    double SectionLength(int a, int b) const;
    double SectionWeight(double length) const;
    double LevellingTolerance(double weightSum) const;
    bool LoopHasNoNewPoint(int cond) const;
    bool LineEndsHeightKnown(int cond) const;
    // Whether point i is an end the non-oriented traverse command set out from or closed on: with
    // m_NonOriented, the first point and the last counted one, which count as known while the searches run.
    bool NonOrientedEnd(int i) const;
    // The position of the last point the counts took in (the end of the array's counted points).
    int LastCountedPoint() const;
    // Whether both ends of condition cond have plane coordinates to close a traverse on: typed known, or
    // the two ends of the non-oriented traverse command.
    bool LineEndsPlaneKnown(int cond) const;
    void ReadBackAngleMisclosure(int cond, bool emptyCountIsOne, double* v) const;
    bool StoreTraverseResult(double fx, double fy, double sumS, double sides);
    // While a misclosure command runs the path names are looked up in a table of the first point of
    // each name instead of along the point array.
    void UseConditionNames(bool on);
    std::unordered_map<std::string, int> m_ConditionNames;
    bool m_ConditionNamesOn = false;

public:
    // ---- data ----
    unsigned char m_ApproxReady = 0;  // 1 when approximations are in place and the adjustment may run
    int m_LevelMethod = 0;            // levelling weighting: 0 by section length, 1 by number of set-ups
    double m_DisError = 0;            // side error for distance weighting 2
    int m_DisMethod = 0;              // 0 instrument constant and proportional error, 1 equal weights, 2 side error
    unsigned char m_FullScreen = 0;
    int m_LevelorAngle = 0;           // nonzero: heights come from trigonometric heighting
    int m_MothedLevel = 0;            // nonzero: height observations are two-way
    double m_WeakestSideError = 0;    // m
    std::string m_WeakestSide;        // "station-target"
    int m_Limit = 2;                  // tolerance multiple
    int m_Degree = 1;                 // iteration count of the scheme (stored, filed and shown only)
    int m_Mothed = 1;                 // 1: repeat each adjustment part until it settles (see AdjustPlanePart)
    int m_Level = 2;                  // plane control grade index
    int m_Level1 = 2;                 // levelling grade index 0..3
    int m_PetLimitErr = 0;            // nonzero: fixed height-misclosure tolerance
    int m_ObsCount = 0;
    int m_DirCount = 0;
    int m_DisCount = 0;
    int m_StationCount = 0;
    int m_PointCount = 0;             // points with a non-empty name
    int m_UnknownPlane = 0;
    int m_UnknownHeight = 0;
    int m_KnownPlane = 0;
    int m_KnownHeight = 0;
    int m_CoefCount = 0;
    int m_CoefCol[20] = {};
    double m_Fx = 0, m_Fy = 0, m_Fd = 0, m_SumS = 0, m_K = 0, m_AvgSide = 0;
    double m_MO = 2.5;                // a-priori direction error, seconds
    double m_MS = 5.0;                // distance-meter constant error, mm
    double m_MR = 5.0;                // distance-meter proportional error, ppm
    double m_Coef[20] = {};
    double m_Weight = 1.0;
    double m_PlaneM0 = -1;            // plane unit-weight error, seconds; -1 when no plane result exists
    double m_HeightM0 = -1;           // height unit-weight error; -1 when no height result exists
    std::vector<std::string> m_UnknownOrder;
    std::vector<CStation> m_Stations;
    std::vector<CGeoCondition> m_Conditions;
    CResultTable m_Residual;           // residuals of the last solve (3 columns)
    CSparseNormals m_N;                // normal equations of the pass being built (matrix and right-hand side)
    CCofactors m_QPlane;               // plane cofactors of the last plane part (read through PlaneCofactor)
    CCofactors m_QHeight;              // height cofactors of the last height part (read through HeightCofactor)
    CResultTable m_SidePrecision;      // one row per observed side with a new end (5 columns)
    CConnectionGraph m_Connection;  // which point observes which (BuildConnection)
    std::vector<unsigned char> m_Known;  // per point of the array: 1 known for the kind approximated
    CNetProperty m_NetProperty;
    double m_MaxPointError = 0, m_MaxInterPointError = 0, m_MaxSideRatioError = 0;
    double m_TotalSide = 0, m_MeanSide = 0, m_MinSide = 0, m_MaxSide = 0, m_MinAngle = 0, m_MaxAngle = 0;
    int m_HeightLimitCoef[4] = {4, 12, 20, 35};  // mm per sqrt(km), by m_Level1
    unsigned char m_NonOriented = 0;
    int m_Format = 0;  // the observation pane's format selection, filed as "Format"
    CKeptLines m_KeptLines;  // of the file read, written back by WriteDataFile

private:
    mutable int m_QuietDepth = 0;  // open CQuietScope objects
    bool m_Modified = false;
    std::string m_PathName;
    std::vector<int> m_ReadProblems;
    std::vector<std::string> m_ReadProblemTexts;  // what became of each line of m_ReadProblems
    std::vector<int> m_ReadLosses;
    std::string m_ReadPath;  // the file of m_ReadLosses
    std::string m_IdleSectionsNoted;  // the data check's last note of levelling sections without a part
};

// The one document, valid from its construction to exit.
extern CBreskDoc* g_BreskDoc;
// The selected geometric condition (1-based, 0 none).
extern int g_SelectedLoop;
// 0 data entry, 1 misclosure display.
extern int g_MisclosureMode;
// Icon resources of the misclosure list's images 0 (within tolerance), 1 (over) and 2 (not computable).
extern const int g_MisclosureIcons[3];
