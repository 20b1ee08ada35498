// A libFuzzer target for one file reader (tests/support/FuzzReaders.h), named by OVELKA_FUZZ_READER: the reader must
// build what the bytes describe or fail with one error naming the file, never crash, hang or leak.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/FuzzReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ovelka::test::FuzzReader* reader = ovelka::test::FindFuzzReader(OVELKA_FUZZ_READER);
    const std::string error = reader->read({reinterpret_cast<const char*>(data), size});
    if (!error.empty() && error.rfind("fuzz.json: ", 0) != 0) {
        std::fprintf(stderr, "an error that does not name the file: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}
