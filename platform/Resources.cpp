#include "platform/Resources.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/Log.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

bool IsDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

std::string FindAssetDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = exe.parent_path() / "assets";
        if (IsDir(beside)) return beside.string();
    }
#ifdef VARNHOLT_BUILD_ASSETS
    if (IsDir(VARNHOLT_BUILD_ASSETS)) return VARNHOLT_BUILD_ASSETS;
#endif
#ifdef VARNHOLT_SOURCE_ASSETS
    return VARNHOLT_SOURCE_ASSETS;
#else
    return "assets";
#endif
}

std::string& DataDirStorage() {
    static std::string dir;
    return dir;
}

std::string& AssetDirStorage() {
    static std::string dir = FindAssetDir();
    return dir;
}

// Asset paths come from game data (language names from the settings, for one): keep them inside
// the asset folder.
bool IsSafeRelative(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// A regular file of at most maxBytes, judged by its size before it is opened; one that grows
// while it is read is refused too, so no more than that size is ever held.
std::optional<std::string> ReadFile(const fs::path& p, size_t maxBytes, std::string& refused) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return std::nullopt;
    const auto size = fs::file_size(p, ec);
    if (ec) return std::nullopt;
    if (size > maxBytes) {
        refused = "larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(static_cast<size_t>(size) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return std::nullopt;
    const auto got = static_cast<size_t>(in.gcount());
    if (got > size) {
        refused = "changed while it was read";
        return std::nullopt;
    }
    text.resize(got);
    return text;
}

std::string HomeDir() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    return ".";
}

}  // namespace

const std::string& Resources::AssetDir() {
    return AssetDirStorage();
}

void Resources::SetAssetDir(const std::string& dir) {
    AssetDirStorage() = dir;
}

std::optional<std::string> Resources::LoadText(const std::string& path, size_t maxBytes,
                                               std::string* refused) {
    std::string why;
    std::optional<std::string> text;
    if (IsSafeRelative(path)) {
        const fs::path base(AssetDir());
        text = ReadFile(base / path, maxBytes, why);
        if (!text && why.empty()) text = ReadFile(base / (path + ".txt"), maxBytes, why);
    }
    if (refused) *refused = why;
    return text;
}

std::string Resources::AssetPath(const std::string& relative) {
    return (fs::path(AssetDir()) / relative).string();
}

std::string Resources::DefaultDataDir() {
    fs::path dir;
    // The XDG rules ignore a relative data home.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/')
        dir = fs::path(xdg) / "varnholt";
    else
        dir = fs::path(HomeDir()) / ".local" / "share" / "varnholt";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir.string();
}

std::string Resources::DataDir() {
    if (!DataDirStorage().empty()) return DataDirStorage();
    return DefaultDataDir();
}

void Resources::SetDataDir(const std::string& dir) {
    // Kept absolute: file addresses are built from it (the player's picture), and those only
    // take absolute paths.
    std::error_code ec;
    fs::path absolute = dir.empty() ? fs::path() : fs::absolute(dir, ec);
    DataDirStorage() = ec ? dir : absolute.lexically_normal().string();
}

bool IsOpenableUrl(const std::string& url) {
    // The opener gets the address as one argument, but a browser or store handed a control
    // character, a space, an unexpected scheme or a runaway length is still asking for trouble.
    if (url.size() > kMaxOpenUrl) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7F) return false;
    const auto colon = url.find("://");
    if (colon == std::string::npos || colon + 3 >= url.size()) return false;
    std::string scheme = url.substr(0, colon);
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https" || scheme == "market";
}

namespace {
std::function<bool(const std::string&)>& UrlOpener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}
}  // namespace

void SetUrlOpener(std::function<bool(const std::string&)> opener) {
    UrlOpener() = std::move(opener);
}

bool OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) return false;
    if (auto& opener = UrlOpener()) return opener(url);
    return SDL_OpenURL(url.c_str()) == 0;
}

#ifdef __EMSCRIPTEN__
// The page calls this when a copy to IndexedDB fails (it reports that once, in its console).
extern "C" EMSCRIPTEN_KEEPALIVE void varnholt_persist_failed() {
    if (!detail::persistFailed)
        Log::Warn("the browser refused to store the data folder: progress made now is not saved");
    detail::persistFailed = true;
}

void Resources::PersistData() {
    EM_ASM({
        if (Module.persistData) Module.persistData();
    });
}
#else
void Resources::PersistData() {}
#endif

}  // namespace eng
