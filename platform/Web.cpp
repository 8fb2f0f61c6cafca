#include "platform/Web.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>
#else
#include <curl/curl.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

namespace eng {

namespace {

#ifndef __EMSCRIPTEN__
// The same list goes to curl, so a scheme we failed to spot is refused there too.
constexpr const char* kAllowedProtocols = "http,https,file";
constexpr long kMaxRedirects = 5;
#endif

bool HasAllowedScheme(const std::string& url) {
    auto colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https" || scheme == "file";
}

void Fail(WebResult& r, std::string error) {
    r.ok = false;
    r.error = error.empty() ? std::string("fetch failed") : std::move(error);
    r.body.clear();
    r.rgba.clear();
    r.width = r.height = 0;
    r.done = true;
}

bool IsScheme(const std::string& url, const char* scheme) {
    const size_t n = std::strlen(scheme);
    if (url.size() < n + 3 || url.compare(n, 3, "://") != 0) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

#ifndef __EMSCRIPTEN__
// The resolved path as curl must see it, every byte outside the plain set escaped, so that curl
// decodes it back to exactly the path that was checked.
std::string FileUrlOf(const std::string& path) {
    return "file://" + PercentEncode(path, true);
}
#endif

uint32_t BigEndian32(const std::string& b, size_t at) {
    return (uint32_t{static_cast<unsigned char>(b[at])} << 24) |
           (uint32_t{static_cast<unsigned char>(b[at + 1])} << 16) |
           (uint32_t{static_cast<unsigned char>(b[at + 2])} << 8) |
           uint32_t{static_cast<unsigned char>(b[at + 3])};
}

#ifdef __EMSCRIPTEN__
// Scheme, host and port of an http(s) address (host in lower case, the scheme's default port
// filled in); empty when it is no such address.
std::string Origin(const std::string& url) {
    const size_t colon = url.find("://");
    if (colon == std::string::npos) return {};
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") return {};
    const size_t start = colon + 3;
    size_t end = url.find_first_of("/?#", start);
    if (end == std::string::npos) end = url.size();
    std::string authority = url.substr(start, end - start);
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string host = authority, port = scheme == "https" ? "443" : "80";
    const size_t bracket = authority.rfind(']');
    const size_t portColon = authority.rfind(':');
    if (portColon != std::string::npos && (bracket == std::string::npos || portColon > bracket)) {
        host = authority.substr(0, portColon);
        port = authority.substr(portColon + 1);
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
            return {};
        port = std::to_string(std::stoi(port));
    }
    if (host.empty()) return {};
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme + "://" + host + ":" + port;
}
#else
// Scheme, host and port of an http(s) address, as curl reads them (host in lower case, the
// scheme's default port filled in); empty when it is no such address.
std::string Origin(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return {};
    std::string origin;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char *scheme = nullptr, *host = nullptr, *port = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
            std::string h = host;
            std::transform(h.begin(), h.end(), h.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            const std::string sc = scheme;
            if (sc == "http" || sc == "https") origin = sc + "://" + h + ":" + port;
        }
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(u);
    return origin;
}
#endif

}  // namespace

bool SameOrigin(const std::string& first, const std::string& next) {
    const std::string a = Origin(first);
    return !a.empty() && a == Origin(next);
}

std::string PercentEncode(const std::string& text, bool keepSlash) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || (keepSlash && c == '/');
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string ConfineFileUrl(const std::string& url, const std::string& root, bool picture,
                           std::string& error) {
    namespace fs = std::filesystem;
    if (!IsScheme(url, "file")) return error = "not a file address", std::string();
    if (root.empty()) return error = "file addresses are not allowed here", std::string();
    std::string rest = url.substr(7);
    if (rest.compare(0, 10, "localhost/") == 0) rest.erase(0, 9);
    if (rest.empty() || rest[0] != '/') return error = "file address with a host", std::string();
    if (rest.find_first_of("?#") != std::string::npos)
        return error = "file address with a query or fragment", std::string();
    std::string decoded;
    for (size_t i = 0; i < rest.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(rest[i]);
        if (c == '%') {
            int hi = i + 2 < rest.size() ? HexDigit(rest[i + 1]) : -1;
            int lo = hi >= 0 ? HexDigit(rest[i + 2]) : -1;
            if (lo < 0) return error = "bad escape in file address", std::string();
            c = static_cast<unsigned char>(hi * 16 + lo);
            i += 2;
        }
        if (c < 0x20 || c == 0x7f) return error = "control byte in file address", std::string();
        decoded += static_cast<char>(c);
    }
    std::error_code ec;
    const fs::path base = fs::canonical(root, ec);
    if (ec) return error = "folder " + root + " is not there", std::string();
    // Symbolic links are resolved too: a link inside the folder may point anywhere.
    const fs::path target = fs::weakly_canonical(fs::path(decoded).lexically_normal(), ec);
    if (ec) return error = "cannot resolve file address", std::string();
    const fs::path rel = target.lexically_relative(base);
    if (rel.empty() || rel == "." || *rel.begin() == "..")
        return error = "file address outside " + base.string(), std::string();
    if (picture) {
        std::string ext = target.extension().string();
        for (auto& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (ext != ".png") return error = "picture file is not a .png", std::string();
    }
    if (!fs::is_regular_file(target, ec)) return error = "no such file", std::string();
    return target.string();
}

namespace {

// Whether a fetch may go to url; r fails with the reason when not. A file address's path comes
// back in path as the one it was checked to be (empty for any other address).
bool AddressAllowed(const std::string& url, const FetchOptions& opts, WebResult& r, std::string& path) {
    path.clear();
    if (!HasAllowedScheme(url)) {
        Fail(r, "address not allowed: only http, https and file are fetched");
        return false;
    }
    if (!IsScheme(url, "file")) return true;
    std::string why;
    path = ConfineFileUrl(url, opts.fileRoot, opts.kind == FetchKind::Picture, why);
    if (path.empty()) Fail(r, "file address refused: " + why);
    return !path.empty();
}

// Signature, then the first chunk, which must be a 13-byte header: width and height first.
bool ReadPngHeader(const std::string& bytes, int maxSide, uint32_t& w, uint32_t& h, std::string& error) {
    static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    if (bytes.size() < 33 || bytes.compare(0, 8, kSignature, 8) != 0 || BigEndian32(bytes, 8) != 13 ||
        bytes.compare(12, 4, "IHDR") != 0) {
        error = "not a PNG picture";
        return false;
    }
    w = BigEndian32(bytes, 16);
    h = BigEndian32(bytes, 20);
    if (w == 0 || h == 0 || w > static_cast<uint32_t>(maxSide) || h > static_cast<uint32_t>(maxSide)) {
        error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is larger than " +
                std::to_string(maxSide) + " x " + std::to_string(maxSide);
        return false;
    }
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "picture file too large";
        return false;
    }
    return true;
}

// The PNG's bytes as the picture loader reads them, a piece at a time; once cancel is set the
// next read fails, which ends the decode within a few kilobytes.
struct PngReader {
    const std::string* bytes;
    size_t at = 0;
    const std::atomic<bool>* cancel;

    static PngReader& Of(SDL_RWops* rw) { return *static_cast<PngReader*>(rw->hidden.unknown.data1); }
    static Sint64 Size(SDL_RWops* rw) { return static_cast<Sint64>(Of(rw).bytes->size()); }
    static Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
        PngReader& r = Of(rw);
        const Sint64 size = static_cast<Sint64>(r.bytes->size());
        Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(r.at) : size;
        const Sint64 to = base + offset;
        if (to < 0 || to > size) return SDL_SetError("seek outside the picture");
        r.at = static_cast<size_t>(to);
        return to;
    }
    static size_t Read(SDL_RWops* rw, void* into, size_t size, size_t count) {
        PngReader& r = Of(rw);
        if (size == 0 || (r.cancel && r.cancel->load(std::memory_order_relaxed))) return 0;
        const size_t whole = std::min(count, (r.bytes->size() - r.at) / size);
        std::memcpy(into, r.bytes->data() + r.at, whole * size);
        r.at += whole * size;
        return whole;
    }
    static size_t Write(SDL_RWops*, const void*, size_t, size_t) { return 0; }
    static int Close(SDL_RWops* rw) {
        SDL_FreeRW(rw);
        return 0;
    }
};

}  // namespace

bool DecodePng(const std::string& bytes, int maxSide, WebResult& r, std::string& error,
               const std::atomic<bool>* cancel) {
    uint32_t w = 0, h = 0;
    if (!ReadPngHeader(bytes, maxSide, w, h, error)) return false;
    PngReader reader{&bytes, 0, cancel};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        error = std::string("cannot read picture: ") + SDL_GetError();
        return false;
    }
    rw->size = &PngReader::Size;
    rw->seek = &PngReader::Seek;
    rw->read = &PngReader::Read;
    rw->write = &PngReader::Write;
    rw->close = &PngReader::Close;
    rw->hidden.unknown.data1 = &reader;
    SDL_Surface* loaded = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (cancel && cancel->load()) {
        SDL_FreeSurface(loaded);
        error = "cancelled";
        return false;
    }
    if (!loaded) {
        error = std::string("not a picture: ") + IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = std::string("cannot convert picture: ") + SDL_GetError();
        return false;
    }
    if (rgba->w != static_cast<int>(w) || rgba->h != static_cast<int>(h)) {
        SDL_FreeSurface(rgba);
        error = "picture size differs from its header";
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    r.width = rgba->w;
    r.height = rgba->h;
    r.rgba.resize(rowBytes * static_cast<size_t>(rgba->h));
    if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
    const auto* src = static_cast<const unsigned char*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(r.rgba.data() + rowBytes * static_cast<size_t>(y),
                    src + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), rowBytes);
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

#ifndef __EMSCRIPTEN__
namespace {

// One picture on its way through the decoder. The worker reads the bytes and the side, and writes
// the outcome under the decoder's lock; nothing else of the game is reachable from it.
struct PictureJob {
    std::string bytes;
    int maxSide = 0;
    size_t pixelBytes = 0;  // width x height x 4, from the header
    long queuedAt = 0;      // the Pump that queued it
    std::atomic<bool> cancel{false};
    // Guarded by the decoder's lock.
    bool finished = false;
    WebResult out;
    std::string error;
    size_t bodyHeld = 0, pixelsHeld = 0;  // this job's share of what the decoder counts
};

// The worker and what it shares with the game thread: the queue and the memory pictures in
// flight hold. The worker is joined before any of it goes.
class PictureDecoder {
public:
    explicit PictureDecoder(PictureLimits limits) : limits_(limits) {}
    ~PictureDecoder() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
            for (auto& job : queue_) job->cancel = true;
            if (current_) current_->cancel = true;
        }
        work_.notify_all();
        if (worker_.joinable()) worker_.join();
    }

