/*
 * Loads and shows banner, interstitial and rewarded ads through the ad network and logs what
 * happens to them. Start() initialises the network, and its callback begins the first interstitial
 * load; from then on interstitials keep themselves stocked, as a failed load is retried with
 * growing delays and a closed or failed show starts a new load. Banners and rewarded ads are
 * loaded only on request. An interstitial stops game time while it is up, and its closed and
 * failed events start it again.
 */
#include "AdMobAdsManager.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace ovelka {

namespace {
std::string PaidLine(const char* what, const ads::AdValue& v) {
    return std::string(what) + " paid " + std::to_string(v.Value) + " " + v.CurrencyCode + ".";
}
// The SDK's reward amount is a double; whole amounts print without decimals.
std::string AmountText(double amount) {
    std::string s = std::to_string(amount);
    // 10 prints as "10.000000", loses its zeros to become "10." and then the point; 2.5 stops at
    // "2.5". For 0 the search stops at the point, so "0" is left.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

void AdMobAdsManager::Reflect(TypeBuilder<AdMobAdsManager>& t) {
    t.Field("_testMode", &AdMobAdsManager::_testMode)
        .Field("AppID", &AdMobAdsManager::AppID)
        .Field("BannerID", &AdMobAdsManager::BannerID)
        .Field("InterstitialID", &AdMobAdsManager::InterstitialID)
        .Field("RewardedID", &AdMobAdsManager::RewardedID)
        .Field("NativeID", &AdMobAdsManager::NativeID)
        .Field("_testBannerID", &AdMobAdsManager::_testBannerID)
        .Field("_testInterstitialID", &AdMobAdsManager::_testInterstitialID)
        .Field("_testRewardedID", &AdMobAdsManager::_testRewardedID)
        .Field("_testNativeID", &AdMobAdsManager::_testNativeID)
        .Method("CreateBannerView", &AdMobAdsManager::CreateBannerView)
        .Method("ShowBannerAd", &AdMobAdsManager::ShowBannerAd)
        .Method("DestroyBannerAd", &AdMobAdsManager::DestroyBannerAd)
        .Method("LoadInterstitialAd", &AdMobAdsManager::LoadInterstitialAd)
        .Method("ShowInterstitialAd", &AdMobAdsManager::ShowInterstitialAd)
        .Method("LoadRewardedAd", &AdMobAdsManager::LoadRewardedAd)
        .Method("ShowRewardedAd", &AdMobAdsManager::ShowRewardedAd)
        .State("interstitialReady", &AdMobAdsManager::InterstitialReady)
        .State("hasBannerView", &AdMobAdsManager::HasBannerView)
        .State("hasInterstitialAd", &AdMobAdsManager::HasInterstitialAd)
        .State("hasRewardedAd", &AdMobAdsManager::HasRewardedAd);
}

void AdMobAdsManager::Info(const std::string& text) { engine().log().Info(text); }
void AdMobAdsManager::Error(const std::string& text) { engine().log().Error(text); }

// Looked up on first use and kept. While the result is null, each call looks again, so callers
// have to test it.
ads::AdNetwork* AdMobAdsManager::Network() {
    if (!_network) _network = ads::AdNetwork::Of(engine());
    return _network;
}

void AdMobAdsManager::Start() {
    if (!Network()) return;
    // The callbacks below change ad pointers, the retry delay and the time scale without locks, so
    // they have to arrive on the main thread.
    _network->SetEventsOnMainThread(true);
    // Every callback holds a handle: one that arrives after the scene has gone is dropped.
    Ref<AdMobAdsManager> self = this;
    _network->Initialize([self] {
        if (!self) return;
        self->Info("Ads Initialised");
        // Loading waits for this callback, so no interstitial is requested by Start() before the
        // network is initialised.
        self->LoadInterstitialAd();
    });
}

void AdMobAdsManager::CreateBannerView() {
    Info("Creating banner view");
    // Only one banner view is held at a time; the old one is destroyed before its replacement is
    // made.
    if (_bannerView) DestroyBannerAd();
    if (!Network()) return;
    _bannerView = _network->CreateBannerView(GetBannerID(), ads::AdSize::Banner(), ads::AdPosition::Bottom);
    ListenToAdEvents();
}

void AdMobAdsManager::ShowBannerAd() {
    if (!_bannerView) CreateBannerView();
    Info("Loading banner ad.");
    // Still null when there is no ad network, in which case nothing is loaded.
    if (_bannerView) _bannerView->LoadAd();
}

void AdMobAdsManager::DestroyBannerAd() {
    // Lets callers destroy without checking whether a banner exists.
    if (!_bannerView) return;
    Info("Destroying banner view.");
    _bannerView->Destroy();
    _bannerView.reset();
}

void AdMobAdsManager::LoadInterstitialAd() {
    // The held ad is given up before the new request, so until the load succeeds
    // InterstitialReady() is false.
    if (_interstitialAd) {
        _interstitialAd->Destroy();
        _interstitialAd.reset();
    }
    Info("Loading the interstitial ad.");
    if (!Network()) return;
    Ref<AdMobAdsManager> self = this;
    // Numbers this request so that its callback can tell whether it is still the latest. If load 1
    // fails after load 2 has begun, 1 no longer equals _loadSerial and no retry is started for it.
    const int serial = ++_loadSerial;
    _network->LoadInterstitial(GetInterstitialID(), [self, serial](std::shared_ptr<ads::InterstitialAd> ad,
                                                                   std::optional<ads::AdError> error) {
        if (!self) return;
        if (error || !ad) {
            self->Error("interstitial ad failed to load an ad with error : " + (error ? error->ToString() : ""));
            // Retried later, unless a newer load has been asked for meanwhile.
            if (serial == self->_loadSerial) {
                RetryInterstitialLoad(self->engine(), self, self->_retryMs);
                // The delay just used is doubled for the next failure, up to kLongestRetryMs: a
                // first delay d is followed by 2d, then 4d.
                self->_retryMs = std::min(self->_retryMs * 2, kLongestRetryMs);
            }
            return;
        }
        self->Info("Interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
        // A success ends the run of failures, so the next one starts again from the shortest
        // delay.
        self->_retryMs = kFirstRetryMs;
        self->_interstitialAd = ad;
        self->RegisterEventHandlers(*ad);
        // Both registrations add to the closed and failed events: the first restores game time,
        // the second fetches the next ad.
        self->RegisterReloadHandler(*ad);
    });
}

// Waits, then loads again only if the manager still exists, no other load has begun and no ad has
// arrived meanwhile. The handle is passed by value so that the coroutine keeps its own copy across
// the wait.
RealtimeSequence AdMobAdsManager::RetryInterstitialLoad(Engine&, Ref<AdMobAdsManager> self, int afterMs) {
    const int serial = self->_loadSerial;
    co_await WaitMs(afterMs);
    if (self && serial == self->_loadSerial && !self->_interstitialAd) self->LoadInterstitialAd();
}

void AdMobAdsManager::ShowInterstitialAd() {
    if (_interstitialAd && _interstitialAd->CanShowAd()) {
        Info("Showing interstitial ad.");
        _interstitialAd->Show();
        // Game time stands still behind the ad. The closed and failed handlers in
        // RegisterEventHandlers() set it back to 1, so both must keep doing so or the game stays
        // frozen.
        engine().time().SetTimeScale(0);
        return;
    }
    Error("Interstitial ad is not ready yet.");
}

bool AdMobAdsManager::InterstitialReady() const { return _interstitialAd && _interstitialAd->CanShowAd(); }

// Unlike the interstitial, a failed load is only logged; another attempt needs another call.
void AdMobAdsManager::LoadRewardedAd() {
    if (_rewardedAd) {
        _rewardedAd->Destroy();
        _rewardedAd.reset();
    }
    Info("Loading the rewarded ad.");
    if (!Network()) return;
    Ref<AdMobAdsManager> self = this;
    _network->LoadRewarded(GetRewardedID(), [self](std::shared_ptr<ads::RewardedAd> ad,
                                                   std::optional<ads::AdError> error) {
        if (!self) return;
        if (error || !ad) {
            self->Error("Rewarded ad failed to load an ad with error : " + (error ? error->ToString() : ""));
            return;
        }
        self->Info("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
        self->_rewardedAd = ad;
        self->RegisterEventHandlers(*ad);
    });
}

void AdMobAdsManager::ShowRewardedAd() {
    // Returns without a message when no ad is ready; hasRewardedAd and the log of the load tell a
    // caller more.
    if (!_rewardedAd || !_rewardedAd->CanShowAd()) return;
    Ref<AdMobAdsManager> self = this;
    // Earning the reward is only logged here; nothing is granted to the player by this callback.
    _rewardedAd->Show([self](ads::Reward reward) {
        if (self)
            self->Info("Rewarded ad rewarded the user. Type: " + reward.Type + ", amount: " +
                       AmountText(reward.Amount) + ".");
    });
}

// Needs a banner view to exist, as it is dereferenced at once; CreateBannerView() calls it right
// after making one. Subscriptions belong to that view, so each new view has to be wired again.
void AdMobAdsManager::ListenToAdEvents() {
    Ref<AdMobAdsManager> self = this;
    ads::BannerView& view = *_bannerView;
    view.OnBannerAdLoaded += [self, &view] {
        if (self) self->Info("Banner view loaded an ad with response : " + view.GetResponseInfo().ToString());
    };
    view.OnBannerAdLoadFailed += [self](ads::AdError error) {
        if (self) self->Error("Banner view failed to load an ad with error : " + error.ToString());
    };
    view.OnAdPaid += [self](ads::AdValue v) {
        if (self) self->Info(PaidLine("Banner view", v));
    };
    view.OnAdImpressionRecorded += [self] {
        if (self) self->Info("Banner view recorded an impression.");
    };
    view.OnAdClicked += [self] {
        if (self) self->Info("Banner view was clicked.");
    };
    view.OnAdFullScreenContentOpened += [self] {
        if (self) self->Info("Banner view full screen content opened.");
    };
    view.OnAdFullScreenContentClosed += [self] {
        if (self) self->Info("Banner view full screen content closed.");
    };
}

void AdMobAdsManager::RegisterEventHandlers(ads::InterstitialAd& interstitialAd) {
    Ref<AdMobAdsManager> self = this;
    ads::InterstitialAd* ad = &interstitialAd;  // events are raised on the ad itself, so it is alive in them
    ad->OnAdPaid += [self](ads::AdValue v) {
        if (self) self->Info(PaidLine("Interstitial ad", v));
    };
    ad->OnAdImpressionRecorded += [self] {
        if (self) self->Info("Interstitial ad recorded an impression.");
    };
    ad->OnAdClicked += [self] {
        if (self) self->Info("Interstitial ad was clicked.");
    };
    ad->OnAdFullScreenContentOpened += [self] {
        if (self) self->Info("Interstitial ad full screen content opened.");
    };
    ad->OnAdFullScreenContentClosed += [self, ad] {
        if (!self) return;
        // Time runs again before the close action is called, so that action may rely on a moving
        // clock. The ad is destroyed only after the action has returned.
        self->engine().time().SetTimeScale(1);
        if (self->_adCloseAction) self->_adCloseAction();
        ad->Destroy();
        self->Info("Interstitial ad full screen content closed.");
    };
    ad->OnAdFullScreenContentFailed += [self](ads::AdError error) {
        if (!self) return;
        // The ad never covered the game, but ShowInterstitialAd() may already have stopped time.
        // The close action is not called on this path.
        self->engine().time().SetTimeScale(1);
        self->Error("Interstitial ad failed to open full screen content with error : " + error.ToString());
    };
}

// Keeps an interstitial in stock: after a show ends or fails, the next load starts at once,
// without the retry delay. LoadInterstitialAd() also lets go of the used ad.
void AdMobAdsManager::RegisterReloadHandler(ads::InterstitialAd& interstitialAd) {
    Ref<AdMobAdsManager> self = this;
    interstitialAd.OnAdFullScreenContentClosed += [self] {
        if (!self) return;
        self->Info("Interstitial Ad full screen content closed.");
        self->LoadInterstitialAd();
    };
    interstitialAd.OnAdFullScreenContentFailed += [self](ads::AdError error) {
        if (!self) return;
        self->Error("Interstitial ad failed to open full screen content with error : " + error.ToString());
        self->LoadInterstitialAd();
    };
}

// These handlers only log. Showing a rewarded ad leaves the time scale alone, and closing it
// starts no new load, so LoadRewardedAd() must be called again for the next one.
void AdMobAdsManager::RegisterEventHandlers(ads::RewardedAd& rewardedAd) {
    Ref<AdMobAdsManager> self = this;
    rewardedAd.OnAdPaid += [self](ads::AdValue v) {
        if (self) self->Info(PaidLine("Rewarded ad", v));
    };
    rewardedAd.OnAdImpressionRecorded += [self] {
        if (self) self->Info("Rewarded ad recorded an impression.");
    };
    rewardedAd.OnAdClicked += [self] {
        if (self) self->Info("Rewarded ad was clicked.");
    };
    rewardedAd.OnAdFullScreenContentOpened += [self] {
        if (self) self->Info("Rewarded ad full screen content opened.");
    };
    rewardedAd.OnAdFullScreenContentClosed += [self] {
        if (self) self->Info("Rewarded ad full screen content closed.");
    };
    rewardedAd.OnAdFullScreenContentFailed += [self](ads::AdError error) {
        if (self) self->Error("Rewarded ad failed to open full screen content with error : " + error.ToString());
    };
}

}  // namespace ovelka
