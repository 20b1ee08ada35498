/*
 * Simulates an ad network on a local clock. Loads, shows, clicks, payments and closes raise
 * nothing directly: each queues a closure through Deliver(), and Input() runs those that are due,
 * so callers get their callbacks from the input step and not inside their own call. A full-screen
 * ad goes from Load() to its callback, then through Show() into Open(), which spawns the card, and
 * ends in Close(). The _shown pointer marks the one ad on screen and keeps it alive until it is
 * closed.
 */
#include "HouseAds.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ovelka::ads {

namespace {
constexpr const char* kTestUnitPrefix = "ca-app-pub-3940256099942544/";
constexpr const char* kCardFile = "ads/HouseAd.json";
constexpr const char* kBannerFile = "ads/HouseBanner.json";
constexpr const char* kCard = "HouseAdCard";
constexpr const char* kStrip = "HouseAdBanner";
}  // namespace

// What the network keeps of a loaded interstitial or rewarded ad.
class HouseAds::FullScreen {
public:
    virtual ~FullScreen() = default;
    // The reference points into the same object, so closures that capture it also capture the
    // shared_ptr to keep it valid.
    virtual FullScreenAd& Events() = 0;
    std::string response;
    // Open() sets shown and nothing clears it, so an ad can be shown once; a second Show() ends in
    // the failed event.
    bool shown = false, destroyed = false, rewarded = false;
    std::function<void(Reward)> onReward;
};

namespace {

// One object with two faces: the Base that the game holds and the FullScreen that the network
// holds. Show() passes shared_from_this() on, so the object must be owned by a shared_ptr, as
// Load() makes it, and the ad outlives the game's own pointer while its card is up.
template <class Base>
class HouseFullScreen final : public Base,
                              public HouseAds::FullScreen,
                              public std::enable_shared_from_this<HouseFullScreen<Base>> {
public:
    HouseFullScreen(std::string responseText, bool isRewarded) {
        response = std::move(responseText);
        rewarded = isRewarded;
    }
    FullScreenAd& Events() override { return *this; }
    bool CanShowAd() const override { return !shown && !destroyed; }
    void Destroy() override { destroyed = true; }
    ResponseInfo GetResponseInfo() const override { return {response}; }
    void Show() { OpenThis(); }
    void Show(std::function<void(Reward)> reward) {
        onReward = std::move(reward);
        OpenThis();
    }
    // Load() sets this before the ad is handed out. It captures the network's this, so an ad may
    // be shown only while the network exists.
    std::function<void(std::shared_ptr<HouseAds::FullScreen>)> open;

private:
    void OpenThis() { open(this->shared_from_this()); }
};

using HouseInterstitial = HouseFullScreen<InterstitialAd>;
using HouseRewarded = HouseFullScreen<RewardedAd>;

}  // namespace

// The network refers to a banner only weakly, so the caller owns it: releasing the last pointer
// takes the strip off the screen.
class HouseAds::Banner final : public BannerView, public std::enable_shared_from_this<HouseAds::Banner> {
public:
    Banner(HouseAds& network, std::string unitId) : _network(network), _unitId(std::move(unitId)) {}
    ~Banner() override { RemoveStrip(); }
    void LoadAd() override {
        if (_destroyed) return;
        // A weak pointer lets the banner be released or destroyed during the delay; the load then
        // ends silently, with neither a loaded nor a failed event.
        std::weak_ptr<Banner> self = shared_from_this();
        const double delay = _network.LoadDelay();
        // The outcome is settled when the load is requested, not when it is delivered, so scripted
        // outcomes go to loads in the order of the calls, whatever their delays.
        std::optional<AdError> error = _network.TakeLoadError(_unitId);
        std::string response = "House banner #" + std::to_string(++_network._serial) + " for " + _unitId;
        _network.Deliver(delay, [self, error, response] {
            auto banner = self.lock();
            if (!banner || banner->_destroyed) return;
            if (error) return banner->OnBannerAdLoadFailed.Invoke(*error);
            banner->_response = response;
            // Loading again keeps a strip that is still there and only renews the response and the
            // events.
            if (!banner->_strip) banner->_strip = banner->_network.Spawn(kBannerFile, kStrip);
            // Makes this banner the one that Click() and Pay() act on when no card is up.
            banner->_network._banner = banner;
            banner->OnBannerAdLoaded.Invoke();
            banner->OnAdImpressionRecorded.Invoke();
        });
    }
    void Destroy() override {
        _destroyed = true;
        RemoveStrip();
    }
    ResponseInfo GetResponseInfo() const override { return {_response}; }

private:
    void RemoveStrip() {
        if (GameObject* strip = _strip.Get()) strip->scene().Destroy(strip);
        _strip = nullptr;
    }
    HouseAds& _network;
    std::string _unitId, _response;
    Ref<GameObject> _strip;
    bool _destroyed = false;
};

bool HouseAds::IsTestUnit(const std::string& unitId) { return unitId.starts_with(kTestUnitPrefix); }

