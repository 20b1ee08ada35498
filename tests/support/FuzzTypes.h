// FuzzTypes.h: a component with a field of every kind, for the scene-file fuzzer and its regression cases.
#pragma once

namespace ovelka::fuzz {
void RegisterFuzzTypes();
}
