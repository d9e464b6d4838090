#include "platform/terminal/key_decoder.h"

#include <utility>

#include "platform/terminal/escape_keys.h"
#include "platform/text/cp437_text.h"
#include "platform/text/utf8_reader.h"

namespace bm {

namespace {

constexpr char kEsc = '\x1b';
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr std::size_t kLongestCsi = 64;  // longer runs of parameter bytes are noise

bool inRange(char c, char low, char high) { return c >= low && c <= high; }

// The outcome of decoding the front of the pending bytes.
struct Step {
    enum class Kind { Event, Skip, Incomplete, PasteStart, Text };
    Kind kind = Kind::Skip;
    std::size_t length = 1;
    std::optional<InputEvent> event;
};

Step eventStep(std::optional<InputEvent> event, std::size_t length) {
    if (!event) return {Step::Kind::Skip, length, std::nullopt};
    return {Step::Kind::Event, length, std::move(event)};
}

Step keyStep(std::optional<KeyEvent> key, std::size_t length) {
    return eventStep(key ? std::optional<InputEvent>(*key) : std::nullopt, length);
}

constexpr Step kIncomplete{Step::Kind::Incomplete, 0, std::nullopt};

Step decodeCsi(std::string_view bytes) {
    if (bytes.size() < 3) return kIncomplete;
    if (bytes[2] == '[') {
        if (bytes.size() < 4) return kIncomplete;
        const auto key = linuxFunctionKey(bytes[3]);
        return eventStep(key, key ? 4 : 3);
    }
    std::size_t i = 2;
    while (i < bytes.size() && inRange(bytes[i], 0x30, 0x3F)) ++i;
    const std::size_t parametersEnd = i;
    while (i < bytes.size() && inRange(bytes[i], 0x20, 0x2F)) ++i;
    // Cut at a fixed length, so the outcome does not depend on how the bytes were split into reads.
    if (i - 2 > kLongestCsi) return {Step::Kind::Skip, 2 + kLongestCsi + 1, std::nullopt};
    if (i == bytes.size()) return kIncomplete;
    // A byte that cannot end the sequence breaks it; it is read again as what it is.
    if (!inRange(bytes[i], 0x40, 0x7E)) return {Step::Kind::Skip, i, std::nullopt};
    const CsiSequence sequence{bytes.substr(2, parametersEnd - 2), bytes.substr(parametersEnd, i - parametersEnd),
                               bytes[i]};
    if (sequence.parameters == "200" && sequence.intermediates.empty() && sequence.final == '~') {
        return {Step::Kind::PasteStart, i + 1, std::nullopt};
    }
    return eventStep(csiEvent(sequence), i + 1);
}

Step decodeEscape(std::string_view bytes);

// ESC ESC: Alt+ESC, or Alt held with the key whose sequence follows (rxvt's Alt+arrows).
Step decodeEscapeEscape(std::string_view bytes) {
    if (bytes.size() < 3) return kIncomplete;
    if (bytes[2] != '[' && bytes[2] != 'O') return keyStep(altKeyOf(27), 2);
    Step step = decodeEscape(bytes.substr(1));
    if (step.kind == Step::Kind::Incomplete) return step;
    ++step.length;
    if (step.event) {
        if (auto* key = std::get_if<KeyEvent>(&*step.event)) *key = withAlt(*key);
    }
    return step;
}

// ESC and whatever follows it at once: a key sequence, or one key typed with Alt. ESC
// alone is the ESC key only once its time is up (KeyDecoder::timeout).
Step decodeEscape(std::string_view bytes) {
    if (bytes.size() < 2) return kIncomplete;
    const char next = bytes[1];
    if (next == '[') return decodeCsi(bytes);
    if (next == 'O') {
        if (bytes.size() < 3) return kIncomplete;
        if (inRange(bytes[2], 0x40, 0x7E)) return eventStep(ss3Event(bytes[2]), 3);
        return keyStep(altKeyOf('O'), 2);
    }
    if (next == kEsc) return decodeEscapeEscape(bytes);
    const auto byte = static_cast<unsigned char>(next);
    if (byte < 0x80) return keyStep(altKeyOf(byte), 2);
    // Alt with a character beyond ASCII means nothing: the whole character goes.
    const Utf8Step character = readUtf8(bytes.substr(1));
    if (character.kind == Utf8Step::Kind::Incomplete) return kIncomplete;
    return {Step::Kind::Skip, 1 + character.length, std::nullopt};
}

// A run of typed characters: printable ASCII and UTF-8, up to a control byte or a character
// still arriving. It is converted as a whole, so a letter and the combining accent sent with
// it become one character.
Step decodeText(std::string_view bytes) {
    std::size_t end = 0;
    while (end < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[end]);
        if (byte >= 0x20 && byte < 0x7F) {
            ++end;
            continue;
        }
        if (byte < 0x80) break;
        const Utf8Step character = readUtf8(bytes.substr(end));
        if (character.kind == Utf8Step::Kind::Incomplete) break;
        end += character.length;  // a byte that begins no character is dropped with the run
    }
    if (end == 0) return kIncomplete;
    return {Step::Kind::Text, end, std::nullopt};
}

Step decodeOne(std::string_view bytes) {
    const auto byte = static_cast<unsigned char>(bytes[0]);
    if (byte == kEsc) return decodeEscape(bytes);
    if (byte == 127 || byte == 8) return eventStep(charKey(8), 1);
    if (byte == '\n') return eventStep(charKey(13), 1);  // the keypad's ENTER on some terminals
    if (byte == 0) return {Step::Kind::Skip, 1, std::nullopt};
    if (byte < 0x20) return eventStep(charKey(byte), 1);
    return decodeText(bytes);
}

// How many bytes at the end of `bytes` could begin the paste end marker.
std::size_t markerPrefixAtEnd(std::string_view bytes) {
    for (std::size_t keep = std::min(bytes.size(), kPasteEnd.size() - 1); keep > 0; --keep) {
        if (kPasteEnd.starts_with(bytes.substr(bytes.size() - keep))) return keep;
    }
    return 0;
}

}  // namespace

