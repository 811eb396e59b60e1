#include "WordDocument.h"

#include "Gbk.h"
#include "Numbers.h"
#include "TextFile.h"
#include "Zip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <numeric>

namespace bresk {

namespace {

// A4 with margins of 2 cm, in points.
constexpr double kCm = 72 / 2.54;
constexpr double kPageWidth = 21 * kCm, kPageHeight = 29.7 * kCm, kMargin = 2 * kCm;
// Every cell: a thin rule, and this much room between it and the text on each side.
constexpr double kCellPadding = 1.5;
constexpr double kRule = 0.5;
// Slack for the word processor's rounding of widths and for kerning.
constexpr double kCellSlack = 1;
// The rows of the parts a long table is written in.
constexpr size_t kPartRows = 500;
// Bold Latin text is this much wider than regular (DejaVu Sans Bold against DejaVu Sans: digits 0.696 em
// against 0.636, "(" 0.457 against 0.390).
constexpr double kBoldWidening = 1.15;

// The Chinese of a document: its text wraps between any two of these characters.
bool WrapsAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// The advance of a character of a word, in em, taken at its widest among the faces a desktop may use for
// Latin text when the document's own are missing (DejaVu Sans, whose digits are 0.636 em, is the widest).
double CharEm(char32_t c) {
    if (c >= '0' && c <= '9') return 0.64;
    if (c >= 0x80) return 1.0;
    switch (c) {
    case '.': case ',': case ':': case ';': case '\'': case '!': case '|': case 'i': case 'j': case 'l': case 'I':
    case 'f': case 't': case 'r': case '(': case ')': case '[': case ']': case '/': case '\\': case '-': case '`':
        return 0.4;
    case '=': return 0.84;
    default: break;
    }
    if ((c >= 'A' && c <= 'Z') || c == 'm' || c == 'w' || c == '%' || c == '@' || c == '&' || c == '#' || c == '+' ||
        c == '<' || c == '>' || c == '~')
        return 1.0;
    return 0.64;
}

// Decodes the next character of well-formed UTF-8 at s[i], advancing i.
char32_t NextChar(std::string_view s, size_t& i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned lead = b(i);
    if (lead < 0x80 || i + 1 >= s.size()) return static_cast<char32_t>(s[i++] & 0xFF);
    const int n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (i + static_cast<size_t>(n) > s.size()) return static_cast<char32_t>(s[i++] & 0xFF);
    char32_t c = lead & (0x7F >> n);
    for (int k = 1; k < n; ++k) c = c << 6 | (b(i + k) & 0x3F);
    i += static_cast<size_t>(n);
    return c;
}

// The widest word of a cell's text, in em.
double WidestWordEm(std::string_view text) {
    double widest = 0, word = 0;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = NextChar(text, i);
        if (c == ' ' || c == '\t' || c == '\n' || WrapsAnywhere(c)) {
            widest = std::max({widest, word, WrapsAnywhere(c) ? 1.0 : 0.0});
            word = 0;
        } else {
            word += CharEm(c);
        }
    }
    return std::max(widest, word);
}

// The width of text on one line, in em.
double LineEm(std::string_view text, bool bold) {
    double em = 0;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = NextChar(text, i);
        em += WrapsAnywhere(c) ? 1.0 : CharEm(c) * (bold ? kBoldWidening : 1.0);
    }
    return em;
}

// The size at which a full-width paragraph's text fits on one line: the document's size, or less in
// steps of half a point.
double FullWidthPointSize(const CWordParagraph& p, double pointSize) {
    std::string text;
    for (const CWordRun& r : p.runs) text += r.text;
    const double em = LineEm(text, false);
    if (em * pointSize <= WordTextWidth()) return pointSize;
    return std::max(1.0, std::floor(WordTextWidth() / em * 2) / 2);
}

std::string Pt(double points) { return Format("%.2fpt", points); }

// ---- XML ----

// Text as XML character data: markup characters escaped, characters XML cannot hold dropped, ill-formed
// UTF-8 replaced.
void AppendEscaped(std::string& out, std::string_view text) {
    std::string clean;
    if (!IsStrictUtf8(text)) {
        clean = SanitizeUtf8(text);
        text = clean;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        // U+FFFE and U+FFFF are no characters of XML either.
        if (ch == '\xEF' && i + 2 < text.size() && text[i + 1] == '\xBF' && (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
            i += 2;
            continue;
        }
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            if (static_cast<unsigned char>(ch) >= 0x20) out += ch;
        }
    }
}

