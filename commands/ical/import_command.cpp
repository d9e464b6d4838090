// import: the events of a .ics file into the message file, each day written once, in
// batches under one taking of the write hold; what any event lost is told on stderr. The file is
// read in passes, one component at a time, so that neither it nor its events are held whole.
#include "commands/ical/import_events.h"

#include <optional>
#include <ostream>
#include <string>

#include "platform/text/visible_text.h"
#include "commands/commands.h"
#include "commands/date_operand.h"
#include "commands/ical/ics_file_lines.h"
#include "commands/message_file_access.h"

namespace bm {

namespace {

const std::string kChangedWhileRead = "changed while it was read";

}  // namespace

int runImport(CommandRun& run, const Command& command) {
    Expansion expansion{command.expand, std::nullopt, std::nullopt};
    for (const auto& [word, day] : {std::pair{&command.from, &expansion.from}, std::pair{&command.to, &expansion.to}}) {
        if (!*word) continue;
        *day = dateOperand(run, **word);
        if (!*day) return status::kUsage;
    }
    // "-" is standard input, as for add; it is named so in what stderr says.
    const bool fromInput = command.operands[0] == "-";
    const std::string path = fromInput ? "standard input" : command.operands[0];
    std::optional<IcsFileLines> opened;
    if (fromInput) {
        opened.emplace(run.in, kMaxImportFileBytes);
    } else {
        opened.emplace(path, kMaxImportFileBytes);
    }
    IcsFileLines& lines = *opened;
    IcsEventReader reader(lines, expansion);
    if (lines.tooLarge()) {
        run.err << "brindlemark: " << visibleText(path) << ": larger than " << (kMaxImportFileBytes >> 20)
                << " MiB; nothing imported\n";
        return status::kFileError;
    }
    const EventPasses events = [&](const std::function<void(const IcsEvent&)>& take) {
        reader.forEach([&](IcsEvent&& event) { take(event); });
        return !lines.changed();
    };
    // A whole pass over the file before anything is written: every component has been
    // through the bounds once it is done.
    const std::string recordPath = importRecordPath(run.messageFile);
    const ImportPlan plan = planImport(events, readImportRecord(recordPath), command.replace);
    const auto refuse = [&](const std::string& why) {
        run.err << "brindlemark: " << visibleText(path) << ": " << why << "; nothing imported\n";
        return status::kFileError;
    };
    if (!reader.refused().empty()) return refuse(reader.refused());
    if (!plan.sameEvents) return refuse(kChangedWhileRead);
    if (plan.events == 0) {
        run.err << "brindlemark: " << visibleText(path) << " holds no events\n";
        return status::kNothing;
    }
    MessageStore store;
    const auto directory = openForWriting(store, run.messageFile, run.err);
    const DirectoryLock hold(*directory);
    followLength(store);
    ImportRecord written;
    const Imported imported = importEvents(store, events, plan, command.replace, run.err, kImportDaysPerBatch, &written);
    if (imported == Imported::FileChanged) return refuse(kChangedWhileRead);
    if (written != plan.earlier) writeImportRecord(recordPath, written);
    return imported == Imported::Whole ? status::kDone : status::kNothing;
}

}  // namespace bm
