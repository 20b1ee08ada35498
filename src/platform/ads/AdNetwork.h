// AdNetwork.h: the advertising SDK as the game sees it: initialisation, banner views, interstitial and rewarded
// loads, can-show, show, destroy, response and error texts, and the ad events. Every callback and event is
// delivered on the main thread, between frames (at the input step).
//
//   network.LoadInterstitial(unitId, [](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {...});
//   ad->OnAdFullScreenContentClosed += [] { ... };   // handlers run in the order they were added
//   if (ad->CanShowAd()) ad->Show();
//
// Backends: HouseAds (desktop and headless, our own full-screen card), AndroidAds (the platform SDK through JNI,
// built on Android only, made by MakeAndroidAds(); docs/android.md).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/System.h"

namespace ovelka {
class Engine;
}

namespace ovelka::ads {

struct AdError {
    std::string message;
    const std::string& ToString() const { return message; }
};
struct ResponseInfo {
    std::string text;
    const std::string& ToString() const { return text; }
};
struct AdValue {
    int64_t Value = 0;  // in micros of the currency
    std::string CurrencyCode;
};
struct Reward {
    std::string Type;
    double Amount = 0;
};
struct AdSize {
    int width = 320, height = 50;  // density-independent pixels
    static AdSize Banner() { return {320, 50}; }
};
enum class AdPosition : uint8_t { Top, Bottom };

// Handlers of one ad event, run in the order they were added.
template <class... A>
class AdEvent {
public:
    AdEvent& operator+=(std::function<void(A...)> handler) {
        _handlers.push_back(std::move(handler));
        return *this;
    }
    void Invoke(A... args) const {
        for (size_t i = 0; i < _handlers.size(); ++i) _handlers[i](args...);
    }
    size_t Count() const { return _handlers.size(); }

private:
    std::vector<std::function<void(A...)>> _handlers;
};

// The events an interstitial or a rewarded ad raises while it is shown.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual bool CanShowAd() const = 0;
    virtual void Destroy() = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;

    AdEvent<AdValue> OnAdPaid;
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdClicked;
    AdEvent<> OnAdFullScreenContentOpened;
    AdEvent<> OnAdFullScreenContentClosed;
    AdEvent<AdError> OnAdFullScreenContentFailed;
};

class InterstitialAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
public:
    // onReward runs when the user has earned the reward.
    virtual void Show(std::function<void(Reward)> onReward) = 0;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    // Loads an ad into the view; the view shows itself once it has one.
    virtual void LoadAd() = 0;
    virtual void Destroy() = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;

    AdEvent<> OnBannerAdLoaded;
    AdEvent<AdError> OnBannerAdLoadFailed;
    AdEvent<AdValue> OnAdPaid;
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdClicked;
    AdEvent<> OnAdFullScreenContentOpened;
    AdEvent<> OnAdFullScreenContentClosed;
};

template <class Ad>
using LoadCallback = std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)>;

class AdNetwork : public System {
public:
    // Asks for every callback and event on the main thread; ours always are, the Android bridge queues them.
    virtual void SetEventsOnMainThread(bool on) = 0;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual void LoadInterstitial(const std::string& unitId, LoadCallback<InterstitialAd> callback) = 0;
    virtual void LoadRewarded(const std::string& unitId, LoadCallback<RewardedAd> callback) = 0;
    // An interstitial or rewarded ad is on screen, until it closes or fails to open. It is modal: the game's
    // pause keys leave it alone.
    virtual bool Showing() const = 0;

    // The network installed in engine; null, with an error logged, when there is none.
    static AdNetwork* Of(Engine& engine);
};

}  // namespace ovelka::ads
