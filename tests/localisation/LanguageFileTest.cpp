// The language-file reader: the rules of the entries, the continuation of texts, and the files
// it refuses.
#include <gtest/gtest.h>

#include <map>

#include "localisation/LanguageFile.h"

namespace {

// One input for the reader and the result it must give. The table is compared as a whole, so an
// entry too many fails a case just as a missing one does.
struct Case {
    const char* what;
    std::string file;
    std::map<std::string, std::string> table;  // the whole table expected
};

}  // namespace

// The cases pin down when an entry is stored. A text line alone stores nothing; the line after it
// does, which is why a file ending right after its last text lacks that entry. Lines after a
// closed entry replace its text instead of being appended: "Alpha" followed later by "line two"
// and "line three" ends as the two lines joined by one line feed, with no "Alpha" left.
TEST(LanguageFile, EntriesAndTheLinesAfterThem) {
    const Case cases[] = {
        {"two entries, each closed by an empty line",
         "msgid \"A\"\nmsgstr \"Alpha\"\n\nmsgid \"B\"\nmsgstr \"Beta\"\n\n",
         {{"A", "Alpha"}, {"B", "Beta"}}},
        {"CR, CR LF and LF all end lines",
         "msgid \"A\"\r\nmsgstr \"Alpha\"\r\rmsgid \"B\"\rmsgstr \"Beta\"\n\r\n",
         {{"A", "Alpha"}, {"B", "Beta"}}},
        {"nothing is unescaped",
         "msgid \"A\\n\"\nmsgstr \"x\\ny \\\"q\\\"\"\n\n",
         {{"A\\n", "x\\ny \\\"q\\\""}}},
        {"an empty text is kept empty", "msgid \"A\"\nmsgstr \"\"\n\n", {{"A", ""}}},
        {"a second empty line replaces the text with the empty text",
         "msgid \"A\"\nmsgstr \"Alpha\"\n\n\n",
         {{"A", ""}}},
        {"a text line followed by a key line: the new key takes the earlier text",
         "msgid \"A\"\nmsgstr \"Alpha\"\nmsgid \"B\"\n\n",
         {{"B", "Alpha"}}},
        {"a further line adds the entry, the empty line after it empties it",
         "msgid \"A\"\nmsgstr \"Alpha\"\nmore\n\n",
         {{"A", ""}}},
        {"lines after a closed entry continue its text",
         "msgid \"A\"\nmsgstr \"Alpha\"\n\nline two\nline three\n",
         {{"A", "line two\nline three"}}},
        {"the last entry without a line after it is missing",
         "msgid \"A\"\nmsgstr \"Alpha\"\n\nmsgid \"B\"\nmsgstr \"Beta\"\n",
         {{"A", "Alpha"}}},
        {"a file may end after a key line", "msgid \"A\"\nmsgstr \"Alpha\"\n\nmsgid \"B\"", {{"A", "Alpha"}}},
        {"consecutive key lines: the last one counts",
         "msgid \"A\"\nmsgid \"B\"\nmsgstr \"Beta\"\n\n",
         {{"B", "Beta"}}},
        {"the header entry only fills the empty key",
         "msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"\n\nmsgid \"A\"\nmsgstr \"Alpha\"\n\n",
         {{"", ""}, {"A", "Alpha"}}},
        {"a text without its closing quote loses its last letter",
         "msgid \"A\"\nmsgstr \"Alpha\n\n",
         {{"A", "Alph"}}},
    };
    for (const Case& c : cases) {
        // The table starts with an entry that no case expects, so a successful parse has to
        // replace the old contents and not merge into them.
        LanguageTable table{{"stale", "entry"}};
        std::string error;
        ASSERT_TRUE(LanguageFile::Parse(c.file, table, error)) << c.what << ": " << error;
        // Copied into an ordered map so that the comparison does not depend on how the language
        // table orders its entries.
        const std::map<std::string, std::string> got(table.begin(), table.end());
        EXPECT_EQ(got, c.table) << c.what;
    }
}

