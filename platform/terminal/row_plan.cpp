#include "platform/terminal/row_plan.h"

#include <algorithm>
#include <cstdint>

#include "platform/terminal/cursor_move.h"

namespace bm {

namespace {

constexpr int kNone = kColumns + 1;
// Unchanged cells are rewritten only on the way to a changed one this near; moving costs less
// than rewriting more.
constexpr int kMaxRewrite = 8;
// Room for the nodes of a typical row, so that the search seldom grows its storage.
constexpr std::size_t kReservedNodes = 12;
constexpr int kNotWritten = -2;

struct Step {
    enum class Kind : std::uint8_t { Enter, Skip, Glyph, Erase };
    Kind kind = Kind::Enter;
    int from = -1;    // the node before; none for Enter
    int column = 0;   // Enter, Skip: where the cursor goes; Glyph, Erase: the first cell
    int form = 0;     // Glyph: which of the glyph's forms
    int count = 0;    // Glyph: cells REP adds after it; Erase: cells erased
    int moveTo = 0;   // Erase: where the cursor goes afterwards (kUnknownPosition: it stays)
    bool borrow = false;  // a blank's step that also sets the colours of the next glyph
};

// A point of the search: every changed cell before `next` is written.
struct Node {
    WriterState state;
    int next = 1;
    std::size_t cost = 0;
    Step step;
    int sameNext = -1;  // the next node, in the order offered, with the same `next`
    int piece = kNotWritten;  // where the bytes of its step are in the frame's store
};

class RowSearch {
public:
    RowSearch(const FramePath& path, const RowPlace& place, const PageRow& cells, const ChangedCells& changed,
              const TerminalAbilities& abilities, FrameBytes& frame)
        : path_(path),
          frame_(frame),
          row_(place.terminalRow),
          offset_(place.columnOffset),
          cells_(cells),
          changed_(changed),
          forms_(glyphFormTable(abilities)),
          erase_(abilities.eraseInColour),
          linesInG0_(abilities.linesInG0) {
        firstAt_.fill(-1);
        lastAt_.fill(-1);
        nodes_.reserve(kReservedNodes);
        // Past the last changed cell the search only looks how far a run of one look goes on
        // and which glyph comes next; the tables stop at that cell.
        lastChanged_ = kColumns;
        while (!isChanged(lastChanged_)) --lastChanged_;
        int runEnd = lastChanged_;
        while (runEnd < kColumns && looksSame(cell(runEnd), cell(runEnd + 1))) ++runEnd;
        int glyphAfter = lastChanged_;
        while (glyphAfter < kColumns && isBlank(cell(glyphAfter))) ++glyphAfter;
        Pen nextGlyph = penNeededFor(cell(glyphAfter));
        nextChanged_[lastChanged_ + 1] = kNone;
        for (int c = lastChanged_; c >= 1; --c) {
            const bool here = isChanged(c);
            nextChanged_[c] = here ? c : nextChanged_[c + 1];
            runEnd_[c] = c == lastChanged_ ? runEnd : looksSame(cell(c), cell(c + 1)) ? runEnd_[c + 1] : c;
            stretchEnd_[c] = here && !isChanged(c + 1) ? c : stretchEnd_[c + 1];
            if (!isBlank(cell(c))) nextGlyph = penNeededFor(cell(c));
            borrowed_[c] = nextGlyph;
        }
    }

    FramePath run() {
        enterRow();
        for (int c = 1; c <= lastChanged_; ++c) {
            // Every step leads to a later column, so this column's list stays as it is meanwhile.
            for (int i = firstAt_[c]; i != -1; i = nodes_[i].sameNext) expand(i);
        }
        return cheapestExit();
    }

private:
    const Cell& cell(int column) const { return cells_[column - 1]; }
    bool isChanged(int column) const { return column <= kColumns && changed_[column - 1]; }
    const GlyphForms& formsAt(int column) const { return forms_[cell(column).ch]; }

    void enterRow() {
        const int first = nextChanged_[1];
        const int column = path_.state.column;
        const int known = column == kUnknownPosition ? kUnknownPosition : column - offset_;
        for (const int target : {first, 1, known}) {
            if (target >= 1 && target <= first) offer(Step{Step::Kind::Enter, -1, target});
        }
    }

