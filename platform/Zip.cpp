/*
 * Builds a ZIP archive in one growing string. BeginEntry writes a local header whose CRC and sizes
 * are zero. Write appends the entry's bytes, either stored or through zlib's raw deflate. EndEntry
 * then patches the CRC and both sizes into that header. Each entry's name, method, CRC, sizes and
 * header offset are kept so that Finish can append the central directory and end record after the
 * last entry. An overflowing 32-bit or 16-bit field, or a zlib failure, only sets m_Failed: the
 * bytes are still written, and Finish then hands back an empty archive and false.
 */
#include "Zip.h"

#include <algorithm>
#include <limits>
#include <zlib.h>

namespace bresk {

namespace {

constexpr std::uint32_t kLocalHeader = 0x04034b50, kCentralHeader = 0x02014b50, kEndOfDirectory = 0x06054b50;
constexpr std::uint16_t kVersion = 20;         // 2.0: deflate
constexpr std::uint16_t kUtf8Names = 0x0800;   // general purpose flag 11: names are UTF-8
constexpr std::uint16_t kStored = 0, kDeflated = 8;
constexpr size_t kLocalHeaderSize = 30;
constexpr std::uint64_t kLimit = std::numeric_limits<std::uint32_t>::max();
// zlib's default: the report of 2,000 points packs to 0.9 MB in 0.15 s (1.2 MB in 0.08 s at level 1).
constexpr int kLevel = Z_DEFAULT_COMPRESSION;

// ZIP fields are little-endian, so the low byte goes first: 0x0800 is written as 00 08.
void Put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
// Overwrites four bytes already written at `at`; the caller must pass an offset with four bytes
// after it.
void Patch32(std::string& out, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Chains zlib's CRC-32 over the bytes, starting from the crc passed in (0 for a new entry). It
// works in pieces of at most 2^30 bytes so each length fits zlib's unsigned int; empty input
// returns crc unchanged.
std::uint32_t Crc(std::uint32_t crc, std::string_view bytes) {
    // zlib counts lengths in unsigned int.
    while (!bytes.empty()) {
        const size_t n = std::min<size_t>(bytes.size(), 1u << 30);
        crc = static_cast<std::uint32_t>(::crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(n)));
        bytes.remove_prefix(n);
    }
    return crc;
}

}  // namespace

// Converts `when` once into the MS-DOS date and time fields that every local header and central
// record repeats.
CZipWriter::CZipWriter(std::time_t when) {
    std::tm t{};
    localtime_r(&when, &t);
    int year = t.tm_year + 1900;
    // Before 1980 the whole time becomes midnight at the start of 1980 (tm_mon 0, tm_mday 1);
    // after 2107 it becomes the last two-second step of that year.
    if (year < 1980) t = std::tm{}, t.tm_mday = 1, year = 1980;
    if (year > 2107) t = std::tm{}, t.tm_mon = 11, t.tm_mday = 31, t.tm_hour = 23, t.tm_min = 59, t.tm_sec = 58, year = 2107;
    m_Date = static_cast<std::uint16_t>((year - 1980) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
    // Seconds are stored halved, and a leap second of 60 is first held at 59. For example,
    // 13:45:31 gives 13<<11 | 45<<5 | 15 = 28079.
    m_Time = static_cast<std::uint16_t>(t.tm_hour << 11 | t.tm_min << 5 | std::min(t.tm_sec, 59) / 2);
}

CZipWriter::~CZipWriter() {
    if (m_Stream) {
        deflateEnd(static_cast<z_stream*>(m_Stream));
        delete static_cast<z_stream*>(m_Stream);
    }
}

// Appends a local header at the current end of m_Out and records its offset, which EndEntry
// patches and Finish writes into the central directory.
void CZipWriter::BeginEntry(std::string_view name, bool compress) {
    if (m_Open) EndEntry();
    CEntry e;
    // The name's length is a 16-bit field, so longer names are cut to 65535 bytes.
    e.name = std::string(name.substr(0, std::numeric_limits<std::uint16_t>::max()));
    e.compress = compress;
    // An entry starting at 4 GB or beyond cannot be addressed by the 32-bit offset, so the offset
    // is clamped and the archive marked failed.
    if (m_Out.size() >= kLimit) m_Failed = true;
    e.offset = static_cast<std::uint32_t>(std::min<std::uint64_t>(m_Out.size(), kLimit));
    Put32(m_Out, kLocalHeader);
    Put16(m_Out, kVersion);
    Put16(m_Out, kUtf8Names);
    Put16(m_Out, compress ? kDeflated : kStored);
    Put16(m_Out, m_Time);
    Put16(m_Out, m_Date);
    Put32(m_Out, 0);  // CRC, packed and full size: filled in at the entry's end
    Put32(m_Out, 0);
    Put32(m_Out, 0);
    Put16(m_Out, static_cast<std::uint16_t>(e.name.size()));
    Put16(m_Out, 0);  // no extra field
    m_Out += e.name;
    m_Entries.push_back(std::move(e));
    m_Size = m_Packed = 0;
    m_Open = true;
    if (compress) {
        // One z_stream is allocated per writer and reinitialised for each compressed entry;
        // EndEntry ends it but keeps the allocation.
        if (!m_Stream) m_Stream = new z_stream{};
        auto* z = static_cast<z_stream*>(m_Stream);
        *z = z_stream{};
        // Raw deflate data (negative window bits): the archive keeps its own CRC and sizes.
        if (deflateInit2(z, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            // Without a stream, Deflate does nothing for this entry, so the failure flag is what
            // makes Finish refuse the archive.
            delete z;
            m_Stream = nullptr;
            m_Failed = true;
        }
    }
}

// Grows m_Out by 64 KiB before each deflate call, lets zlib write into that space, then trims the
// string to the bytes zlib produced.
void CZipWriter::Deflate(std::string_view bytes, bool finish) {
    auto* z = static_cast<z_stream*>(m_Stream);
    if (!z) return;
    constexpr size_t kChunk = 1 << 16;
    for (;;) {
        // Input is fed at most 2^30 bytes at a time, as zlib counts it in uInt; only the last
        // piece of a finishing call asks for Z_FINISH.
        const size_t n = std::min<size_t>(bytes.size(), 1u << 30);
        z->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        z->avail_in = static_cast<uInt>(n);
        const bool last = finish && n == bytes.size();
        int rc;
        do {
            const size_t before = m_Out.size();
            m_Out.resize(before + kChunk);
            z->next_out = reinterpret_cast<Bytef*>(m_Out.data() + before);
            z->avail_out = static_cast<uInt>(kChunk);
            rc = deflate(z, last ? Z_FINISH : Z_NO_FLUSH);
            const size_t made = kChunk - z->avail_out;
            m_Out.resize(before + made);
            m_Packed += made;
            if (rc == Z_STREAM_ERROR) {
                m_Failed = true;
                return;
            }
        } while (last ? rc != Z_STREAM_END : z->avail_out == 0);
        bytes.remove_prefix(n);
        // Empty input still makes exactly one pass, which is how EndEntry flushes the stream.
        if (bytes.empty()) break;
    }
}

// The CRC and m_Size count the bytes as given, and m_Packed counts what lands in the archive; with
// no entry open the bytes are dropped.
void CZipWriter::Write(std::string_view bytes) {
    if (!m_Open || bytes.empty()) return;
    CEntry& e = m_Entries.back();
    e.crc = Crc(e.crc, bytes);
    m_Size += bytes.size();
    if (e.compress) {
        Deflate(bytes, false);
    } else {
        m_Out.append(bytes);
        m_Packed += bytes.size();
    }
}

// Finishes the deflate stream, then writes the CRC and sizes at offsets 14, 18 and 22 of the local
// header, which come after the 4-byte signature and five 16-bit fields.
void CZipWriter::EndEntry() {
    if (!m_Open) return;
    m_Open = false;
    CEntry& e = m_Entries.back();
    if (e.compress && m_Stream) {
        Deflate(std::string_view(), true);
        deflateEnd(static_cast<z_stream*>(m_Stream));
    }
    // Sizes are 64-bit while the entry runs; one that reached 4 GB is clamped into its 32-bit
    // field and fails the archive.
    if (m_Size >= kLimit || m_Packed >= kLimit) m_Failed = true;
    e.size = static_cast<std::uint32_t>(std::min(m_Size, kLimit));
    e.packed = static_cast<std::uint32_t>(std::min(m_Packed, kLimit));
    Patch32(m_Out, e.offset + 14, e.crc);
    Patch32(m_Out, e.offset + 18, e.packed);
    Patch32(m_Out, e.offset + 22, e.size);
}

// Ends any open entry, then appends one central record per entry in the order the entries were
// begun, followed by the end record pointing back at the directory.
bool CZipWriter::Finish(std::string& archive) {
    EndEntry();
    const std::uint64_t directory = m_Out.size();
    for (const CEntry& e : m_Entries) {
        Put32(m_Out, kCentralHeader);
        Put16(m_Out, kVersion);  // made by: MS-DOS attributes, version 2.0
        Put16(m_Out, kVersion);
        Put16(m_Out, kUtf8Names);
        Put16(m_Out, e.compress ? kDeflated : kStored);
        Put16(m_Out, m_Time);
        Put16(m_Out, m_Date);
        Put32(m_Out, e.crc);
        Put32(m_Out, e.packed);
        Put32(m_Out, e.size);
        Put16(m_Out, static_cast<std::uint16_t>(e.name.size()));
        Put16(m_Out, 0);  // extra field
        Put16(m_Out, 0);  // comment
        Put16(m_Out, 0);  // disk
        Put16(m_Out, 0);  // internal attributes
        Put32(m_Out, 0);  // external attributes
        Put32(m_Out, e.offset);
        m_Out += e.name;
    }
    const std::uint64_t end = m_Out.size();
    // The entry count is a 16-bit field, so 65535 entries or more fail, as does an archive
    // reaching 4 GB.
    if (m_Entries.size() >= 0xFFFF || end >= kLimit) m_Failed = true;
    const auto count = static_cast<std::uint16_t>(std::min<size_t>(m_Entries.size(), 0xFFFF));
    Put32(m_Out, kEndOfDirectory);
    Put16(m_Out, 0);
    Put16(m_Out, 0);
    Put16(m_Out, count);
    Put16(m_Out, count);
    Put32(m_Out, static_cast<std::uint32_t>(std::min(end - directory, kLimit)));
    Put32(m_Out, static_cast<std::uint32_t>(std::min(directory, kLimit)));
    Put16(m_Out, 0);  // no comment
    // The writer is emptied either way but keeps its date and time, so it can build another
    // archive.
    const bool ok = !m_Failed;
    archive = ok ? std::move(m_Out) : std::string();
    m_Out.clear();
    m_Entries.clear();
    m_Failed = false;
    return ok;
}

}  // namespace bresk