std::vector<InputEvent> KeyDecoder::feed(std::string_view bytes, std::int64_t nowMs) {
    std::vector<InputEvent> events = timeout(nowMs);
    pending_ += bytes;
    lastByteMs_ = nowMs;
    decodePending(events);
    return events;
}

void KeyDecoder::decodePending(std::vector<InputEvent>& events) {
    const std::string_view bytes = pending_;
    std::size_t position = 0;
    while (position < bytes.size()) {
        if (inPaste_) {
            const std::string_view rest = bytes.substr(position);
            const std::size_t end = rest.find(kPasteEnd);
            if (end == std::string_view::npos) {
                const std::size_t keep = markerPrefixAtEnd(rest);
                pasteBytes_ += rest.substr(0, rest.size() - keep);
                position = bytes.size() - keep;
                break;
            }
            pasteBytes_ += rest.substr(0, end);
            endPaste(events);
            position += end + kPasteEnd.size();
            continue;
        }
        Step step = decodeOne(bytes.substr(position));
        if (step.kind == Step::Kind::Incomplete) break;
        if (step.kind == Step::Kind::PasteStart) inPaste_ = true;
        if (step.kind == Step::Kind::Text) typeText(bytes.substr(position, step.length), events);
        if (step.event) events.push_back(std::move(*step.event));
        position += step.length;
    }
    pending_.erase(0, position);
}

std::vector<InputEvent> KeyDecoder::timeout(std::int64_t nowMs) {
    std::vector<InputEvent> events;
    const auto due = deadline();
    if (!due || nowMs < *due) return events;
    if (inPaste_) {
        pasteBytes_ += pending_;
        endPaste(events);
    } else if (pending_[0] == kEsc) {
        // ESC alone is the ESC key; ESC and one more byte typed together are that byte's key
        // with Alt ([, O and ESC wait to see whether a sequence follows). A longer unfinished
        // sequence is noise.
        if (pending_.size() == 1) {
            events.emplace_back(charKey(27));
        } else if (pending_.size() == 2) {
            if (const auto key = altKeyOf(static_cast<std::uint8_t>(pending_[1]))) events.emplace_back(*key);
        }
    } else {
        ++losses_;  // a character whose last bytes never came
    }
    pending_.clear();
    return events;
}

void KeyDecoder::typeText(std::string_view utf8, std::vector<InputEvent>& events) {
    const Cp437Text text = utf8ToCp437(utf8);
    for (const char c : text.bytes) events.emplace_back(charKey(static_cast<std::uint8_t>(c)));
    if (!text.dropped.empty()) ++losses_;
}

void KeyDecoder::endPaste(std::vector<InputEvent>& events) {
    Cp437Text text = pasteText(pasteBytes_);
    if (!text.dropped.empty()) ++losses_;
    events.emplace_back(PasteEvent{std::move(text.bytes)});
    pasteBytes_.clear();
    inPaste_ = false;
}

std::size_t KeyDecoder::takeLosses() { return std::exchange(losses_, 0); }

std::optional<std::int64_t> KeyDecoder::deadline() const {
    if (inPaste_) return lastByteMs_ + kPasteTimeoutMs;
    if (pending_.empty()) return std::nullopt;
    return lastByteMs_ + kEscapeTimeoutMs;
}

Cp437Text pasteText(std::string_view utf8) {
    Cp437Text converted = utf8ToCp437(utf8);
    const std::string_view bytes = converted.bytes;
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t position = 0; position < bytes.size(); ++position) {
        const char c = bytes[position];
        if (c == '\r' || c == '\n') {
            text += "\r\n";
            if (c == '\r' && position + 1 < bytes.size() && bytes[position + 1] == '\n') ++position;
        } else {
            text += c;
        }
    }
    converted.bytes = std::move(text);
    return converted;
}

}  // namespace bm
