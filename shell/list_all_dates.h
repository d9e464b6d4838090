#pragma once
#include "shell/program.h"

namespace bm {

// Offers "Check ALL dates? (y/N):" and, on Y, lists the keys of the live records among the
// first 1000 in the sorted dates window until ESC.
void listAllDates(Program& program);

}  // namespace bm
