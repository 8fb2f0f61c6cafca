#pragma once
// The promo list and the addresses around it: the list names the promoted app, the pictures lie
// beside it, and the store page is built from the app's package id.
#include <optional>
#include <string>

namespace PromoList {

// The list is a few bytes of text and each picture a banner; anything past these is not ours.
constexpr size_t kMaxListBytes = 16 * 1024;
constexpr size_t kMaxPictureBytes = 2 * 1024 * 1024;
// Pictures per visit.
constexpr int kPictures = 3;
// The label a tap reports when the first address was chosen.
constexpr const char* kFirstLocationLabel = "MireloVol1_Loc1";
constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";

// A folder address to fetch from: http://, https:// or file:// followed by something, printable
// ASCII without blanks, at most 2048 bytes.
bool IsFetchableFolder(const std::string& address);

// The folder a file:// base address names (percent escapes decoded), the only place its list and
// pictures may be read from; empty for any other address.
std::string FileFolder(const std::string& base);

// The text between the first "=" and the next "=" (or the end), without the white space around
// it (a line end, blanks); nothing without "=".
std::optional<std::string> PackageId(const std::string& listText);
// The form of a store package id: two or more dot-separated names, each a letter followed by
// letters, digits or underscores; at most 150 characters.
bool IsStorePackageId(const std::string& id);
// Percent-encodes everything but the unreserved characters (letters, digits, "-._~").
std::string Encode(const std::string& text);
// The store's app-details page of a package id.
std::string StorePageAddress(const std::string& packageId);

// base + "/" + package + "." + size + "." + market, then ".txt?q=" + number (the list) or
// "_" + n + ".png?q=" + number (picture n); a file:// base gets no "?q=" part.
std::string ListAddress(const std::string& base, const std::string& package, const std::string& size,
                        const std::string& market, float number);
std::string PictureAddress(const std::string& base, const std::string& package, const std::string& size,
                           const std::string& market, int n, float number);
// A number as it is written into an address: the shortest decimal form, no exponent.
std::string NumberText(float number);

// What a tap reports about the address: the fixed label for index 0 or below, else the seventh
// "/"-separated part of the address (empty parts count); an address too short for that reports
// itself whole.
std::string LocationLabel(const std::string& location, int index);

}  // namespace PromoList
