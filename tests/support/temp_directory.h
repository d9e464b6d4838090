#pragma once
// A fresh directory under the system's temporary directory for one test, removed with
// everything in it when the test ends. Tests pass it to PosixFileSystem and never chdir.

#include <string>
#include <string_view>
#include <vector>

namespace bm::test {

class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& path() const { return path_; }
    std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

    bool exists(std::string_view name) const;
    std::string read(std::string_view name) const;  // the whole file's bytes
    void write(std::string_view name, std::string_view bytes) const;
    // Every name in the directory, sorted: what a run left beside the message file.
    std::vector<std::string> names() const;

private:
    std::string path_;
};

}  // namespace bm::test
