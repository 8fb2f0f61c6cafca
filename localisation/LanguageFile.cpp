#include "localisation/LanguageFile.h"

#include <optional>
#include <unordered_set>

namespace LanguageFile {

namespace {

constexpr std::string_view kKeyPrefix = "msgid \"";
constexpr std::string_view kTextPrefix = "msgstr \"";

bool StartsWith(const std::string& line, std::string_view prefix) {
    return line.compare(0, prefix.size(), prefix) == 0;
}

// The rest of the line after its prefix, without its last character (the closing quote).
std::string Quoted(const std::string& line, std::string_view prefix) {
    return line.substr(prefix.size(), line.size() - prefix.size() - 1);
}

}  // namespace

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    const size_t n = text.size();
    while (start < n) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < n && text[start] == '\n') ++start;
    }
    return lines;
}

bool Check(const std::vector<std::string>& lines, std::string& error) {
    if (lines.empty() || !StartsWith(lines[0], kKeyPrefix)) {
        error = "line 1: the file does not start with a key line";
        return false;
    }
    std::unordered_set<std::string> keys;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const bool key = StartsWith(line, kKeyPrefix), text = StartsWith(line, kTextPrefix);
        if (!key && !text) continue;
        const size_t prefix = key ? kKeyPrefix.size() : kTextPrefix.size();
        if (line.size() <= prefix) {
            error = "line " + std::to_string(i + 1) + ": nothing after the opening quote";
            return false;
        }
        if (key && !keys.insert(Quoted(line, kKeyPrefix)).second) {
            error =
                "line " + std::to_string(i + 1) + ": the key \"" + Quoted(line, kKeyPrefix) + "\" repeats";
            return false;
        }
    }
    return true;
}

void Read(const std::vector<std::string>& lines, LanguageTable& table) {
    table.clear();
    std::optional<std::string> key, pendingKey, text;
    // A continued text belongs under key after every line it grows by. It is written there only
    // when key or text is about to change, so a long run of such lines costs one copy, not one
    // per line.
    bool continued = false;
    auto writeContinued = [&] {
        if (continued && key) table.insert_or_assign(*key, *text);
        continued = false;
    };
    for (const std::string& line : lines) {
        if (StartsWith(line, kKeyPrefix) && line.size() > kKeyPrefix.size()) {
            writeContinued();
            key = pendingKey = Quoted(line, kKeyPrefix);
        } else if (StartsWith(line, kTextPrefix) && line.size() > kTextPrefix.size()) {
            writeContinued();
            text = Quoted(line, kTextPrefix);
        } else if (text && pendingKey) {
            writeContinued();
            // A text that continued before its entry closed already sits under the same key;
            // closing the entry writes the same text again rather than failing on the duplicate.
            table.insert_or_assign(std::move(*pendingKey), std::move(*text));
            text.reset();
            pendingKey.reset();
        } else {
            if (text) {
                text->push_back('\n');
                text->append(line);
            } else {
                text = line;
            }
            continued = true;
        }
    }
    writeContinued();
}

bool Parse(const std::string& text, LanguageTable& table, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = "larger than " + std::to_string(kMaxBytes) + " bytes";
        return false;
    }
    const std::vector<std::string> lines = SplitLines(text);
    if (!Check(lines, error)) return false;
    LanguageTable read;
    Read(lines, read);
    for (const auto& [key, value] : read) {
        if (key.size() <= kMaxEntryBytes && value.size() <= kMaxEntryBytes) continue;
        constexpr size_t kShown = 40;
        error = "the entry \"" + key.substr(0, kShown) + (key.size() > kShown ? "..." : "") +
                "\" is longer than " + std::to_string(kMaxEntryBytes) + " bytes";
        return false;
    }
    table = std::move(read);
    return true;
}

}  // namespace LanguageFile
