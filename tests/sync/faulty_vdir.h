#pragma once
// A vdir for tests whose every operation is first counted by a FaultyFileSystem, so one
// plan stops a sync dead at any operation, in the vdir or in the message file alike.

#include <memory>

#include "shell/sync/vdir_files.h"
#include "support/faulty_file_system.h"

namespace bm::test {

class FaultyVdir final : public sync::VdirFiles {
public:
    FaultyVdir(std::unique_ptr<sync::VdirFiles> disk, FaultyFileSystem& counter)
        : disk_(std::move(disk)), counter_(counter) {}

    std::vector<Entry> list(std::string_view folder) override;
    std::optional<sync::FileStamp> identity(std::string_view path) override;
    std::optional<std::string> read(std::string_view path) override;
    void create(std::string_view path, std::string_view bytes) override;
    void syncFile(std::string_view path) override;
    void syncAllFiles() override;
    void rename(std::string_view from, std::string_view to) override;
    void remove(std::string_view path) override;
    void makeFolder(std::string_view path) override;
    void syncFolder(std::string_view folder) override;

private:
    void step(std::string_view operation, std::string_view path) {
        counter_.step("vdir " + std::string(operation) + " " + std::string(path));
    }
    std::unique_ptr<sync::VdirFiles> disk_;
    FaultyFileSystem& counter_;
};

}  // namespace bm::test
