// Host-message dispatch on the real game: messages of any object, operation and argument, one a
// frame, to the start-up scene, the menu or the match. Lines are "object<TAB>operation<TAB>
// argument"; an object written "#n" stands for row n of the message table, so the receivers
// themselves are reached often. The first byte picks the scene.
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzCheck.h"
#include "FuzzGame.h"

namespace {
constexpr size_t kMaxLines = 48;
constexpr size_t kTableRows = sizeof(kHostMessages) / sizeof(kHostMessages[0]);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char* scene = kFuzzScenes[data[0] % 3];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    eng::Settings store("");
    RunFuzzGame(store, scene, [&](eng::Engine& engine) {
        std::istringstream lines(text);
        std::string line;
        for (size_t n = 0; n < kMaxLines && std::getline(lines, line); ++n) {
            std::string object = line, op, arg;
            if (auto tab = object.find('\t'); tab != std::string::npos) {
                op = object.substr(tab + 1);
                object.resize(tab);
                if (auto tab2 = op.find('\t'); tab2 != std::string::npos) {
                    arg = op.substr(tab2 + 1);
                    op.resize(tab2);
                }
            }
            if (object.size() >= 2 && object[0] == '#') {
                const HostMessage& row = kHostMessages[static_cast<unsigned char>(object[1]) % kTableRows];
                object = row.object;
                if (op.empty()) op = row.op;
            }
            engine.PostMessage(object, op, arg);
            engine.Frame();
        }
        engine.Frames(20);
        FUZZ_CHECK(engine.ObjectCount() > 0);
    });
    return 0;
}
