#pragma once
// A day saved over what another program wrote to it since the text being saved was read:
// the save of the message window and of `edit`, which may have been open a long time. The
// rule is the sync's for a day changed on both sides: equal texts stay; a change beats a
// deletion; two texts are joined when both fit in one record, else the other's is kept
// whole in a file of its own beside the message file.

#include <optional>
#include <string>
#include <string_view>

#include "store/message_store.h"

namespace bm {

struct SavedOverChanges {
    enum class Outcome {
        Saved,      // the day was as read (or another program deleted it): the text went down
        Joined,     // another program changed it: both texts went down, the other's below
        OtherKept,  // another program changed it and the two do not fit: the text went down,
                    // the other's is in `keptIn`
    };
    Outcome outcome = Outcome::Saved;
    std::string written;  // the day's text in the file now
    std::string keptIn;   // the name, beside the message file, of the file with the other's text
};

// Under the write hold: the day of currentDateKey found again and saved as saveMessage
// saves it, by the rule above; `seen` is the day's text when it was read (none: it had no
// message then).
SavedOverChanges saveOverChanges(MessageStore& store, std::string_view text, const std::optional<std::string>& seen);

}  // namespace bm
