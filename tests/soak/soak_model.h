#pragma once
// What a soak run expects, kept apart from the program: the records CAL.MSG should hold, the
// text box being edited (text, caret, selection), the Edit menu's enabled items and the
// clipboard. Each operation follows the documented rules of the store and the message window.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bm::test {

struct ExpectedRecord {
    std::string key;
    std::string text;  // as written: cut at 400 characters, trailing blanks kept
    bool live = true;
};

class FileModel {
public:
    explicit FileModel(std::vector<ExpectedRecord> records = {}) : records_(std::move(records)) {}

    // The stored text of the first live record of this key, trailing blanks removed.
    std::optional<std::string> find(std::string_view key) const;
    void save(std::string_view key, std::string_view text);
    // True when a record was marked.
    bool remove(std::string_view key);
    // What the compression at exit leaves: the live records in their order.
    void compress();

    int recordCount() const { return static_cast<int>(records_.size()); }
    int liveCount() const;
    // The whole 20-character keys of the live records, in file order.
    std::vector<std::string> liveKeys() const;
    // The file's bytes, deleted records as the deleted mark.
    std::string bytes() const;

private:
    ExpectedRecord* findLive(std::string_view key);
    std::vector<ExpectedRecord> records_;
};

// "" when two CAL.MSG contents are the same, else the first record that differs, as both have it.
std::string firstDifference(const std::string& actual, const std::string& expected);

// The text box of the message window, CR LF for a line break, with its caret and anchor.
class EditModel {
public:
    explicit EditModel(std::string text = {}) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    int selStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    int selLength() const { return (caret_ < anchor_ ? anchor_ : caret_) - selStart(); }
    std::string selText() const { return text_.substr(static_cast<std::size_t>(selStart()), static_cast<std::size_t>(selLength())); }
    bool tooLong() const;

    // Each returns true when the text changed (the window's Change then runs).
    bool type(std::string_view insert);  // caret after the inserted text
    bool replaceSelection(std::string_view insert);  // caret at its start, as SelText does
    bool eraseBackward();
    bool setText(std::string text);
    // Caret movement; with extend the anchor stays. Never lands inside a CR LF pair.
    void left(bool extend);
    void right(bool extend);
    void moveTo(int position, bool extend);
    void selectAll();

private:
    int previous(int position) const;
    int next(int position) const;
    int size() const { return static_cast<int>(text_.size()); }

    std::string text_;
    int caret_ = 0;
    int anchor_ = 0;
};

// The enabled states of the Edit menu's four switchable items; a new window has all enabled.
struct EditMenuModel {
    bool cut = true;
    bool copy = true;
    bool paste = true;
    bool deleteSelection = true;

    // What opening the menu sets.
    void open(const EditModel& box, const std::string& clipboard);
};

}  // namespace bm::test
