/*
 * Passes file and directory calls on to the real disk, but first through step, which logs and
 * numbers each one and can run a test's hook, fail it or end the run. Beside the disk it keeps
 * durable_, a model of what would outlast a power cut: contents change there when a file is
 * synced, names when the directory is synced. A simulated crash rebuilds the directory from that
 * model, so whatever was written or renamed without a sync is gone. Open files share the log, plan
 * and model of the file system that made them.
 */
#include "support/faulty_file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "platform/errors/run_error.h"

namespace bm::test {

namespace {

// Files are told apart by device and inode, not name, so a renamed file keeps its contents entry
// and hard links share one.
std::pair<std::uint64_t, std::uint64_t> key(const FileIdentity& identity) { return {identity.device, identity.inode}; }

// A read may return fewer bytes than asked for, so it repeats until the buffer is full; a read of
// 0 ends it early and the unfilled tail is cut off.
std::string wholeFile(RecordFile& file) {
    std::string bytes(file.length(), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const std::size_t got = file.readAt(filled, std::span<char>(bytes).subspan(filled));
        if (got == 0) break;
        filled += got;
    }
    bytes.resize(filled);
    return bytes;
}

class FaultyRecordFile final : public RecordFile {
public:
    FaultyRecordFile(FaultyFileSystem& fs, std::string name, std::unique_ptr<RecordFile> file)
        : fs_(fs), name_(std::move(name)), file_(std::move(file)) {}

