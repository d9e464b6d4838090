/*
 * Decides how much of a vdir's saved state a sync may build on. The text from readStateFile goes
 * to bindState, which parses it, holds it against the message file and writes to the notes why a
 * state is not taken whole. After the sync, bindingFor makes the binding that the next run's check
 * compares with.
 */
#include "exchange/sync/state_binding.h"

#include "exchange/sync/vdir_writes.h"
#include "platform/text/visible_text.h"

namespace bm::sync {

namespace {

constexpr std::string_view kFirstSync = "; a first sync: nothing is deleted on either side\n";

// Why the state is not this file's; empty when it is. The names in it are written out, the
// state's own as much as the command line's.
std::string distrust(const StateFile& stateFile, const SyncState& state, const MessageFileSide& file,
                     std::string_view vdirName) {
    // The order matters: a state too large to read was never parsed and so has no binding, and
    // would otherwise be reported as unreadable. The written-out names serve the messages only;
    // the comparison below uses the raw paths.
    const std::string vdir = visibleText(vdirName);
    const std::string path = visibleText(file.path);
    if (stateFile.tooLarge) {
        return vdir + "/" + kStatePath + " is larger than " + std::to_string(kMaxStateBytes >> 20) + " MiB, not read";
    }
    if (!state.binding) return vdir + "/" + kStatePath + " could not be read";
    if (state.binding->fingerprint != syncedFingerprint(state.synced)) return vdir + "/" + kStatePath + " is damaged";
    if (state.binding->path != file.path) {
        return vdir + " was last synced with " + visibleText(state.binding->path) + ", not " + path;
    }
    // Equal times pass: with 500 in the binding, a file at 500 is accepted and one at 499 is not.
    if (file.modifiedNs < state.binding->modifiedNs) {
        return path + " is older than when " + vdir + " was last synced with it (an older copy put back?)";
    }
    return {};
}

}  // namespace

StateFile readStateFile(VdirFiles& vdir) {
    const std::optional<FileStamp> found = vdir.identity(kStatePath);
    if (!found) return {};
    if (found->size > kMaxStateBytes) return {std::nullopt, true};
    return {vdir.read(kStatePath, kMaxStateBytes), false};
}

BoundState bindState(const StateFile& stateFile, const MessageFileSide& file, std::string_view vdirName,
                     std::ostream& notes) {
    BoundState bound;
    const std::optional<std::string>& stateText = stateFile.text;
    // A state too large has no text but still counts as found, so it ends in a noted first sync
    // and not in the silent return for a missing state.
    const bool stateFound = stateText || stateFile.tooLarge;
    SyncState state = stateText ? parseState(*stateText) : SyncState{};
    if (file.created) {
        // A second machine's first sync makes its file; with a state, the name may be mistyped.
        const std::string why = stateFound ? distrust(stateFile, state, file, vdirName) : std::string();
        notes << "brindlemark: created the message file " << visibleText(file.path) << (why.empty() ? "" : "; ") << why
              << kFirstSync;
        bound.trust = StateTrust::None;
        bound.told = stateFound;
        return bound;
    }
    if (!stateFound) return bound;
    // Tested before distrust, because parseState leaves this form without a binding and distrust
    // would call it unreadable.
    if (state.earlierForm) {
        notes << "brindlemark: " << visibleText(vdirName) << "/" << kStatePath
              << " names no message file (an earlier version wrote it); it is taken as " << visibleText(file.path)
              << "'s, and this sync deletes nothing\n";
        return {std::move(state), StateTrust::ChangesOnly, true};
    }
    if (const std::string why = distrust(stateFile, state, file, vdirName); !why.empty()) {
        notes << "brindlemark: " << why << kFirstSync;
        return {{}, StateTrust::None, true};
    }
    bound.state = std::move(state);
    return bound;
}

MessageBinding bindingFor(const MessageFileSide& file, std::int64_t modifiedNs,
                          const std::map<Day, std::uint64_t>& synced, const SyncState& last) {
    // One changed hash or day makes the maps differ and the fingerprint is computed anew. The
    // binding is tested first because the next line dereferences it.
    const bool same = last.binding && last.synced == synced;
    return {file.path, modifiedNs, same ? last.binding->fingerprint : syncedFingerprint(synced)};
}

}  // namespace bm::sync
