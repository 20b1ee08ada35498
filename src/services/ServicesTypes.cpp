/*
 * Enters the behaviours in the shared type registry, each under its own class name. A name has to
 * be registered before a scene that uses it is loaded.
 */
#include "ServicesTypes.h"

#include "AdMobAdsManager.h"
#include "CheckOnline.h"
#include "MenuBanner.h"
#include "NoConnectionPopUp.h"
#include "NoConnectionPopUpControl.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

void RegisterServicesTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Register<AdMobAdsManager>("AdMobAdsManager");
    r.Register<CheckOnline>("CheckOnline");
    r.Register<MenuBanner>("MenuBanner");
    r.Register<NoConnectionPopUp>("NoConnectionPopUp");
    r.Register<NoConnectionPopUpControl>("NoConnectionPopUpControl");
}

}  // namespace ovelka