HouseAds::HouseAds(Engine& engine, HouseAdsOptions options)
    : _engine(engine), _options(std::move(options)), _random(_options.seed) {
    _pending.reserve(16);
    _due.reserve(16);
}

HouseAds::~HouseAds() = default;

void HouseAds::Initialize(std::function<void()> onComplete) { Deliver(LoadDelay(), std::move(onComplete)); }

std::shared_ptr<BannerView> HouseAds::CreateBannerView(const std::string& unitId, AdSize, AdPosition) {
    return std::make_shared<Banner>(*this, unitId);
}

// On an error no ad is made, and the callback gets a null ad with the error; otherwise it gets the
// ad and no error. The queued closure owns the ad until the callback has had the chance to take
// it.
template <class Ad, class Impl>
void HouseAds::Load(const std::string& unitId, LoadCallback<Ad> callback, bool rewarded) {
    const double delay = LoadDelay();
    std::optional<AdError> error = TakeLoadError(unitId);
    std::shared_ptr<Impl> ad;
    if (!error) {
        ad = std::make_shared<Impl>(std::string(rewarded ? "House rewarded card #" : "House card #") +
                                               std::to_string(++_serial) + " for " + unitId,
                                    rewarded);
        ad->open = [this](std::shared_ptr<FullScreen> shown) { Open(std::move(shown)); };
    }
    Deliver(delay, [callback = std::move(callback), ad, error] { callback(ad, error); });
}

void HouseAds::LoadInterstitial(const std::string& unitId, LoadCallback<InterstitialAd> callback) {
    Load<InterstitialAd, HouseInterstitial>(unitId, std::move(callback), false);
}

void HouseAds::LoadRewarded(const std::string& unitId, LoadCallback<RewardedAd> callback) {
    Load<RewardedAd, HouseRewarded>(unitId, std::move(callback), true);
}

// A scripted outcome comes first and is used up, then the error set in the options, then the unit
// check. After FailNextLoad("x") and FillNextLoad(), the first load fails with x, the second fills
// for any unit, and the third follows the options again.
std::optional<AdError> HouseAds::TakeLoadError(const std::string& unitId) {
    if (!_nextLoads.empty()) {
        std::optional<AdError> e = std::move(_nextLoads.front());
        _nextLoads.pop_front();
        return e;
    }
    if (!_options.loadError.empty()) return AdError{_options.loadError};
    if (!IsTestUnit(unitId)) return AdError{"No fill: house ads serve the public test units only (" + unitId + ")"};
    return std::nullopt;
}

double HouseAds::LoadDelay() {
    // The upper bound is raised to the lower one if the options are reversed: 0.3 and 0.1 give the
    // range 0.3 to 0.3.
    return _random.Range(float(_options.minLoadSeconds), float(std::max(_options.minLoadSeconds,
                                                                        _options.maxLoadSeconds)));
}

void HouseAds::Deliver(double delaySeconds, std::function<void()> fn) {
    const double due = _engine.time().RealTime() + delaySeconds;
    // upper_bound puts a new entry behind those with the same due time, so equal times run in the
    // order queued. With entries due at 4, 5 and 6, another due at 5 goes in between 5 and 6.
    auto at = std::upper_bound(_pending.begin(), _pending.end(), due,
                               [](double d, const Pending& p) { return d < p.due; });
    _pending.insert(at, {due, std::move(fn)});
}

void HouseAds::Input() {
    const double now = _engine.time().RealTime();
    if (_shown && !_card) Close();  // the card went with its scene
    if (_shown) {
        // Rounding up keeps the label from reaching 0 early: with a 3 s countdown, 0.4 s in shows
        // 3, 2.0 s in shows 1, and at 3.0 s the result is 0 and the close button appears.
        const int secs = int(std::ceil(_options.closeAfterSeconds - (now - _shownAt)));
        if (secs > 0 && secs != _countdownShown) {
            _countdownShown = secs;
            SetText("Card/Countdown", "Close in " + std::to_string(secs));
        } else if (secs <= 0 && _countdownShown != -1) {
            // The marker -1 makes this branch run once per card and is what CloseAvailable()
            // tests.
            _countdownShown = -1;
            SetText("Card/Countdown", "");
            if (GameObject* close = CardPart("Card/Close")) close->SetActive(true);
        }
    }
    // What a delivery queues comes at the next input step.
    size_t n = 0;
    while (n < _pending.size() && _pending[n].due <= now) ++n;
    if (n == 0) return;
    // The due closures are moved out before any runs, because a callback may load or show another
    // ad, and the resulting Deliver() inserts into _pending.
    _due.clear();
    for (size_t i = 0; i < n; ++i) _due.push_back(std::move(_pending[i].fn));
    _pending.erase(_pending.begin(), _pending.begin() + n);
    for (auto& fn : _due) fn();
    _due.clear();
}

