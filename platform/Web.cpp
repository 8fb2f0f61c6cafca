#include "platform/Web.h"

#include <SDL.h>
#include <SDL_image.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <utility>

namespace eng {

namespace {

// The same list goes to curl, so a scheme we failed to spot is refused there too.
constexpr const char* kAllowedProtocols = "http,https,file";
constexpr long kMaxRedirects = 5;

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

// The resolved path as curl must see it, every byte outside the plain set escaped, so that curl
// decodes it back to exactly the path that was checked.
std::string FileUrlOf(const std::string& path) {
    return "file://" + PercentEncode(path, true);
}

uint32_t BigEndian32(const std::string& b, size_t at) {
    return (uint32_t{static_cast<unsigned char>(b[at])} << 24) |
           (uint32_t{static_cast<unsigned char>(b[at + 1])} << 16) |
           (uint32_t{static_cast<unsigned char>(b[at + 2])} << 8) |
           uint32_t{static_cast<unsigned char>(b[at + 3])};
}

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

bool DecodePng(const std::string& bytes, int maxSide, WebResult& r, std::string& error) {
    static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    // Signature, then the first chunk, which must be a 13-byte header: width and height first.
    if (bytes.size() < 33 || bytes.compare(0, 8, kSignature, 8) != 0 || BigEndian32(bytes, 8) != 13 ||
        bytes.compare(12, 4, "IHDR") != 0) {
        error = "not a PNG picture";
        return false;
    }
    const uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
    if (w == 0 || h == 0 || w > static_cast<uint32_t>(maxSide) || h > static_cast<uint32_t>(maxSide)) {
        error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is larger than " +
                std::to_string(maxSide) + " x " + std::to_string(maxSide);
        return false;
    }
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "picture file too large";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = std::string("cannot read picture: ") + SDL_GetError();
        return false;
    }
    SDL_Surface* loaded = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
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

struct Web::Impl {
    struct Transfer {
        CURL* easy = nullptr;
        std::shared_ptr<WebResult> result;
        FetchOptions opts;
        std::string origin;  // the first address's scheme, host and port: redirects stay there
        int redirects = 0;
        bool overCap = false;
        char errbuf[CURL_ERROR_SIZE] = {};
    };

    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;

    // Refusing the rest of the body past the cap makes curl end the transfer with a write error;
    // file:// never announces a length, so this is the only cap it meets.
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (t->result->body.size() + n > t->opts.maxBytes) {
            t->overCap = true;
            return 0;
        }
        t->result->body.append(data, n);
        return n;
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
        if (code != CURLE_OK) {
            Fail(r, t.errbuf[0] ? std::string(t.errbuf) : std::string(curl_easy_strerror(code)));
            return;
        }
        if (t.opts.kind == FetchKind::Picture) {
            std::string error;
            if (!DecodePng(r.body, t.opts.maxPictureSide, r, error)) {
                Fail(r, error);
                return;
            }
        }
        r.ok = true;
        r.error.clear();
        r.done = true;
    }

    void Drop(Transfer& t) {
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
};

Web::Web() : impl_(std::make_unique<Impl>()) {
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
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

std::shared_ptr<WebResult> Web::Fetch(const std::string& url, FetchOptions opts) {
    auto result = std::make_shared<WebResult>();
    if (!HasAllowedScheme(url)) {
        Fail(*result, "address not allowed: only http, https and file are fetched");
        return result;
    }
    // A file address goes to curl only as the path it was checked to be.
    std::string address = url;
    if (IsScheme(url, "file")) {
        std::string why;
        std::string path = ConfineFileUrl(url, opts.fileRoot, opts.kind == FetchKind::Picture, why);
        if (path.empty()) {
            Fail(*result, "file address refused: " + why);
            return result;
        }
        address = FileUrlOf(path);
    }
    if (!impl_->multi) {
        Fail(*result, "web client unavailable");
        return result;
    }
    auto t = std::make_unique<Impl::Transfer>();
    t->result = result;
    t->opts = opts;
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
    if (impl_->transfers.empty()) return;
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
    return impl_->transfers.size();
}

WaitAwaiter WaitForWeb(std::shared_ptr<WebResult> result) {
    WaitAwaiter a;
    a.state.kind = WaitKind::Web;
    a.state.web = std::move(result);
    return a;
}

}  // namespace eng
