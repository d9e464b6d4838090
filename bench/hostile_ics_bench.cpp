// What the reader of iCalendar spends on the texts whose expansion once took seconds or for
// ever: rules of days that never come, forty rules of every day since 1601, twenty zones of
// every day since 1601, an event of two thousand years; each beside the same reader on one
// plain event, in the same run. Each text is read as `import --expand` reads it, through
// the budget of work that bounds libical's steps.
#include <benchmark/benchmark.h>

#include <string>

#include "exchange/ical/ics_events.h"
#include "support/hostile_ics.h"

namespace {

std::string oneEvent(const std::string& lines) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Bench//EN\r\nBEGIN:VEVENT\r\nUID:bench\r\n" + lines +
           "SUMMARY:Bench\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

void readExpanded(benchmark::State& state, const std::string& text) {
    std::size_t days = 0;
    for (auto _ : state) {
        const bm::IcsEvents read = bm::readIcsEvents(text, {true, std::nullopt, std::nullopt});
        days = 0;
        for (const bm::IcsEvent& event : read.events) days += event.days.size();
        benchmark::DoNotOptimize(days);
    }
    state.counters["days"] = static_cast<double>(days);
    state.counters["bytes_in"] = static_cast<double>(text.size());
}

void plainEvent(benchmark::State& state) { readExpanded(state, oneEvent("DTSTART;VALUE=DATE:20270105\r\n")); }
void secondlyOnDaysThatNeverCome(benchmark::State& state) {
    readExpanded(state, oneEvent("DTSTART:20270105T000000\r\nRRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30\r\n"));
}
void hourlyOnDaysThatNeverCome(benchmark::State& state) {
    readExpanded(state, oneEvent("DTSTART:16010105T000000\r\nRRULE:FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30\r\n"));
}
void fortyRulesOfEveryDaySince1601(benchmark::State& state) { readExpanded(state, bm::test::everyDayRulesIcs(40)); }
void twentyZonesOfEveryDaySince1601(benchmark::State& state) { readExpanded(state, bm::test::everyDayZonesIcs(20)); }
void twoThousandYearsLong(benchmark::State& state) {
    readExpanded(state, oneEvent("DTSTART;VALUE=DATE:20270105\r\nDURATION:P99999W\r\n"));
}

}  // namespace

BENCHMARK(plainEvent)->Unit(benchmark::kMillisecond);
BENCHMARK(secondlyOnDaysThatNeverCome)->Unit(benchmark::kMillisecond);
BENCHMARK(hourlyOnDaysThatNeverCome)->Unit(benchmark::kMillisecond);
BENCHMARK(fortyRulesOfEveryDaySince1601)->Unit(benchmark::kMillisecond);
BENCHMARK(twentyZonesOfEveryDaySince1601)->Unit(benchmark::kMillisecond);
BENCHMARK(twoThousandYearsLong)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
