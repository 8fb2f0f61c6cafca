/*
 * Checks how names turn into asset text, how the size cap refuses a file, where the data folder
 * lands and which addresses may be opened. The asset folder and the environment belong to the
 * whole process, so a test that changes either one does it through a guard: the fixture swaps the
 * folder in SetUp and restores it in TearDown, and a scoped object does the same for a variable.
 * Each guard reads the old value before it writes the new one.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/Resources.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

// Missing parent folders are created first, because an ofstream creates only the file. The stream
// is a temporary that closes at the end of its statement, so the bytes can be read back as soon as
// this returns. An existing file is replaced.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Points the asset folder at a temporary one and puts the real one back afterwards.
class AssetFolder : public ::testing::Test {
protected:
    void SetUp() override {
        saved = Resources::AssetDir();
        // The asset folder is a subfolder of the temporary one, which leaves room beside it for
        // secret.txt, a real file that "../secret.txt" would reach.
        Resources::SetAssetDir((assets.path / "assets").string());
        WriteFile(assets.path / "assets" / "Languages" / "local_en.txt", "KEY=Value\n");
        WriteFile(assets.path / "assets" / "Languages" / "plain", "exact name");
        WriteFile(assets.path / "assets" / "Languages" / "plain.txt", "the .txt twin");
        WriteFile(assets.path / "secret.txt", "outside the asset folder");
    }
    void TearDown() override { Resources::SetAssetDir(saved); }
    TempDir assets;
    std::string saved;
};

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive this object; string literals
    // do. The old value is copied into a string before setenv, which may invalidate what getenv
    // returned.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // An empty optional means the variable was not set, which differs from set but empty, so
        // it is unset again and not restored as "".
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST_F(AssetFolder, LoadTextFindsTheNameThenItsTxtVariant) {
    EXPECT_EQ(Resources::LoadText("Languages/local_en"), "KEY=Value\n");
    EXPECT_EQ(Resources::LoadText("Languages/local_en.txt"), "KEY=Value\n");
    EXPECT_EQ(Resources::LoadText("Languages/plain"), "exact name");  // the exact name wins
    EXPECT_EQ(Resources::LoadText("Languages/local_xx"), std::nullopt);
    EXPECT_EQ(Resources::LoadText("Languages"), std::nullopt);  // a folder is no text
    EXPECT_EQ(Resources::AssetPath("Languages/plain"),
              (assets.path / "assets" / "Languages" / "plain").string());
}

TEST_F(AssetFolder, LoadTextStaysInsideTheAssetFolder) {
    // Both "../secret" and "../secret.txt" are tried because the added .txt would also land on the
    // outside file. "Languages/../../secret" goes down one folder and up two, ending beside the
    // asset folder.
    for (const std::string& path :
         {std::string("../secret"), std::string("../secret.txt"), std::string("Languages/../../secret"),
          std::string(".."), (assets.path / "secret.txt").string(), std::string("/etc/hostname"),
          std::string("Languages\\..\\..\\secret"), std::string("")}) {
        EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
    }
    // A name that merely contains two dots is fine.
    WriteFile(assets.path / "assets" / "a..b.txt", "dots");
    EXPECT_EQ(Resources::LoadText("a..b"), "dots");
}

// The size decides before anything is read: a sparse file of 300 MB costs no disk, and reading it
// would cost 300 MB of memory.
TEST_F(AssetFolder, ATextLargerThanItsCapIsRefusedByItsSize) {
    const auto dir = assets.path / "assets" / "Languages";
    WriteFile(dir / "exact", std::string(1000, 'a'));
    // Growing the file keeps its 1000 letters and fills the rest with zero bytes, so its size
    // equals the cap exactly, which is still accepted.
    std::filesystem::resize_file(dir / "exact", Resources::kMaxTextBytes);
    WriteFile(dir / "huge", "");
    std::filesystem::resize_file(dir / "huge", 300u << 20);
    WriteFile(dir / "huge.txt", "the .txt twin is not tried for a refused file");
    // Starts non-empty so that the first call proves a successful load clears the reason.
    std::string refused = "stale";
    EXPECT_EQ(Resources::LoadText("Languages/exact", Resources::kMaxTextBytes, &refused)->size(),
              Resources::kMaxTextBytes);
    EXPECT_EQ(refused, "");
    EXPECT_EQ(Resources::LoadText("Languages/huge", Resources::kMaxTextBytes, &refused), std::nullopt);
    EXPECT_EQ(refused, "larger than 1048576 bytes");
    // The same file that just loaded is refused here, since the cap is the one passed with each
    // call.
    EXPECT_EQ(Resources::LoadText("Languages/exact", 999, &refused), std::nullopt);
    EXPECT_EQ(refused, "larger than 999 bytes");
    EXPECT_EQ(Resources::LoadText("Languages/local_xx", 999, &refused), std::nullopt);
    EXPECT_EQ(refused, "");  // missing, not refused
}

TEST(Resources, DefaultAssetDirIsAFolder) {
    EXPECT_TRUE(std::filesystem::is_directory(Resources::AssetDir())) << Resources::AssetDir();
}

TEST(Resources, DataDirFollowsXdgAndIsCreated) {
    TempDir home;
    {
        ScopedEnv xdg("XDG_DATA_HOME", (home.path / "xdg").string());
        const std::string dir = Resources::DefaultDataDir();
        EXPECT_EQ(dir, (home.path / "xdg" / "varnholt").string());
        EXPECT_TRUE(std::filesystem::is_directory(dir));
    }
    {
        // An empty XDG_DATA_HOME counts as unset, so the folder comes from HOME.
        ScopedEnv xdg("XDG_DATA_HOME", "");
        ScopedEnv h("HOME", home.path.string());
        const std::string dir = Resources::DefaultDataDir();
        EXPECT_EQ(dir, (home.path / ".local" / "share" / "varnholt").string());
        EXPECT_TRUE(std::filesystem::is_directory(dir));
    }
}

TEST(Resources, OnlyWebAndStoreAddressesMayBeOpened) {
    for (const char* url : {"http://example.com/", "https://example.com/page?id=1&x=2", "HTTPS://EXAMPLE.COM",
                            "market://details?id=com.example.game"}) {
        EXPECT_TRUE(IsOpenableUrl(url)) << url;
    }
    for (const char* url :
         {"file:///etc/passwd", "javascript:alert(1)", "; rm -rf /", "", "http://", "https:/x",
          "mailto:someone@example.com", "intent://x#Intent;end", "ftp://example.com/",
          "https://example.com/\n--help", "https://example.com/ a", "https://exa\x7fmple.com",
          "https://ex\xC3\xA4mple.com", " https://example.com", "-https://example.com"}) {
        EXPECT_FALSE(IsOpenableUrl(url)) << url;
        // OpenUrl is called only with addresses that must be refused, so a passing run launches
        // nothing; accepted ones go to IsOpenableUrl alone.
        EXPECT_FALSE(OpenUrl(url)) << url;  // refused before anything is started
    }
    const std::string base = "https://example.com/";
    // The base is 20 characters, so kMaxOpenUrl - 20 letters make an address of exactly the
    // longest accepted length; the loop below starts one character beyond it.
    EXPECT_TRUE(IsOpenableUrl(base + std::string(kMaxOpenUrl - base.size(), 'a')));
    for (size_t n : {kMaxOpenUrl + 1, size_t{200 * 1024}}) {
        EXPECT_FALSE(IsOpenableUrl(base + std::string(n - base.size(), 'a'))) << n;
        EXPECT_FALSE(OpenUrl(base + std::string(n - base.size(), 'a'))) << n;
    }
}