    void expand(int index) {
        const int c = nodes_[index].next;
        if (!isChanged(c)) {
            offer(Step{Step::Kind::Skip, index, nextChanged_[c]});
            if (nextChanged_[c] - c > kMaxRewrite) return;
        }
        // A blank needs only its background, but setting the colours of the glyph after it in
        // the same SGR costs less than a second SGR there.
        const int choices = isBlank(cell(c)) && borrowed_[c] != penNeededFor(cell(c)) ? 2 : 1;
        for (int choice = 0; choice < choices; ++choice) {
            const bool borrow = choice == 1;
            offerGlyphs(index, c, borrow);
            if (erase_ && isBlank(cell(c))) offerErasures(index, c, borrow);
        }
    }

    void offerGlyphs(int index, int c, bool borrow) {
        const GlyphForms& forms = formsAt(c);
        for (int f = 0; f < forms.count; ++f) {
            // A blank looks the same in either set: shifting for it gains nothing over shifting later.
            if (forms.count > 1 && isBlank(cell(c)) && forms.forms[f].set != nodes_[index].state.set) continue;
            offer(Step{Step::Kind::Glyph, index, c, f, 0, 0, borrow});
            if (!forms.forms[f].repeatable) continue;
            for (int end = nextEnd(c, c + 1); end != 0; end = nextEnd(c, end + 1)) {
                offer(Step{Step::Kind::Glyph, index, c, f, end - c, 0, borrow});
            }
        }
    }

    void offerErasures(int index, int c, bool borrow) {
        for (int end = nextEnd(c, c); end != 0; end = nextEnd(c, end + 1)) {
            const int after = end < lastChanged_ ? nextChanged_[end + 1] : kNone;
            offer(Step{Step::Kind::Erase, index, c, 0, end - c + 1, after == kNone ? kUnknownPosition : after, borrow});
        }
    }

    // The pen a step needs: the cell's own need, or a blank's with the colours borrowed.
    Pen needOf(const Step& step) const {
        if (!step.borrow) return penNeededFor(cell(step.column));
        return Pen{borrowed_[step.column].fg, cell(step.column).bg, borrowed_[step.column].blink};
    }

    // Where a run of one glyph from `start` is worth ending, from `from` on: where a stretch
    // of changed cells ends, or at the run's end; 0 past the run.
    int nextEnd(int start, int from) const {
        if (from > runEnd_[start]) return 0;
        return std::min(from <= lastChanged_ ? stretchEnd_[from] : kNone, runEnd_[start]);
    }

    WriterState stateBefore(const Step& step) const {
        return step.kind == Step::Kind::Enter ? path_.state : nodes_[step.from].state;
    }

    std::size_t costBefore(const Step& step) const {
        return step.kind == Step::Kind::Enter ? path_.cost : nodes_[step.from].cost;
    }

    // Appends the bytes of one step taken in `before` (or only counts them); the state they leave.
    template <typename Out>
    WriterState emit(Out& out, const WriterState& before, const Step& step) const {
        WriterState after = before;
        switch (step.kind) {
            case Step::Kind::Enter:
            case Step::Kind::Skip:
                cursorMove(out, before.row, before.column, row_, step.column + offset_);
                after.row = row_;
                after.column = step.column + offset_;
                break;
            case Step::Kind::Glyph: {
                const GlyphForm& form = formsAt(step.column).forms[step.form];
                after.pen = appendPen(out, before.pen, needOf(step));
                appendShift(out, before.set, form.set, linesInG0_);
                after.set = form.set;
                out += form.bytes;
                if (step.count > 0) appendRepeat(out, step.count);
                const int last = step.column + step.count;
                // At the last column the cursor stays on an 80-column terminal and moves on a wider one.
                after.column = last == kColumns ? kUnknownPosition : last + 1 + offset_;
                break;
            }
            case Step::Kind::Erase:
                after.pen = appendPen(out, before.pen, needOf(step));
                appendErase(out, step.count);
                if (step.moveTo != kUnknownPosition) {
                    cursorMove(out, row_, step.column + offset_, row_, step.moveTo + offset_);
                    after.column = step.moveTo + offset_;
                }
                break;
        }
        return after;
    }

    static int nextOf(const Step& step) {
        switch (step.kind) {
            case Step::Kind::Glyph: return step.column + step.count + 1;
            case Step::Kind::Erase: return step.moveTo != kUnknownPosition ? step.moveTo : step.column + step.count;
            default: return step.column;
        }
    }

