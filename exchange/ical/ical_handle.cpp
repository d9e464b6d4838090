/*
 * Serialises a component through libical's _r call, whose buffer belongs to the caller and is
 * freed after copying.
 */
#include "exchange/ical/ical_handle.h"

#include <new>

namespace bm {

std::string icalText(icalcomponent* component) {
    char* text = icalcomponent_as_ical_string_r(component);
    if (text == nullptr) throw std::bad_alloc();
    std::string result(text);
    icalmemory_free_buffer(text);
    return result;
}

}  // namespace bm
