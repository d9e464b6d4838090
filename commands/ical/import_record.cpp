/*
 * Converts the import record between its text and a map from UID hash and day to the hash and
 * count of the lines written, and keeps it in a file beside the message file. Reading is
 * forgiving: a file that cannot be opened, is not regular or is too large gives an empty record,
 * and a line that does not parse is dropped alone. Writing is strict: a failure throws.
 * formatImportRecord and readLine share one layout, so a change to either needs the other.
 */
#include "commands/ical/import_record.h"

#include <fcntl.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>

#include "platform/system/file_descriptor.h"
#include "platform/text/stable_hash.h"
#include "store/message_store.h"
#include "store/system_error.h"
#include "store/whole_file.h"

namespace bm {

namespace {

// "2027-03-05 2 9c1f0e7a44d2b3c1 5f0c2a9d13e4b877" into the record; false when it does not read.
bool readLine(std::string_view line, ImportRecord& record) {
    // The date fills columns 0 to 9, so the count starts at 11. In the example above countEnd is
    // 12, hashEnd 29 and the UID starts at 30. A search from beyond the end finds nothing, so a
    // short line is refused below.
    const std::size_t countEnd = line.find(' ', 11);
    if (line.size() < 12 || line[10] != ' ' || countEnd == std::string_view::npos) return false;
    const std::size_t hashEnd = line.find(' ', countEnd + 1);
    if (hashEnd == std::string_view::npos || hashEnd + 1 >= line.size()) return false;
    std::optional<CalendarDate> date = parseIsoDate(line.substr(0, 10));
    if (date && !isCalendarDate(*date)) date.reset();
    LineBlock block;
    UidKey uid = 0;
    const auto number = [&](std::size_t from, std::size_t to, auto& into, int base) {
        // The number must end exactly where its field does, so "2x" is refused.
        return std::from_chars(line.data() + from, line.data() + to, into, base).ptr == line.data() + to;
    };
    if (!date || !number(11, countEnd, block.lines, 10) || !number(countEnd + 1, hashEnd, block.hash, 16) ||
        !number(hashEnd + 1, line.size(), uid, 16)) {
        return false;
    }
    // 0 is the key of an event without a UID, so no entry may stand under it. This also refuses a
    // UID beyond 64 bits: from_chars passes over its digits but leaves `uid` at 0.
    if (block.lines == 0 || uid == 0) return false;
    record[{uid, *date}] = block;
    return true;
}

std::string hexadecimal(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

// 0 is kept for "no UID", so a real UID whose hash comes out as 0 takes 1 instead.
UidKey uidKey(std::string_view uid) {
    if (uid.empty()) return 0;
    const std::uint64_t hash = stableHash(uid);
    return hash == 0 ? 1 : hash;
}

// The map sorts by UID and then by date, so the first entry at or after the UID's lowest date
// tells. This relies on CalendarDate{} sorting no later than a recorded date.
bool holdsUid(const ImportRecord& record, UidKey uid) {
    const auto first = record.lower_bound({uid, CalendarDate{}});
    return first != record.end() && first->first.first == uid;
}

std::string importRecordPath(const std::string& messagePath) {
    const MessageFilePlace place = placeOfMessageFile(messagePath);
    return place.directory + "/" + place.names.message + ".imported";
}

ImportRecord parseImportRecord(std::string_view text) {
    ImportRecord record;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        readLine(text.substr(0, end), record);
        // A last line without its newline has been read by now; there is nothing left to remove.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return record;
}

std::string formatImportRecord(const ImportRecord& record) {
    std::string text;
    // A line takes 46 bytes and the digits of its count, so 48 covers counts up to 99.
    text.reserve(record.size() * 48);
    for (const auto& [key, block] : record) {
        text += isoDateText(key.second) + " " + std::to_string(block.lines) + " " + hexadecimal(block.hash) + " " +
                hexadecimal(key.first) + "\n";
    }
    return text;
}

ImportRecord readImportRecord(const std::string& path) {
    // O_NOFOLLOW refuses a symbolic link under the record's name, and O_NONBLOCK keeps a FIFO
    // there from holding up the open; the fstat below then turns away what is not a regular file.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen()) return {};
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
    if (static_cast<std::uint64_t>(status.st_size) > kMaxImportRecordBytes) return {};
    return parseImportRecord(readAll(file.get(), kMaxImportRecordBytes));
}

void writeImportRecord(const std::string& path, const ImportRecord& record) {
    // A name of its own, made exclusively: nothing under another name is removed or written
    // through, whatever stands beside the record.
    std::string fresh = path + ".new-XXXXXX";
    // mkostemp writes the name it chose into `fresh`, which the unlink and the rename then use.
    // The file is in the record's own directory, as rename cannot cross file systems.
    FileDescriptor file(::mkostemp(fresh.data(), O_CLOEXEC));
    if (!file.isOpen()) throwSystemError(errno, path + ".new");
    const std::string text = formatImportRecord(record);
    // The cause comes in as an argument because unlink may change errno.
    const auto fail = [&](int cause) {
        ::unlink(fresh.c_str());
        throwSystemError(cause, path);
    };
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t done = ::write(file.get(), text.data() + written, text.size() - written);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) fail(errno);
        written += static_cast<std::size_t>(done);
    }
    // The contents must be on disk before the rename, or a crash could leave the record's name on
    // an incomplete file.
    if (::fsync(file.get()) != 0) fail(errno);
    if (const int cause = file.close(); cause != 0) fail(cause);
    if (::rename(fresh.c_str(), path.c_str()) != 0) fail(errno);
}

}  // namespace bm
