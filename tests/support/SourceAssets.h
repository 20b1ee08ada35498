// SourceAssets.h: the source checkout's folders for tests, benchmarks and the fuzzer, wherever they run from. Only
// SourceAssets.cpp knows the checkout's path, so that the objects of every other file are alike across checkouts.
#pragma once

#include <string>

namespace ovelka::test {

// The checkout's asset folder, also the default asset folder of every engine in these programs.
const std::string& SourceAssetDir();
// The checkout itself, for what lies outside the assets (scripts, docs, fuzz regressions).
const std::string& SourceRoot();

}  // namespace ovelka::test