    void offer(const Step& step) {
        ByteCount length;
        Node node{emit(length, stateBefore(step), step), nextOf(step), costBefore(step) + length.size, step};
        for (int index = firstAt_[node.next]; index != -1; index = nodes_[index].sameNext) {
            Node& known = nodes_[index];
            if (known.state.pen != node.state.pen || known.state.set != node.state.set ||
                known.state.column != node.state.column) {
                continue;
            }
            if (node.cost < known.cost) {
                node.sameNext = known.sameNext;  // nothing is written before the search ends
                known = node;
            }
            return;
        }
        const int index = static_cast<int>(nodes_.size());
        if (lastAt_[node.next] == -1) {
            firstAt_[node.next] = index;
        } else {
            nodes_[lastAt_[node.next]].sameNext = index;
        }
        lastAt_[node.next] = index;
        furthest_ = std::max(furthest_, node.next);
        nodes_.push_back(node);
    }

    // The way of writing the frame up to the node. Its step's bytes go to the frame's store
    // once, as a piece after its parent's, so that ways sharing steps share their bytes.
    FramePath replay(int index) { return FramePath{nodes_[index].state, nodes_[index].cost, pieceOf(index)}; }

    int pieceOf(int index) {
        Node& node = nodes_[index];
        if (node.piece != kNotWritten) return node.piece;
        const int before = node.step.kind == Step::Kind::Enter ? path_.piece : pieceOf(node.step.from);
        const std::size_t begin = frame_.bytes.size();
        emit(frame_.bytes, stateBefore(node.step), node.step);
        node.piece = frame_.endPiece(before, begin);
        return node.piece;
    }

    // The cheapest node past the last changed cell.
    FramePath cheapestExit() {
        int best = -1;
        for (int c = lastChanged_ + 1; c <= furthest_; ++c) {
            for (int i = firstAt_[c]; i != -1; i = nodes_[i].sameNext) {
                if (best == -1 || nodes_[i].cost < nodes_[best].cost) best = i;
            }
        }
        return replay(best);
    }

    const FramePath& path_;  // how the rows before were written
    FrameBytes& frame_;
    const int row_;     // the terminal row
    const int offset_;  // terminal columns left of the page
    const PageRow& cells_;
    const ChangedCells& changed_;
    const std::array<GlyphForms, 256>& forms_;  // how each glyph can be written, by its byte
    const bool erase_;                          // blanks may be erased with ECH
    const bool linesInG0_;                      // line drawing is designated, not shifted in
    std::vector<Node> nodes_;
    std::array<int, kNone + 1> firstAt_;  // the first and last node offered for each next column
    std::array<int, kNone + 1> lastAt_;
    // Filled by the constructor up to the last changed cell:
    std::array<int, kNone + 1> nextChanged_;    // the first changed cell from a column on
    std::array<int, kColumns + 1> runEnd_;      // where the run of one look from a column ends
    std::array<int, kColumns + 1> stretchEnd_;  // where the next stretch of changed cells ends
    std::array<Pen, kColumns + 1> borrowed_;    // the pen of the next glyph after a column
    int lastChanged_ = kColumns;
    int furthest_ = 0;  // the furthest next column of any node
};

}  // namespace

int FrameBytes::endPiece(int before, std::size_t begin) {
    pieces.push_back(Piece{before, begin, bytes.size()});
    return static_cast<int>(pieces.size()) - 1;
}

std::string FrameBytes::replay(int last) const {
    std::size_t length = 0;
    for (int at = last; at != -1; at = pieces[static_cast<std::size_t>(at)].before) {
        length += pieces[static_cast<std::size_t>(at)].end - pieces[static_cast<std::size_t>(at)].begin;
    }
    // The pieces are linked from the last back, so they fill the result from its end.
    std::string result(length, '\0');
    for (int at = last; at != -1; at = pieces[static_cast<std::size_t>(at)].before) {
        const Piece& piece = pieces[static_cast<std::size_t>(at)];
        length -= piece.end - piece.begin;
        bytes.copy(result.data() + length, piece.end - piece.begin, piece.begin);
    }
    return result;
}

FramePath writeRow(const FramePath& path, const RowPlace& place, const PageRow& cells, const ChangedCells& changed,
                   const TerminalAbilities& abilities, FrameBytes& frame) {
    return RowSearch(path, place, cells, changed, abilities, frame).run();
}

}  // namespace bm
