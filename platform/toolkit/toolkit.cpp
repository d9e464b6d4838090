#include "platform/toolkit/toolkit.h"

#include <algorithm>
#include <vector>

#include "platform/errors/run_error.h"
#include "platform/toolkit/binding_check.h"
#include "platform/toolkit/caption_text.h"
#include "platform/toolkit/message_box.h"
#include "platform/toolkit/window_impl.h"

namespace bm {

struct Toolkit::State {
    std::vector<WindowDefinition> definitions;
    std::vector<std::unique_ptr<WindowImpl>> loaded;   // in drawing order, the top last
    std::vector<std::unique_ptr<WindowImpl>> retired;  // unloaded, kept until no handler can use them
    std::optional<Page> backdrop;
    Page composed{};  // the backdrop with the shown windows, as last written to the console
    Damage damage;    // cells of `composed` that no longer show what they should
    std::string clipboard;
    int handlerDepth = 0;

    WindowImpl* find(std::string_view name) const {
        for (const auto& window : loaded) {
            if (sameName(window->name(), name)) return window.get();
        }
        return nullptr;
    }
    bool isLoaded(const WindowImpl* window) const {
        return std::any_of(loaded.begin(), loaded.end(), [&](const auto& w) { return w.get() == window; });
    }
};

namespace {

// The cursor as a caller left it, put back when a modal window or box ends.
class CursorKeeper {
public:
    explicit CursorKeeper(Console& console) : console_(console), saved_(console.cursor()) {}
    ~CursorKeeper() {
        console_.locate(saved_.row, std::min(saved_.column, kColumns));
        if (saved_.visible) {
            console_.showCursor();
        } else {
            console_.hideCursor();
        }
    }
    CursorKeeper(const CursorKeeper&) = delete;
    CursorKeeper& operator=(const CursorKeeper&) = delete;

private:
    Console& console_;
    CursorState saved_;
};

}  // namespace

Toolkit::Toolkit(Console& console) : console_(console), state_(std::make_unique<State>()) {}

Toolkit::~Toolkit() = default;

void Toolkit::define(WindowDefinition definition) {
    checkBindings(definition);
    auto& definitions = state_->definitions;
    const auto same = std::find_if(definitions.begin(), definitions.end(),
                                   [&](const WindowDefinition& d) { return sameName(d.name, definition.name); });
    if (same != definitions.end()) {
        *same = std::move(definition);
    } else {
        definitions.push_back(std::move(definition));
    }
}

void Toolkit::takeBackdrop() {
    state_->backdrop = console_.page(console_.visiblePage());
    state_->damage.addScreen();
}

// Composes the damaged cells again, the backdrop with every shown window on it bottom
// first, and writes those row spans into the console.
void Toolkit::refresh() {
    State& state = *state_;
    for (const auto& window : state.loaded) window->settle();
    if (state.damage.empty()) return;
    for (int row = 0; row < kRows; ++row) {
        const RowSpan& span = state.damage.row(row);
        if (span.empty()) continue;
        const PageRow& from = (*state.backdrop)[row];
        std::copy(from.begin() + span.left, from.begin() + span.right, state.composed[row].begin() + span.left);
    }
    Painter painter(state.composed, kScreenRect, &state.damage);
    for (const auto& window : state.loaded) {
        if (window->shown()) window->draw(painter);
    }
    for (int row = 0; row < kRows; ++row) {
        const RowSpan& span = state.damage.row(row);
        if (span.empty()) continue;
        const PageRow& cells = state.composed[row];
        console_.writeCells(row + 1, span.left + 1,
                            std::span<const Cell>(cells.data() + span.left, static_cast<std::size_t>(span.right - span.left)));
    }
    state.damage.clear();
}

// The whole composed screen written into the console, as every modal loop begins and
// ends: what others wrote there meanwhile gives way to the backdrop and the windows.
void Toolkit::showScreen() {
    refresh();
    for (int row = 0; row < kRows; ++row) console_.writeCells(row + 1, 1, state_->composed[row]);
}

int Toolkit::messageBox(std::string_view message, int type, std::optional<std::string_view> title) {
    const MessageBoxLayout layout = layoutMessageBox(message, type, title);
    if (!state_->backdrop) takeBackdrop();
    CursorKeeper cursor(console_);
    showScreen();
    const int answer = runMessageBox(console_, state_->composed, layout);
    // Only the box's cells changed in the console.
    state_->damage.add(layout.box);
    showScreen();
    return answer;
}

Window& Toolkit::window(std::string_view name) {
    if (WindowImpl* window = state_->find(name)) return *window;
    const auto& definitions = state_->definitions;
    const auto definition = std::find_if(definitions.begin(), definitions.end(),
                                         [&](const WindowDefinition& d) { return sameName(d.name, name); });
    if (definition == definitions.end()) throw RunError(err::IllegalFunctionCall);
    state_->loaded.push_back(std::make_unique<WindowImpl>(*definition, state_->handlerDepth, state_->damage));
    WindowImpl& window = *state_->loaded.back();
    EventArgs load;
    window.raise("", EventKind::Load, load);
    // The window's layout is fitted once before it is first shown.
    EventArgs resize;
    window.raise("", EventKind::Resize, resize);
    return window;
}

bool Toolkit::isLoaded(std::string_view name) const { return state_->find(name) != nullptr; }

void Toolkit::showModal(std::string_view name) {
    if (state_->handlerDepth == 0) state_->retired.clear();
    if (!state_->backdrop) takeBackdrop();
    auto* window = static_cast<WindowImpl*>(&this->window(name));
    if (!state_->isLoaded(window)) return;  // its Load unloaded it
    // Shown on top of the other windows.
    auto& loaded = state_->loaded;
    const auto at = std::find_if(loaded.begin(), loaded.end(), [&](const auto& w) { return w.get() == window; });
    std::rotate(at, at + 1, loaded.end());
    window->setShown();

    window->damageWindow();
    CursorKeeper cursor(console_);
    showScreen();
    while (state_->isLoaded(window)) {
        refresh();
        if (auto caret = window->cursorCell()) {
            console_.locate(caret->row + 1, caret->column + 1);
            console_.showCursor();
        } else {
            console_.hideCursor();
        }
        window->handleEvent(console_.waitEvent());
    }
    showScreen();
}

void Toolkit::unload(std::string_view name) {
    WindowImpl* window = state_->find(name);
    if (window == nullptr || window->unloading()) return;
    window->setUnloading(true);
    EventArgs args;
    window->raise("", EventKind::Unload, args);
    window->setUnloading(false);
    if (args.cancel || !state_->isLoaded(window)) return;
    auto& loaded = state_->loaded;
    const auto at = std::find_if(loaded.begin(), loaded.end(), [&](const auto& w) { return w.get() == window; });
    if (window->shown()) window->damageWindow();
    window->markUnloaded();
    // Handlers of this window may still be running: it is destroyed later.
    state_->retired.push_back(std::move(*at));
    loaded.erase(at);
}

void Toolkit::addListItem(std::string_view windowName, std::string_view listName, std::string text) {
    window(windowName).listBox(listName).addItem(std::move(text));
}

void Toolkit::setClipboardText(std::string text) { state_->clipboard = std::move(text); }

std::string Toolkit::clipboardText() const { return state_->clipboard; }

}  // namespace bm
