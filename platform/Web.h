#pragma once
// Web fetches over libcurl's multi interface, pumped once a frame on the game thread. Text or PNG
// pictures, from http(s) or file:/// addresses, with a size cap and a timeout.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Task.h"

namespace eng {

struct WebResult {
    bool done = false;
    bool ok = false;
    long status = 0;    // HTTP status, 0 for file:// or failures before a response
    std::string error;  // empty when ok
    std::string body;   // the raw bytes
    // For picture fetches: decoded RGBA8 pixels, row major, top row first.
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

enum class FetchKind { Text, Picture };

struct FetchOptions {
    FetchKind kind = FetchKind::Text;
    size_t maxBytes = 4 * 1024 * 1024;
    long timeoutMs = 15000;
};

class Web {
public:
    Web();
    ~Web();
    Web(const Web&) = delete;
    Web& operator=(const Web&) = delete;
    // Starts a fetch; the result fills in during later Pump calls. Addresses other than http,
    // https and file fail at once.
    std::shared_ptr<WebResult> Fetch(const std::string& url, FetchOptions opts = {});
    // Advances every transfer without blocking; called once a frame.
    void Pump();
    size_t Active() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// co_await WaitForWeb(result) inside a timed sequence resumes once the fetch is done.
WaitAwaiter WaitForWeb(std::shared_ptr<WebResult> result);

}  // namespace eng
