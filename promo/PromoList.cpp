/*
 * Turns a base address, package, size, market and number into the addresses of a promo fetch, and
 * gets the package id back out of the fetched list. It works on text alone and keeps no state.
 * ListAddress and PictureAddress extend a base that IsFetchableFolder can judge, and FileFolder
 * handles the local case. PackageId cuts the id out, IsStorePackageId judges its form and
 * StorePageAddress makes the link. The builders do not run these checks themselves, so a caller
 * has to check first.
 */
#include "promo/PromoList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/Web.h"

namespace PromoList {

namespace {

// Plain ASCII ranges, so the answer does not depend on the locale as isalpha would.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string Stem(const std::string& base, const std::string& package, const std::string& size,
                 const std::string& market) {
    return base + "/" + package + "." + size + "." + market;
}

}  // namespace

// Only web caches need breaking; a file address names a file and takes no query.
static std::string CacheBreaker(const std::string& base, float number) {
    return base.rfind("file://", 0) == 0 ? std::string() : "?q=" + NumberText(number);
}

bool IsFetchableFolder(const std::string& address) {
    if (address.size() > 2048) return false;
    for (unsigned char c : address)
        if (c <= 0x20 || c >= 0x7F) return false;
    for (const char* scheme : {"http://", "https://", "file://"}) {
        const std::string s = scheme;
        if (address.size() > s.size() && address.compare(0, s.size(), s) == 0) return true;
    }
    return false;
}

std::string FileFolder(const std::string& base) {
    std::string path;
    if (base.rfind("file://localhost/", 0) == 0)
        path = base.substr(16);
    else if (base.rfind("file:///", 0) == 0)
        path = base.substr(7);
    else
        return {};
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
        auto hex = [](char c) {
            return c >= '0' && c <= '9'   ? c - '0'
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : -1;
        };
        // "%20" becomes 2 * 16 + 0 = 32, a blank. A cut-off or non-hex escape is copied as it
        // stands, and the output is not decoded again, so "%2525" gives "%25".
        if (path[i] == '%' && i + 2 < path.size() && hex(path[i + 1]) >= 0 && hex(path[i + 2]) >= 0) {
            out += static_cast<char>(hex(path[i + 1]) * 16 + hex(path[i + 2]));
            i += 2;
        } else {
            out += path[i];
        }
    }
    return out;
}

std::optional<std::string> PackageId(const std::string& listText) {
    const size_t first = listText.find('=');
    if (first == std::string::npos) return std::nullopt;
    const size_t next = listText.find('=', first + 1);
    const size_t end = next == std::string::npos ? listText.size() : next;
    // The list is written by hand: its line end (LF or CR LF) and stray blanks are not the id.
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    // The range is half open. A value of blanks only ends with from == to and gives an empty
    // string, not nullopt; IsStorePackageId then rejects it.
    size_t from = first + 1, to = end;
    while (from < to && blank(listText[from])) ++from;
    while (to > from && blank(listText[to - 1])) --to;
    return listText.substr(from, to - from);
}

bool IsStorePackageId(const std::string& id) {
    if (id.empty() || id.size() > 150) return false;
    int names = 0;
    size_t start = 0;
    // The test is <= so that a trailing dot is caught: after "com.app." start equals the size, the
    // last name is empty and the id is refused.
    while (start <= id.size()) {
        size_t end = id.find('.', start);
        if (end == std::string::npos) end = id.size();
        if (end == start || !IsLetter(id[start])) return false;
        for (size_t i = start; i < end; ++i)
            if (!IsLetter(id[i]) && !IsDigit(id[i]) && id[i] != '_') return false;
        ++names;
        start = end + 1;
    }
    return names >= 2;
}

std::string Encode(const std::string& text) {
    return eng::PercentEncode(text, false);
}

std::string StorePageAddress(const std::string& packageId) {
    return kStorePage + Encode(packageId);
}

std::string NumberText(float number) {
    // Zero has to leave here because log10 below has no finite value for it.
    if (number == 0 || !std::isfinite(number)) return "0";
    // The fewest significant digits that read back as the same float, written without exponent.
    char buf[64];
    // Nine significant digits identify any float, so this stands when no shorter form reads back
    // equal.
    int digits = 9;
    for (int p = 1; p < 9; ++p) {
        std::snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(number));
        if (std::strtof(buf, nullptr) == number) {
            digits = p;
            break;
        }
    }
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(static_cast<double>(number)))));
    // For 0.25 two digits suffice and the exponent is -1, so 2 - 1 + 1 = 2 decimals are printed.
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, digits - 1 - exponent), static_cast<double>(number));
    std::string s = buf;
    // Zeros are cut only behind a point, so 100 keeps its own.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

std::string ListAddress(const std::string& base, const std::string& package, const std::string& size,
                        const std::string& market, float number) {
    return Stem(base, package, size, market) + ".txt" + CacheBreaker(base, number);
}

std::string PictureAddress(const std::string& base, const std::string& package, const std::string& size,
                           const std::string& market, int n, float number) {
    return Stem(base, package, size, market) + "_" + std::to_string(n) + ".png" + CacheBreaker(base, number);
}

std::string LocationLabel(const std::string& location, int index) {
    if (index <= 0) return kFirstLocationLabel;
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = location.find('/', start);
        parts.push_back(location.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts.size() >= 7 ? parts[6] : location;
}

}  // namespace PromoList
