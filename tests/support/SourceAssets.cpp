// Linked into every test, benchmark and fuzzer: they read the source checkout's assets, wherever they run from.
#include "platform/core/AssetDir.h"

namespace {
const bool kSourceAssets = (ovelka::SetDefaultAssetDir(OVELKA_ASSET_DIR), true);
}  // namespace
