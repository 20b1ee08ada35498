// Replays, through each file reader, the real assets the fuzzer starts from (each must load) and the cases it once
// found troublesome (fuzz/regressions/READER/: each must load or fail with one error naming the file).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/FuzzReaders.h"
#include "support/SourceAssets.h"

using namespace ovelka;
namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<fs::path> Files(const fs::path& fileOrFolder) {
    std::vector<fs::path> files;
    if (fs::is_regular_file(fileOrFolder)) files.push_back(fileOrFolder);
    else if (fs::is_directory(fileOrFolder))
        for (auto& entry : fs::directory_iterator(fileOrFolder))
            if (entry.is_regular_file() && entry.path().filename() != "build-list.json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FuzzRegressions, SeedsLoadAndEachCaseLoadsOrFailsNamingTheFile) {
    for (const test::FuzzReader& reader : test::FuzzReaders()) {
        SCOPED_TRACE(reader.name);
        size_t cases = 0;
        if (*reader.seeds) {
            for (const fs::path& seed : Files(fs::path(test::SourceAssetDir()) / reader.seeds)) {
                EXPECT_EQ(reader.read(Slurp(seed)), "") << seed;
                ++cases;
            }
        }
        for (const fs::path& file : Files(fs::path(test::SourceRoot()) / "fuzz/regressions" / reader.name)) {
            const std::string error = reader.read(Slurp(file));
            EXPECT_TRUE(error.empty() || error.rfind("fuzz.json:", 0) == 0) << file << ": " << error;
            ++cases;
        }
        EXPECT_GT(cases, 0u) << "no seeds and no regression cases";
    }
}

}  // namespace
