#pragma once
// The lines of an iCalendar text one at a time, each with its line end, so that a reader can
// go over a large file in passes without holding it whole.

#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>

namespace bm {

class IcsLines {
public:
    virtual ~IcsLines() = default;
    // The next line with its line end (the last one may have none), valid until the next
    // call; none at the end.
    virtual std::optional<std::string_view> next() = 0;
    // Back to the first line, for another pass.
    virtual void rewind() = 0;
};

// The lines of a text held in memory.
class TextLines final : public IcsLines {
public:
    explicit TextLines(std::string_view text) : text_(text) {}
    std::optional<std::string_view> next() override {
        if (at_ >= text_.size()) return std::nullopt;
        const void* end = std::memchr(text_.data() + at_, '\n', text_.size() - at_);
        const std::size_t size =
            end ? static_cast<std::size_t>(static_cast<const char*>(end) - (text_.data() + at_)) + 1 : text_.size() - at_;
        const std::string_view line = text_.substr(at_, size);
        at_ += size;
        return line;
    }
    void rewind() override { at_ = 0; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace bm
