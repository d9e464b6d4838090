#include "support/faulty_file_system.h"

#include <utility>

#include "platform/errors/run_error.h"

namespace bm::test {

namespace {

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
    void sync() override {
        fs_.step("sync " + name_);
        file_->sync();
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
    FaultyFileSystem& fs_;
    std::string name_;
    std::unique_ptr<RecordFile> file_;
};

}  // namespace

FaultyFileSystem::FaultyFileSystem(std::string directory) : disk_(std::move(directory)) {}

void FaultyFileSystem::arm(FaultPlan plan) {
    plan_ = plan;
    base_ = static_cast<int>(log_.size());
}

void FaultyFileSystem::meanwhile(std::string operation, std::function<void()> action) {
    meanwhileAt_ = std::move(operation);
    meanwhile_ = std::move(action);
}

std::size_t FaultyFileSystem::step(std::string what, std::size_t bytes) {
    if (meanwhile_ && what == meanwhileAt_) std::exchange(meanwhile_, nullptr)();
    log_.push_back(std::move(what));
    const int number = operations();
    if (plan_.stopAfter > 0 && number > plan_.stopAfter) throw Killed{};
    const bool fails = plan_.failAt > 0 && (number == plan_.failAt || (plan_.failAfter && number > plan_.failAt));
    if (!fails) return bytes;
    if (bytes > 1) return bytes / 2;
    raiseFault();
}

void FaultyFileSystem::raiseFault() const { throw RunError(plan_.errorNumber); }

std::unique_ptr<RecordFile> FaultyFileSystem::open(std::string_view name) {
    step("open " + std::string(name));
    return std::make_unique<FaultyRecordFile>(*this, std::string(name), disk_.open(name));
}

std::unique_ptr<RecordFile> FaultyFileSystem::create(std::string_view name, unsigned permissions) {
    step("create " + std::string(name));
    return std::make_unique<FaultyRecordFile>(*this, std::string(name), disk_.create(name, permissions));
}

bool FaultyFileSystem::exists(std::string_view name) {
    step("exists " + std::string(name));
    return disk_.exists(name);
}

void FaultyFileSystem::rename(std::string_view from, std::string_view to) {
    step("rename " + std::string(from) + " " + std::string(to));
    disk_.rename(from, to);
}

void FaultyFileSystem::remove(std::string_view name) {
    step("remove " + std::string(name));
    disk_.remove(name);
}

unsigned FaultyFileSystem::permissions(std::string_view name) {
    step("permissions " + std::string(name));
    return disk_.permissions(name);
}

void FaultyFileSystem::syncDirectory() {
    step("sync directory");
    disk_.syncDirectory();
}

std::string FaultyFileSystem::currentDrive() {
    step("current drive");
    return drive_.empty() ? disk_.currentDrive() : drive_;
}

}  // namespace bm::test
