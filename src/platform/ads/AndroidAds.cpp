// AndroidAds.cpp: the advertising network on Android, a JNI bridge to the SDK's Java API through
// org.ovelka.AdsBridge (docs/android.md). Built by the Android build only, in place of HouseAds.cpp. The SDK calls
// back on the Java UI thread; those callbacks only queue, and Input() raises them on the game's main thread.
#ifdef __ANDROID__

#include <SDL_system.h>
#include <jni.h>

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "AdNetwork.h"

namespace ovelka::ads {

namespace {

enum class Kind : int {  // must match AdsBridge.java
    Loaded = 0, LoadFailed, Paid, Impression, Clicked, Opened, Closed, OpenFailed, Rewarded, Initialized
};

struct Event {
    int64_t handle;
    Kind kind;
    std::string text;  // error or response text, or the reward's type
    int64_t value;     // paid micros, or the reward amount times 1000
    std::string currency;
};

std::mutex gQueueMutex;
std::vector<Event> gQueue;
// AdsBridge, found once in JNI_OnLoad: FindClass on the game's own thread would not see the app's classes.
jclass gBridge = nullptr;

std::string String(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out(chars ? chars : "");
    if (chars) env->ReleaseStringUTFChars(s, chars);
    return out;
}

void JNICALL NativeEvent(JNIEnv* env, jclass, jlong handle, jint kind, jstring text, jlong value, jstring currency) {
    std::lock_guard lock(gQueueMutex);
    gQueue.push_back({int64_t(handle), Kind(kind), String(env, text), int64_t(value), String(env, currency)});
}

// Calls a static void method of AdsBridge; signature as JNI spells it.
template <class... A>
void Call(const char* method, const char* signature, A... args) {
    JNIEnv* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!gBridge) return;
    if (jmethodID m = env->GetStaticMethodID(gBridge, method, signature)) env->CallStaticVoidMethod(gBridge, m, args...);
}

jstring Java(const std::string& s) {
    return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv())->NewStringUTF(s.c_str());
}

std::atomic<int64_t> gNextHandle{1};

}  // namespace

class AndroidAds;

// What every bridged ad keeps: its handle, and the events of its kind.
template <class Base>
class BridgedFullScreen final : public Base {
public:
    explicit BridgedFullScreen(int64_t handle) : _handle(handle) {}
    bool CanShowAd() const override { return _loaded && !_shown && !_destroyed; }
    void Destroy() override {
        _destroyed = true;
        Call("destroy", "(J)V", jlong(_handle));
    }
    ResponseInfo GetResponseInfo() const override { return {_response}; }
    void Show() {
        _shown = true;
        Call("show", "(J)V", jlong(_handle));
    }
    void Show(std::function<void(Reward)> onReward) {
        _onReward = std::move(onReward);
        Show();
    }
    void Raise(const Event& e) {
        switch (e.kind) {
            case Kind::Paid: this->OnAdPaid.Invoke(AdValue{e.value, e.currency}); break;
            case Kind::Impression: this->OnAdImpressionRecorded.Invoke(); break;
            case Kind::Clicked: this->OnAdClicked.Invoke(); break;
            case Kind::Opened: this->OnAdFullScreenContentOpened.Invoke(); break;
            case Kind::Closed: this->OnAdFullScreenContentClosed.Invoke(); break;
            case Kind::OpenFailed: this->OnAdFullScreenContentFailed.Invoke(AdError{e.text}); break;
            case Kind::Rewarded:
                if (_onReward) _onReward(Reward{e.text, double(e.value) / 1000.0});
                break;
            default: break;
        }
    }
    int64_t _handle;
    bool _loaded = false, _shown = false, _destroyed = false;
    std::string _response;
    std::function<void(Reward)> _onReward;
};

class BridgedBanner final : public BannerView {
public:
    explicit BridgedBanner(int64_t handle) : _handle(handle) {}
    void LoadAd() override { Call("loadBanner", "(J)V", jlong(_handle)); }
    void Destroy() override { Call("destroyBanner", "(J)V", jlong(_handle)); }
    ResponseInfo GetResponseInfo() const override { return {_response}; }
    void Raise(const Event& e) {
        switch (e.kind) {
            case Kind::Loaded:
                _response = e.text;
                OnBannerAdLoaded.Invoke();
                break;
            case Kind::LoadFailed: OnBannerAdLoadFailed.Invoke(AdError{e.text}); break;
            case Kind::Paid: OnAdPaid.Invoke(AdValue{e.value, e.currency}); break;
            case Kind::Impression: OnAdImpressionRecorded.Invoke(); break;
            case Kind::Clicked: OnAdClicked.Invoke(); break;
            case Kind::Opened: OnAdFullScreenContentOpened.Invoke(); break;
            case Kind::Closed: OnAdFullScreenContentClosed.Invoke(); break;
            default: break;
        }
    }
    int64_t _handle;
    std::string _response;
};

