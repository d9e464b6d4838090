// import: the events of a .ics file into the message file, each day written once, all of
// them in one batch under one taking of the lock; what any event lost is told on stderr.
#include "commands/ical/import_events.h"

#include <map>
#include <ostream>

#include "commands/commands.h"
#include "commands/date_operand.h"
#include "commands/message_file_access.h"
#include "exchange/message_text/text_report.h"
#include "platform/text/visible_text.h"
#include "store/whole_file.h"
#include "store/message_days.h"
#include "store/message_record.h"

namespace bm {

namespace {

// One event's text on one day, as it goes into that day's message.
struct Piece {
    std::size_t event;
    std::string bytes;  // CP437
};

// What one event lost, in words.
struct EventLosses {
    std::vector<std::string> reports;
    std::size_t cut = 0;
};

std::vector<std::string> conversionReports(const IcsEvent& event, const Cp437Text& text) {
    std::vector<std::string> reports;
    if (!event.hasStart) reports.push_back("skipped: it has no start (DTSTART)");
    if (event.daysOutOfRange > 0) {
        reports.push_back(std::to_string(event.daysOutOfRange) + " of its dates outside 1899 to 2099 skipped");
    }
    if (event.occurrencesCut) {
        reports.push_back("its occurrences after the first " + std::to_string(kMaxOccurrences) + " skipped");
    }
    if (const std::string dropped = droppedReport(text); !dropped.empty()) reports.push_back(dropped);
    reports.insert(reports.end(), event.notKept.begin(), event.notKept.end());
    return reports;
}

// The day's new text: its message unless replaced, then each piece on a line of its own,
// cut at the field's length; the characters each event lost to the cut go to `losses`.
std::string joinedText(std::string text, const std::vector<Piece>& pieces, std::vector<EventLosses>& losses) {
    for (const Piece& piece : pieces) {
        if (&piece != &pieces.front() || !text.empty()) text += "\r\n";
        const std::size_t start = text.size();
        text += piece.bytes;
        if (text.size() > kTextLength) losses[piece.event].cut += text.size() - std::max(start, kTextLength);
    }
    cutToTextField(text);
    return text;
}

// Each day's new text, from what the file holds for it (findMessage's record).
DayTexts newTexts(const MessageDays& messages, bool replace, const std::map<CalendarDate, std::vector<Piece>>& days,
                  std::vector<EventLosses>& losses) {
    DayTexts texts;
    for (const auto& [date, pieces] : days) {
        const auto found = messages.texts.find(date);
        const bool keep = found != messages.texts.end() && !replace;
        texts[date] = joinedText(keep ? found->second : std::string(), pieces, losses);
    }
    return texts;
}

// Tells stderr what each event lost; true when any lost something.
bool reportLosses(std::ostream& err, const std::vector<IcsEvent>& events, std::vector<EventLosses>& losses) {
    bool lost = false;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (const std::string cut = cutReport(losses[i].cut); !cut.empty()) losses[i].reports.push_back(cut);
        for (const std::string& report : losses[i].reports) {
            err << "brindlemark: event " << i + 1;
            if (events[i].start) err << " on " << isoDateText(*events[i].start);
            err << " \"" << visibleText(events[i].summary) << "\": " << report << "\n";
            lost = true;
        }
    }
    return lost;
}

}  // namespace

bool importEvents(MessageStore& store, const std::vector<IcsEvent>& events, bool replace, std::ostream& err) {
    std::vector<EventLosses> losses(events.size());
    std::map<CalendarDate, std::vector<Piece>> days;
    for (std::size_t i = 0; i < events.size(); ++i) {
        Cp437Text text = storedText(events[i].text);
        losses[i].reports = conversionReports(events[i], text);
        std::string converted = events[i].text;  // the text `text` holds in CP437
        for (const EventDay& day : events[i].days) {
            if (day.text != converted) text = storedText(converted = day.text);
            days[day.date].push_back({i, text.bytes});
        }
    }
    const MessageDays messages = readMessageDays(store);
    writeMessageDays(store, messages, newTexts(messages, replace, days, losses));
    return reportLosses(err, events, losses);
}

int runImport(CommandRun& run, const Command& command) {
    Expansion expansion{command.expand, std::nullopt, std::nullopt};
    for (const auto& [word, day] : {std::pair{&command.from, &expansion.from}, std::pair{&command.to, &expansion.to}}) {
        if (!*word) continue;
        *day = dateOperand(run, **word);
        if (!*day) return status::kUsage;
    }
    const std::string& path = command.operands[0];
    const std::string text = readWholeFile(path, kMaxImportFileBytes + 1);
    if (text.size() > kMaxImportFileBytes) {
        run.err << "brindlemark: " << visibleText(path) << ": larger than " << (kMaxImportFileBytes >> 20)
                << " MiB; nothing imported\n";
        return status::kFileError;
    }
    const IcsEvents read = readIcsEvents(text, expansion);
    if (!read.refused.empty()) {
        run.err << "brindlemark: " << visibleText(path) << ": " << read.refused << "; nothing imported\n";
        return status::kFileError;
    }
    const std::vector<IcsEvent>& events = read.events;
    if (events.empty()) {
        run.err << "brindlemark: " << visibleText(path) << " holds no events\n";
        return status::kNothing;
    }
    MessageStore store;
    openForWriting(store, run.messageFile, run.err);
    return importEvents(store, events, command.replace, run.err) ? status::kNothing : status::kDone;
}

}  // namespace bm
