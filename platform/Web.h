#pragma once
// Web fetches over libcurl's multi interface, pumped once a frame on the game thread. Text or PNG
// pictures, from http(s) or file:/// addresses, with a size cap and a timeout. Pictures are
// decoded off the game thread and handed over by Pump, between frames.
#include <atomic>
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
    std::string body;   // the raw bytes (for a picture, given to its decoder and not kept)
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

// The memory that pictures in flight may hold, from their first byte until they are handed over.
struct PictureLimits {
    // The compressed bytes of pictures being fetched or waiting for their decode; a fetch whose
    // bytes would not fit fails.
    size_t maxBodyBytes = size_t{64} << 20;
    // Pixels being decoded (twice over: the loader's copy and ours) or decoded and waiting to be
    // handed over. A decode waits until it fits, and starts anyway when no other pixels are
    // held: one picture of the largest size (2 x 64 MB) always gets through.
    size_t maxPixelBytes = size_t{192} << 20;
};

struct WebOptions {
    // Each picture is handed over at the Pump after the one its bytes arrived in, the game
    // thread waiting for its decode if need be: with a fixed frame time every run sees it on the
    // same frame. Otherwise (a window) at the first Pump after the decode ends, and no frame
    // ever waits for one.
    bool waitForPictures = false;
    PictureLimits pictures = {};
};

class Web {
public:
    explicit Web(WebOptions options = {});
    ~Web();
    Web(const Web&) = delete;
    Web& operator=(const Web&) = delete;
    // Starts a fetch; the result fills in during later Pump calls. Addresses other than http,
    // https and file fail at once, and so do file addresses outside opts.fileRoot. Redirects
    // are followed only to the first address's scheme, host and port. A picture
    // must be a PNG (a file address must also name one) of at most maxPictureSide a side.
    std::shared_ptr<WebResult> Fetch(const std::string& url, FetchOptions opts = {});
    // Advances every transfer without blocking and hands over the pictures decoded since;
    // called once a frame, between frames.
    void Pump();
    // Fetches not yet done: transfers, and pictures not yet handed over.
    size_t Active() const;
    // Holds the decoder before its next picture, or lets it go on (for tests; a held decoder is
    // not waited for).
    void HoldDecodes(bool hold);
    // The most memory the pictures in flight have held at once, in bytes.
    size_t PeakPictureBytes() const;

private:
    void PumpTransfers();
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
// header claims more than maxSide pixels a side, is refused before any pixel is decoded. Setting
// cancel (from another thread) ends a decode early, as a failure. Safe on any thread.
bool DecodePng(const std::string& bytes, int maxSide, WebResult& result, std::string& error,
               const std::atomic<bool>* cancel = nullptr);

// co_await WaitForWeb(result) inside a timed sequence resumes once the fetch is done.
WaitAwaiter WaitForWeb(std::shared_ptr<WebResult> result);

}  // namespace eng
