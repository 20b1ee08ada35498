// Linked into every test, benchmark and fuzzer: they read the source checkout's assets, wherever they run from.
#include "SourceAssets.h"

#include "platform/core/AssetDir.h"

namespace ovelka::test {

const std::string& SourceRoot() {
    static const std::string root = OVELKA_SOURCE_ROOT;
    return root;
}

const std::string& SourceAssetDir() {
    static const std::string dir = SourceRoot() + "/assets";
    return dir;
}

}  // namespace ovelka::test

namespace {
const bool kSourceAssets = (ovelka::SetDefaultAssetDir(ovelka::test::SourceAssetDir()), true);
}  // namespace
