// The events of an import written day by day in batches: a day goes into the next batch once
// its last event is read, so only the days still waiting for a later event are held.
#include "commands/ical/import_events.h"

#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "platform/text/visible_text.h"
#include "exchange/message_text/message_text.h"
#include "exchange/message_text/text_report.h"
#include "store/day_batches.h"
#include "store/message_days.h"
#include "store/message_file.h"
#include "store/message_record.h"

namespace bm {

namespace {

// One event's text on one day, as it goes into that day's message.
struct Piece {
    std::size_t event;
    std::string bytes;  // CP437
};

using DayPieces = std::pair<CalendarDate, std::vector<Piece>>;

// What one event lost, kept until each of its days is joined.
struct EventLosses {
    std::string summary;
    std::optional<CalendarDate> start;
    std::vector<std::string> reports;
    std::size_t cut = 0;
    std::size_t daysLeft = 0;  // its days not yet joined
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
    if (event.overBudget) {
        reports.push_back("skipped: expanding its rule (RRULE) takes more steps than the " +
                          std::to_string(kExpansionBudget) + " one file may take");
    }
    if (event.daysCovered > kMaxEventDays) {
        reports.push_back("it covers " + std::to_string(event.daysCovered) + " days; taken on its first " +
                          std::to_string(kMaxEventDays));
    }
    if (const std::string dropped = droppedReport(text); !dropped.empty()) reports.push_back(dropped);
    reports.insert(reports.end(), event.notKept.begin(), event.notKept.end());
    return reports;
}

class BatchWriter {
public:
    BatchWriter(MessageStore& store, const ImportPlan& plan, bool replace, std::size_t daysPerBatch)
        : store_(store),
          plan_(plan),
          replace_(replace),
          daysPerBatch_(daysPerBatch),
          messages_(readMessageDayRecords(store)),
          batches_(store, messages_) {
        DayTexts days;
        for (const auto& entry : plan.lastEvent) days.emplace_hint(days.end(), entry.first, std::string());
        checkRoomFor(store, messages_, days);
    }

    // The event's pieces; each day of it that no later event lands on is whole.
    void add(const IcsEvent& event) {
        const std::size_t number = firstUntold_ + untold_.size();
        Cp437Text text = storedText(event.text);
        untold_.push_back({event.summary, event.start, conversionReports(event, text), 0, event.days.size()});
        std::string converted = event.text;  // the text `text` holds in CP437
        for (const EventDay& day : event.days) {
            if (day.text != converted) text = storedText(converted = day.text);
            std::vector<Piece>& pieces = waiting_[day.date];
            pieces.push_back({number, text.bytes});
            const auto last = plan_.lastEvent.find(day.date);
            if (last != plan_.lastEvent.end() && last->second > number) continue;
            whole_.emplace_back(day.date, std::move(pieces));
            waiting_.erase(day.date);
        }
        if (whole_.size() >= daysPerBatch_) write();
    }

    // Writes the days left and tells what every event lost, once every batch is down: an
    // import that fails tells nothing of it. True when any event lost something.
    bool finish(std::ostream& err) {
        for (auto& day : waiting_) whole_.emplace_back(day.first, std::move(day.second));
        waiting_.clear();
        write();
        batches_.finish();
        err << told_;
        return !told_.empty();
    }

private:
    // The day's new text: its message unless replaced, then each piece on a line of its
    // own, cut at the field's length; the characters each event lost to the cut are counted.
    std::string joinedText(const CalendarDate& date, const std::vector<Piece>& pieces) {
        std::string text;
        const auto found = messages_.find(date);
        if (!replace_ && found != messages_.end()) {
            text = messageFile(store_).readRecord(found->second.records.front()).text();
        }
        for (const Piece& piece : pieces) {
            if (&piece != &pieces.front() || !text.empty()) text += "\r\n";
            const std::size_t start = text.size();
            text += piece.bytes;
            EventLosses& losses = untold_[piece.event - firstUntold_];
            if (text.size() > kTextLength) losses.cut += text.size() - std::max(start, kTextLength);
            --losses.daysLeft;
        }
        cutToTextField(text);
        return text;
    }

    void write() {
        DayTexts texts;
        for (const auto& [date, pieces] : whole_) texts.emplace_hint(texts.end(), date, joinedText(date, pieces));
        batches_.write(texts);
        whole_.clear();
        tellFinished();
    }

    // What each event lost, in order, as far as the events whose days are all joined.
    void tellFinished() {
        while (!untold_.empty() && untold_.front().daysLeft == 0) {
            EventLosses& losses = untold_.front();
            if (const std::string cut = cutReport(losses.cut); !cut.empty()) losses.reports.push_back(cut);
            for (const std::string& report : losses.reports) {
                told_ += "brindlemark: event " + std::to_string(firstUntold_ + 1);
                if (losses.start) told_ += " on " + isoDateText(*losses.start);
                told_ += " \"" + visibleText(losses.summary) + "\": " + report + "\n";
            }
            untold_.pop_front();
            ++firstUntold_;
        }
    }

    MessageStore& store_;
    const ImportPlan& plan_;
    bool replace_;
    std::size_t daysPerBatch_;
    const MessageDays messages_;  // the file's days before the import, without their texts
    DayBatches batches_;
    std::map<CalendarDate, std::vector<Piece>> waiting_;  // days a later event lands on too
    std::vector<DayPieces> whole_;                        // days for the next batch
    std::deque<EventLosses> untold_;
    std::size_t firstUntold_ = 0;  // the number of the first event in untold_, from 0
    std::string told_;             // what the events whose days are all joined lost, in lines
};

}  // namespace

ImportPlan planImport(const EventPasses& events) {
    ImportPlan plan;
    plan.sameEvents = events([&](const IcsEvent& event) {
        for (const EventDay& day : event.days) plan.lastEvent[day.date] = plan.events;
        ++plan.events;
    });
    return plan;
}

Imported importEvents(MessageStore& store, const EventPasses& events, const ImportPlan& plan, bool replace,
                      std::ostream& err, std::size_t daysPerBatch) {
    BatchWriter writer(store, plan, replace, daysPerBatch);
    // Events other than the plan's may have been written meanwhile: the writer, left
    // unfinished, puts back every batch.
    if (!events([&](const IcsEvent& event) { writer.add(event); })) return Imported::FileChanged;
    return writer.finish(err) ? Imported::WithLosses : Imported::Whole;
}

Imported importEvents(MessageStore& store, const std::vector<IcsEvent>& events, bool replace, std::ostream& err,
                      std::size_t daysPerBatch) {
    const EventPasses passes = [&](const std::function<void(const IcsEvent&)>& take) {
        for (const IcsEvent& event : events) take(event);
        return true;
    };
    return importEvents(store, passes, planImport(passes), replace, err, daysPerBatch);
}

}  // namespace bm