    bool ReserveBody(size_t n) {
        std::lock_guard<std::mutex> lock(m_);
        if (bodyBytes_ + n > limits_.maxBodyBytes) return false;
        bodyBytes_ += n;
        NotePeak();
        return true;
    }
    void ReleaseBody(size_t n) {
        std::lock_guard<std::mutex> lock(m_);
        bodyBytes_ -= std::min(n, bodyBytes_);
    }

    void Queue(std::shared_ptr<PictureJob> job) {
        {
            std::lock_guard<std::mutex> lock(m_);
            job->bodyHeld = job->bytes.size();
            queue_.push_back(std::move(job));
            if (!worker_.joinable()) {
                // The loader sets itself up on first use; that must not happen on two threads.
                static std::once_flag once;
                std::call_once(once, [] { IMG_Init(IMG_INIT_PNG); });
                worker_ = std::thread([this] { Run(); });
            }
        }
        work_.notify_all();
    }

    // Whether job has finished, after waiting for it when asked (never while decodes are held).
    bool Finished(PictureJob& job, bool wait) {
        std::unique_lock<std::mutex> lock(m_);
        if (wait) done_.wait(lock, [&] { return job.finished || hold_; });
        return job.finished;
    }
    // Moves a finished job's picture into result and frees its share of the bound.
    void TakeInto(PictureJob& job, WebResult& result, std::string& error) {
        {
            std::lock_guard<std::mutex> lock(m_);
            result.width = job.out.width;
            result.height = job.out.height;
            result.rgba = std::move(job.out.rgba);
            error = std::move(job.error);
            pixelBytes_ -= std::min(job.pixelsHeld, pixelBytes_);
            job.pixelsHeld = 0;
        }
        work_.notify_all();
    }
    void Cancel(PictureJob& job) {
        job.cancel = true;
        work_.notify_all();
    }
    void Hold(bool on) {
        {
            std::lock_guard<std::mutex> lock(m_);
            hold_ = on;
        }
        work_.notify_all();
        done_.notify_all();
    }
    size_t PeakBytes() const {
        std::lock_guard<std::mutex> lock(m_);
        return peak_;
    }

private:
    // A decode holds its pixels twice while it runs (the loader's copy and ours). It starts when
    // that fits beside what is held already, or when nothing else is held; a cancelled one
    // starts at once and ends at once.
    bool CanStart(const PictureJob& job) const {
        return job.cancel || pixelBytes_ == 0 || pixelBytes_ + 2 * job.pixelBytes <= limits_.maxPixelBytes;
    }
    void NotePeak() { peak_ = std::max(peak_, bodyBytes_ + pixelBytes_); }

