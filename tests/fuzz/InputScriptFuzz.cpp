// The input-script parser: any bytes either fail with a message that names a line, or give events
// whose every number is finite and in bounds and whose texts hold no NUL byte.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto events = ParseInputScript(text, error);
    if (!events) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(error.find('\0') == std::string::npos);
        return 0;
    }
    for (const ScriptEvent& e : *events) {
        FUZZ_CHECK(std::isfinite(e.x) && std::isfinite(e.y));
        FUZZ_CHECK(std::fabs(e.x) <= kMaxScriptCoordinate && std::fabs(e.y) <= kMaxScriptCoordinate);
        FUZZ_CHECK(e.frame >= 0 && e.touchId >= 0 && e.line >= 1);
        FUZZ_CHECK(e.pad >= 0 && e.pad < eng::kPadSlots);
        FUZZ_CHECK(e.key < eng::Key::Count && e.button < eng::PadButton::Count &&
                   e.axis < eng::PadAxis::Count);
        if (e.kind == ScriptEvent::PadAxis) FUZZ_CHECK(e.x >= -1 && e.x <= 1);
        for (const std::string* s : {&e.name, &e.op, &e.arg}) FUZZ_CHECK(s->find('\0') == std::string::npos);
    }
    return 0;
}
