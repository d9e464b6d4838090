/*
 * Counts vdir operations before handing them to the real folder, so a stop planned at one leaves
 * the disk as it was before it. Creations, renames and removals add undo actions once the disk has
 * done its part, and the sync calls drop the records they make durable. A crash plays back the
 * undo actions that are left, then empties the files still marked unsynced.
 */
#include "faulty_vdir.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace bm::test {

namespace {

// syncFolder compares this text with its argument as it stands: ".brindlemark/state" gives
// ".brindlemark", a file at the top of the vdir the empty string.
std::string folderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

}  // namespace

FaultyVdir::FaultyVdir(std::string path, FaultyFileSystem& counter)
    : root_(std::move(path)), disk_(sync::openVdir(root_)), counter_(counter) {}

void FaultyVdir::step(std::string_view operation, std::string_view path) {
    counter_.step("vdir " + std::string(operation) + " " + std::string(path));
}

std::optional<std::string> FaultyVdir::contentOf(const std::string& path) const {
    std::ifstream in(root_ + "/" + path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Goes to the disk directly, past the counter, so undoing adds no steps. No content means the file
// is to be absent, whether or not it exists now.
void FaultyVdir::put(const std::string& path, const std::optional<std::string>& content) const {
    std::filesystem::remove(root_ + "/" + path);
    if (content) std::ofstream(root_ + "/" + path, std::ios::binary) << *content;
}

std::vector<sync::VdirFiles::Entry> FaultyVdir::list(std::string_view folder) {
    step("list", folder);
    return disk_->list(folder);
}

std::optional<sync::FileStamp> FaultyVdir::identity(std::string_view path) {
    step("identity", path);
    return disk_->identity(path);
}

std::optional<std::string> FaultyVdir::read(std::string_view path, std::size_t limit) {
    step("read", path);
    return disk_->read(path, limit);
}

void FaultyVdir::create(std::string_view path, std::string_view bytes) {
    step("create", path);
    disk_->create(path, bytes);
    const std::string name(path);
    undo_.push_back({folderOf(path), [this, name] { put(name, std::nullopt); }});
    unsyncedData_.insert(name);
}

void FaultyVdir::syncFile(std::string_view path) {
    step("syncFile", path);
    disk_->syncFile(path);
    unsyncedData_.erase(std::string(path));
}

void FaultyVdir::syncAllFiles() {
    step("syncAllFiles", "");
    disk_->syncAllFiles();
    unsyncedData_.clear();
}

void FaultyVdir::rename(std::string_view from, std::string_view to) {
    step("rename", std::string(from) + " " + std::string(to));
    const std::string source(from), target(to);
    // Read before the rename replaces it; empty if there was no target.
    const std::optional<std::string> replaced = contentOf(target);
    disk_->rename(from, to);
    undo_.push_back({folderOf(to), [this, source, target, replaced] {
                         put(source, contentOf(target));
                         put(target, replaced);
                     }});
    // The mark goes with the data, so once the folder is synced a crash leaves the new name with
    // an empty file.
    if (unsyncedData_.erase(source) > 0) unsyncedData_.insert(target);
}

void FaultyVdir::remove(std::string_view path) {
    step("remove", path);
    const std::string name(path);
    const std::optional<std::string> removed = contentOf(name);
    disk_->remove(path);
    if (removed) undo_.push_back({folderOf(path), [this, name, removed] { put(name, removed); }});
}

void FaultyVdir::makeFolder(std::string_view path) {
    step("makeFolder", path);
    disk_->makeFolder(path);
}

void FaultyVdir::syncFolder(std::string_view folder) {
    step("syncFolder", folder);
    disk_->syncFolder(folder);
    std::erase_if(undo_, [&](const Undo& undo) { return undo.folder == folder; });
}

void FaultyVdir::crash() {
    // Newest first, as an undo expects the files as its operation left them: after creating a and
    // renaming it to b, a comes back before the creation's undo removes it.
    for (auto undo = undo_.rbegin(); undo != undo_.rend(); ++undo) undo->action();
    undo_.clear();
    // What survives of a file whose data was never synced is its name, empty.
    for (const std::string& path : unsyncedData_) {
        // A file whose creation was just undone is not made again.
        if (contentOf(path)) put(path, std::string());
    }
    unsyncedData_.clear();
}

}  // namespace bm::test
