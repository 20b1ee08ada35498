// MenuBanner.h: shows the ads manager's banner while its object is active (while a menu is up), and takes it down
// when the object goes (the menu's scene is left).
#pragma once

#include "platform/core/TypeBuilder.h"

namespace ovelka {

class AdMobAdsManager;

class MenuBanner : public Behaviour {
public:
    static void Reflect(TypeBuilder<MenuBanner>& t);
    void Start() override;
    void OnDisable() override;

private:
    Ref<AdMobAdsManager> _adsManager;
    bool _shown = false;
};

}  // namespace ovelka