    std::size_t readAt(std::uint64_t offset, std::span<char> buffer) override {
        fs_.step("read " + name_);
        return file_->readAt(offset, buffer);
    }
    void writeAt(std::uint64_t offset, std::span<const char> bytes) override {
        const std::size_t allowed = fs_.step("write " + name_, bytes.size());
        // A failing write puts down a strict prefix of its bytes before the error, as a full disk
        // might, so callers meet a torn record and not just an absent one.
        if (allowed < bytes.size()) {
            file_->writeAt(offset, bytes.first(allowed));
            fs_.raiseFault();
        }
        file_->writeAt(offset, bytes);
    }
    std::uint64_t length() override {
        fs_.step("length " + name_);
        return file_->length();
    }
    void truncate(std::uint64_t length) override {
        fs_.step("truncate " + name_);
        file_->truncate(length);
    }
    void sync() override {
        fs_.step("sync " + name_);
        file_->sync();
        // Runs only once the real sync has succeeded, and uses file_ directly so that this reading
        // adds no operations to the log.
        fs_.synced(file_->status().identity, wholeFile(*file_));
    }
    FileStatus status() override {
        fs_.step("status " + name_);
        return file_->status();
    }
    void takeOwnerAndPermissions(const FileStatus& of) override {
        fs_.step("own " + name_);
        file_->takeOwnerAndPermissions(of);
    }
    void lock() override {
        fs_.step("lock " + name_);
        file_->lock();
    }
    void close() override {
        fs_.step("close " + name_);
        file_->close();
    }

private:
    // A reference, so the file system must outlive the files it opened.
    FaultyFileSystem& fs_;
    std::string name_;
    std::unique_ptr<RecordFile> file_;
};

}  // namespace

FaultyFileSystem::FaultyFileSystem(std::string directory) : directory_(directory), disk_(std::move(directory)) {}

void FaultyFileSystem::arm(FaultPlan plan) {
    plan_ = plan;
    base_ = static_cast<int>(log_.size());
    crashed_ = false;
    // Whatever is in the directory now counts as durable, synced or not; the plan's faults start
    // from this state.
    rememberDirectory(true);
    snapshotTaken_ = true;
}

void FaultyFileSystem::meanwhile(std::string operation, std::function<void()> action) {
    meanwhileAt_ = std::move(operation);
    meanwhile_ = std::move(action);
}

void FaultyFileSystem::snapshotIfFirst() {
    if (snapshotTaken_) return;
    snapshotTaken_ = true;
    rememberDirectory(true);
}

// Without contents, only the names are renewed, as a directory sync does: a file's bytes stay
// those of its own last sync. Links and other entries that are not regular files are left out.
void FaultyFileSystem::rememberDirectory(bool withContents) {
    durable_.names.clear();
    if (withContents) durable_.contents.clear();
    for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        const FileIdentity identity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
        durable_.names[entry.path().filename().string()] = identity;
        if (!withContents) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        durable_.contents[key(identity)] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
}

void FaultyFileSystem::synced(const FileIdentity& file, std::string bytes) {
    durable_.contents[key(file)] = std::move(bytes);
}

void FaultyFileSystem::crash() {
    crashed_ = true;
    for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(entry.path().c_str());
    }
    // Two names of one file must come back as hard links to one file, not as two copies.
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::string> madeFor;  // the first name of each file
    for (const auto& [name, identity] : durable_.names) {
        const std::string path = directory_ + "/" + name;
        const auto made = madeFor.find(key(identity));
        if (made != madeFor.end()) {
            if (::link(made->second.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot relink " + path);
            continue;
        }
        std::ofstream out(path, std::ios::binary);
        // A name whose file was never synced has no entry here, so it comes back as an empty file.
        const std::string& bytes = durable_.contents[key(identity)];
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot put back " + path);
        madeFor[key(identity)] = path;
    }
    // The files put back have new inodes, so the model is taken again under their identities.
    rememberDirectory(true);
}

std::size_t FaultyFileSystem::step(std::string what, std::size_t bytes) {
    snapshotIfFirst();
    // The action is taken out before it runs, so it happens once, even if it makes matching calls
    // on this file system itself. It runs before the matching operation is logged or reaches the
    // disk.
    if (meanwhile_ && what.starts_with(meanwhileAt_)) std::exchange(meanwhile_, nullptr)();
    if (beforeEach_) beforeEach_(operations() + 1);
    log_.push_back(std::move(what));
    const int number = operations();
    // With stopAfter 3, three operations complete and the fourth throws before touching the disk.
    // Later calls throw again, but the directory is rebuilt only the first time.
    if (plan_.stopAfter > 0 && number > plan_.stopAfter) {
        if (!crashed_) crash();
        throw Killed{};
    }
    const bool fails = plan_.failAt > 0 && (number == plan_.failAt || (plan_.failAfter && number > plan_.failAt));
    if (!fails) return bytes;
    // The result is always below the size asked for, which is how writeAt knows to raise the
    // fault. A 420-byte write puts down 210 by default, and 419 if the plan says 500. A write of
    // one byte or none cannot be split and raises at once.
    if (bytes > 1) return std::min(bytes - 1, plan_.failingWritePutsDown > 0 ? plan_.failingWritePutsDown : bytes / 2);
    raiseFault();
}

void FaultyFileSystem::raiseFault() const { throw RunError(plan_.errorNumber); }

std::unique_ptr<RecordFile> FaultyFileSystem::open(std::string_view name, OpenMode mode) {
    step("open " + std::string(name));
    return std::make_unique<FaultyRecordFile>(*this, std::string(name), disk_.open(name, mode));
}

std::unique_ptr<RecordFile> FaultyFileSystem::createExclusive(std::string_view name) {
    step("create " + std::string(name));
    return std::make_unique<FaultyRecordFile>(*this, std::string(name), disk_.createExclusive(name));
}

std::optional<FileStatus> FaultyFileSystem::statusOf(std::string_view name) {
    step("status " + std::string(name));
    return disk_.statusOf(name);
}

void FaultyFileSystem::rename(std::string_view from, std::string_view to) {
    step("rename " + std::string(from) + " " + std::string(to));
    disk_.rename(from, to);
}

void FaultyFileSystem::renameExclusive(std::string_view from, std::string_view to) {
    step("rename exclusive " + std::string(from) + " " + std::string(to));
    disk_.renameExclusive(from, to);
}

void FaultyFileSystem::remove(std::string_view name) {
    step("remove " + std::string(name));
    disk_.remove(name);
}

void FaultyFileSystem::syncDirectory() {
    step("sync directory");
    disk_.syncDirectory();
    // Names become durable only here, so a rename followed by a crash without this call is undone.
    rememberDirectory(false);
}

void FaultyFileSystem::lockDirectory() {
    step("lock directory");
    // Set while the call below may block, so another thread can tell waiting from running; both
    // ways out clear it.
    waitingForLock_ = true;
    try {
        disk_.lockDirectory();
    } catch (...) {
        waitingForLock_ = false;
        throw;
    }
    waitingForLock_ = false;
    holdsLock_ = true;
}

// Not a step: it may not throw, so neither a planned fault nor a stop can come from here.
void FaultyFileSystem::unlockDirectory() noexcept {
    holdsLock_ = false;
    disk_.unlockDirectory();
}

std::string FaultyFileSystem::currentDrive() {
    step("current drive");
    return drive_.empty() ? disk_.currentDrive() : drive_;
}

}  // namespace bm::test
