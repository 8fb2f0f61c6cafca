#include "platform/Web.h"

#include <SDL.h>
#include <SDL_image.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <utility>

namespace eng {

namespace {

// The same list goes to curl, so a redirect or a scheme we failed to spot is refused there too.
constexpr const char* kAllowedProtocols = "http,https,file";
constexpr const char* kRedirectProtocols = "http,https";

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

// Decodes the body into top-down RGBA8; any format SDL_image knows is accepted, PNG being the one
// the game serves.
bool DecodePicture(WebResult& r, std::string& error) {
    if (r.body.empty()) {
        error = "empty picture";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(r.body.data(), static_cast<int>(r.body.size()));
    if (!rw) {
        error = std::string("cannot read picture: ") + SDL_GetError();
        return false;
    }
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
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

}  // namespace

struct Web::Impl {
    struct Transfer {
        CURL* easy = nullptr;
        std::shared_ptr<WebResult> result;
        FetchOptions opts;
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
            if (!DecodePicture(r, error)) {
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
    if (!impl_->multi) {
        Fail(*result, "web client unavailable");
        return result;
    }
    auto t = std::make_unique<Impl::Transfer>();
    t->result = result;
    t->opts = opts;
    t->easy = curl_easy_init();
    if (!t->easy) {
        Fail(*result, "cannot start a transfer");
        return result;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kRedirectProtocols);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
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
        impl_->Finish(*t, code);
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
