/*
 * Holds, in plain strings and integers, what the message file, the text box and the Edit menu
 * should look like after each operation. FileModel keeps its records in file order, and bytes()
 * turns them into a file image that firstDifference compares record by record. EditModel's typing,
 * erasing and replacing all go through replaceSelection, which reports whether the text changed.
 * EditMenuModel is a snapshot of an EditModel and the clipboard, good until the next open().
 */
#include "soak_model.h"

#include <algorithm>

#include "store/message_record.h"

namespace bm::test {

namespace {

std::string cutToField(std::string_view text) { return std::string(text.substr(0, kTextLength)); }

}  // namespace

// The pointer leads into records_, so an append or compress() can invalidate it.
ExpectedRecord* FileModel::findLive(std::string_view key) {
    for (ExpectedRecord& record : records_) {
        if (record.live && record.key == key) return &record;
    }
    return nullptr;
}

std::optional<std::string> FileModel::find(std::string_view key) const {
    for (const ExpectedRecord& record : records_) {
        // A live record with blank text still counts as found: the result is "" and not nullopt.
        if (record.live && record.key == key) return std::string(trimBlanks(record.text));
    }
    return std::nullopt;
}

void FileModel::save(std::string_view key, std::string_view text) {
    if (ExpectedRecord* record = findLive(key)) {
        record->text = cutToField(text);
    } else {
        // A deleted slot is not reused: removing a key and saving it again leaves two records, the
        // first one dead.
        records_.push_back({std::string(key), cutToField(text), true});
    }
}

bool FileModel::remove(std::string_view key) {
    ExpectedRecord* record = findLive(key);
    if (record == nullptr) return false;
    // The record keeps its slot until compress(), so later records do not move in bytes(). Only
    // the first live match is marked; clearing duplicates takes repeated calls.
    record->live = false;
    return true;
}

void FileModel::compress() {
    std::erase_if(records_, [](const ExpectedRecord& record) { return !record.live; });
}

int FileModel::liveCount() const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [](const auto& r) { return r.live; }));
}

std::vector<std::string> FileModel::liveKeys() const {
    std::vector<std::string> keys;
    for (const ExpectedRecord& record : records_) {
        if (record.live) keys.push_back(std::string(MessageRecord::make(record.key, "").rawDateKey()));
    }
    return keys;
}

std::string FileModel::bytes() const {
    std::string out;
    for (const ExpectedRecord& record : records_) {
        const MessageRecord written = record.live ? MessageRecord::make(record.key, record.text) : MessageRecord::deleted();
        out.append(written.bytes.data(), written.bytes.size());
    }
    return out;
}

// "" when the files are the same, else the first record that differs, as both have it.
std::string firstDifference(const std::string& actual, const std::string& expected) {
    if (actual == expected) return "";
    std::size_t record = 0;
    // Stops at the first differing record or after the last whole record both have. With 3 records
    // against 2 and the first two equal, record ends at 2, and the message shows record 3 against
    // "(none)".
    while ((record + 1) * kRecordLength <= std::min(actual.size(), expected.size()) &&
           actual.compare(record * kRecordLength, kRecordLength, expected, record * kRecordLength, kRecordLength) == 0) {
        ++record;
    }
    const auto shown = [&](const std::string& bytes) {
        return record * kRecordLength < bytes.size() ? "\"" + bytes.substr(record * kRecordLength, kRecordLength) + "\""
                                                      : std::string("(none)");
    };
    return "record " + std::to_string(record + 1) + " of CAL.MSG is " + shown(actual) + ", the model has " +
           shown(expected) + " (" + std::to_string(actual.size() / kRecordLength) + " against " +
           std::to_string(expected.size() / kRecordLength) + " records)";
}


bool EditModel::tooLong() const { return text_.size() > kTextLength; }

int EditModel::previous(int position) const {
    // In "a\r\nb" position 3 goes back to 1, over the whole line break.
    if (position >= 2 && text_.compare(static_cast<std::size_t>(position - 2), 2, "\r\n") == 0) return position - 2;
    return std::max(0, position - 1);
}

int EditModel::next(int position) const {
    if (text_.compare(static_cast<std::size_t>(position), 2, "\r\n") == 0) return position + 2;
    return std::min(size(), position + 1);
}

bool EditModel::replaceSelection(std::string_view insert) {
    const int start = selStart();
    std::string changed = text_.substr(0, static_cast<std::size_t>(start));
    changed += insert;
    changed += text_.substr(static_cast<std::size_t>(start + selLength()));
    // Replacing a selection with the same text returns false, yet the selection still collapses to
    // its start.
    const bool differs = changed != text_;
    text_ = std::move(changed);
    caret_ = anchor_ = start;
    return differs;
}

bool EditModel::type(std::string_view insert) {
    const int start = selStart();
    const bool differs = replaceSelection(insert);
    caret_ = anchor_ = start + static_cast<int>(insert.size());
    return differs;
}

bool EditModel::eraseBackward() {
    if (selLength() == 0) {
        if (caret_ == 0) return false;
        // Selecting the character or CR LF before the caret lets replaceSelection do the erasing.
        anchor_ = previous(caret_);
    }
    return replaceSelection("");
}

bool EditModel::setText(std::string text) {
    const bool differs = text != text_;
    // Equal text leaves the caret and selection alone.
    if (differs) {
        text_ = std::move(text);
        caret_ = anchor_ = 0;
    }
    return differs;
}

void EditModel::left(bool extend) {
    // With a selection and no extend, the caret goes to the selection's edge instead of stepping
    // one character.
    const bool collapse = selLength() > 0 && !extend;
    moveTo(collapse ? selStart() : previous(caret_), extend);
}

void EditModel::right(bool extend) {
    const bool collapse = selLength() > 0 && !extend;
    moveTo(collapse ? selStart() + selLength() : next(caret_), extend);
}

void EditModel::moveTo(int position, bool extend) {
    caret_ = std::clamp(position, 0, size());
    if (!extend) anchor_ = caret_;
}

void EditModel::selectAll() {
    anchor_ = 0;
    caret_ = size();
}

void EditMenuModel::open(const EditModel& box, const std::string& clipboard) {
    paste = !clipboard.empty();
    cut = copy = deleteSelection = box.selLength() > 0;
}

}  // namespace bm::test
