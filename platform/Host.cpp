#include "platform/Host.h"

namespace eng {

std::unique_ptr<HostBridge> CreateHost(const std::string& kind) {
    if (kind == "recording") return std::make_unique<RecordingHost>();
    // "none" and, until it has its own answers, "desktop": nothing is sent anywhere.
    return std::make_unique<NoHost>();
}

}  // namespace eng
