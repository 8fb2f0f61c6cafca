#pragma once
// The language-file reader: single-line PO entries ("msgid \"KEY\"" then "msgstr \"TEXT\""),
// one other line after each entry. Nothing between the quotes is unescaped.
#include <string>
#include <unordered_map>
#include <vector>

using LanguageTable = std::unordered_map<std::string, std::string>;

namespace LanguageFile {

// Language files are shipped with the game and a few kilobytes each; anything far larger is not
// one of ours.
constexpr size_t kMaxBytes = 1 << 20;
// No key or text of ours comes near this; a longer one makes the whole file refused (one huge
// label would stall every frame that draws it).
constexpr size_t kMaxEntryBytes = 4096;

// Lines end at LF, CR or CR LF; a terminator at the very end opens no further line.
std::vector<std::string> SplitLines(const std::string& text);

// Checks the rules a file must keep before anything is read into a table: the first line is a
// key line, no key line repeats a key, and no key or text line stops right after its opening
// quote. On a break, error names the line (from 1) and the rule.
bool Check(const std::vector<std::string>& lines, std::string& error);

// Reads the entries into table, which is emptied first. Lines that follow an entry close it;
// further lines continue the last key's text (joined with LF), as the catalogue reader of the
// game always has. Call Check first: Read assumes a file that keeps the rules.
void Read(const std::vector<std::string>& lines, LanguageTable& table);

// Check and Read together, and no key or text (continued lines included) longer than
// kMaxEntryBytes; the table is left untouched when the file breaks a rule.
bool Parse(const std::string& text, LanguageTable& table, std::string& error);

}  // namespace LanguageFile
