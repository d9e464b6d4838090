#include "store/new_copy.h"

#include <unistd.h>

#include <cstdio>
#include <random>

#include "platform/errors/run_error.h"

namespace bm {

namespace {

constexpr int kNameAttempts = 100;

// A name beside the message file that no earlier run and no user file has; the file is
// created exclusively, so an existing file or a link planted under the name is never used.
std::unique_ptr<RecordFile> createNewCopy(FileSystem& fs, const std::string& messageName, std::string& name) {
    std::random_device random;
    for (int attempt = 1;; ++attempt) {
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, ".%ld-%08x.new", static_cast<long>(::getpid()), random());
        name = "." + messageName + suffix;
        try {
            return fs.createExclusive(name);
        } catch (const RunError& error) {
            if (error.number() != err::FileAlreadyExists || attempt == kNameAttempts) {
                name.clear();
                throw;
            }
        }
    }
}

// After a failure: the new copy removed, if its name still leads to it. The message file
// was never touched.
void removeNewCopy(FileSystem& fs, const std::string& name, const std::optional<FileIdentity>& identity) {
    if (name.empty()) return;
    try {
        const DirectoryLock lock(fs);
        if (!identity || namesFile(fs, name, *identity)) fs.remove(name);
    } catch (...) {
        // A leftover copy is never the only copy of anything; it only takes room. This runs
        // while an error is on its way out, and never replaces that error with another.
    }
}

}  // namespace

NewCopy::NewCopy(FileSystem& fs, const std::string& messageName) : fs_(fs), file_(createNewCopy(fs, messageName, name_)) {
    try {
        identity_ = file_->status().identity;
    } catch (const RunError&) {
        // Created under this name a moment ago, exclusively: it is this run's own.
        file_.reset();
        removeNewCopy(fs_, name_, std::nullopt);
        throw;
    }
}

NewCopy::~NewCopy() {
    file_.reset();
    removeNewCopy(fs_, name_, identity_);
}

bool NewCopy::replace(const std::string& to, const FileIdentity& expected) {
    const DirectoryLock lock(fs_);
    if (!namesFile(fs_, to, expected)) return false;
    fs_.rename(name_, to);
    name_.clear();
    fs_.syncDirectory();
    return true;
}

void NewCopy::placeAs(const std::string& to) {
    const DirectoryLock lock(fs_);
    fs_.renameExclusive(name_, to);
    name_.clear();
    fs_.syncDirectory();
}

}  // namespace bm
