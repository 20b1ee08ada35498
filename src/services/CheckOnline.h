// CheckOnline.h: on the first frame, asks whether any network is reachable and, if one is, fetches the probe page
// once; keeps the verdict in _onlineFlag. Check() runs the same test again (the popup's retry).
#pragma once

#include <memory>

#include "platform/core/TypeBuilder.h"
#include "platform/net/Net.h"

namespace ovelka {

class CheckOnline : public Behaviour {
public:
    static void Reflect(TypeBuilder<CheckOnline>& t);

    // The probe address when --probe-url gives none: a public page that is always reachable, over HTTPS.
    static constexpr const char* kDefaultProbeUrl = "https://connectivitycheck.gstatic.com/generate_204";

    void Start() override;
    void Update() override;
    void OnDisable() override { _request.reset(); }

    // The reachability test and, when a network is reachable, the probe.
    void Check();
    // A probe is under way.
    bool Checking() const { return bool(_request); }

    bool _onlineFlag = true;  // the verdict: true = online

private:
    void GetRequest(const std::string& uri);
    std::shared_ptr<net::HttpRequest> _request;  // the probe under way, released with the behaviour
};

}  // namespace ovelka
