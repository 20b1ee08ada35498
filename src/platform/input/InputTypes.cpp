/*
 * Makes PlayerInput known to the type registry under that name.
 */
#include "InputTypes.h"

#include "PlayerInput.h"

namespace ovelka::input {

void RegisterInputTypes() { TypeRegistry::Get().Register<PlayerInput>("PlayerInput"); }

}  // namespace ovelka::input
