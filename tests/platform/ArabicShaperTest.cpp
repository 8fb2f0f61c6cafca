#include <gtest/gtest.h>

#include <vector>

#include "platform/ArabicShaper.h"

using namespace eng;

namespace {

std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Meem, reh, hah, beh, alef: "marhaba".
const std::u32string kMarhaba = U"\u0645\u0631\u062D\u0628\u0627";
// Meem initial (joins the reh), reh final (reh never joins onward), hah initial, beh medial,
// alef final; then right to left becomes left to right.
const std::u32string kMarhabaVisual = U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3";

}  // namespace

TEST(ArabicShaper, JoinsLettersIntoPresentationFormsInDisplayOrder) {
    EXPECT_EQ(ShapeArabic(Utf8(kMarhaba)), Utf8(kMarhabaVisual));
    // A lone letter takes its isolated form.
    EXPECT_EQ(ShapeArabic(Utf8(U"\u0628")), Utf8(U"\uFE8F"));
}

TEST(ArabicShaper, LamAlefBecomesOneLigatureWithNoPlaceholderLeft) {
    // Lam, alef alone: the isolated ligature.
    EXPECT_EQ(ShapeArabic(Utf8(U"\u0644\u0627")), Utf8(U"\uFEFB"));
    // Seen, lam, alef, meem ("salam"): seen initial, the final ligature joined to it, and a meem
    // standing alone because alef never joins onward.
    EXPECT_EQ(ShapeArabic(Utf8(U"\u0633\u0644\u0627\u0645")), Utf8(U"\uFEE1\uFEFC\uFEB3"));
}

TEST(ArabicShaper, DigitsKeepLeftToRightOrderAndTurnEasternOnRequest) {
    // Ain, dal, dal, space, 1 2 3: the number sits at the left end of the right-to-left line.
    const std::string text = Utf8(U"\u0639\u062F\u062F 123");
    const std::string word = ShapeArabic(Utf8(U"\u0639\u062F\u062F"));
    EXPECT_EQ(ShapeArabic(text), "123 " + word);
    EXPECT_EQ(ShapeArabic(text, {.easternDigits = true}), Utf8(U"\u0661\u0662\u0663 ") + word);
    // A number between two words stays whole and in order.
    const std::string between = ShapeArabic(Utf8(U"\u0628 2024 \u0628"), {.easternDigits = true});
    EXPECT_EQ(between, Utf8(U"\uFE8F \u0662\u0660\u0662\u0664 \uFE8F"));
}

TEST(ArabicShaper, DiacriticsAreStrippedUnlessKept) {
    // Fatha on meem, sukun on reh, fatha on hah, tanween fath on beh.
    const std::string marked = Utf8(U"\u0645\u064E\u0631\u0652\u062D\u064E\u0628\u064B\u0627");
    EXPECT_EQ(ShapeArabic(marked), Utf8(kMarhabaVisual));
    // Kept, the marks are transparent to joining and each follows its letter in display order.
    EXPECT_EQ(ShapeArabic(marked, {.keepDiacritics = true}),
              Utf8(U"\uFE8E\uFE92\u064B\uFEA3\u064E\uFEAE\u0652\uFEE3\u064E"));
    // Superscript alef and the Quranic marks go too.
    EXPECT_EQ(ShapeArabic(Utf8(U"\u0628\u0670\u06D6")), Utf8(U"\uFE8F"));
}

TEST(ArabicShaper, TextWithoutArabicIsLeftAsItIs) {
    EXPECT_EQ(ShapeArabic("Score 12 (best)"), "Score 12 (best)");
    EXPECT_EQ(ShapeArabic("Level 3", {.easternDigits = true}), Utf8(U"Level \u0663"));
    EXPECT_EQ(ShapeArabic(""), "");
}

TEST(ArabicShaper, BrokenUtf8CostsOneReplacementCharacterEach) {
    const std::string broken = std::string("a\xC3") + "b\xE2\x82";
    EXPECT_EQ(ShapeArabic(broken), Utf8(U"a\uFFFDb\uFFFD"));
}

TEST(ArabicShaper, HasArabicCoversEveryArabicBlock) {
    struct Case {
        std::u32string text;
        bool arabic;
    };
    const std::vector<Case> cases = {
        {U"", false},
        {U"plain ASCII 123", false},
        {U"caf\u00E9 \u05E9\u05DC\u05D5\u05DD", false},  // Latin-1 and Hebrew
        {U"\u05FF\u0700\u074F\u0780\uFB4F\uFE00\uFF00", false},
        {U"x\u0600", true},
        {U"\u06FF", true},
        {U"\u0750", true},
        {U"\u077F", true},
        {U"\uFB50", true},
        {U"\uFDFF", true},
        {U"\uFE70", true},
        {U"\uFEFF", true},
        {U"Score \u0661", true},
    };
    for (const auto& c : cases) EXPECT_EQ(HasArabic(Utf8(c.text)), c.arabic) << Utf8(c.text);
}
