// InputTypes.h: registers the input module's scene types.
#pragma once

namespace ovelka::input {

void RegisterInputTypes();

}  // namespace ovelka::input
