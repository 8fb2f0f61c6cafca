/*
 * Turns Arabic text in logical order into joined letter forms in visual order, for a renderer that
 * draws left to right. ShapeArabic decodes the UTF-8, drops or maps characters as the options ask,
 * lets FriBidi find the levels, join and reorder, and encodes the result. NeedsShaping tells text
 * that still has logical letters from text already in presentation forms, which must not be shaped
 * twice. No state is kept between calls.
 */
#include "platform/ArabicShaper.h"

#include <fribidi.h>

#include <cstdint>
#include <vector>

namespace eng {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// A strict decoder of our own: language files are ours, but a broken byte must cost one
// replacement character, never a read past the end.
std::vector<char32_t> DecodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        int extra = 0;
        // min is the smallest value that needs this length. It rejects overlong forms: C0 80
        // decodes to 0, below 0x80.
        char32_t cp = 0, min = 0;
        if ((b & 0xE0) == 0xC0) {
            extra = 1, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07, min = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // j counts the bytes used, lead byte included, and stops at the end of the text or at a
        // byte that is no continuation.
        size_t j = 1;
        for (; j <= static_cast<size_t>(extra) && i + j < n && (p[i + j] & 0xC0) == 0x80; ++j)
            cp = (cp << 6) | (p[i + j] & 0x3F);
        if (j != static_cast<size_t>(extra) + 1 || cp < min || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            // Only the bytes used are skipped: in E2 82 41 the first two become one replacement
            // character and 41 is still read as A.
            i += j;
            continue;
        }
        out.push_back(cp);
        i += j;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+0628 becomes D8 A8: the top five bits go in the first byte, the low six in the second.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsArabicCodePoint(char32_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0xFB50 && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF);
}

bool IsDiacritic(char32_t c) {
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06ED);
}

// What is left after reordering that a renderer drawing left to right should not see: the
// placeholders behind lam-alef ligatures and the direction marks whose work is done.
bool IsDroppedAfterReorder(char32_t c) {
    return c == 0xFEFF || c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

bool HasArabic(const std::string& utf8) {
    for (char32_t c : DecodeUtf8(utf8))
        if (IsArabicCodePoint(c)) return true;
    return false;
}

bool NeedsShaping(const std::string& utf8) {
    bool logicalLetter = false;
    for (char32_t c : DecodeUtf8(utf8)) {
        // A single presentation form marks the whole text as shaped, even after logical letters.
        // The range ends at FEFC so that the mark U+FEFF does not count as one.
        if ((c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC)) return false;
        // Letters only: digits, punctuation and marks look the same before and after shaping.
        logicalLetter = logicalLetter || (c >= 0x0620 && c <= 0x064A) || (c >= 0x066E && c <= 0x06D3) ||
                        c == 0x06D5 || (c >= 0x06EE && c <= 0x06EF) || (c >= 0x06FA && c <= 0x06FF) ||
                        (c >= 0x0750 && c <= 0x077F);
    }
    return logicalLetter;
}

std::string ShapeArabic(const std::string& logicalUtf8, ShapeOptions opts) {
    std::vector<FriBidiChar> str;
    bool arabic = false;
    for (char32_t c : DecodeUtf8(logicalUtf8)) {
        // Judged on the text as written: mapped digits must not turn a Latin line right-to-left.
        arabic = arabic || IsArabicCodePoint(c);
        if (!opts.keepDiacritics && IsDiacritic(c)) continue;
        // The digit 7, U+0037, becomes U+0667.
        if (opts.easternDigits && c >= U'0' && c <= U'9') c = 0x0660 + (c - U'0');
        str.push_back(static_cast<FriBidiChar>(c));
    }
    // Also reached when the text held nothing but marks that were dropped.
    if (str.empty()) return {};

    const auto len = static_cast<FriBidiStrIndex>(str.size());
    // These arrays run parallel to str, one entry per code point, so characters must be dropped
    // before they are sized.
    std::vector<FriBidiCharType> types(str.size());
    std::vector<FriBidiBracketType> brackets(str.size());
    std::vector<FriBidiLevel> levels(str.size());
    std::vector<FriBidiArabicProp> joining(str.size());
    fribidi_get_bidi_types(str.data(), len, types.data());
    fribidi_get_bracket_types(str.data(), len, types.data(), brackets.data());
    // One Arabic character makes the whole line right-to-left, even if it opens with a Latin word.
    FriBidiParType dir = arabic ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    // Zero means failure; the caller then gets its text back as given, without mapped digits or
    // dropped marks.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &dir, levels.data()) == 0)
        return logicalUtf8;

    const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
    // Joining depends on a letter's neighbours in logical order, so it and the shaping, which
    // rewrites str in place, must come before the reordering.
    fribidi_get_joining_types(str.data(), len, joining.data());
    fribidi_join_arabic(types.data(), len, levels.data(), joining.data());
    fribidi_shape(flags, levels.data(), len, joining.data(), str.data());
    // The whole text is reordered as a single line, so line breaks have to be settled before the
    // call.
    if (fribidi_reorder_line(flags, types.data(), len, 0, dir, levels.data(), str.data(), nullptr) == 0)
        return logicalUtf8;

    std::string out;
    // Only a first guess: presentation forms take three bytes where the basic letters take two, so
    // the string may grow past it.
    out.reserve(logicalUtf8.size() + 8);
    for (FriBidiChar c : str)
        if (!IsDroppedAfterReorder(c)) AppendUtf8(out, c);
    return out;
}

}  // namespace eng
