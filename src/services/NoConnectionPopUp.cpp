/*
 * Makes the popup's three widget references bindable by name; opening and closing are done from
 * outside.
 */
#include "NoConnectionPopUp.h"

namespace ovelka {

void NoConnectionPopUp::Reflect(TypeBuilder<NoConnectionPopUp>& t) {
    t.Field("retryButton", &NoConnectionPopUp::retryButton)
        .Field("quitButton", &NoConnectionPopUp::quitButton)
        .Field("noConnectionText", &NoConnectionPopUp::noConnectionText);
}

}  // namespace ovelka
