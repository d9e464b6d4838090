/*
 * Finds files installed beside the running program through the kernel's link to its executable, so
 * neither PATH nor the working directory matters.
 */
#include "commands/program_place.h"

#include <unistd.h>

#include <climits>

namespace bm {

std::optional<std::string> besideThisProgram(std::string_view relative) {
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return std::nullopt;
    std::string path(self, static_cast<std::size_t>(length));
    // Keeps the final slash: "/usr/bin/a" with "b" gives "/usr/bin/b".
    path.resize(path.rfind('/') + 1);
    return path.append(relative);
}

}  // namespace bm
