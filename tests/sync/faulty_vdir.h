#pragma once
// A vdir for tests whose every operation is first counted by a FaultyFileSystem, so one
// plan stops a sync dead at any operation, in the vdir or in the message file alike. A stop
// is also a crash of the machine: `crash` then takes back what no sync made durable, the
// data of files written since their last sync and the creations, renames and removals in a
// folder since that folder's last sync.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "exchange/sync/vdir_files.h"
#include "support/faulty_file_system.h"

namespace bm::test {

class FaultyVdir final : public sync::VdirFiles {
public:
    FaultyVdir(std::string path, FaultyFileSystem& counter);

    std::vector<Entry> list(std::string_view folder) override;
    std::optional<sync::FileStamp> identity(std::string_view path) override;
    std::optional<std::string> read(std::string_view path, std::size_t limit) override;
    void create(std::string_view path, std::string_view bytes) override;
    void syncFile(std::string_view path) override;
    void syncAllFiles() override;
    void rename(std::string_view from, std::string_view to) override;
    void remove(std::string_view path) override;
    void makeFolder(std::string_view path) override;
    void syncFolder(std::string_view folder) override;

    void crash();

private:
    struct Undo {
        std::string folder;
        std::function<void()> action;
    };
    void step(std::string_view operation, std::string_view path);
    std::optional<std::string> contentOf(const std::string& path) const;
    void put(const std::string& path, const std::optional<std::string>& content) const;

    std::string root_;
    std::unique_ptr<sync::VdirFiles> disk_;
    FaultyFileSystem& counter_;
    std::vector<Undo> undo_;              // directory changes no folder sync made durable
    std::set<std::string> unsyncedData_;  // files whose data no sync made durable
};

}  // namespace bm::test
