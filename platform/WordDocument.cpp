#include "WordDocument.h"

#include "Gbk.h"
#include "Numbers.h"
#include "TextFile.h"
#include "Zip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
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
    default: break;
    }
    if ((c >= 'A' && c <= 'Z') || c == 'm' || c == 'w' || c == '%' || c == '@' || c == '&' || c == '#' || c == '+' ||
        c == '=' || c == '<' || c == '>' || c == '~')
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
        // Centred paragraphs, bold text, the header cells' paragraphs (both), every cell.
        m_Out += "<style:style style:name=\"C\" style:family=\"paragraph\"><style:paragraph-properties "
                 "fo:text-align=\"center\"/></style:style>\n";
        m_Out += std::string("<style:style style:name=\"B\" style:family=\"text\"><style:text-properties ") + kBold +
                 "/></style:style>\n";
        m_Out += std::string("<style:style style:name=\"H\" style:family=\"paragraph\"><style:paragraph-properties "
                             "fo:text-align=\"center\"/><style:text-properties ") +
                 kBold + "/></style:style>\n";
        const std::string rule = Pt(kRule) + " solid #000000";
        const std::string padding = "fo:padding-left=\"" + Pt(kCellPadding) + "\" fo:padding-right=\"" +
                                    Pt(kCellPadding) + "\" fo:padding-top=\"0pt\" fo:padding-bottom=\"0pt\"";
        m_Out += "<style:style style:name=\"Cell\" style:family=\"table-cell\"><style:table-cell-properties fo:border=\"" +
                 rule + "\" " + padding + "/></style:style>\n";
        // The first row of a table's later part: the part above draws the rule between them.
        m_Out += "<style:style style:name=\"Join\" style:family=\"table-cell\"><style:table-cell-properties "
                 "fo:border-left=\"" + rule + "\" fo:border-right=\"" + rule + "\" fo:border-bottom=\"" + rule +
                 "\" fo:border-top=\"none\" " + padding + "/></style:style>\n";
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
        for (const auto& block : doc.body) {
            if (const auto* p = std::get_if<CWordParagraph>(&block)) {
                Paragraph(*p);
            } else if (!Table(std::get<CWordTable>(block), ++t)) {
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

    void Paragraph(const CWordParagraph& p) {
        m_Out += p.centred ? "<text:p text:style-name=\"C\">" : "<text:p>";
        bool atLineStart = true;
        for (const CWordRun& r : p.runs) {
            if (r.text.empty()) continue;
            if (r.bold) m_Out += "<text:span text:style-name=\"B\">";
            AppendText(m_Out, r.text, atLineStart);
            if (r.bold) m_Out += "</text:span>";
        }
        m_Out += "</text:p>\n";
    }

    // A table of more than kPartRows rows is written as tables of that many rows one right under the
    // other, each but the first without the rule above its first row: a word processor lays out one
    // long table in a time that grows with the square of its rows (LibreOffice Writer took six minutes
    // for the report of 2,000 points as against forty seconds in parts), and the parts look as one.
    bool Table(const CWordTable& table, int t) {
        for (size_t from = 0, part = 1;; from += kPartRows, ++part) {
            if (part == 1) m_Out += Format("<table:table table:name=\"表格%d\" table:style-name=\"T%d\">", t, t);
            else m_Out += Format("<table:table table:name=\"表格%d-%zu\" table:style-name=\"T%d\">", t, part, t);
            Columns(table, t);
            const size_t to = std::min(table.rows.size(), from + kPartRows);
            for (size_t r = from; r < to; ++r) {
                const std::vector<std::string>& row = table.rows[r];
                const char* cell = r == 0      ? "<table:table-cell><text:p text:style-name=\"H\">"
                                   : r == from ? "<table:table-cell table:style-name=\"Join\"><text:p>"
                                               : "<table:table-cell><text:p>";
                m_Out += "<table:table-row>";
                for (size_t c = 0; c < table.widths.size(); ++c) {
                    m_Out += cell;
                    bool atLineStart = true;
                    if (c < row.size()) AppendText(m_Out, row[c], atLineStart);
                    m_Out += "</text:p></table:table-cell>";
                }
                m_Out += "</table:table-row>\n";
                if (!m_Step(++m_Rows)) return false;
                Flush(false);
            }
            m_Out += "</table:table>\n";
            if (to >= table.rows.size()) return true;
        }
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

std::vector<double> FitColumnWidths(const std::vector<double>& widths, const std::vector<std::vector<std::string>>& rows,
                                    double pointSize) {
    const size_t n = widths.size();
    std::vector<double> need(n, 0.0);
    for (const std::vector<std::string>& row : rows)
        for (size_t c = 0; c < n && c < row.size(); ++c) need[c] = std::max(need[c], WidestWordEm(row[c]));
    const double cellExtra = 2 * kCellPadding + kRule + kCellSlack;
    for (double& w : need) w = std::ceil(w * pointSize + cellExtra);
    std::vector<double> fitted(n);
    for (size_t c = 0; c < n; ++c) fitted[c] = std::max(widths[c], need[c]);
    const double text = std::floor(WordTextWidth());
    double total = std::accumulate(fitted.begin(), fitted.end(), 0.0);
    if (total <= text || total <= std::accumulate(widths.begin(), widths.end(), 0.0)) return fitted;
    // Too wide for the page: the spare width of the columns wider than their words goes first, each
    // giving back the same share of its spare.
    double spare = 0;
    for (size_t c = 0; c < n; ++c) spare += fitted[c] - need[c];
    const double give = std::min(spare, total - text);
    if (spare > 0)
        for (size_t c = 0; c < n; ++c) fitted[c] -= (fitted[c] - need[c]) * give / spare;
    total = std::accumulate(fitted.begin(), fitted.end(), 0.0);
    if (total > text)
        for (double& w : fitted) w = w * text / total;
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