// A paragraph's text: blanks the reader would collapse or drop (more than one, or one that begins a line)
// written as <text:s/>, tabs and line feeds as their elements. atLineStart says whether the text
// continues a line or begins one.
void AppendText(std::string& out, std::string_view text, bool& atLineStart) {
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ') {
            size_t n = 1;
            while (i + n < text.size() && text[i + n] == ' ') ++n;
            size_t spelled = n;
            if (!atLineStart) {
                out += ' ';
                --spelled;
            }
            if (spelled == 1) out += "<text:s/>";
            else if (spelled > 1) out += "<text:s text:c=\"" + std::to_string(spelled) + "\"/>";
            i += n;
            atLineStart = false;
        } else if (c == '\n' || c == '\t') {
            out += c == '\n' ? "<text:line-break/>" : "<text:tab/>";
            atLineStart = true;
            ++i;
        } else {
            const size_t end = std::min(text.find_first_of(" \n\t", i), text.size());
            AppendEscaped(out, text.substr(i, end - i));
            atLineStart = false;
            i = end;
        }
    }
}

const char* const kNamespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
    " office:version=\"1.2\"";

const char* const kBold = "fo:font-weight=\"bold\" style:font-weight-asian=\"bold\" style:font-weight-complex=\"bold\"";

// A face's name as a font family: quoted when it holds anything but letters, digits and hyphens.
std::string FamilyName(const std::string& face) {
    const bool plain = std::all_of(face.begin(), face.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x80 || std::isalnum(static_cast<unsigned char>(c)) || c == '-';
    });
    return plain ? face : "'" + face + "'";
}

std::string StylesXml(const CWordDocument& doc) {
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles";
    x += kNamespaces;
    x += ">\n<office:font-face-decls><style:font-face style:name=\"";
    AppendEscaped(x, doc.face);
    x += "\" svg:font-family=\"";
    AppendEscaped(x, FamilyName(doc.face));
    x += "\" style:font-family-generic=\"roman\" style:font-pitch=\"variable\"/></office:font-face-decls>\n";
    // Western text in English, Asian text in Chinese (China): the same face and size for both.
    const std::string size = Pt(doc.pointSize);
    x += "<office:styles><style:default-style style:family=\"paragraph\"><style:text-properties style:font-name=\"";
    AppendEscaped(x, doc.face);
    x += "\" fo:font-size=\"" + size + "\" fo:language=\"en\" fo:country=\"US\" style:font-name-asian=\"";
    AppendEscaped(x, doc.face);
    x += "\" style:font-size-asian=\"" + size + "\" style:language-asian=\"zh\" style:country-asian=\"CN\"/>";
    x += "</style:default-style></office:styles>\n";
    x += "<office:automatic-styles><style:page-layout style:name=\"A4\"><style:page-layout-properties fo:page-width=\"" +
         Pt(kPageWidth) + "\" fo:page-height=\"" + Pt(kPageHeight) + "\" style:print-orientation=\"portrait\"";
    for (const char* side : {"top", "bottom", "left", "right"}) x += Format(" fo:margin-%s=\"", side) + Pt(kMargin) + "\"";
    x += "/></style:page-layout></office:automatic-styles>\n";
    x += "<office:master-styles><style:master-page style:name=\"Standard\" style:page-layout-name=\"A4\"/>"
         "</office:master-styles>\n</office:document-styles>\n";
    return x;
}

const char* const kManifest =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">\n"
    " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\""
    " manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>\n"
    " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
    " <manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>\n"
    "</manifest:manifest>\n";

// Writes content.xml into the archive a piece at a time, telling `step` of every table row.
class CContentWriter {
public:
    CContentWriter(CZipWriter& zip, const std::function<bool(long long)>& step) : m_Zip(zip), m_Step(step) {}

