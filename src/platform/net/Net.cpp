/*
 * Answers whether a network is reachable and runs HTTP GETs through one curl multi handle. Get
 * creates a Transfer, which attaches its easy handle to the multi handle; Input then drives the
 * attached transfers and calls Finish on those curl reports as done. Net keeps only weak pointers,
 * so the caller's handle keeps a request alive, and dropping the last one takes it out of curl. An
 * easy handle has to leave the multi handle before either is cleaned up, which is why both
 * destructors detach first.
 */
#include "Net.h"

#include <ifaddrs.h>
#include <net/if.h>
#ifdef __ANDROID__
#include <SDL_system.h>
#include <jni.h>
#endif

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "Curl.h"
#include "platform/core/Engine.h"

namespace ovelka::net {

// For an unknown text, out keeps its old value.
bool ParseReachability(const std::string& text, NetworkReachability& out) {
    if (text == "none") out = NetworkReachability::NotReachable;
    else if (text == "carrier") out = NetworkReachability::ReachableViaCarrierDataNetwork;
    else if (text == "local") out = NetworkReachability::ReachableViaLocalAreaNetwork;
    else return false;
    return true;
}

// ParseReachability reads these same names back, so the two must change together. The "?" is
// reached only by a value outside the enum.
const char* ReachabilityName(NetworkReachability r) {
    switch (r) {
        case NetworkReachability::NotReachable: return "none";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "carrier";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "local";
    }
    return "?";
}

const char* HttpResultName(HttpResult r) {
    switch (r) {
        case HttpResult::InProgress: return "InProgress";
        case HttpResult::Success: return "Success";
        case HttpResult::ConnectionError: return "ConnectionError";
        case HttpResult::ProtocolError: return "ProtocolError";
        case HttpResult::DataProcessingError: return "DataProcessingError";
    }
    return "?";
}

#ifdef __ANDROID__
// The system's connectivity service, through JNI on the activity SDL runs (docs/android.md).
NetworkReachability SystemReachability() {
    JNIEnv* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    jobject activity = static_cast<jobject>(SDL_AndroidGetActivity());
    NetworkReachability result = NetworkReachability::NotReachable;
    jclass context = env->GetObjectClass(activity);
    jmethodID getService = env->GetMethodID(context, "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;");
    jstring name = env->NewStringUTF("connectivity");
    jobject manager = env->CallObjectMethod(activity, getService, name);
    if (manager) {
        jclass cm = env->GetObjectClass(manager);
        jobject network = env->CallObjectMethod(manager, env->GetMethodID(cm, "getActiveNetwork", "()Landroid/net/Network;"));
        jobject caps = network ? env->CallObjectMethod(manager, env->GetMethodID(cm, "getNetworkCapabilities",
                                                       "(Landroid/net/Network;)Landroid/net/NetworkCapabilities;"),
                                                       network)
                               : nullptr;
        if (caps) {
            jclass nc = env->GetObjectClass(caps);
            jmethodID hasCapability = env->GetMethodID(nc, "hasCapability", "(I)Z");
            jmethodID hasTransport = env->GetMethodID(nc, "hasTransport", "(I)Z");
            constexpr jint kInternet = 12, kCellular = 0;  // NET_CAPABILITY_INTERNET, TRANSPORT_CELLULAR
            // A network without the internet capability stays NotReachable. Anything that is not
            // cellular, such as Wi-Fi or Ethernet, counts as local.
            if (env->CallBooleanMethod(caps, hasCapability, kInternet))
                result = env->CallBooleanMethod(caps, hasTransport, kCellular)
                             ? NetworkReachability::ReachableViaCarrierDataNetwork
                             : NetworkReachability::ReachableViaLocalAreaNetwork;
        }
    }
    // A Java exception left pending would break the next JNI calls on this thread. If the network
    // query threw, the result is still NotReachable.
    if (env->ExceptionCheck()) env->ExceptionClear();
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(activity);
    return result;
}
#else
namespace {

// Interfaces that carry a default route, IPv4 or IPv6.
std::set<std::string> DefaultRouteInterfaces() {
    std::set<std::string> out;
    std::ifstream v4("/proc/net/route");
    std::string line;
    std::getline(v4, line);  // header
    while (std::getline(v4, line)) {
        std::istringstream f(line);
        std::string iface, destination, gateway;
        unsigned flags = 0;
        // The kernel prints these fields in hex. An all-zero destination is the default route, and
        // the lowest flag bit says the route is up: flags 0003 give 3 & 1 = 1, so the interface is
        // kept.
        if (f >> iface >> destination >> gateway >> std::hex >> flags && destination == "00000000" && (flags & 1))
            out.insert(iface);
    }
    std::ifstream v6("/proc/net/ipv6_route");
    while (std::getline(v6, line)) {
        std::istringstream f(line);
        std::string destination, prefix, source, sourcePrefix, next, metric, refs, use, flags, iface;
        // Unlike the IPv4 table this one has no header line, and the interface is the tenth field.
        // The kernel can list a default entry on lo without any IPv6 connection, so lo is left
        // out.
        if (f >> destination >> prefix >> source >> sourcePrefix >> next >> metric >> refs >> use >> flags >> iface &&
            destination == std::string(32, '0') && prefix == "00" && iface != "lo")
            out.insert(iface);
    }
    return out;
}

bool IsCellular(const std::string& name) {
    for (const char* prefix : {"wwan", "rmnet", "ppp", "ccmni"})
        if (name.starts_with(prefix)) return true;
    return false;
}

}  // namespace

NetworkReachability SystemReachability() {
    const std::set<std::string> routed = DefaultRouteInterfaces();
    if (routed.empty()) return NetworkReachability::NotReachable;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    NetworkReachability best = NetworkReachability::NotReachable;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        // IFF_UP only says the interface is switched on; IFF_RUNNING says its link works. A
        // default route can remain on an interface that has lost its link.
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK) || !routed.count(a->ifa_name))
            continue;
        // A local network wins whatever the order of the list: with wwan0 before wlan0, both
        // routed, best becomes carrier and then local. Leaving by break, not return, lets the list
        // be freed below.
        if (!IsCellular(a->ifa_name)) {
            best = NetworkReachability::ReachableViaLocalAreaNetwork;
            break;
        }
        best = NetworkReachability::ReachableViaCarrierDataNetwork;
    }
    freeifaddrs(list);
    return best;
}
#endif

