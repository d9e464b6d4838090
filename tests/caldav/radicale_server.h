#pragma once
// A Radicale CalDAV server for one test: on 127.0.0.1 on a free port, its storage and
// configuration in the test's own folder, one empty calendar collection unless it is to start
// as a fresh server without any, anyone let in unless users are given; or started by a shell
// command of the test's own (a set-up as a user would make it). It is stopped by
// its process id when the object goes, whatever the test's outcome, and dies with the
// test program should that end first.

#include <functional>
#include <string>
#include <sys/types.h>

namespace bm::test {

struct RadicaleSetUp {
    bool withCollection = true;
    std::string users;  // "name:password" lines (htpasswd, plain); none: no authentication
    // When given, in place of the above: for the port to serve on, writes what its command
    // reads and returns the shell command that runs Radicale in the foreground.
    std::function<std::string(int port)> command;
};

class RadicaleServer {
public:
    explicit RadicaleServer(std::string folder, RadicaleSetUp setUp = {});
    ~RadicaleServer();
    RadicaleServer(const RadicaleServer&) = delete;
    RadicaleServer& operator=(const RadicaleServer&) = delete;

    // Empty when it answers; otherwise why it does not.
    const std::string& failure() const { return failure_; }
    // The calendar collection, http://127.0.0.1:PORT/brindlemark/calendar/.
    std::string calendarUrl() const;
    // The server's address, http://127.0.0.1:PORT/.
    std::string rootUrl() const;
    int port() const { return port_; }
    // The folder holding the collection's items, one .ics file each.
    std::string collectionFolder() const;

private:
    bool startOn(int port);
    // The shell command that runs the server on `port`, its configuration written.
    std::string commandFor(int port) const;
    void stop();

    std::string folder_;
    RadicaleSetUp setUp_;
    std::string failure_;
    int port_ = 0;
    pid_t pid_ = -1;
};

}  // namespace bm::test
