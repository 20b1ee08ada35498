/*
 * Lets an input script act as the player, the network or the system by registering the "ads",
 * "network" and "app" drivers with the input system. A driver gets one step's words, calls the
 * matching service at once and returns an error text; an empty string means the step was carried
 * out. The drivers hold bare pointers and references, so the ads, network, engine and window must
 * outlive their use.
 */
#include "ServiceSteps.h"

#include <string>
#include <vector>

#include "Window.h"
#include "platform/ads/HouseAds.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/net/Net.h"

namespace ovelka::app {

void DriveServicesFromScripts(input::InputSystem& input, ads::HouseAds* ads, net::Net* network) {
    // The script's reader has checked the words: each step has the values its verb needs.
    if (ads)
        input.SetServiceDriver("ads", [ads](const std::vector<std::string>& w) -> std::string {
            const std::string& verb = w[0];
            if (verb == "next-load" && w[1] == "ok") {
                ads->FillNextLoad();
            } else if (verb == "next-load") {
                ads->FailNextLoad(w[2]);
            } else if (verb == "next-show") {
                ads->FailNextShow(w[2]);
            } else if (verb == "click" || verb == "pay") {
                // The amount is parsed as a whole number and the currency stays text: pay 990000
                // EUR calls Pay(990000, "EUR").
                const bool taken = verb == "click" ? ads->Click() : ads->Pay(std::stoll(w[1]), w[2]);
                if (!taken) return "no ad or banner is up to " + verb;
            } else if (verb == "close") {
                if (!ads->Showing()) return "no full-screen ad is up to close";
                ads->Close();
            }
            return "";
        });
    if (network)
        input.SetServiceDriver("network", [network](const std::vector<std::string>& w) -> std::string {
            net::NetworkReachability forced;
            // A word that ParseReachability does not know lifts the forced state.
            if (net::ParseReachability(w[0], forced)) network->ForceReachability(forced);
            else network->ForceReachability(std::nullopt);  // "system"
            return "";
        });
}

void DriveAppFromScripts(input::InputSystem& input, Engine& engine, Window* window) {
    input.SetServiceDriver("app", [&engine, window](const std::vector<std::string>& w) -> std::string {
        if (w[0] == "context-lost") {
            if (!window) return "a run without a window has no graphics context to lose";
            window->RequestContextLoss();  // the runner builds the graphics again after this frame
        } else {
            // Only "background" pauses; "foreground" compares false and lifts this one pause
            // reason.
            engine.SetPaused(PauseReason::Background, w[0] == "background");
        }
        return "";
    });
}

}  // namespace ovelka::app
