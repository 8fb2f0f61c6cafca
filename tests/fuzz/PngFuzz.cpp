// Picture decoding: any bytes are refused with a reason or decode to a picture within the size cap
// whose pixel buffer matches its size.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "platform/Web.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    eng::WebResult r;
    std::string error;
    if (!eng::DecodePng(bytes, eng::kMaxPictureSide, r, error)) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(r.rgba.empty());
        return 0;
    }
    FUZZ_CHECK(r.width >= 1 && r.width <= eng::kMaxPictureSide);
    FUZZ_CHECK(r.height >= 1 && r.height <= eng::kMaxPictureSide);
    FUZZ_CHECK(r.rgba.size() == static_cast<size_t>(r.width) * static_cast<size_t>(r.height) * 4);
    return 0;
}