    void Run() {
        // The loader keeps its error text in storage of this thread's own, which the library frees
        // only when asked; a thread it did not start has to ask before it ends.
        struct ThreadStorage {
            ~ThreadStorage() { SDL_TLSCleanup(); }
        } storage;
        std::unique_lock<std::mutex> lock(m_);
        while (true) {
            work_.wait(lock,
                       [&] { return stop_ || (!hold_ && !queue_.empty() && CanStart(*queue_.front())); });
            if (stop_) return;
            std::shared_ptr<PictureJob> job = std::move(queue_.front());
            queue_.pop_front();
            current_ = job;
            job->pixelsHeld = 2 * job->pixelBytes;
            pixelBytes_ += job->pixelsHeld;
            NotePeak();
            lock.unlock();
            WebResult out;
            std::string error;
            const bool ok = !job->cancel && DecodePng(job->bytes, job->maxSide, out, error, &job->cancel);
            std::string().swap(job->bytes);
            lock.lock();
            current_.reset();
            bodyBytes_ -= std::min(job->bodyHeld, bodyBytes_);
            job->bodyHeld = 0;
            pixelBytes_ -= std::min(job->pixelsHeld, pixelBytes_);
            job->pixelsHeld = ok ? out.rgba.size() : 0;
            pixelBytes_ += job->pixelsHeld;
            job->out = std::move(out);
            job->error = ok ? std::string() : (error.empty() ? std::string("cancelled") : error);
            job->finished = true;
            done_.notify_all();
        }
    }

