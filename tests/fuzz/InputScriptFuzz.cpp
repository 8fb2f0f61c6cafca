// The input-script parser: any bytes either fail with a message that names a line, or give events
// whose every number is finite and in bounds and whose texts hold no NUL byte. A recording's
// header gives option words in pairs that the command line's parser takes or refuses.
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
        if (e.kind == ScriptEvent::Length) FUZZ_CHECK(e.x >= 0 && e.x <= kMaxScriptFrameLength);
        if (e.kind == ScriptEvent::Size)
            FUZZ_CHECK(e.width >= kMinScreenSide && e.width <= kMaxScreenSide && e.height >= kMinScreenSide &&
                       e.height <= kMaxScreenSide);
    }
    const RecordingHeader header = ParseRecordingHeader(text);
    FUZZ_CHECK(header.options.size() % 2 == 0);
    for (size_t i = 0; i < header.options.size(); i += 2) {
        const std::string& key = header.options[i];
        bool known = false;
        for (const std::string& k : RecordingOptionKeys()) known = known || key == "--" + k;
        FUZZ_CHECK(known);
    }
    std::string optionError;
    auto cl = ParseCommandLine(header.options, optionError);
    FUZZ_CHECK(cl || !optionError.empty());
    if (cl)
        FUZZ_CHECK(cl->record.empty() && cl->trace.empty() && cl->dataDir.empty() && cl->screenshot.empty());
    for (const auto& st : header.stored) FUZZ_CHECK(!st.key.empty() && st.key.size() <= 200);
    return 0;
}
