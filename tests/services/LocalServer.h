// LocalServer.h: an HTTP server on 127.0.0.1 for the connectivity tests, on a port of its own. Each test picks what
// it does with every request: answer with a status, hang without a word, or close the connection after a delay.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ovelka::test {

class LocalServer {
public:
    enum class Mode { Answer, Hang, CloseAfter };

    LocalServer();
    ~LocalServer();

    void Answer(int status);      // reply with this status and a short body
    void Hang();                  // read the request, never reply
    void CloseAfter(int ms);      // read the request, wait ms, close without a reply

    std::string Url() const;      // http://127.0.0.1:PORT/probe
    int Requests() const { return _requests; }
    // A 127.0.0.1 address where nothing listens: connections are refused.
    static std::string RefusedUrl();

private:
    void Serve();
    int _listen = -1, _wake[2] = {-1, -1};
    int _port = 0;
    std::atomic<Mode> _mode{Mode::Answer};
    std::atomic<int> _status{200}, _delayMs{0}, _requests{0};
    std::thread _thread;
};

}  // namespace ovelka::test
