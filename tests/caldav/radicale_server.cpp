/*
 * Runs a Radicale server as a child process for as long as the object lives. The constructor lays
 * out the storage and users, then tries up to three ports; each try writes a configuration for its
 * port, forks a shell that runs the server, and polls until a connection is accepted or the child
 * ends. port_, pid_ and failure_ describe the latest try. A failed start does not throw, so
 * callers check failure() before they use the URLs.
 */
#include "radicale_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace bm::test {

namespace {

// Used both for the URL and for the folder in the storage, so that the two name the same
// collection.
constexpr const char* kCalendarPath = "brindlemark/calendar";

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port nobody listens on now: the kernel's choice for a socket bound to port 0.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    // Stays 0 when no port could be had.
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

// An accepted connection is enough; no HTTP request is sent.
bool answers(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(port);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

}  // namespace

RadicaleServer::RadicaleServer(std::string folder, RadicaleSetUp setUp)
    : folder_(std::move(folder)), setUp_(std::move(setUp)) {
    // With a command of the test's own, withCollection and users have no effect.
    if (!setUp_.command) {
        // The collection exists before the server starts: a folder with Radicale's properties.
        if (setUp_.withCollection) writeText(collectionFolder() + "/.Radicale.props", R"({"tag": "VCALENDAR"})");
        if (!setUp_.users.empty()) writeText(folder_ + "/users", setUp_.users);
    }
    // Another program can take the port between freePort() closing its socket and the server
    // binding it, so a failed start is tried again on a new port.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (startOn(freePort())) return;
    }
}

RadicaleServer::~RadicaleServer() { stop(); }

std::string RadicaleServer::calendarUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + kCalendarPath + "/";
}

std::string RadicaleServer::rootUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

std::string RadicaleServer::collectionFolder() const {
    return folder_ + "/storage/collection-root/" + kCalendarPath;
}

std::string RadicaleServer::commandFor(int port) const {
    if (setUp_.command) return setUp_.command(port);
    const std::string config = folder_ + "/radicale.conf";
    const std::string auth = setUp_.users.empty() ? "type = none\n"
                                                  : "type = htpasswd\nhtpasswd_filename = " + folder_ +
                                                        "/users\nhtpasswd_encryption = plain\n";
    writeText(config, "[server]\nhosts = 127.0.0.1:" + std::to_string(port) + "\n[auth]\n" + auth +
                          "[storage]\nfilesystem_folder = " + folder_ + "/storage\n[logging]\nlevel = warning\n");
    // exec puts the server in the shell's place under the same process id, so the signals sent to
    // pid_ reach Radicale itself.
    return "exec radicale --config '" + config + "'";
}

bool RadicaleServer::startOn(int port) {
    port_ = port;
    // Done before the fork, so a command of the test's own writes its files and reports its
    // failures in the test process, and the child has little left to do but start the shell.
    const std::string command = commandFor(port);
    std::filesystem::create_directories(folder_);
    const std::string log = folder_ + "/radicale.log";
    // Taken before the fork, for the child to compare with.
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        // The server goes when the test program goes, even when that one is killed.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the test program ended before prctl() took effect, no death signal would come; a
        // changed parent shows that, and the child leaves.
        if (::getppid() != parent) ::_exit(127);
        // Appending keeps the output of an earlier try in the log.
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Waits for it to answer, or to end (a port taken meanwhile, or no radicale at all).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // WNOHANG gives 0 while the child runs. Once it is reaped its id may be reused, so pid_ is
        // reset to keep stop() from signalling a stranger. The status in the message is the raw
        // wait status: an exit with 127, the shell's code for a command not found, reads as 32512
        // (127 * 256).
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            failure_ = "radicale ended at start (status " + std::to_string(status) + "); see " + log;
            return false;
        }
        if (answers(port)) {
            failure_.clear();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    failure_ = "radicale did not answer on port " + std::to_string(port) + " within 30 s";
    stop();
    return false;
}

void RadicaleServer::stop() {
    // Nothing is running before a start or after the child was reaped. The check is needed, since
    // kill() with -1 would signal every process it may.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // The server has ten seconds to end by itself before it is killed; either way it is reaped
    // here, so no zombie is left.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
}

}  // namespace bm::test
