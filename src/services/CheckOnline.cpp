/*
 * Check() settles the verdict at once when no network is reachable. Otherwise it starts a request
 * that Update() polls on every frame until it is done. Until then _onlineFlag keeps its former
 * value, so a reader that needs the fresh verdict has to wait for Checking() to turn false.
 */
#include "CheckOnline.h"

#include "platform/core/Engine.h"

namespace ovelka {

void CheckOnline::Reflect(TypeBuilder<CheckOnline>& t) {
    t.Field("_onlineFlag", &CheckOnline::_onlineFlag)
        .Method("Check", &CheckOnline::Check)
        .State("checking", &CheckOnline::Checking);
}

void CheckOnline::Start() { Check(); }

void CheckOnline::Check() {
    net::Net* network = net::Net::Of(engine());
    // A missing network service counts as offline, just like an unreachable network.
    if (!network || network->Reachability() == net::NetworkReachability::NotReachable) {
        engine().log().Info("Not Connected to Internet");
        _onlineFlag = false;
        return;
    }
    engine().log().Info("Connected to Internet");
    const std::string& url = network->ProbeUrl();
    GetRequest(url.empty() ? kDefaultProbeUrl : url);
}

void CheckOnline::GetRequest(const std::string& uri) {
    if (net::Net* network = net::Net::Of(engine())) _request = network->Get(uri);
}

void CheckOnline::Update() {
    if (!_request || !_request->IsDone()) return;
    switch (_request->Result()) {
        case net::HttpResult::Success:
            engine().log().Info(":\n Can Transfer Data");
            _onlineFlag = true;
            break;
        case net::HttpResult::ConnectionError:
            engine().log().Info(":\n Can't Transfer Data");
            _onlineFlag = false;
            break;
        default:  // an HTTP error status or a broken answer: the server is there, the verdict stands
            break;
    }
    // Releasing the finished request ends Checking() and keeps the next frame from handling the
    // same result again.
    _request.reset();
}

}  // namespace ovelka
