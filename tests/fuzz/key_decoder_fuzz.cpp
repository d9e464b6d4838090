// The key decoder on random bytes arriving in random chunks at random times.
//
// The same bytes also go through the text conversion on their own, out to UTF-8 and back.
//
// Input: a run of chunks, each one control byte then up to 15 bytes of terminal input.
// The control byte's low four bits give the chunk's length, its high four bits how far
// the clock moves before it arrives (with a length of 0 the chunk is a bare timeout call).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_bytes.h"
#include "platform/terminal/key_decoder.h"
#include "platform/text/cp437_text.h"
#include "platform/text/utf8_reader.h"

namespace {

using bm::fuzz::require;

// Steps of the clock around the two time limits of the decoder.
constexpr std::array<std::int64_t, 16> kClockSteps{0, 0, 0, 1, 5, 24, 25, 26, 100, 500, 999, 1000, 1001, 1500, 3000, 10};

struct Chunk {
    std::string bytes;
    std::int64_t atMs = 0;
};

void checkEvent(const bm::InputEvent& event) {
    if (const auto* key = std::get_if<bm::KeyEvent>(&event)) {
        require((key->ch != 0) != (key->scan != 0), "a key is a character or an extended key, never both or none");
        require((key->mods & ~(bm::mod::Shift | bm::mod::Alt | bm::mod::Ctrl)) == 0, "key modifiers are known ones");
    } else if (const auto* mouse = std::get_if<bm::MouseEvent>(&event)) {
        require(mouse->row >= 1 && mouse->column >= 1, "mouse positions count from 1");
        require(mouse->button >= 0 && mouse->button <= 2, "mouse buttons are left, middle or right");
    } else {
        const std::string& text = std::get<bm::PasteEvent>(event).text;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c == '\r') {
                require(i + 1 < text.size() && text[i + 1] == '\n', "a pasted CR is followed by LF");
            } else if (c == '\n') {
                require(i > 0 && text[i - 1] == '\r', "a pasted LF follows a CR");
            } else {
                require(c >= 0x20 || c == '\t', "pasted control characters are dropped");
            }
        }
    }
}

std::vector<Chunk> readChunks(bm::fuzz::FuzzBytes& input) {
    std::vector<Chunk> chunks;
    std::int64_t now = 1000;
    while (!input.empty()) {
        const std::uint8_t control = input.byte();
        now += kClockSteps[control >> 4];
        chunks.push_back(Chunk{std::string(input.take(control & 0x0F)), now});
    }
    return chunks;
}

void append(std::vector<bm::InputEvent>& to, std::vector<bm::InputEvent> events) {
    for (auto& event : events) {
        checkEvent(event);
        to.push_back(std::move(event));
    }
}

// Feeds the chunks as they came; before each one a timeout call like a poll that ran out.
std::vector<bm::InputEvent> decodeAsChunks(bm::KeyDecoder& decoder, const std::vector<Chunk>& chunks) {
    std::vector<bm::InputEvent> events;
    for (const Chunk& chunk : chunks) {
        const auto due = decoder.deadline();
        auto settled = decoder.timeout(chunk.atMs);
        if (!due || chunk.atMs < *due) require(settled.empty(), "nothing is settled before the deadline");
        if (due && chunk.atMs >= *due) require(!decoder.deadline(), "a timeout at the deadline settles everything");
        append(events, std::move(settled));
        if (!chunk.bytes.empty()) append(events, decoder.feed(chunk.bytes, chunk.atMs));
    }
    return events;
}

// The same bytes at the same times, but one byte per read, as a slow terminal delivers them.
std::vector<bm::InputEvent> decodeByteByByte(bm::KeyDecoder& decoder, const std::vector<Chunk>& chunks) {
    std::vector<bm::InputEvent> events;
    for (const Chunk& chunk : chunks) {
        append(events, decoder.timeout(chunk.atMs));
        for (char c : chunk.bytes) append(events, decoder.feed(std::string_view(&c, 1), chunk.atMs));
    }
    return events;
}

// After everything has settled, a plain key is never swallowed by what came before.
void checkSettles(bm::KeyDecoder& decoder, std::int64_t lastMs) {
    const std::int64_t later = lastMs + bm::KeyDecoder::kPasteTimeoutMs + bm::KeyDecoder::kEscapeTimeoutMs;
    for (const auto& event : decoder.timeout(later)) checkEvent(event);
    require(!decoder.deadline(), "no deadline remains once both time limits have passed");
    const auto events = decoder.feed("a", later + 1);
    require(events.size() == 1 && events[0] == bm::InputEvent{bm::charKey('a')},
            "a plain 'a' after the time limits is exactly one 'a' key");
    require(!decoder.deadline(), "a plain key leaves nothing waiting");
}

// Whether some character of the bytes composes under NFC with one before it (an accent after
// its letter). Such pairs become one character only when one read brings both.
bool composesAcrossCharacters(std::string_view bytes) {
    std::string oneByOne;
    for (std::size_t position = 0; position < bytes.size();) {
        const bm::Utf8Step step = bm::readUtf8(bytes.substr(position));
        const std::size_t length = step.kind == bm::Utf8Step::Kind::Incomplete ? bytes.size() - position : step.length;
        oneByOne += bm::utf8ToCp437(bytes.substr(position, length)).bytes;
        position += length;
    }
    return bm::utf8ToCp437(bytes).bytes != oneByOne;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bm::fuzz::FuzzBytes input(data, size);
    const std::vector<Chunk> chunks = readChunks(input);
    const std::int64_t lastMs = chunks.empty() ? 0 : chunks.back().atMs;

    bm::KeyDecoder whole;
    const auto events = decodeAsChunks(whole, chunks);
    checkSettles(whole, lastMs);

    bm::KeyDecoder single;
    const auto singly = decodeByteByByte(single, chunks);
    std::string allBytes;
    for (const Chunk& chunk : chunks) allBytes += chunk.bytes;
    require(events == singly || composesAcrossCharacters(allBytes),
            "how the bytes are split into reads does not change the events");
    checkSettles(single, lastMs);

    // The paste text on its own: any bytes come out as CP437 with CR LF line breaks.
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    checkEvent(bm::PasteEvent{bm::pasteText(raw).bytes});
    // Converted text goes out as UTF-8 and comes back as it was, losing nothing.
    const std::string cp437 = bm::utf8ToCp437(raw).bytes;
    const bm::Cp437Text back = bm::utf8ToCp437(bm::cp437ToUtf8(cp437));
    require(back.bytes == cp437 && back.dropped.empty(), "converted text survives the way out and back");
    return 0;
}
