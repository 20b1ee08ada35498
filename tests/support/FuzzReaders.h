// FuzzReaders.h: every file reader of the engine, fed raw bytes: for the fuzzer (fuzz/) and the test that replays its
// regression cases (fuzz/regressions/READER/). A reader must build what the bytes describe or fail with one error
// naming the file ("fuzz.json: ..."); it must never crash, hang or leak.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ovelka::test {

struct FuzzReader {
    const char* name;         // the fuzz target is NAME_fuzz, its regression cases fuzz/regressions/NAME/
    const char* seeds;        // the real assets it reads, relative to the asset folder (a file or a folder)
    // Reads the bytes as the file "fuzz.json"; "" or the reader's error.
    std::string (*read)(std::string_view bytes);
};

std::span<const FuzzReader> FuzzReaders();
const FuzzReader* FindFuzzReader(std::string_view name);

}  // namespace ovelka::test
