#include "platform/Host.h"

namespace eng {

std::unique_ptr<HostBridge> CreateHost(const std::string& kind) {
    if (kind == "recording") return std::make_unique<RecordingHost>();
    // Anything else is "none": nothing is sent anywhere.
    return std::make_unique<NoHost>();
}

}  // namespace eng
