#pragma once
// Arabic shaping and right-to-left ordering: logical-order UTF-8 in, presentation forms in display
// order out, ready to draw left to right.
#include <string>

namespace eng {

struct ShapeOptions {
    bool keepDiacritics = false;  // harakat; stripped unless kept
    bool easternDigits = false;   // 0-9 as U+0660..U+0669
};

std::string ShapeArabic(const std::string& logicalUtf8, ShapeOptions opts = {});
// True when the text holds any Arabic letter (so it needs shaping and the Arabic font).
bool HasArabic(const std::string& utf8);
// True when the text holds Arabic letters still in logical order and unjoined; text that already
// went through ShapeArabic holds presentation forms instead and must not be shaped twice.
bool NeedsShaping(const std::string& utf8);

}  // namespace eng
