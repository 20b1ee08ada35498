// Net.h: what the game asks of the network: whether one is reachable at all, and one HTTP GET at a time polled
// once per frame (at the input step) without ever blocking the frame. TLS certificates are always verified.
//
//   std::shared_ptr<HttpRequest> r = net.Get(url);   // sent now; released (and cancelled) with the last handle
//   ... each frame: if (r->Result() != HttpResult::InProgress) { ... }
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/System.h"

namespace ovelka {
class Engine;
}

namespace ovelka::net {
struct Curl;
}

namespace ovelka::net {

enum class NetworkReachability : uint8_t { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
// "none", "carrier", "local"; false for anything else.
bool ParseReachability(const std::string& text, NetworkReachability& out);
const char* ReachabilityName(NetworkReachability r);

enum class HttpResult : uint8_t { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };
const char* HttpResultName(HttpResult r);

class HttpRequest {
public:
    virtual ~HttpRequest() = default;
    HttpResult Result() const { return _result; }
    bool IsDone() const { return _result != HttpResult::InProgress; }
    long ResponseCode() const { return _responseCode; }  // 0 until a status line came
    const std::string& Error() const { return _error; }   // why it failed, for the log
    const std::string& Url() const { return _url; }

protected:
    friend class Net;
    std::string _url, _error;
    long _responseCode = 0;
    HttpResult _result = HttpResult::InProgress;
};

// Reads the reachability from the operating system: an interface that is up and running and carries the default
// route. Cellular interfaces (wwan*, rmnet*, ppp*, ccmni*) count as carrier data, every other as a local network.
NetworkReachability SystemReachability();

class Net : public System {
public:
    // probeUrl: the connectivity probe's address (--probe-url); empty leaves the choice to the game.
    Net(Engine& engine, std::string probeUrl);
    ~Net() override;

    // The forced value when one is set (--reachability, input-script steps), else the operating system's.
    NetworkReachability Reachability() const;
    void ForceReachability(std::optional<NetworkReachability> forced) { _forced = forced; }

    const std::string& ProbeUrl() const { return _probeUrl; }
    void SetProbeUrl(std::string url) { _probeUrl = std::move(url); }

    // Starts a GET of url: no headers, no body, no time-out; only http and https. The request runs in the
    // background and its result is filled in at an input step. The first one loads the HTTP client; without one
    // each request fails at once (ConnectionError, with the reason).
    std::shared_ptr<HttpRequest> Get(const std::string& url);
    size_t ActiveRequests() const;

    // Frame step 1: moves the transfers on without waiting and finishes those that have completed.
    void Input() override;
    // Waits at most ms of wall-clock time for a transfer's socket to be ready; at once without transfers. A
    // headless run on a manual clock calls it between frames, so that its frames do not outrun the network.
    void Wait(int ms);

    // The net service installed in engine; null, with an error logged, when there is none.
    static Net* Of(Engine& engine);

private:
    class Transfer;
    Engine& _engine;
    const Curl* _curl = nullptr;  // loaded with the first request
    void* _multi = nullptr;       // CURLM*
    std::vector<std::weak_ptr<Transfer>> _transfers;
    std::optional<NetworkReachability> _forced;
    std::string _probeUrl;
};

}  // namespace ovelka::net
