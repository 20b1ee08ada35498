/*
 * Serves HTTP connections on a loopback port from one background thread, so a test can change the
 * behaviour while its client is at work. The setters only store atomics, which the poll loop reads
 * as a request arrives, so a change affects later requests and not connections already answered.
 * The constructor opens the descriptors before it starts the thread, and the destructor wakes and
 * joins the thread before it closes them.
 */
#include "LocalServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace ovelka::test {

namespace {

// Port 0 lets the kernel pick a free port, which getsockname then reads back. The caller owns the
// returned socket.
int BindLoopback(int& port) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) throw std::runtime_error("bind 127.0.0.1");
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return s;
}

}  // namespace

LocalServer::LocalServer() {
    _listen = BindLoopback(_port);
    listen(_listen, 16);
    if (pipe(_wake) != 0) throw std::runtime_error("pipe");
    _thread = std::thread([this] { Serve(); });
}

LocalServer::~LocalServer() {
    (void)!write(_wake[1], "x", 1);
    _thread.join();
    close(_listen);
    close(_wake[0]);
    close(_wake[1]);
}

void LocalServer::Answer(int status) {
    // Stored before the mode, so a request that sees the new mode also sees its status.
    _status = status;
    _mode = Mode::Answer;
}
void LocalServer::Hang() { _mode = Mode::Hang; }
void LocalServer::CloseAfter(int ms) {
    _delayMs = ms;
    _mode = Mode::CloseAfter;
}

std::string LocalServer::Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/probe"; }

std::string LocalServer::RefusedUrl() {
    int port = 0;
    close(BindLoopback(port));  // bound and closed: nothing listens there now
    return "http://127.0.0.1:" + std::to_string(port) + "/probe";
}

void LocalServer::Serve() {
    struct Client {
        int fd;
        std::chrono::steady_clock::time_point closeAt;
        bool answered;
    };
    std::vector<Client> clients;
    for (;;) {
        std::vector<pollfd> fds{{_wake[0], POLLIN, 0}, {_listen, POLLIN, 0}};
        for (auto& c : clients) fds.push_back({c.fd, POLLIN, 0});
        // The 10 ms timeout lets a delayed close fall due even when no descriptor has news.
        poll(fds.data(), fds.size(), 10);
        if (fds[0].revents) break;
        // A client accepted below has no entry in fds yet: with 3 clients polled, fds holds 5
        // entries and index 2 + 3 would be past the end. It is looked at in the next round.
        const size_t polled = clients.size();
        if (fds[1].revents & POLLIN) {
            const int fd = accept4(_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) clients.push_back({fd, {}, false});
        }
        const auto now = std::chrono::steady_clock::now();
        for (size_t i = 0; i < polled; ++i) {
            Client& c = clients[i];
            if (!c.answered && (fds[2 + i].revents & POLLIN)) {
                char buf[4096];
                c.answered = true;
                if (read(c.fd, buf, sizeof buf) <= 0) {  // gone before asking
                    c.closeAt = now;
                    continue;
                }
                // Counted before the reply goes out, so a client that has its answer finds the
                // request in the count.
                ++_requests;
                const Mode mode = _mode;
                if (mode == Mode::Answer) {
                    const std::string reply = "HTTP/1.1 " + std::to_string(_status.load()) +
                                              " Test\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
                    (void)!write(c.fd, reply.data(), reply.size());
                    c.closeAt = now;
                } else if (mode == Mode::CloseAfter) {
                    c.closeAt = now + std::chrono::milliseconds(_delayMs.load());
                } else {
                    // Never falls due, so the connection stays open until the loop ends.
                    c.closeAt = std::chrono::steady_clock::time_point::max();
                }
            }
        }
        std::erase_if(clients, [&](const Client& c) {
            if (!c.answered || c.closeAt > now) return false;
            close(c.fd);
            return true;
        });
    }
    for (auto& c : clients) close(c.fd);
}

}  // namespace ovelka::test