    const PictureLimits limits_;
    mutable std::mutex m_;
    std::condition_variable work_, done_;
    std::deque<std::shared_ptr<PictureJob>> queue_;
    std::shared_ptr<PictureJob> current_;
    size_t bodyBytes_ = 0, pixelBytes_ = 0, peak_ = 0;
    bool stop_ = false, hold_ = false;
    std::thread worker_;
};

}  // namespace

struct Web::Impl {
    struct Transfer {
        CURL* easy = nullptr;
        std::shared_ptr<WebResult> result;
        FetchOptions opts;
        Impl* impl = nullptr;
        std::string origin;  // the first address's scheme, host and port: redirects stay there
        int redirects = 0;
        bool overCap = false;
        bool overPictureBound = false;
        size_t counted = 0;  // body bytes counted among the pictures in flight
        char errbuf[CURL_ERROR_SIZE] = {};
    };

    // A picture whose bytes have arrived, on its way through the decoder.
    struct Decoding {
        std::shared_ptr<WebResult> result;
        std::shared_ptr<PictureJob> job;
    };

    explicit Impl(WebOptions o) : options(o), decoder(o.pictures) {}

    WebOptions options;
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;
    PictureDecoder decoder;
    std::deque<Decoding> decoding;  // in the order queued, which is the order they finish
    long pumps = 0;

