// AssetDir.h: where the game's assets are when an engine is not told: beside the executable, wherever it is.
#pragma once

#include <string>

namespace ovelka {

// The folder an engine reads its assets from when EngineOptions::assetDir is empty: the one given to
// SetDefaultAssetDir, else the first that exists of EXE_DIR/assets (the build tree links it to the source's) and
// EXE_DIR/../share/ovelka/assets (an installed game); "" when there is none.
std::string DefaultAssetDir();
// The places DefaultAssetDir looks beside the executable, for a message that says where it looked.
std::string AssetDirCandidates();
// Sets the default for the whole process (test builds use the source checkout's folder).
void SetDefaultAssetDir(std::string dir);

}  // namespace ovelka