    bool Write(const CWordDocument& doc) {
        m_Zip.BeginEntry("content.xml", true);
        m_Out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content";
        m_Out += kNamespaces;
        m_Out += ">\n<office:automatic-styles>\n";
        // Bold text, the paragraphs' kinds, the header cells' paragraphs (centred and bold), every cell.
        m_Out += std::string("<style:style style:name=\"B\" style:family=\"text\"><style:text-properties ") + kBold +
                 "/></style:style>\n";
        ParagraphStyles(doc);
        m_Out += std::string("<style:style style:name=\"H\" style:family=\"paragraph\"><style:paragraph-properties "
                             "fo:text-align=\"center\"/><style:text-properties ") +
                 kBold + "/></style:style>\n";
        const std::string rule = Pt(kRule) + " solid #000000";
        const std::string padding = "fo:padding-left=\"" + Pt(kCellPadding) + "\" fo:padding-right=\"" +
                                    Pt(kCellPadding) + "\" fo:padding-top=\"0pt\" fo:padding-bottom=\"0pt\"";
        // The hairline between two parts of a long table.
        m_Out += "<style:style style:name=\"Gap\" style:family=\"paragraph\"><style:text-properties "
                 "fo:font-size=\"1pt\" style:font-size-asian=\"1pt\" style:font-size-complex=\"1pt\"/></style:style>\n";
        m_Out += "<style:style style:name=\"Cell\" style:family=\"table-cell\"><style:table-cell-properties fo:border=\"" +
                 rule + "\" " + padding + "/></style:style>\n";
        // Every row stays whole on one page: a long name that wraps in its cell does not leave its tail
        // on the next page under the repeated header, where it would read as a name of its own.
        m_Out += "<style:style style:name=\"Row\" style:family=\"table-row\"><style:table-row-properties "
                 "fo:keep-together=\"always\"/></style:style>\n";
        // Each table's width, and one style for each width its columns have.
        int t = 0;
        for (const auto& block : doc.body) {
            const auto* table = std::get_if<CWordTable>(&block);
            if (!table) continue;
            ++t;
            const double width = std::accumulate(table->widths.begin(), table->widths.end(), 0.0);
            m_Out += Format("<style:style style:name=\"T%d\" style:family=\"table\"><style:table-properties "
                            "style:width=\"",
                            t) +
                     Pt(width) + "\" table:align=\"left\" table:border-model=\"collapsing\"/></style:style>\n";
            const std::vector<double> widths = DistinctWidths(*table);
            for (size_t k = 0; k < widths.size(); ++k)
                m_Out += Format("<style:style style:name=\"T%d.%zu\" style:family=\"table-column\">"
                                "<style:table-column-properties style:column-width=\"",
                                t, k + 1) +
                         Pt(widths[k]) + "\"/></style:style>\n";
        }
        m_Out += "</office:automatic-styles>\n<office:body><office:text>\n";

        t = 0;
        for (size_t i = 0; i < doc.body.size(); ++i) {
            if (const auto* p = std::get_if<CWordParagraph>(&doc.body[i])) {
                Paragraph(*p, m_ParagraphStyle[i]);
            } else if (!Table(std::get<CWordTable>(doc.body[i]), ++t)) {
                return false;
            }
        }
        m_Out += "</office:text></office:body></office:document-content>\n";
        Flush(true);
        m_Zip.EndEntry();
        return true;
    }

private:
    static std::vector<double> DistinctWidths(const CWordTable& table) {
        std::vector<double> widths;
        for (double w : table.widths)
            if (std::find(widths.begin(), widths.end(), w) == widths.end()) widths.push_back(w);
        return widths;
    }

    // The properties of a paragraph's style, empty for a plain paragraph.
    static std::string ParagraphProperties(const CWordParagraph& p, double pointSize) {
        std::string x;
        if (p.centred) x += " fo:text-align=\"center\"";
        if (p.fullWidth)
            x += " fo:text-align=\"justify\" fo:text-align-last=\"justify\" style:justify-single-word=\"true\"";
        if (p.keepWithNext) x += " fo:keep-with-next=\"always\"";
        if (!p.tabs.empty()) {
            x += "><style:tab-stops>";
            for (const CWordTab& tab : p.tabs)
                x += "<style:tab-stop style:position=\"" + Pt(tab.position) + "\"" +
                     (tab.right ? " style:type=\"right\"" : "") + "/>";
            x += "</style:tab-stops></style:paragraph-properties";
        } else if (!x.empty()) {
            x += "/";
        }
        if (!x.empty()) x = "<style:paragraph-properties" + x + ">";
        if (p.fullWidth) {
            const double size = FullWidthPointSize(p, pointSize);
            if (size != pointSize) {
                const std::string s = Pt(size);
                x += "<style:text-properties fo:font-size=\"" + s + "\" style:font-size-asian=\"" + s +
                     "\" style:font-size-complex=\"" + s + "\"/>";
            }
        }
        return x;
    }

