// Small helpers shared by the tests.
#pragma once
#include <string>

namespace testutil {

// A fresh temporary folder, removed with its contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The file's bytes, or "" when it cannot be read.
std::string ReadBytes(const std::string& path);
// Writes bytes as they are.
void WriteBytes(const std::string& path, const std::string& bytes);
// Writes UTF-8 text as GBK, turning every "\n" into CR LF.
void WriteGbkText(const std::string& path, const std::string& utf8);
// A path below the source tree (examples/..., tests/data/...).
std::string SourcePath(const std::string& relative);
// examples/<name>.txt written as GBK to path with the first "from" of its text replaced by "to"; false
// (nothing written) when the example holds no "from".
bool WriteExampleChanged(const std::string& name, const std::string& from, const std::string& to,
                         const std::string& path);
// Where two files part: empty when their bytes are equal, else the number of the first line that
// differs with that line of each (GBK shown as text, line ends as \r and \n).
std::string FirstDifference(const std::string& expected, const std::string& actual);

}  // namespace testutil
