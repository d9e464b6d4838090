// The events of an import written day by day in batches: a day goes into the next batch once
// its last event is read, so only the days still waiting for a later event are held.
#include "commands/ical/import_events.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/text/visible_text.h"
#include "exchange/latin/latin_text.h"
#include "exchange/message_text/message_lines.h"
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
    std::optional<std::string> bytes;  // CP437; none: the lines an earlier import wrote go
    std::optional<LineBlock> earlier;  // what an earlier import wrote of its UID on the day
};

using DayPieces = std::pair<CalendarDate, std::vector<Piece>>;

// What one event lost, kept until each of its days is joined.
struct EventLosses {
    std::string summary;
    std::optional<CalendarDate> start;
    std::vector<std::string> reports;
    UidKey uid = 0;
    std::size_t cut = 0;
    std::size_t daysLeft = 0;   // its days not yet joined
    std::size_t days = 0;       // the days it lands on
    std::size_t daysThere = 0;  // of them, those that held its text already
    bool replaced = false;      // it took the place of lines an earlier import wrote
};

// The record's entry for the UID on the day, when there is one.
std::optional<LineBlock> earlierBlock(const ImportRecord& record, UidKey uid, const CalendarDate& date) {
    const auto block = record.find({uid, date});
    if (uid == 0 || block == record.end()) return std::nullopt;
    return block->second;
}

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
    for (const std::string& report : {transliteratedReport(text), droppedReport(text)}) {
        if (!report.empty()) reports.push_back(report);
    }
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
          batches_(store, messages_),
          record_(plan.earlier) {
        DayChanges days;
        for (const auto& entry : plan.lastEvent) days.emplace_hint(days.end(), entry.first, std::string());
        checkRoomFor(store, messages_, days);
    }

    // The event's pieces; each day of it that no later event lands on is whole.
    void add(const IcsEvent& event) {
        const std::size_t number = firstUntold_ + untold_.size();
        const UidKey uid = uidKey(event.uid);
        Cp437Text text = storedTextInLatin(event.text);
        const auto left = number == lastOfUid(uid) ? plan_.daysLeft.find(uid) : plan_.daysLeft.end();
        const std::size_t leftDays = left == plan_.daysLeft.end() ? 0 : left->second.size();
        untold_.push_back({event.summary, event.start, conversionReports(event, text), uid, 0,
                           event.days.size() + leftDays, event.days.size()});
        std::string converted = event.text;  // the text `text` holds in CP437
        for (const EventDay& day : event.days) {
            if (day.text != converted) text = storedTextInLatin(converted = day.text);
            addPiece(day.date, {number, text.bytes, earlierBlock(plan_.earlier, uid, day.date)});
        }
        for (std::size_t i = 0; i < leftDays; ++i) {
            const CalendarDate date = left->second[i];
            addPiece(date, {number, std::nullopt, earlierBlock(plan_.earlier, uid, date)});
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
        if (alreadyThere_ > 0) {
            err << "brindlemark: " << counted(alreadyThere_, "event was", "events were")
                << " already there and not added again\n";
        }
        if (replaced_ > 0) {
            err << "brindlemark: " << counted(replaced_, "changed event", "changed events")
                << " took the place of what an earlier import wrote\n";
        }
        return !told_.empty();
    }

    // What this import and the earlier ones wrote.
    const ImportRecord& record() const { return record_; }

private:
    std::size_t lastOfUid(UidKey uid) const {
        const auto last = plan_.lastOfUid.find(uid);
        return last == plan_.lastOfUid.end() ? 0 : last->second;
    }

    void addPiece(const CalendarDate& date, Piece piece) {
        const std::size_t number = piece.event;
        std::vector<Piece>& pieces = waiting_[date];
        pieces.push_back(std::move(piece));
        const auto last = plan_.lastEvent.find(date);
        if (last != plan_.lastEvent.end() && last->second > number) return;
        whole_.emplace_back(date, std::move(pieces));
        waiting_.erase(date);
    }

    // The day's new text: its message unless replaced, then each piece on a line of its
    // own, cut at the field's length; the characters each event lost to the cut are counted.
    // None when nothing is left of it; `unchanged` tells a message that stays as it was.
    std::optional<std::string> joinedText(const CalendarDate& date, const std::vector<Piece>& pieces, bool& unchanged) {
        std::string text;
        const auto found = messages_.find(date);
        if (!replace_ && found != messages_.end()) {
            text = messageFile(store_).readRecord(found->second.records.front()).text();
        }
        const std::string before = found != messages_.end() && !replace_ ? text : std::string();
        for (const Piece& piece : pieces) {
            EventLosses& losses = untold_[piece.event - firstUntold_];
            --losses.daysLeft;
            place(text, date, piece, losses);
            if (losses.uid == 0) continue;
            if (piece.bytes) {
                record_[{losses.uid, date}] = lineBlockOf(*piece.bytes);
            } else {
                record_.erase({losses.uid, date});
            }
        }
        cutToTextField(text);
        unchanged = found != messages_.end() && !replace_ && text == before;
        const bool onlyRemovals = std::ranges::none_of(pieces, [](const Piece& piece) { return piece.bytes.has_value(); });
        if (text.empty() && onlyRemovals) return std::nullopt;
        return text;
    }

    // One piece into the day's text: not again when the text holds it already; in the place
    // of the lines an earlier import wrote of its event when they are still there whole.
    void place(std::string& text, const CalendarDate& date, const Piece& piece, EventLosses& losses) {
        if (piece.bytes && holdsLines(text, *piece.bytes)) {
            ++losses.daysThere;
            return;
        }
        // The same text as last time and not there: added as a new one.
        if (piece.earlier && (!piece.bytes || lineBlockOf(*piece.bytes) != *piece.earlier)) {
            const std::optional<LineSpan> span = findBlock(text, *piece.earlier);
            if (span) {
                replaceLines(text, *span, piece.bytes.value_or(""));
                losses.replaced = true;
                return;
            }
            losses.reports.push_back(
                piece.bytes ? "changed since an earlier import, whose lines on " + isoDateText(date) +
                                  " were edited or taken out since: added beside what is there"
                            : "no longer on " + isoDateText(date) +
                                  ", where the lines an earlier import wrote were edited since: they stay");
        }
        if (!piece.bytes) return;
        if (!text.empty()) text += "\r\n";
        const std::size_t start = text.size();
        text += *piece.bytes;
        if (text.size() > kTextLength) losses.cut += text.size() - std::max(start, kTextLength);
    }

    void write() {
        DayChanges texts;
        // A day whose message stays as it was (its events there already) is not written again.
        for (const auto& [date, pieces] : whole_) {
            bool unchanged = false;
            std::optional<std::string> text = joinedText(date, pieces, unchanged);
            if (!unchanged) texts.emplace_hint(texts.end(), date, std::move(text));
        }
        batches_.write(texts);
        whole_.clear();
        tellFinished();
    }

    // What each event lost, in order, as far as the events whose days are all joined.
    void tellFinished() {
        while (!untold_.empty() && untold_.front().daysLeft == 0) {
            EventLosses& losses = untold_.front();
            if (losses.days > 0 && losses.daysThere == losses.days) ++alreadyThere_;
            if (losses.replaced) ++replaced_;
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
    ImportRecord record_;          // what the imports wrote, as far as this one has come
    std::size_t alreadyThere_ = 0;  // events whose every day held their text already
    std::size_t replaced_ = 0;      // events that replaced what an earlier import wrote
};

}  // namespace

ImportPlan planImport(const EventPasses& events, ImportRecord earlier, bool replace) {
    ImportPlan plan;
    std::set<std::pair<UidKey, CalendarDate>> landed;  // the days of the UIDs earlier imports wrote
    plan.sameEvents = events([&](const IcsEvent& event) {
        for (const EventDay& day : event.days) plan.lastEvent[day.date] = plan.events;
        const UidKey uid = uidKey(event.uid);
        if (uid != 0 && holdsUid(earlier, uid)) {
            plan.lastOfUid[uid] = plan.events;
            for (const EventDay& day : event.days) landed.insert({uid, day.date});
        }
        ++plan.events;
    });
    for (const auto& [uid, last] : plan.lastOfUid) {
        if (replace) break;
        for (auto entry = earlier.lower_bound({uid, CalendarDate{}}); entry != earlier.end() && entry->first.first == uid;
             ++entry) {
            const CalendarDate date = entry->first.second;
            if (landed.contains(entry->first)) continue;
            plan.daysLeft[uid].push_back(date);
            std::size_t& lastOfDay = plan.lastEvent.try_emplace(date, last).first->second;
            lastOfDay = std::max(lastOfDay, last);
        }
    }
    plan.earlier = std::move(earlier);
    return plan;
}

Imported importEvents(MessageStore& store, const EventPasses& events, const ImportPlan& plan, bool replace,
                      std::ostream& err, std::size_t daysPerBatch, ImportRecord* written) {
    BatchWriter writer(store, plan, replace, daysPerBatch);
    // Events other than the plan's may have been written meanwhile: the writer, left
    // unfinished, puts back every batch.
    if (!events([&](const IcsEvent& event) { writer.add(event); })) return Imported::FileChanged;
    const bool lost = writer.finish(err);
    if (written) *written = writer.record();
    return lost ? Imported::WithLosses : Imported::Whole;
}

Imported importEvents(MessageStore& store, const std::vector<IcsEvent>& events, bool replace, std::ostream& err,
                      std::size_t daysPerBatch, const ImportRecord& earlier) {
    const EventPasses passes = [&](const std::function<void(const IcsEvent&)>& take) {
        for (const IcsEvent& event : events) take(event);
        return true;
    };
    return importEvents(store, passes, planImport(passes, earlier, replace), replace, err, daysPerBatch);
}

}  // namespace bm