    // One automatic style for each kind of paragraph the body has, named P1, P2, ... in order of first
    // use; m_ParagraphStyle holds the name for each paragraph of the body (empty: a plain paragraph).
    void ParagraphStyles(const CWordDocument& doc) {
        std::map<std::string, std::string> names;
        m_ParagraphStyle.assign(doc.body.size(), std::string());
        for (size_t i = 0; i < doc.body.size(); ++i) {
            const auto* p = std::get_if<CWordParagraph>(&doc.body[i]);
            if (!p) continue;
            const std::string properties = ParagraphProperties(*p, doc.pointSize);
            if (properties.empty()) continue;
            auto [at, added] = names.emplace(properties, Format("P%zu", names.size() + 1));
            if (added)
                m_Out += "<style:style style:name=\"" + at->second + "\" style:family=\"paragraph\">" + properties +
                         "</style:style>\n";
            m_ParagraphStyle[i] = at->second;
        }
    }

    void Paragraph(const CWordParagraph& p, const std::string& style) {
        m_Out += style.empty() ? "<text:p>" : "<text:p text:style-name=\"" + style + "\">";
        bool atLineStart = true;
        for (const CWordRun& r : p.runs) {
            if (r.text.empty()) continue;
            if (r.bold) m_Out += "<text:span text:style-name=\"B\">";
            AppendText(m_Out, r.text, atLineStart);
            if (r.bold) m_Out += "</text:span>";
        }
        m_Out += "</text:p>\n";
    }

    // The header row heads the table on every page it runs over. A table of more than kPartRows rows
    // below its header is written as tables of that many rows, each with the header, one under the
    // other with an empty paragraph a point high between them: a word processor lays out one long table
    // in a time that grows with the square of its rows (LibreOffice Writer took six minutes for the
    // report of 2,000 points as against forty seconds in parts), and the header of every part heads
    // every page the part runs over. (Writer drops the repeated header from some pages of a part that
    // follows another directly.)
    bool Table(const CWordTable& table, int t) {
        if (table.rows.empty()) return true;
        for (size_t from = 1, part = 1;; from += kPartRows, ++part) {
            if (part == 1) m_Out += Format("<table:table table:name=\"表格%d\" table:style-name=\"T%d\">", t, t);
            else m_Out += Format("<table:table table:name=\"表格%d-%zu\" table:style-name=\"T%d\">", t, part, t);
            Columns(table, t);
            m_Out += "<table:table-header-rows>";
            Row(table, table.rows[0], "<table:table-cell><text:p text:style-name=\"H\">");
            m_Out += "</table:table-header-rows>\n";
            // The header is a step of the progress once, in the first part.
            if (part == 1 && !m_Step(++m_Rows)) return false;
            const size_t to = std::min(table.rows.size(), from + kPartRows);
            for (size_t r = from; r < to; ++r) {
                Row(table, table.rows[r], "<table:table-cell><text:p>");
                if (!m_Step(++m_Rows)) return false;
                Flush(false);
            }
            m_Out += "</table:table>\n";
            if (to >= table.rows.size()) return true;
            m_Out += "<text:p text:style-name=\"Gap\"/>\n";
        }
    }

    // A row of the table, each cell opened with `cell`.
    void Row(const CWordTable& table, const std::vector<std::string>& row, const char* cell) {
        m_Out += "<table:table-row table:style-name=\"Row\">";
        for (size_t c = 0; c < table.widths.size(); ++c) {
            m_Out += cell;
            bool atLineStart = true;
            if (c < row.size()) AppendText(m_Out, row[c], atLineStart);
            m_Out += "</text:p></table:table-cell>";
        }
        m_Out += "</table:table-row>\n";
    }

    // The columns of table t; neighbouring columns of one width share one element.
    void Columns(const CWordTable& table, int t) {
        const std::vector<double> widths = DistinctWidths(table);
        for (size_t c = 0; c < table.widths.size();) {
            size_t n = 1;
            while (c + n < table.widths.size() && table.widths[c + n] == table.widths[c]) ++n;
            const size_t k = std::find(widths.begin(), widths.end(), table.widths[c]) - widths.begin() + 1;
            m_Out += Format("<table:table-column table:style-name=\"T%d.%zu\"", t, k);
            if (n > 1) m_Out += Format(" table:number-columns-repeated=\"%zu\"", n);
            m_Out += " table:default-cell-style-name=\"Cell\"/>";
            c += n;
        }
        m_Out += '\n';
    }