// One GET and its easy handle. Without a client _curl stays null and the result is final from the
// start, so the destructor has nothing to release; otherwise the transfer is attached to the multi
// handle until Detach.
class Net::Transfer final : public HttpRequest {
public:
    // A request that failed before it was sent: no library to send it with.
    Transfer(const std::string& url, const std::string& error) {
        _url = url;
        _result = HttpResult::ConnectionError;
        _error = error;
    }
    Transfer(const Curl& curl, CURLM* multi, const std::string& url)
        : _curl(&curl), _multi(multi), _easy(curl.easy_init()) {
        _url = url;
        curl.easy_setopt(_easy, CURLOPT_URL, url.c_str());
        curl.easy_setopt(_easy, CURLOPT_HTTPGET, 1L);
        // Keeps curl from using signals, which are unsafe in a process with several threads.
        curl.easy_setopt(_easy, CURLOPT_NOSIGNAL, 1L);
        // Only web addresses, certificates checked: a captive portal's intercepted page is a connection error.
        curl.easy_setopt(_easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl.easy_setopt(_easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl.easy_setopt(_easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Without a write callback curl would print the body to standard output.
        curl.easy_setopt(_easy, CURLOPT_WRITEFUNCTION, &Transfer::Discard);
        // Input gets from curl's easy handle back to this object through the pointer stored here.
        curl.easy_setopt(_easy, CURLOPT_PRIVATE, this);
        curl.multi_add_handle(_multi, _easy);
    }
    ~Transfer() override {
        if (!_curl) return;
        Detach();
        _curl->easy_cleanup(_easy);
    }
    // May be called repeatedly: after the first call _multi is null and nothing happens. Finish,
    // ~Net and the destructor can thus all call it on the same transfer.
    void Detach() {
        if (_multi) _curl->multi_remove_handle(_multi, _easy);
        _multi = nullptr;
    }
    void Finish(CURLcode code) {
        _curl->easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &_responseCode);
        if (code == CURLE_OK) {
            // CURLE_OK only means that a response arrived, so the status decides. Redirects are
            // not followed, and a 302 counts as Success; a 404 is a ProtocolError.
            _result = _responseCode >= 400 ? HttpResult::ProtocolError : HttpResult::Success;
            if (_responseCode >= 400) _error = "HTTP status " + std::to_string(_responseCode);
        } else {
            // Failures outside these three codes, such as a failed name lookup, a refused
            // connection or a bad certificate, become ConnectionError.
            const bool data = code == CURLE_WRITE_ERROR || code == CURLE_BAD_CONTENT_ENCODING ||
                              code == CURLE_FILESIZE_EXCEEDED;
            _result = data ? HttpResult::DataProcessingError : HttpResult::ConnectionError;
            _error = _curl->easy_strerror(code);
        }
        Detach();
    }
    CURL* Easy() const { return _easy; }

private:
    // Has to report the full byte count: a smaller one makes curl stop with CURLE_WRITE_ERROR.
    static size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }
    const Curl* _curl = nullptr;
    CURLM* _multi = nullptr;
    CURL* _easy = nullptr;
};

Net::Net(Engine& engine, std::string probeUrl) : _engine(engine), _probeUrl(std::move(probeUrl)) {}

Net::~Net() {
    // Callers may hold requests longer than the service lives. Once detached, such a request frees
    // only its own easy handle later.
    for (auto& weak : _transfers)
        if (auto t = weak.lock()) t->Detach();
    if (_multi) _curl->multi_cleanup(static_cast<CURLM*>(_multi));
}

NetworkReachability Net::Reachability() const { return _forced ? *_forced : SystemReachability(); }

std::shared_ptr<HttpRequest> Net::Get(const std::string& url) {
    if (!_multi) {
        std::string error;
        _curl = LoadCurl(error);
        // This request is already finished and stays out of _transfers, so a non-empty list means
        // that the library is loaded.
        if (!_curl) return std::make_shared<Transfer>(url, "no HTTP client: " + error);
        _multi = _curl->multi_init();
    }
    auto t = std::make_shared<Transfer>(*_curl, static_cast<CURLM*>(_multi), url);
    _transfers.push_back(t);
    return t;
}

// A released request stops counting at once, though its entry stays in the list until Input
// removes it.
size_t Net::ActiveRequests() const {
    return size_t(std::count_if(_transfers.begin(), _transfers.end(), [](auto& w) { return !w.expired(); }));
}

void Net::Input() {
    if (_transfers.empty()) return;
    CURLM* multi = static_cast<CURLM*>(_multi);
    int running = 0;
    _curl->multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = _curl->multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        // The pointer is still good: a released transfer left the multi handle in its destructor,
        // and its messages went with it.
        _curl->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        // Finish detaches the handle, which invalidates msg, so the code is passed by value and
        // msg is not read again.
        if (t) t->Finish(msg->data.result);
    }
    // Released requests and finished ones leave the list.
    std::erase_if(_transfers, [](const std::weak_ptr<Transfer>& w) {
        auto t = w.lock();
        return !t || t->IsDone();
    });
}

void Net::Wait(int ms) {
    // multi_poll sleeps for the whole time even with no sockets to watch, and _curl is null before
    // the first Get; the check covers both.
    if (!_transfers.empty()) _curl->multi_poll(static_cast<CURLM*>(_multi), nullptr, 0, ms, nullptr);
}

Net* Net::Of(Engine& engine) {
    Net* n = engine.Get<Net>();
    if (!n) engine.log().Error("net: no Net service is installed in this engine; nothing is fetched");
    return n;
}

}  // namespace ovelka::net
