/*
 * Gives each on-screen control type the string name under which the shared type registry holds it.
 */
#include "ControlsTypes.h"

#include "Joystick.h"
#include "TouchButton.h"
#include "TouchLookArea.h"

namespace ovelka::controls {

void RegisterControlsTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Register<Joystick>("Joystick");
    r.Register<TouchButton>("TouchButton");
    r.Register<TouchLookArea>("TouchLookArea");
}

}  // namespace ovelka::controls
