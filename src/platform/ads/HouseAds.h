// HouseAds.h: the advertising network of desktop and headless runs: no network at all, our own house advertisement
// for the game drawn by the UI. An interstitial or rewarded ad is a full-screen card (assets/ads/HouseAd.json)
// whose close button appears after a short countdown; a rewarded card grants its reward when closed; a banner is a
// strip at the bottom of the screen (assets/ads/HouseBanner.json). Only the network's public test units fill; loads
// take a short, seeded time. Headless runs and tests drive it through the operations under "Driving".
#pragma once

#include <deque>
#include <vector>
#include <memory>
#include <optional>

#include "AdNetwork.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"

namespace ovelka {
class GameObject;
}

namespace ovelka::ads {

struct HouseAdsOptions {
    uint64_t seed = 1;
    double minLoadSeconds = 0.3;    // [Limit: >= 0] [Units: s of real time] shortest load
    double maxLoadSeconds = 1.0;    // [Limit: >= minLoadSeconds] [Units: s of real time] longest load
    double closeAfterSeconds = 3;   // [Limit: >= 0] [Units: s of real time] countdown before the close button
    std::string loadError;          // non-empty: every load fails with this text (--ads-load-error)
};

class HouseAds final : public AdNetwork {
public:
    // Units that fill: the network's public test units.
    static bool IsTestUnit(const std::string& unitId);

    HouseAds(Engine& engine, HouseAdsOptions options);
    ~HouseAds() override;

    void SetEventsOnMainThread(bool) override {}
    void Initialize(std::function<void()> onComplete) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) override;
    void LoadInterstitial(const std::string& unitId, LoadCallback<InterstitialAd> callback) override;
    void LoadRewarded(const std::string& unitId, LoadCallback<RewardedAd> callback) override;
    bool Showing() const override;  // a full-screen card is up

    // Delivers the callbacks and events that are due; counts the shown card's close button down.
    void Input() override;

    // Driving, for headless runs and tests. Each acts as the network or the player would, and its events arrive
    // at the next input step.
    void FailNextLoad(std::string error);  // the next load of any format fails with error
    void FillNextLoad();                   // the next load fills, whatever the unit or --ads-load-error
    void FailNextShow(std::string error);  // the next show fails to open full-screen content with error
    bool CloseAvailable() const;           // its close button is showing
    // The shown card, or else the banner, is clicked or paid for; false when neither is up.
    bool Click();
    bool Pay(int64_t micros, const std::string& currency);
    void Close();                          // the shown card is closed, as its close button does
    size_t PendingDeliveries() const { return _pending.size(); }

    class FullScreen;
    class Banner;

private:
    void Deliver(double delaySeconds, std::function<void()> fn);
    double LoadDelay();
    std::optional<AdError> TakeLoadError(const std::string& unitId);
    template <class Ad, class Impl>
    void Load(const std::string& unitId, LoadCallback<Ad> callback, bool rewarded);
    void Open(std::shared_ptr<FullScreen> ad);
    void CloseCard();
    GameObject* Spawn(const std::string& file, const std::string& root);
    // A part of the shown card by path below its root, active or not.
    GameObject* CardPart(const std::string& path) const;
    void SetText(const std::string& path, const std::string& text);

    Engine& _engine;
    HouseAdsOptions _options;
    Random _random;
    struct Pending {
        double due;
        std::function<void()> fn;
    };
    std::vector<Pending> _pending;  // in order of delivery
    std::vector<std::function<void()>> _due;  // scratch, kept to avoid allocating each frame
    std::deque<std::optional<AdError>> _nextLoads;  // how the next loads end, in order: an error or none (fills)
    std::optional<AdError> _nextShowError;
    std::shared_ptr<FullScreen> _shown;
    std::weak_ptr<Banner> _banner;  // the last banner that loaded
    Ref<GameObject> _card;
    double _shownAt = 0;
    int _countdownShown = -1;  // whole seconds on the countdown label, -1 once the close button shows
    int _serial = 0;           // numbers responses
};

}  // namespace ovelka::ads
