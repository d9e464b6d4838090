#include "faulty_vdir.h"

namespace bm::test {

std::vector<sync::VdirFiles::Entry> FaultyVdir::list(std::string_view folder) {
    step("list", folder);
    return disk_->list(folder);
}

std::optional<sync::FileStamp> FaultyVdir::identity(std::string_view path) {
    step("identity", path);
    return disk_->identity(path);
}

std::optional<std::string> FaultyVdir::read(std::string_view path) {
    step("read", path);
    return disk_->read(path);
}

void FaultyVdir::create(std::string_view path, std::string_view bytes) {
    step("create", path);
    disk_->create(path, bytes);
}

void FaultyVdir::syncFile(std::string_view path) {
    step("syncFile", path);
    disk_->syncFile(path);
}

void FaultyVdir::syncAllFiles() {
    step("syncAllFiles", "");
    disk_->syncAllFiles();
}

void FaultyVdir::rename(std::string_view from, std::string_view to) {
    step("rename", std::string(from) + " " + std::string(to));
    disk_->rename(from, to);
}

void FaultyVdir::remove(std::string_view path) {
    step("remove", path);
    disk_->remove(path);
}

void FaultyVdir::makeFolder(std::string_view path) {
    step("makeFolder", path);
    disk_->makeFolder(path);
}

void FaultyVdir::syncFolder(std::string_view folder) {
    step("syncFolder", folder);
    disk_->syncFolder(folder);
}

}  // namespace bm::test
