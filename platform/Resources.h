#pragma once
// Files shipped with the game (assets/), the data folder, opening addresses, quitting.
#include <functional>
#include <optional>
#include <string>

namespace eng {
namespace detail {
inline bool persistFailed = false;  // see Resources::PersistFailed
}

class Resources {
public:
    // Folder that holds assets/ contents; found beside the executable, then in the source tree.
    static const std::string& AssetDir();
    static void SetAssetDir(const std::string& dir);
    // Text resources are bounded: one larger than this (or than the caller's own cap) is refused
    // by its size, before a byte of it is read.
    static constexpr size_t kMaxTextBytes = 1 << 20;
    // A text resource by path relative to the asset folder ("Languages/local_en"); a ".txt"
    // extension is tried too. Empty when missing or refused; refused, if given, then says why
    // (empty for a missing one).
    static std::optional<std::string> LoadText(const std::string& path, size_t maxBytes = kMaxTextBytes,
                                               std::string* refused = nullptr);
    static std::string AssetPath(const std::string& relative);
    // The user's data folder (XDG data home on Linux), created when missing.
    static std::string DefaultDataDir();
    // The app's persistent data folder for this run: the one set (the command line's data
    // folder), else the default one.
    static std::string DataDir();
    static void SetDataDir(const std::string& dir);
    // Makes the data folder's files last where that takes a step of its own: a browser keeps them
    // in memory and copies them to the page's IndexedDB here. Called after each write of stored
    // values; does nothing on the desktop.
    static void PersistData();
    // Whether such a copy has failed this run (the browser refused the page its storage).
    static bool PersistFailed() { return detail::persistFailed; }
};

// Opens an address with the system; only http, https and market-style store addresses of at
// most kMaxOpenUrl bytes are allowed. Returns false for anything else (nothing is opened).
constexpr size_t kMaxOpenUrl = 2048;
bool OpenUrl(const std::string& url);
// What opens an address that passed the check: the system's opener unless one is set here
// (tests record the address; headless runs only log it). An empty function restores the system's.
void SetUrlOpener(std::function<bool(const std::string&)> opener);
// The check OpenUrl makes: an http://, https:// or market:// address of printable ASCII only.
bool IsOpenableUrl(const std::string& url);

}  // namespace eng