class AndroidAds final : public AdNetwork {
public:
    void SetEventsOnMainThread(bool) override {}  // the queue below always hands them to the main thread
    void Initialize(std::function<void()> onComplete) override {
        _onInitialized = std::move(onComplete);
        Call("initialize", "()V");
    }
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) override {
        auto banner = std::make_shared<BridgedBanner>(gNextHandle++);
        _banners[banner->_handle] = banner;
        Call("createBanner", "(JLjava/lang/String;IIZ)V", jlong(banner->_handle), Java(unitId), jint(size.width),
             jint(size.height), jboolean(position == AdPosition::Bottom));
        return banner;
    }
    void LoadInterstitial(const std::string& unitId, LoadCallback<InterstitialAd> callback) override {
        Load<InterstitialAd>(_interstitials, "loadInterstitial", unitId, std::move(callback));
    }
    void LoadRewarded(const std::string& unitId, LoadCallback<RewardedAd> callback) override {
        Load<RewardedAd>(_rewarded, "loadRewarded", unitId, std::move(callback));
    }

    bool Showing() const override { return _showing != 0; }

    void Input() override {
        {
            std::lock_guard lock(gQueueMutex);
            _events.swap(gQueue);
        }
        for (const Event& e : _events) Dispatch(e);
        _events.clear();
    }

private:
    template <class Ad>
    struct Pending {
        std::weak_ptr<BridgedFullScreen<Ad>> ad;
        LoadCallback<Ad> callback;
    };
    template <class Ad>
    using Table = std::unordered_map<int64_t, Pending<Ad>>;

    template <class Ad>
    void Load(Table<Ad>& table, const char* method, const std::string& unitId, LoadCallback<Ad> callback) {
        auto ad = std::make_shared<BridgedFullScreen<Ad>>(gNextHandle++);
        // The network keeps the ad until its load answers; then whoever took it does.
        _keep[ad->_handle] = ad;
        table[ad->_handle] = {ad, std::move(callback)};
        Call(method, "(JLjava/lang/String;)V", jlong(ad->_handle), Java(unitId));
    }

    template <class Ad>
    bool Deliver(Table<Ad>& table, const Event& e) {
        auto it = table.find(e.handle);
        if (it == table.end()) return false;
        if (e.kind == Kind::Loaded || e.kind == Kind::LoadFailed) {
            auto ad = it->second.ad.lock();
            auto callback = it->second.callback;
            _keep.erase(e.handle);
            if (!ad) return true;
            if (e.kind == Kind::LoadFailed) {
                table.erase(it);
                callback(nullptr, AdError{e.text});
            } else {
                ad->_loaded = true;
                ad->_response = e.text;
                callback(ad, std::nullopt);
            }
            return true;
        }
        if (auto ad = it->second.ad.lock()) ad->Raise(e);
        else table.erase(it);  // released: the event is dropped
        return true;
    }

    void Dispatch(const Event& e) {
        if (e.kind == Kind::Initialized) {
            if (_onInitialized) _onInitialized();
            return;
        }
        if (_interstitials.contains(e.handle) || _rewarded.contains(e.handle)) {
            if (e.kind == Kind::Opened) _showing = e.handle;
            else if ((e.kind == Kind::Closed || e.kind == Kind::OpenFailed) && e.handle == _showing) _showing = 0;
        }
        if (Deliver(_interstitials, e) || Deliver(_rewarded, e)) return;
        if (auto it = _banners.find(e.handle); it != _banners.end()) {
            if (auto banner = it->second.lock()) banner->Raise(e);
            else _banners.erase(it);
        }
    }

    std::function<void()> _onInitialized;
    Table<InterstitialAd> _interstitials;
    Table<RewardedAd> _rewarded;
    std::unordered_map<int64_t, std::weak_ptr<BridgedBanner>> _banners;
    std::unordered_map<int64_t, std::shared_ptr<void>> _keep;
    std::vector<Event> _events;
    int64_t _showing = 0;  // the handle of the full-screen ad on screen, 0 for none
};

std::unique_ptr<AdNetwork> MakeAndroidAds() { return std::make_unique<AndroidAds>(); }

// Registers the bridge's native callback when the activity loads the game's library.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    if (jclass bridge = env->FindClass("org/ovelka/AdsBridge")) {
        // The NDK's JNINativeMethod holds const char*, a JDK's char*: both take these.
        static const JNINativeMethod methods[] = {{const_cast<char*>("nativeEvent"),
                                                   const_cast<char*>("(JILjava/lang/String;JLjava/lang/String;)V"),
                                                   reinterpret_cast<void*>(&NativeEvent)}};
        env->RegisterNatives(bridge, methods, 1);
        gBridge = static_cast<jclass>(env->NewGlobalRef(bridge));
    }
    return JNI_VERSION_1_6;
}

}  // namespace ovelka::ads

#endif  // __ANDROID__
