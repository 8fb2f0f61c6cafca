// The promo list's package id, its check, and the addresses built around it.
#include <gtest/gtest.h>

#include <vector>

#include "promo/PromoList.h"

// The id starts after the first equals sign and runs to the second, or to the end of the text when
// there is only one. The result is empty only when there is no sign at all: "==" still yields an
// id, the empty text, and leaves its refusal to the check.
TEST(PromoList, PackageIdIsTheTextBetweenTheFirstTwoEqualsSigns) {
    const struct {
        const char* list;
        std::optional<std::string> id;
    } cases[] = {
        {"app=com.example.game=anything after", "com.example.game"},
        {"=com.example.game", "com.example.game"},
        {"a=b=c=d", "b"},
        // The white space around the id is not part of it: a list saved with a line end works.
        {"app=com.example.game\n", "com.example.game"},
        {"app=com.example.game\r\n", "com.example.game"},
        {"app=\t com.example.game \r\n=rest", "com.example.game"},
        {"id=com.example .game", "com.example .game"},  // white space inside stays; the check refuses it
        {"= \r\n", ""},
        {"==", ""},
        {"no sign here", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(PromoList::PackageId(c.list), c.id) << c.list;
}

// An id needs at least two parts joined by dots, none of them empty, and a part may not begin with
// a digit. The check trims nothing itself, so a line end that PackageId would have removed is
// refused here.
TEST(PromoList, OnlyTheFormOfAStorePackageIdPasses) {
    for (const char* good : {"com.example.game", "a.b", "games.varnholt.duel_2", "Com.Example.X9"})
        EXPECT_TRUE(PromoList::IsStorePackageId(good)) << good;
    // 151 characters and otherwise well formed, so only the length can get it refused.
    const std::string tooLong = "a." + std::string(149, 'b');
    for (const std::string& bad :
         {std::string(""), std::string("single"), std::string("com..game"), std::string(".com.game"),
          std::string("com.game."), std::string("com.9game"), std::string("com.ga me"),
          std::string("com.game&x=1"), std::string("com.game/../x"), std::string("com.gäme"),
          std::string("com.game\n"), tooLong})
        EXPECT_FALSE(PromoList::IsStorePackageId(bad)) << bad;
}

TEST(PromoList, AddressesAreJoinedAndEncoded) {
    EXPECT_EQ(PromoList::StorePageAddress("com.example.game"),
              "https://play.google.com/store/apps/details?id=com.example.game");
    // Encoding works byte by byte: é is two bytes in UTF-8 and becomes %C3%A9, while the marks ~ -
    // . _ stay as they are.
    EXPECT_EQ(PromoList::Encode("a b&c=d/é~-._"), "a%20b%26c%3Dd%2F%C3%A9~-._");
    EXPECT_EQ(PromoList::ListAddress("http://h/p", "pkg.name", "512x128", "google", 57.25f),
              "http://h/p/pkg.name.512x128.google.txt?q=57.25");
    EXPECT_EQ(PromoList::PictureAddress("http://h/p", "pkg", "s", "m", 3, 100.0f),
              "http://h/p/pkg.s.m_3.png?q=100");
    // Files have no cache to break, and a file address takes no query.
    EXPECT_EQ(PromoList::ListAddress("file:///srv/p", "pkg", "s", "m", 1.5f), "file:///srv/p/pkg.s.m.txt");
    EXPECT_EQ(PromoList::PictureAddress("file:///srv/p", "pkg", "s", "m", 2, 1.5f),
              "file:///srv/p/pkg.s.m_2.png");
    // The text must read back as exactly the same float and never use an exponent. 5.9604645e-06
    // is the case that default formatting would write with one.
    for (float f : {0.0f, 0.1f, 33.333332f, 99.99999f, 5.9604645e-06f}) {
        const std::string text = PromoList::NumberText(f);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), f) << text;
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
    }
}

TEST(PromoList, TheTapsLocationLabel) {
    // Cut at its slashes, this address has seven pieces, counting the empty one after "https:",
    // and Loc2 is the seventh. Adding "/more" does not change the label, so it is the seventh
    // piece that counts and not the last. An address with fewer pieces comes back whole, and an
    // index of 0 or below gives the fixed label whatever the address.
    const std::string seven = "https://cdn.example.net/promo/v1/eu/Loc2";
    EXPECT_EQ(PromoList::LocationLabel(seven, 0), "MireloVol1_Loc1");
    EXPECT_EQ(PromoList::LocationLabel("anything at all", -1), "MireloVol1_Loc1");
    EXPECT_EQ(PromoList::LocationLabel(seven, 1), "Loc2");
    EXPECT_EQ(PromoList::LocationLabel(seven + "/more", 2), "Loc2");
    EXPECT_EQ(PromoList::LocationLabel("https://short.example/a", 1), "https://short.example/a");
}

TEST(PromoList, AFileBaseIsTheOnlyFolderItsFilesAreReadFrom) {
    EXPECT_EQ(PromoList::FileFolder("file:///srv/promo%20files/x"), "/srv/promo files/x");
    EXPECT_EQ(PromoList::FileFolder("file://localhost/srv/p"), "/srv/p");
    // A percent sign without two hex digits after it is kept as it stands.
    EXPECT_EQ(PromoList::FileFolder("file:///srv/%zz%4"), "/srv/%zz%4");
    EXPECT_EQ(PromoList::FileFolder("https://example.net/srv"), "");
    EXPECT_EQ(PromoList::FileFolder("file://host/srv"), "");
}

TEST(PromoList, FolderAddressesForTheCommandLine) {
    for (const char* good : {"http://127.0.0.1:8080/p", "https://example.net", "file:///tmp/promo"})
        EXPECT_TRUE(PromoList::IsFetchableFolder(good)) << good;
    // The last entry has a good scheme and host, and is refused for its 2058 characters.
    for (const std::string& bad :
         std::vector<std::string>{"", "ftp://x/y", "https://", "javascript:alert(1)", "https://a b",
                                  "/tmp/promo", "https://x/" + std::string(2048, 'a')})
        EXPECT_FALSE(PromoList::IsFetchableFolder(bad)) << bad;
}