    // Refusing the rest of the body past the cap makes curl end the transfer with a write error;
    // file:// never announces a length, so this is the only cap it meets. Picture bytes also
    // count against the bound of pictures in flight.
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (t->result->body.size() + n > t->opts.maxBytes) {
            t->overCap = true;
            return 0;
        }
        if (t->opts.kind == FetchKind::Picture) {
            if (!t->impl->decoder.ReserveBody(n)) {
                t->overPictureBound = true;
                return 0;
            }
            t->counted += n;
        }
        t->result->body.append(data, n);
        return n;
    }

    void Uncount(Transfer& t) {
        decoder.ReleaseBody(t.counted);
        t.counted = 0;
    }

    // A redirect is followed by hand, and only to the first address's own scheme, host and port:
    // curl would follow it anywhere. True when the transfer has started again.
    bool FollowRedirect(Transfer& t, CURLcode code, std::string& refused) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        if (code != CURLE_OK || status < 300 || status > 399) return false;
        char* location = nullptr;
        curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
        if (!location) {
            refused = "redirect (" + std::to_string(status) + ") without an address";
            return false;
        }
        const std::string next = location;
        if (!SameOrigin(t.origin, next)) {
            refused = "redirect to another host or scheme refused";
            return false;
        }
        if (++t.redirects > kMaxRedirects) {
            refused = "more than " + std::to_string(kMaxRedirects) + " redirects";
            return false;
        }
        curl_multi_remove_handle(multi, t.easy);
        t.result->body.clear();
        Uncount(t);
        t.overCap = false;
        t.errbuf[0] = '\0';
        curl_easy_setopt(t.easy, CURLOPT_URL, next.c_str());
        if (curl_multi_add_handle(multi, t.easy) == CURLM_OK) return true;
        refused = "cannot follow the redirect";
        return false;
    }

    void Finish(Transfer& t, CURLcode code) {
        WebResult& r = *t.result;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = status;
        if (t.overCap) {
            Fail(r, "response larger than " + std::to_string(t.opts.maxBytes) + " bytes");
            return;
        }
        if (t.overPictureBound) {
            Fail(r, "pictures in flight would hold more than " +
                        std::to_string(options.pictures.maxBodyBytes) + " bytes");
            return;
        }
        if (code != CURLE_OK) {
            Fail(r, t.errbuf[0] ? std::string(t.errbuf) : std::string(curl_easy_strerror(code)));
            return;
        }
        if (t.opts.kind == FetchKind::Picture) {
            // The header is read here, so a picture too large is refused at once; the pixels are
            // decoded off the game thread and handed over by a later Pump.
            uint32_t w = 0, h = 0;
            std::string error;
            if (!ReadPngHeader(r.body, t.opts.maxPictureSide, w, h, error)) {
                Fail(r, error);
                return;
            }
            auto job = std::make_shared<PictureJob>();
            job->bytes = std::move(r.body);
            r.body.clear();
            job->maxSide = t.opts.maxPictureSide;
            job->pixelBytes = size_t{w} * h * 4;
            job->queuedAt = pumps;
            t.counted = 0;  // the job holds the bytes now; the decoder frees them
            decoder.Queue(job);
            decoding.push_back({t.result, std::move(job)});
            return;
        }
        r.ok = true;
        r.error.clear();
        r.done = true;
    }

    void Drop(Transfer& t) {
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
        Uncount(t);
    }

    // Hands the decoded pictures over, in the order they were queued. Waiting for pictures, each
    // is handed over at the Pump after the one that queued it, waited for if need be, so a run
    // with a fixed frame time sees it on the same frame every time; otherwise as soon as it is
    // finished. A picture nobody waits for any more is not decoded.
    void HandOver() {
        for (auto& d : decoding)
            if (d.result.use_count() == 1) decoder.Cancel(*d.job);
        while (!decoding.empty()) {
            Decoding& d = decoding.front();
            if (options.waitForPictures && d.job->queuedAt >= pumps) break;
            if (!decoder.Finished(*d.job, options.waitForPictures)) break;
            WebResult& r = *d.result;
            std::string error;
            decoder.TakeInto(*d.job, r, error);
            if (error.empty()) {
                r.ok = true;
                r.error.clear();
                r.done = true;
            } else {
                Fail(r, error);
            }
            decoding.pop_front();
        }
    }
};

Web::Web(WebOptions options) : impl_(std::make_unique<Impl>(options)) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    impl_->multi = curl_multi_init();
}

Web::~Web() {
    // A sequence still waiting on a fetch must not wait forever once nobody can finish it.
    for (auto& t : impl_->transfers) {
        impl_->Drop(*t);
        Fail(*t->result, "cancelled");
    }
    impl_->transfers.clear();
    for (auto& d : impl_->decoding) {
        impl_->decoder.Cancel(*d.job);
        Fail(*d.result, "cancelled");
    }
    impl_->decoding.clear();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
    // The decoder stops and joins its worker as impl_ goes.
}