void HouseAds::Open(std::shared_ptr<FullScreen> ad) {
    FullScreenAd& events = ad->Events();
    // The scripted failure is consumed by this show even if the ad would have been refused anyway.
    std::optional<AdError> error = std::move(_nextShowError);
    _nextShowError.reset();
    if (!error && (ad->shown || ad->destroyed)) error = AdError{"The ad has already been shown or destroyed."};
    if (!error && _shown) error = AdError{"Another full-screen ad is on screen."};
    if (error) {
        Deliver(0, [ad, &events, e = *error] { events.OnAdFullScreenContentFailed.Invoke(e); });
        return;
    }
    ad->shown = true;
    _shown = ad;
    _shownAt = _engine.time().RealTime();
    // Zero differs from both the -1 marker and any positive count, so the next Input() writes the
    // first label.
    _countdownShown = 0;
    // If the card cannot be spawned, _card stays empty and the next Input() closes the ad, so the
    // caller still gets the opened event and then the closed one.
    if (GameObject* card = Spawn(kCardFile, kCard)) {
        _card = card;
        SetText("Card/Offer", ad->rewarded ? "Close this card to collect your reward"
                                                                  : "A free horror game. Play it tonight.");
        if (GameObject* close = CardPart("Card/Close")) {
            // With a countdown of 0 the button is active from the start, though CloseAvailable()
            // turns true only at the next Input().
            close->SetActive(_options.closeAfterSeconds <= 0);
            if (auto* button = close->GetComponent<ui::Button>()) button->OnClick().AddListener([this] { Close(); });
        }
        if (GameObject* backdrop = CardPart("Backdrop"))
            if (auto* button = backdrop->GetComponent<ui::Button>()) button->OnClick().AddListener([this] { Click(); });
    }
    Deliver(0, [ad, &events] {
        events.OnAdFullScreenContentOpened.Invoke();
        events.OnAdImpressionRecorded.Invoke();
    });
}

void HouseAds::CloseCard() {
    if (GameObject* card = _card.Get()) card->scene().Destroy(card);
    _card = nullptr;
}

// Load outcomes queue up, while FailNextShow() holds a single error that a later call replaces.
void HouseAds::FailNextLoad(std::string error) { _nextLoads.push_back(AdError{std::move(error)}); }
void HouseAds::FillNextLoad() { _nextLoads.push_back(std::nullopt); }
void HouseAds::FailNextShow(std::string error) { _nextShowError = AdError{std::move(error)}; }
bool HouseAds::Showing() const { return bool(_shown); }
// The test of _shown is needed because the counter is also -1 before the first card and can stay
// so after a close.
bool HouseAds::CloseAvailable() const { return _shown && _countdownShown == -1; }

bool HouseAds::Click() {
    if (_shown) {
        // The closure holds its own pointer to the ad, so the click still reaches it if the card
        // closes before delivery.
        Deliver(0, [ad = _shown] { ad->Events().OnAdClicked.Invoke(); });
    } else if (auto banner = _banner.lock()) {
        Deliver(0, [banner] { banner->OnAdClicked.Invoke(); });
    } else {
        return false;
    }
    return true;
}

bool HouseAds::Pay(int64_t micros, const std::string& currency) {
    const AdValue value{micros, currency};
    if (_shown) {
        Deliver(0, [ad = _shown, value] { ad->Events().OnAdPaid.Invoke(value); });
    } else if (auto banner = _banner.lock()) {
        Deliver(0, [banner, value] { banner->OnAdPaid.Invoke(value); });
    } else {
        return false;
    }
    return true;
}

// Does nothing when no ad is shown, so the button, Input() and a direct call can overlap. The
// screen is freed at once, before the events go out, so another ad can open from the closed
// handler; the reward comes before the closed event.
void HouseAds::Close() {
    if (!_shown) return;
    CloseCard();
    std::shared_ptr<FullScreen> ad = std::move(_shown);
    _shown.reset();
    Deliver(0, [ad] {
        if (ad->rewarded && ad->onReward) ad->onReward(Reward{"coins", 10});
        ad->Events().OnAdFullScreenContentClosed.Invoke();
    });
}

// Reads the file into the current scene and returns the object named root. A read error is logged
// and gives null, which callers must check.
GameObject* HouseAds::Spawn(const std::string& file, const std::string& root) {
    Scene& scene = _engine.scene();
    if (Status read = scenefile::Read(scene, _engine.AssetPath(file), _engine.AssetDir()); !read) {
        _engine.log().Error("House ads: " + read.Error());
        return nullptr;
    }
    scene.CommitBatch();
    return scene.Find(root);
}

GameObject* HouseAds::CardPart(const std::string& path) const {
    GameObject* card = _card.Get();
    Transform* part = card ? card->transform().Find(path) : nullptr;
    return part ? &part->gameObject() : nullptr;
}

// Does nothing if there is no card, no such part, or no Text on it.
void HouseAds::SetText(const std::string& path, const std::string& text) {
    if (GameObject* o = CardPart(path))
        if (auto* t = o->GetComponent<ui::Text>()) t->SetText(text);
}

}  // namespace ovelka::ads
