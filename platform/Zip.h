// ZIP archives written in memory, entry by entry, as OpenDocument packages are stored: each entry either
// stored as it stands or compressed with deflate (zlib), streamed in pieces so that a large entry is
// compressed while it is made rather than held whole. No ZIP64: an archive stays under 4 GB.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace bresk {

class CZipWriter {
public:
    // `when` is the modification time written for every entry (local time; the format holds 1980 to 2107
    // to two seconds, and times outside are held at those ends).
    explicit CZipWriter(std::time_t when = std::time(nullptr));
    ~CZipWriter();
    CZipWriter(const CZipWriter&) = delete;
    CZipWriter& operator=(const CZipWriter&) = delete;

    // Starts an entry named `name` (UTF-8, '/' between folders), compressed or stored. An entry still open
    // is ended first.
    void BeginEntry(std::string_view name, bool compress);
    // More bytes of the entry begun.
    void Write(std::string_view bytes);
    void EndEntry();
    // An entry of the given bytes.
    void Add(std::string_view name, std::string_view bytes, bool compress) {
        BeginEntry(name, compress);
        Write(bytes);
        EndEntry();
    }

    // Ends the archive with its central directory and hands its bytes over; the writer holds nothing
    // afterwards. False when the archive would reach 4 GB or hold 65535 entries, or zlib failed.
    bool Finish(std::string& archive);

private:
    struct CEntry {
        std::string name;
        bool compress = false;
        std::uint32_t crc = 0, packed = 0, size = 0, offset = 0;
    };
    void Deflate(std::string_view bytes, bool finish);

    std::string m_Out;
    std::vector<CEntry> m_Entries;
    bool m_Open = false;   // an entry is being written
    bool m_Failed = false;
    std::uint64_t m_Size = 0, m_Packed = 0;  // of the open entry, unbounded until checked at its end
    std::uint16_t m_Time = 0, m_Date = 0;    // MS-DOS time and date of every entry
    void* m_Stream = nullptr;                // zlib's deflate state of the open compressed entry
};

}  // namespace bresk
