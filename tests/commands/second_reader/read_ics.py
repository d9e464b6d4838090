# Reads a .ics file with Python's icalendar and prints what it found, one field a line
# separated by US (0x1f), one event a record ended by RS (0x1e): the calendar's VERSION and
# PRODID first, then per event UID, the type and value of DTSTART and DTEND, SUMMARY,
# DESCRIPTION ("<none>" when the event has none) and DTSTAMP.
import sys

import icalendar

calendar = icalendar.Calendar.from_ical(open(sys.argv[1], "rb").read())
records = [[str(calendar["VERSION"]), str(calendar["PRODID"])]]
for event in calendar.walk("VEVENT"):
    start, end = event["DTSTART"].dt, event["DTEND"].dt
    records.append([str(event["UID"]), type(start).__name__, start.isoformat(), type(end).__name__,
                    end.isoformat(), str(event["SUMMARY"]), str(event.get("DESCRIPTION", "<none>")),
                    event["DTSTAMP"].dt.isoformat()])
sys.stdout.write("".join("\x1f".join(fields) + "\x1e" for fields in records))
