// ControlsTypes.h: registers the on-screen controls' scene types.
#pragma once

namespace ovelka::controls {

void RegisterControlsTypes();

}  // namespace ovelka::controls
