// The ZIP writer, read back by Info-ZIP's unzip: entries in order, stored or deflated, each byte for
// byte, their checksums and sizes right, also for an entry written in many pieces and an empty one.
#include "TestUtil.h"
#include "Zip.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <random>

namespace {

// unzip's standard output and exit code with the arguments.
std::pair<std::string, int> Unzip(const QStringList& args) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), args);
    EXPECT_TRUE(unzip.waitForFinished(60000));
    return {unzip.readAllStandardOutput().toStdString(), unzip.exitCode()};
}

}  // namespace

TEST(Zip, EntriesReadBackByUnzip) {
    // Text that packs well and bytes that do not, 3 MB of each, written in uneven pieces.
    std::string text, noise;
    for (int i = 0; text.size() < 3'000'000; ++i) text += "<table:table-row>P" + std::to_string(i) + "</table:table-row>\n";
    std::mt19937 random(7);
    for (int i = 0; i < 3'000'000; ++i) noise += static_cast<char>(random() & 0xFF);
    struct Entry {
        const char* name;
        std::string bytes;
        bool compress;
    };
    const Entry entries[] = {{"mimetype", "application/vnd.oasis.opendocument.text", false},
                             {"META-INF/manifest.xml", "<manifest/>\n", true},
                             {"content.xml", text, true},
                             {"noise.bin", noise, true},
                             {"stored.bin", noise.substr(0, 100000), false},
                             {"empty.xml", "", true}};
    bresk::CZipWriter zip(1700000000);
    for (const Entry& e : entries) {
        zip.BeginEntry(e.name, e.compress);
        for (size_t at = 0; at < e.bytes.size(); at += 65537) zip.Write(std::string_view(e.bytes).substr(at, 65537));
        if (!e.compress) zip.EndEntry();  // the next entry ends a deflated one itself
    }
    std::string archive;
    ASSERT_TRUE(zip.Finish(archive));
    // The first entry stored where an OpenDocument reader looks for it.
    EXPECT_EQ(archive.substr(30, 8), "mimetype");
    EXPECT_EQ(archive.substr(38, 39), "application/vnd.oasis.opendocument.text");
    EXPECT_LT(archive.size(), text.size() / 5 + noise.size() + 110000);

    testutil::TempDir dir;
    const QString path = QString::fromStdString(dir.File("a.zip"));
    testutil::WriteBytes(path.toStdString(), archive);
    EXPECT_EQ(Unzip({QStringLiteral("-tq"), path}).second, 0);
    std::string names;
    for (const Entry& e : entries) names += std::string(e.name) + "\n";
    EXPECT_EQ(Unzip({QStringLiteral("-Z1"), path}).first, names);
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        const auto [bytes, code] = Unzip({QStringLiteral("-p"), path, QString::fromLatin1(e.name)});
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(bytes == e.bytes) << bytes.size() << " bytes against " << e.bytes.size();
    }
    // The entries' time, to two seconds (local time).
    const std::string listing = Unzip({QStringLiteral("-Z"), QStringLiteral("-T"), path}).first;
    std::tm t{};
    const std::time_t when = 1700000000;
    localtime_r(&when, &t);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d.%H%M", &t);
    EXPECT_NE(listing.find(stamp), std::string::npos) << listing;
}
