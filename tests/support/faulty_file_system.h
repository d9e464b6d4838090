#pragma once
// A file system for tests that puts faults between the store and a real directory: it
// counts every operation and can make one of them, or every one from some point on, fail
// with a run-time error number, or stop the program dead after an operation as a kill
// would. A kill here is also a crash of the machine: every file's data written since its
// last sync, and every creation, rename and removal since the directory's last sync, is
// gone from the directory when the kill strikes.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/file_system.h"

namespace bm::test {

// Thrown in place of the operation after the one the run was stopped at. It is no
// RunError, so no handler of the program takes it and no repair runs, as after a kill.
struct Killed {};

// Operation numbers count from 1 at the moment the plan is armed.
struct FaultPlan {
    int failAt = 0;          // the operation that fails; 0 for none
    bool failAfter = false;  // every operation from failAt on fails too (a drive that went away)
    int errorNumber = 0;
    int stopAfter = 0;       // operations that run before the kill; 0 for none
    std::size_t failingWritePutsDown = 0;  // bytes a failing write still writes; 0 for half of them
};

class FaultyFileSystem final : public FileSystem {
public:
    explicit FaultyFileSystem(std::string directory);

    // Faults from the next operation on. What the directory holds now counts as durable.
    void arm(FaultPlan plan);
    // Runs `action` once, just before the first operation whose log line begins with
    // `operation` (e.g. "open CAL.OLD"): what another program does on the same directory meanwhile.
    void meanwhile(std::string operation, std::function<void()> action);
    // Runs `action` before every operation, with the operation's number: a test running
    // two programs side by side stops one of them there.
    void beforeEach(std::function<void(int)> action) { beforeEach_ = std::move(action); }
    // Whether the run is waiting for the directory lock, or holds it (read from another thread).
    bool waitingForDirectoryLock() const { return waitingForLock_; }
    bool holdsDirectoryLock() const { return holdsLock_; }
    // The machine goes down now: the directory is left as its last syncs made it.
    void crash();
    // Names the drive that error texts show, in place of the mount point of the directory.
    void nameDrive(std::string drive) { drive_ = std::move(drive); }
    // Operations since the plan was armed (or since the start).
    int operations() const { return static_cast<int>(log_.size()) - base_; }
    // One line per operation so far, e.g. "rename CAL.MSG CAL.OLD", for failure messages.
    const std::vector<std::string>& log() const { return log_; }

    std::unique_ptr<RecordFile> open(std::string_view name, OpenMode mode) override;
    std::unique_ptr<RecordFile> createExclusive(std::string_view name) override;
    std::optional<FileStatus> statusOf(std::string_view name) override;
    void rename(std::string_view from, std::string_view to) override;
    void renameExclusive(std::string_view from, std::string_view to) override;
    void remove(std::string_view name) override;
    void syncDirectory() override;
    void lockDirectory() override;
    void unlockDirectory() noexcept override;
    std::string currentDrive() override;
    // Not an operation of the plan: a watch reads nothing of the file and writes nothing.
    std::unique_ptr<FileWatch> watch(std::string_view name) override { return disk_.watch(name); }

    // Counts the operation and raises the planned fault for it. A failing write still puts
    // down the first part of its bytes, as a write interrupted by a full disk does; the
    // return value says how many bytes an operation that writes may write.
    std::size_t step(std::string what, std::size_t bytes = 0);
    [[noreturn]] void raiseFault() const;
    // A file's data reached the disk.
    void synced(const FileIdentity& file, std::string bytes);

private:
    struct Durable {
        std::map<std::string, FileIdentity> names;         // the regular files of the directory
        std::map<std::pair<std::uint64_t, std::uint64_t>, std::string> contents;  // by device and inode
    };
    void rememberDirectory(bool withContents);
    void snapshotIfFirst();

    std::string directory_;
    PosixFileSystem disk_;
    FaultPlan plan_;
    int base_ = 0;
    std::vector<std::string> log_;
    std::string meanwhileAt_;
    std::function<void()> meanwhile_;
    std::function<void(int)> beforeEach_;
    std::atomic<bool> waitingForLock_ = false;
    std::atomic<bool> holdsLock_ = false;
    bool snapshotTaken_ = false;
    bool crashed_ = false;
    Durable durable_;
    std::string drive_;
};

}  // namespace bm::test