    // Hands what is made to the compression in pieces of about 256 KB.
    void Flush(bool all) {
        if (!all && m_Out.size() < (1u << 18)) return;
        m_Zip.Write(m_Out);
        m_Out.clear();
    }

    CZipWriter& m_Zip;
    const std::function<bool(long long)>& m_Step;
    std::string m_Out;
    std::vector<std::string> m_ParagraphStyle;  // of each block of the body
    long long m_Rows = 0;
};

}  // namespace

bool CWordParagraph::Empty() const {
    return std::all_of(runs.begin(), runs.end(), [](const CWordRun& r) { return r.text.empty(); });
}

long long CWordDocument::TableRows() const {
    long long n = 0;
    for (const auto& block : body)
        if (const auto* t = std::get_if<CWordTable>(&block)) n += static_cast<long long>(t->rows.size());
    return n;
}

double WordTextWidth() { return kPageWidth - 2 * kMargin; }

double WordTextPoints(std::string_view text, double pointSize, bool bold) { return LineEm(text, bold) * pointSize; }

std::vector<double> FitColumnWidths(const std::vector<double>& widths, const std::vector<std::vector<std::string>>& rows,
                                    double pointSize) {
    const size_t n = widths.size();
    // The width each column's heading needs on one line, and that with its widest word.
    std::vector<double> heading(n, 0.0), need(n, 0.0);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < n && c < rows[r].size(); ++c) {
            if (r == 0) heading[c] = LineEm(rows[r][c], true);
            else need[c] = std::max(need[c], WidestWordEm(rows[r][c]));
        }
    const double cellExtra = 2 * kCellPadding + kRule + kCellSlack;
    for (size_t c = 0; c < n; ++c) {
        heading[c] = std::ceil(heading[c] * pointSize + cellExtra);
        need[c] = std::max(heading[c], std::ceil(need[c] * pointSize + cellExtra));
    }
    std::vector<double> fitted(n);
    for (size_t c = 0; c < n; ++c) fitted[c] = std::max(widths[c], need[c]);
    const double text = std::floor(WordTextWidth());
    const double total = std::accumulate(fitted.begin(), fitted.end(), 0.0);
    if (total <= text || total <= std::accumulate(widths.begin(), widths.end(), 0.0)) return fitted;
    // Too wide for the page: first the room the columns' words and headings do not use, then the room of
    // the words (a long name or number wraps, the headings stay on one line), each column giving the
    // same share of its width above the floor; when the headings alone are too wide, every column
    // shrinks in proportion.
    double excess = total - text;
    for (const std::vector<double>* floor : {&need, &heading}) {
        double spare = 0;
        for (size_t c = 0; c < n; ++c) spare += std::max(0.0, fitted[c] - (*floor)[c]);
        if (spare <= 0) continue;
        const double give = std::min(spare, excess);
        for (size_t c = 0; c < n; ++c) fitted[c] -= std::max(0.0, fitted[c] - (*floor)[c]) * give / spare;
        excess -= give;
    }
    if (excess > 1e-9)
        for (double& w : fitted) w = w * text / (text + excess);
    for (double& w : fitted) w = std::floor(w * 100) / 100;
    return fitted;
}

WordWrite WriteOdtFile(const CWordDocument& doc, const std::string& path, const std::function<bool(long long)>& step,
                       std::string* why) {
    CTextWriter file;
    if (!file.Open(path)) {
        if (why) *why = file.ErrorText();
        return WordWrite::Failed;
    }
    CZipWriter zip;
    // An OpenDocument package begins with its media type, stored, so that a reader knows it by its first
    // bytes.
    zip.Add("mimetype", "application/vnd.oasis.opendocument.text", false);
    zip.Add("META-INF/manifest.xml", kManifest, true);
    zip.Add("styles.xml", StylesXml(doc), true);
    CContentWriter content(zip, step);
    if (!content.Write(doc)) return WordWrite::Stopped;  // the writer drops its temporary file
    std::string bytes;
    if (!zip.Finish(bytes)) {
        if (why) *why = "报告文档太大，超过了4 GB。";
        return WordWrite::Failed;
    }
    file.WriteBytes(bytes);
    if (!file.Commit()) {
        if (why) *why = file.ErrorText();
        return WordWrite::Failed;
    }
    return WordWrite::Written;
}

}  // namespace bresk
