// InteractionTypes.h: registers the interaction and puzzle behaviours for scene files.
#pragma once

namespace ovelka {
void RegisterInteractionTypes();
}