std::shared_ptr<WebResult> Web::Fetch(const std::string& url, FetchOptions opts) {
    auto result = std::make_shared<WebResult>();
    std::string path;
    if (!AddressAllowed(url, opts, *result, path)) return result;
    // A file address goes to curl only as the path it was checked to be.
    const std::string address = path.empty() ? url : FileUrlOf(path);
    if (!impl_->multi) {
        Fail(*result, "web client unavailable");
        return result;
    }
    auto t = std::make_unique<Impl::Transfer>();
    t->result = result;
    t->opts = opts;
    t->impl = impl_.get();
    t->origin = Origin(address);
    t->easy = curl_easy_init();
    if (!t->easy) {
        Fail(*result, "cannot start a transfer");
        return result;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, address.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    // Redirects are followed by hand (FollowRedirect), never by curl.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, opts.timeoutMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(opts.maxBytes));
    // Signals would interrupt the game thread on name-lookup timeouts.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (curl_multi_add_handle(impl_->multi, e) != CURLM_OK) {
        curl_easy_cleanup(e);
        Fail(*result, "cannot start a transfer");
        return result;
    }
    impl_->transfers.push_back(std::move(t));
    return result;
}

void Web::Pump() {
    ++impl_->pumps;
    if (!impl_->transfers.empty()) PumpTransfers();
    if (!impl_->decoding.empty()) impl_->HandOver();
}

void Web::PumpTransfers() {
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Impl::Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t) continue;
        const CURLcode code = msg->data.result;
        std::string refused;
        if (impl_->FollowRedirect(*t, code, refused)) continue;
        if (refused.empty()) {
            impl_->Finish(*t, code);
        } else {
            Fail(*t->result, refused);
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->result->status);
        }
        impl_->Drop(*t);
        auto& v = impl_->transfers;
        v.erase(std::remove_if(v.begin(), v.end(), [t](const auto& p) { return p.get() == t; }), v.end());
    }
}

size_t Web::Active() const {
    return impl_->transfers.size() + impl_->decoding.size();
}

void Web::HoldDecodes(bool hold) {
    impl_->decoder.Hold(hold);
}

size_t Web::PeakPictureBytes() const {
    return impl_->decoder.PeakBytes();
}
#else
// In a browser the page's own fetch carries http(s) transfers (emscripten_fetch), and file
// addresses read the page's file system. There are no threads: a picture is decoded on the game
// thread, at the Pump after the one that saw its bytes arrive (as the desktop's decoder hands it
// over when pictures are waited for). Redirects are the browser's to follow; the page's content
// policy keeps every transfer on the addresses it allows.
struct Web::Impl {
    struct Transfer {
        std::shared_ptr<WebResult> result;
        FetchOptions opts;
        emscripten_fetch_t* fetch = nullptr;
        bool arrived = false;  // the bytes are here (or the transfer failed): waiting for a Pump
        bool overCap = false;
        std::string error;
        long status = 0;
        std::string body;
        long queuedAt = -1;  // the Pump that took its bytes, for a picture still to decode
    };

    explicit Impl(WebOptions o) : options(o) {}

    WebOptions options;
    std::vector<std::unique_ptr<Transfer>> transfers;
    long pumps = 0;
    bool hold = false;
    size_t held = 0, peak = 0;  // picture bytes in flight

    static void Arrived(emscripten_fetch_t* f) {
        auto* t = static_cast<Transfer*>(f->userData);
        if (!t) return;
        t->status = f->status;
        if (t->overCap || f->numBytes > t->opts.maxBytes) {
            t->error = "response larger than " + std::to_string(t->opts.maxBytes) + " bytes";
        } else if (f->status < 200 || f->status > 299) {
            t->error =
                f->status == 0 ? std::string("fetch failed") : "HTTP status " + std::to_string(f->status);
        } else {
            t->body.assign(f->data, static_cast<size_t>(f->numBytes));
        }
        t->arrived = true;
        t->fetch = nullptr;
        emscripten_fetch_close(f);
    }
    // A response announced or grown past the cap is refused when it ends: its bytes never reach
    // the game.
    static void Progress(emscripten_fetch_t* f) {
        auto* t = static_cast<Transfer*>(f->userData);
        if (t && (f->totalBytes > t->opts.maxBytes || f->dataOffset + f->numBytes > t->opts.maxBytes))
            t->overCap = true;
    }

