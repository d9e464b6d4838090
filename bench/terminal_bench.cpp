// What the terminal writer and the key decoder cost: bytes sent for a full colourful frame
// and for a small change, on a terminal without REP (0), one whose REP repeats ASCII glyphs
// only and which draws lines in DEC line drawing (1, tmux) and one whose REP repeats every
// glyph (2, xterm and libvterm); how fast typed bytes become events, and what the conversion
// of typed and pasted UTF-8 to CP437 costs.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/renderer.h"

namespace {

using namespace bm;

// A screen like the calendar's: a backdrop, framed boxes, text in several colours, and
// colour changing every few cells on the busiest rows.
Page colourfulPage() {
    Page page{};
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            Cell& cell = page[row][column];
            const bool frame = row == 2 || row == 20 || column == 4 || column == 75;
            cell.ch = frame ? (row == 2 || row == 20 ? 205 : 186) : static_cast<std::uint8_t>('A' + (row * 7 + column) % 26);
            cell.fg = static_cast<std::uint8_t>((row + column / 5) % 16);
            cell.bg = static_cast<std::uint8_t>((row / 3 + column / 16) % 8);
            cell.blink = row == 24 && column > 70;
        }
    }
    return page;
}

constexpr TerminalAbilities kTerminals[] = {{.eraseInColour = true},
                                            {.repeatAscii = true, .lineDrawing = true, .eraseInColour = true},
                                            {.repeatAscii = true, .repeatAny = true, .eraseInColour = true}};

const TerminalAbilities& terminalOf(const benchmark::State& state) {
    return kTerminals[static_cast<std::size_t>(state.range(0))];
}

void BM_FirstFrame(benchmark::State& state) {
    ShownFrame frame{colourfulPage(), {}};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string out = renderFrame(nullptr, frame, terminalOf(state));
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FirstFrame)->ArgName("terminal")->DenseRange(0, 2);

// Ten cells change: a run of eight on one row (a day's number and its highlight) and two
// elsewhere, with the cursor hidden.
void BM_TenCellChange(benchmark::State& state) {
    ShownFrame last{colourfulPage(), {}};
    renderFrame(nullptr, last, terminalOf(state));
    ShownFrame next = last;
    for (int column = 30; column < 38; ++column) next.page[10][column] = Cell{'7', 15, 4, false};
    next.page[23][1] = Cell{'x', 14, 1, false};
    next.page[23][60] = Cell{'y', 14, 1, false};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string out = renderFrame(&last, next, terminalOf(state));
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TenCellChange)->ArgName("terminal")->DenseRange(0, 2);

// Typing, cursor keys, modified keys, UTF-8 letters and mouse reports, decoded together.
void BM_DecoderThroughput(benchmark::State& state) {
    std::string input;
    for (int i = 0; i < 64; ++i) {
        input += "Dinner with Anna at 8\r\x1b[A\x1b[B\x1b[1;5D\x1bOP\x7f\xC3\xA9t\xC3\xA9\x1b[<0;12;7M\x1b[<0;12;7m";
    }
    std::int64_t now = 0;
    std::size_t events = 0;
    for (auto _ : state) {
        KeyDecoder decoder;
        const auto decoded = decoder.feed(input, ++now);
        events += decoded.size();
        benchmark::DoNotOptimize(decoded.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
    state.counters["events"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecoderThroughput);

// One keystroke of a letter beyond ASCII: decoded, normalised and converted to CP437.
void BM_TypedLetter(benchmark::State& state) {
    std::int64_t now = 0;
    for (auto _ : state) {
        KeyDecoder decoder;
        const auto decoded = decoder.feed("\xC3\xA9", ++now);
        benchmark::DoNotOptimize(decoded.data());
    }
}
BENCHMARK(BM_TypedLetter);

// A paste of a whole message with accents (some of them combining), typography and a
// character without a form, beside a plain copy of the same bytes.
const std::string kPastedMessage = [] {
    std::string text;
    while (text.size() < 400) text += "“Caf\xC3\xA9” \xE2\x80\x93 Mu\xCC\x88ller at 8\xE2\x80\xA6 5 \xE2\x82\xAC\r\n";
    return text;
}();

void BM_PasteConversion(benchmark::State& state) {
    for (auto _ : state) {
        const Cp437Text text = pasteText(kPastedMessage);
        benchmark::DoNotOptimize(text.bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPastedMessage.size()));
}
BENCHMARK(BM_PasteConversion);

void BM_PasteCopyReference(benchmark::State& state) {
    for (auto _ : state) {
        std::string copy = kPastedMessage;
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPastedMessage.size()));
}
BENCHMARK(BM_PasteCopyReference);

}  // namespace

BENCHMARK_MAIN();
