// Feeds arbitrary bytes to the scene-file reader: it must fail cleanly or build objects, never crash or leak.
#include <cstdint>
#include <string>

#include "FuzzTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool registered = (ovelka::fuzz::RegisterFuzzTypes(), true);
    (void)registered;
    static ovelka::ManualClock clock;
    static ovelka::Engine engine(clock, {.settingsDir = "/tmp/ovelka-fuzz-settings"});
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (ovelka::scenefile::ReadText(engine.scene(), text, "fuzz.json", OVELKA_ASSET_DIR).Error().empty()) {
        engine.scene().CommitBatch();
        engine.scene().UnloadAllButSurvivors();
    }
    return 0;
}
