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

// Pictures wider or taller than this are refused before their pixels are decoded: a small file
// can claim a picture of gigabytes.
constexpr int kMaxPictureSide = 4096;

struct FetchOptions {
    FetchKind kind = FetchKind::Text;
    size_t maxBytes = 4 * 1024 * 1024;
    long timeoutMs = 15000;
    // A file:// address must resolve, after decoding and normalising (symbolic links included),
    // to a regular file inside this folder; without one every file address is refused.
    std::string fileRoot = {};
    int maxPictureSide = kMaxPictureSide;
};

class Web {
public:
    Web();
    ~Web();
    Web(const Web&) = delete;
    Web& operator=(const Web&) = delete;
    // Starts a fetch; the result fills in during later Pump calls. Addresses other than http,
    // https and file fail at once, and so do file addresses outside opts.fileRoot. Redirects
    // are followed only to the first address's scheme, host and port. A picture
    // must be a PNG (a file address must also name one) of at most maxPictureSide a side.
    std::shared_ptr<WebResult> Fetch(const std::string& url, FetchOptions opts = {});
    // Advances every transfer without blocking; called once a frame.
    void Pump();
    size_t Active() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The checks a file address passes: "file://" (or "file://localhost"), an absolute path with no
// query or fragment, percent escapes decoded, no control bytes, resolved inside root, a regular
// file, and for pictures a name ending in ".png". Returns the resolved path, or empty with error.
// Percent-encodes every byte outside the unreserved characters of an address (ASCII letters and
// digits, "-", ".", "_", "~"), and "/" as well unless keepSlash: paths keep their separators, a
// single path segment or query value does not.
std::string PercentEncode(const std::string& text, bool keepSlash);

std::string ConfineFileUrl(const std::string& url, const std::string& root, bool picture, std::string& error);

// Whether next is an http(s) address with the same scheme, host and port as first: the only
// redirects a fetch follows (at most five; any other ends the fetch with an error).
bool SameOrigin(const std::string& first, const std::string& next);

// Decodes PNG bytes into result's top-down RGBA8 pixels; anything that is not a PNG, or whose
// header claims more than maxSide pixels a side, is refused before any pixel is decoded.
bool DecodePng(const std::string& bytes, int maxSide, WebResult& result, std::string& error);

// co_await WaitForWeb(result) inside a timed sequence resumes once the fetch is done.
WaitAwaiter WaitForWeb(std::shared_ptr<WebResult> result);

}  // namespace eng
