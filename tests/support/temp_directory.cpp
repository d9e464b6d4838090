/*
 * Backs each instance with a directory of its own, which lives exactly as long as the object. The
 * other methods resolve names inside that directory, and read() and write() throw when the stream
 * fails, so a test stops there instead of going on with missing data.
 */
#include "support/temp_directory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace bm::test {

TempDirectory::TempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brindlemark-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp replaces the X's in place, so it needs a writable buffer ending in a null byte.
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
    path_ = name.data();
}

TempDirectory::~TempDirectory() {
    // The error_code overload reports a failed removal instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

bool TempDirectory::exists(std::string_view name) const { return std::filesystem::exists(file(name)); }

std::string TempDirectory::read(std::string_view name) const {
    std::ifstream in(file(name), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file(name));
    // In one block: the soak reads the whole file after every step.
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

void TempDirectory::write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file(name));
}

std::vector<std::string> TempDirectory::names() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) out.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no specified order; sorting lets tests compare whole
    // lists.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace bm::test
