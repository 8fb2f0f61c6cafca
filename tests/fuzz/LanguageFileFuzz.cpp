// The language-file reader on any bytes: it never crashes or runs away, it refuses only with a
// reason, what it keeps comes from the input, and a file it accepts reads the same as the reader
// alone does without the checks, and no entry of it is longer than an entry may be.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "localisation/LanguageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    LanguageTable table;
    std::string error;
    const bool ok = LanguageFile::Parse(text, table, error);
    FUZZ_CHECK(ok || !error.empty());
    // The reader on files the checks refuse must hold up as well.
    LanguageTable unchecked;
    LanguageFile::Read(LanguageFile::SplitLines(text), unchecked);
    for (const auto& [key, value] : unchecked) FUZZ_CHECK(key.size() <= size && value.size() <= size);
    if (ok) FUZZ_CHECK(table == unchecked);
    if (ok)
        for (const auto& [key, value] : table)
            FUZZ_CHECK(key.size() <= LanguageFile::kMaxEntryBytes &&
                       value.size() <= LanguageFile::kMaxEntryBytes);
    return 0;
}
