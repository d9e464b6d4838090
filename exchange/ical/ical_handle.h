#pragma once
// Owning handles for libical's components, and their text.

#include <libical/ical.h>

#include <memory>
#include <string>

namespace bm {

struct IcalComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using IcalComponentPtr = std::unique_ptr<icalcomponent, IcalComponentFree>;

// The component as RFC 5545 text: CR LF line ends, long lines folded, text escaped.
std::string icalText(icalcomponent* component);

}  // namespace bm
