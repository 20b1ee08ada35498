// AdMobAdsManager.h: talks to the advertising network: initialises it on the first frame, keeps at most one banner
// view, one interstitial and one rewarded ad, shows them on request and logs every ad event. An interstitial pauses
// game time while it is up, is loaded again after every showing and runs the close action when it closes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

class AdMobAdsManager : public Behaviour {
public:
    static void Reflect(TypeBuilder<AdMobAdsManager>& t);

    // Class-wide; nothing sets or reads it (callers search the scene).
    static inline Ref<AdMobAdsManager> Instance;

    void Start() override;

    void CreateBannerView();
    void ShowBannerAd();
    void DestroyBannerAd();
    void LoadInterstitialAd();
    void ShowInterstitialAd();
    void LoadRewardedAd();
    void ShowRewardedAd();
    // Runs after every later interstitial close, until replaced.
    void SetADCloseAction(std::function<void()> closeAction) { _adCloseAction = std::move(closeAction); }

    // An interstitial is held and the network can show it.
    bool InterstitialReady() const;
    bool HasBannerView() const { return bool(_bannerView); }
    bool HasInterstitialAd() const { return bool(_interstitialAd); }
    bool HasRewardedAd() const { return bool(_rewardedAd); }

    // A failed interstitial load is tried again after this long, doubling up to the longest.
    static constexpr int kFirstRetryMs = 30'000;
    static constexpr int kLongestRetryMs = 300'000;

private:
    std::string GetBannerID() const { return _testMode ? _testBannerID : BannerID; }
    std::string GetInterstitialID() const { return _testMode ? _testInterstitialID : InterstitialID; }
    std::string GetRewardedID() const { return _testMode ? _testRewardedID : RewardedID; }
    std::string GetNativeID() const { return _testMode ? _testNativeID : NativeID; }
    ads::AdNetwork* Network();  // the installed network, found at first use
    void ListenToAdEvents();
    void RegisterEventHandlers(ads::InterstitialAd& interstitialAd);
    void RegisterReloadHandler(ads::InterstitialAd& interstitialAd);
    void RegisterEventHandlers(ads::RewardedAd& ad);
    void Info(const std::string& text);
    void Error(const std::string& text);
    static RealtimeSequence RetryInterstitialLoad(Engine& engine, Ref<AdMobAdsManager> self, int afterMs);

    bool _testMode = true;  // the public test units instead of the real ones
    // Real AD IDs
    std::string AppID;  // read by nothing
    std::string BannerID;
    std::string InterstitialID;
    std::string RewardedID;
    std::string NativeID;  // no native ad is ever requested
    // Test AD IDs
    std::string _testBannerID = "ca-app-pub-3940256099942544/6300978111";
    std::string _testInterstitialID = "ca-app-pub-3940256099942544/1033173712";
    std::string _testRewardedID = "ca-app-pub-3940256099942544/5224354917";
    std::string _testNativeID = "ca-app-pub-3940256099942544/2247696110";

    std::shared_ptr<ads::BannerView> _bannerView;
    std::shared_ptr<ads::InterstitialAd> _interstitialAd;
    std::shared_ptr<ads::RewardedAd> _rewardedAd;
    std::function<void()> _adCloseAction;

    ads::AdNetwork* _network = nullptr;
    int _retryMs = kFirstRetryMs;  // wait before the next retry of a failed interstitial load
    int _loadSerial = 0;           // numbers interstitial loads, so only the latest one's answer counts
};

}  // namespace ovelka
