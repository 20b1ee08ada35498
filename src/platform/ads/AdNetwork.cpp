/*
 * Looks the network up anew on each call, so callers must handle null every time.
 */
#include "AdNetwork.h"

#include "platform/core/Engine.h"

namespace ovelka::ads {

AdNetwork* AdNetwork::Of(Engine& engine) {
    AdNetwork* n = engine.Get<AdNetwork>();
    if (!n) engine.log().Error("ads: no AdNetwork is installed in this engine; no ad loads");
    return n;
}

}  // namespace ovelka::ads
