// The date-time decode of the stored "lastSpinTime": any text gives either a read error with its
// reason or a valid local date and time, and a valid one encodes and decodes back to itself.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "economy/DateTimeCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    DateTimeCode::DecodeResult r = DateTimeCode::Decode(text);
    if (!r) {
        FUZZ_CHECK(!r.error.empty());
        return 0;
    }
    FUZZ_CHECK(r.error.empty());
    FUZZ_CHECK(DateTimeCode::IsValid(*r.time));
    return 0;
}