    // Whether the transfer is over (its result filled in) at this Pump.
    bool Advance(Transfer& t) {
        if (!t.arrived) return false;
        WebResult& r = *t.result;
        r.status = t.status;
        if (!t.error.empty()) {
            Fail(r, t.error);
            return true;
        }
        if (t.opts.kind == FetchKind::Text) {
            r.body = std::move(t.body);
            r.ok = true;
            r.error.clear();
            r.done = true;
            return true;
        }
        if (t.queuedAt < 0) {
            uint32_t w = 0, h = 0;
            std::string error;
            if (!ReadPngHeader(t.body, t.opts.maxPictureSide, w, h, error)) {
                Fail(r, error);
                return true;
            }
            if (held + t.body.size() > options.pictures.maxBodyBytes) {
                Fail(r, "pictures in flight would hold more than " +
                            std::to_string(options.pictures.maxBodyBytes) + " bytes");
                return true;
            }
            held += t.body.size();
            peak = std::max(peak, held + size_t{w} * h * 8);
            t.queuedAt = pumps;
            return false;
        }
        if (t.queuedAt >= pumps || hold) return false;
        held -= std::min(held, t.body.size());
        if (t.result.use_count() == 1) {
            Fail(r, "cancelled");
            return true;
        }
        std::string error;
        if (DecodePng(t.body, t.opts.maxPictureSide, r, error)) {
            r.ok = true;
            r.error.clear();
            r.done = true;
        } else {
            Fail(r, error);
        }
        return true;
    }
};

Web::Web(WebOptions options) : impl_(std::make_unique<Impl>(options)) {
    static bool loaderReady = false;
    if (!loaderReady) IMG_Init(IMG_INIT_PNG);
    loaderReady = true;
}

Web::~Web() {
    for (auto& t : impl_->transfers) {
        if (t->fetch) {
            t->fetch->userData = nullptr;
            emscripten_fetch_close(t->fetch);
        }
        Fail(*t->result, "cancelled");
    }
    impl_->transfers.clear();
}

std::shared_ptr<WebResult> Web::Fetch(const std::string& url, FetchOptions opts) {
    auto result = std::make_shared<WebResult>();
    std::string path;
    if (!AddressAllowed(url, opts, *result, path)) return result;
    auto t = std::make_unique<Impl::Transfer>();
    t->result = result;
    t->opts = opts;
    if (!path.empty()) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        std::ifstream in(path, std::ios::binary);
        if (ec || !in) {
            t->error = "cannot read " + path;
        } else if (size > opts.maxBytes) {
            t->error = "response larger than " + std::to_string(opts.maxBytes) + " bytes";
        } else {
            t->body.resize(static_cast<size_t>(size));
            if (!in.read(t->body.data(), static_cast<std::streamsize>(t->body.size())))
                t->error = "cannot read " + path;
        }
        t->arrived = true;
        impl_->transfers.push_back(std::move(t));
        return result;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(0L, opts.timeoutMs));
    attr.userData = t.get();
    attr.onsuccess = &Impl::Arrived;
    attr.onerror = &Impl::Arrived;
    attr.onprogress = &Impl::Progress;
    t->fetch = emscripten_fetch(&attr, url.c_str());
    if (!t->fetch) {
        Fail(*result, "cannot start a transfer");
        return result;
    }
    impl_->transfers.push_back(std::move(t));
    return result;
}

void Web::Pump() {
    ++impl_->pumps;
    PumpTransfers();
}

void Web::PumpTransfers() {
    auto& v = impl_->transfers;
    v.erase(std::remove_if(v.begin(), v.end(), [this](const auto& t) { return impl_->Advance(*t); }),
            v.end());
}

size_t Web::Active() const {
    return impl_->transfers.size();
}

void Web::HoldDecodes(bool hold) {
    impl_->hold = hold;
}

size_t Web::PeakPictureBytes() const {
    return impl_->peak;
}
#endif  // __EMSCRIPTEN__

WaitAwaiter WaitForWeb(std::shared_ptr<WebResult> result) {
    WaitAwaiter a;
    a.state.kind = WaitKind::Web;
    a.state.web = std::move(result);
    return a;
}

}  // namespace eng
