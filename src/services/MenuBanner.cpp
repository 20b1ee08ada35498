/*
 * Remembers in _shown that Start() asked for the banner, so OnDisable() destroys it only after
 * such a request and while the manager still resolves.
 */
#include "MenuBanner.h"

#include "AdMobAdsManager.h"

namespace ovelka {

void MenuBanner::Reflect(TypeBuilder<MenuBanner>& t) { t.Field("_adsManager", &MenuBanner::_adsManager); }

void MenuBanner::Start() {
    if (AdMobAdsManager* ads = _adsManager.Get()) {
        ads->ShowBannerAd();
        _shown = true;
    }
}

void MenuBanner::OnDisable() {
    if (AdMobAdsManager* ads = _adsManager.Get(); ads && _shown) ads->DestroyBannerAd();
    _shown = false;
}

}  // namespace ovelka