TEST(LanguageFile, FilesThatBreakTheRulesAreRefusedAndTheTableKept) {
    const struct {
        const char* what;
        std::string file;
        // Only a part of the message: the loop searches for it, so the wording around it may
        // change freely.
        const char* error;
    } cases[] = {
        {"empty file", "", "line 1"},
        {"first line is no key line", "\nmsgid \"A\"\nmsgstr \"Alpha\"\n\n", "line 1"},
        {"first line is a text line", "msgstr \"Alpha\"\n\n", "line 1"},
        {"a repeated key", "msgid \"A\"\nmsgstr \"1\"\n\nmsgid \"A\"\nmsgstr \"2\"\n\n", "line 4"},
        {"a key line of only its prefix", "msgid \"A\"\nmsgstr \"1\"\n\nmsgid \"\n\n", "line 4"},
        {"a text line of only its prefix", "msgid \"A\"\nmsgstr \"\n\n", "line 2"},
        {"far larger than any language file",
         "msgid \"A\"\nmsgstr \"" + std::string(LanguageFile::kMaxBytes, 'x') + "\"\n\n", "larger"},
        {"a text longer than an entry may be",
         "msgid \"A\"\nmsgstr \"1\"\n\nmsgid \"B\"\nmsgstr \"" +
             std::string(LanguageFile::kMaxEntryBytes + 1, 'x') + "\"\n\n",
         "the entry \"B\" is longer than 4096 bytes"},
        {"a key longer than an entry may be",
         "msgid \"" + std::string(LanguageFile::kMaxEntryBytes + 1, 'k') + "\"\nmsgstr \"1\"\n\n",
         "the entry \"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...\" is longer"},
        {"a text grown past the bound by continued lines",
         "msgid \"A\"\nmsgstr \"1\"\n\n" + std::string(LanguageFile::kMaxEntryBytes, '\n') + "x\n",
         "the entry \"A\" is longer"},
    };
    for (const auto& c : cases) {
        // A refused file must leave the caller's table alone. The size has to stay 1 below, which
        // catches both a table cleared too early and one left half filled.
        LanguageTable table{{"kept", "entry"}};
        std::string error;
        EXPECT_FALSE(LanguageFile::Parse(c.file, table, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(table.size(), 1u) << c.what;
    }
}

TEST(LanguageFile, ALongRunOfContinuedLinesReadsInLinearTime) {
    // Half a million continuation lines: a reader that copied the text at every line would take
    // minutes here. The text is far too long for an entry, so the file is refused as well.
    std::string file = "msgid \"A\"\nmsgstr \"x\"\n\n" + std::string(500000, '\n');
    LanguageTable table;
    std::string error;
    // The steps are called one by one here because Parse refuses this file, and the text that Read
    // builds could not be looked at otherwise.
    const auto lines = LanguageFile::SplitLines(file);
    // Check accepts the lines that Parse refuses further down, so the length of an entry is not
    // among the rules Check applies.
    ASSERT_TRUE(LanguageFile::Check(lines, error));
    LanguageFile::Read(lines, table);
    // Joining puts a line feed between lines and none at the end, so 500000 empty continuation
    // lines give 499999 line feeds.
    EXPECT_EQ(table["A"], std::string(499999, '\n'));
    EXPECT_FALSE(LanguageFile::Parse(file, table, error));
}

// The other side of the bound from the refused cases: exactly kMaxEntryBytes passes, one byte more
// does not. Key and text both have the full length here, so the bound holds for each of them and
// not for their sum.
TEST(LanguageFile, AnEntryOfTheLongestLengthIsRead) {
    const std::string longest(LanguageFile::kMaxEntryBytes, 'x');
    LanguageTable table;
    std::string error;
    ASSERT_TRUE(
        LanguageFile::Parse("msgid \"" + longest + "\"\nmsgstr \"" + longest + "\"\n\n", table, error))
        << error;
    EXPECT_EQ(table[longest], longest);
}
