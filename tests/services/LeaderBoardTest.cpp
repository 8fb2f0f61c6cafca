// Sign-in, the player's name and picture, as the host's answers change them.
#include <gtest/gtest.h>

#include <filesystem>

#include "economy/SaveKeys.h"
#include "frontend/UIControl.h"
#include "platform/Image.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "platform/Web.h"
#include "services/Ads.h"
#include "services/LeaderBoard.h"
#include "support/EngineFixture.h"

namespace {

// The fixture plays the host's side: it posts the answers a host would send and checks the static
// LeaderBoard state, the stored settings, the menu and the recorded host calls. LeaderBoard's
// values are static, so each test relies on the reset in EngineTest::SetUp.
class LeaderBoardTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Resources::SetDataDir(dir.path.string());
        Scene("Menu", [this](eng::Engine& e) {
            Ads::EnsureExists(e);
            menu = e.CreateObject("UIControl")->Add<UIControl>();
            menu->PlayerName = e.CreateObject("PlayerName")->Add<eng::UILabel>();
            menu->ImageForLeaderboard = e.CreateObject("ImageForLeaderboard")->Add<eng::UIImage>();
            // An empty picture of its own, so that a pointer comparison can tell when the menu has
            // gone back to the default.
            menu->SpriteDefLeader = std::make_shared<eng::Picture>();
        });
        // One frame runs before the lookup, and the calls recorded so far are then dropped, so
        // that a test sees only what it caused itself.
        engine->Frame();
        board = engine->Find("LeaderBoard")->Get<LeaderBoard>();
        host.calls.clear();
    }
    // The data folder is a process-wide setting. It is put back here, while dir still exists,
    // because the fixture's members are destroyed only after TearDown.
    void TearDown() override {
        eng::Resources::SetDataDir("");
        EngineTest::TearDown();
    }
    // A posted message waits for the next frame, so the frame belongs to the delivery. The
    // operation must be in the table that EngineTest allows.
    void Message(const std::string& op, const std::string& arg) {
        engine->PostMessage("LeaderBoard", op, arg);
        engine->Frame();
    }
    // Frames with the web pumped, until the picture load has ended.
    void LoadFinished() {
        // Stops at a logged error or a set ImgCharacter, whichever comes first. A picture or error
        // left from an earlier load ends the wait at once, so clear it before waiting again. When
        // no load starts, all 200 rounds run.
        for (int i = 0; i < 200 && (Logged("ERROR LOADING IMAGE") == false && !LeaderBoard::ImgCharacter);
             ++i) {
            engine->web().Pump();
            engine->Frame();
        }
    }
    std::string Folder() const { return (dir.path / LeaderBoard::kIconFolder).string(); }
    TempDir dir;
    // Both point to components that the engine owns. Do not use menu once another scene has
    // replaced the Menu scene.
    UIControl* menu = nullptr;
    LeaderBoard* board = nullptr;
};

}  // namespace

// LogIn() only asks: signed out it calls the host's LogIn, signed in its LogOut. The state moves
// when the answer arrives as a message.
TEST_F(LeaderBoardTest, SignInAndOutFollowTheHostsAnswersAndTheButtonToggles) {
    LeaderBoard::LogIn();
    EXPECT_EQ(host.calls.back().method, "LogIn");
    EXPECT_FALSE(LeaderBoard::Login);  // nothing changes until the host answers
    Message("IsLogIn", "Ann");
    EXPECT_TRUE(LeaderBoard::Login);
    EXPECT_EQ(settings->GetInt(SaveKeys::LogInLeader), 1);
    EXPECT_EQ(settings->GetString(SaveKeys::PlayerName), "Ann");
    EXPECT_EQ(menu->PlayerName->text, "Ann");
    // The answer's writes must not be left waiting for a later save.
    EXPECT_EQ(settings->PendingCount(), 0u);

    LeaderBoard::LogIn();
    EXPECT_EQ(host.calls.back().method, "LogOut");
    // Something other than the default, so that the return to SpriteDefLeader is a visible change.
    menu->ImageForLeaderboard->picture = std::make_shared<eng::Picture>();
    Message("LogOut", "Ann");
    EXPECT_FALSE(LeaderBoard::Login);
    EXPECT_EQ(settings->GetInt(SaveKeys::LogInLeader), 0);
    EXPECT_EQ(menu->PlayerName->text, "SIGN IN");
    EXPECT_EQ(menu->ImageForLeaderboard->picture, menu->SpriteDefLeader);
    EXPECT_EQ(settings->GetString(SaveKeys::PlayerName), "SIGN IN");

    // Without a main menu the sign-out still takes, the name with it, and says why the menu was
    // not updated.
    Message("IsLogIn", "Bo");
    Scene("Match", [](eng::Engine&) {});
    Message("LogOut", "Bo");
    EXPECT_FALSE(LeaderBoard::Login);
    EXPECT_EQ(settings->GetInt(SaveKeys::LogInLeader), 0);
    EXPECT_EQ(settings->GetString(SaveKeys::PlayerName), "SIGN IN");
    EXPECT_EQ(settings->PendingCount(), 0u);
    EXPECT_TRUE(Logged("catch : "));
}

TEST_F(LeaderBoardTest, APictureLoadsWhenTheDataFolderWasGivenRelative) {
    // As `--data-dir somewhere` leaves it: the file address must still be an absolute one.
    const std::filesystem::path was = std::filesystem::current_path();
    // The relative name is valid only from the temporary folder's parent. The working directory is
    // put back before anything is read, so the test passes only if SetDataDir resolved the name at
    // once.
    std::filesystem::current_path(dir.path.parent_path());
    eng::Resources::SetDataDir(dir.path.filename().string());
    std::filesystem::current_path(was);
    // Makes the icon folder, which must exist before the picture is written into it.
    board->SendImagePath("");
    std::vector<unsigned char> px(2 * 2 * 4, 90);
    std::string error;
    ASSERT_TRUE(eng::WritePng(Folder() + "/rel.png", eng::Bitmap(2, 2, px), error)) << error;
    Message("UpdatePic", "rel");
    LoadFinished();
    EXPECT_FALSE(Logged("ERROR LOADING IMAGE"));
    ASSERT_TRUE(LeaderBoard::ImgCharacter);
    EXPECT_EQ(menu->ImageForLeaderboard->picture, LeaderBoard::ImgCharacter);
}

TEST_F(LeaderBoardTest, ThePictureFolderIsMadeAndThePictureLoadsFromItIntoTheMenu) {
    board->SendImagePath("");
    EXPECT_TRUE(std::filesystem::is_directory(Folder()));
    EXPECT_EQ(host.calls.back().method, "SetIconPath");
    EXPECT_EQ(host.calls.back().arg, Folder());
    // A second request must accept the folder that is already there.
    board->SendImagePath("");
    EXPECT_TRUE(Logged("folder found"));

    std::vector<unsigned char> px(3 * 2 * 4, 200);
    std::string error;
    ASSERT_TRUE(eng::WritePng(Folder() + "/abc.png", eng::Bitmap(3, 2, px), error)) << error;
    Message("UpdatePic", "abc");
    // The host sends the bare name and the loader adds the folder and ".png". Folder() begins with
    // a slash itself, so the address has four after "file:".
    EXPECT_TRUE(Logged("trying location :file:///" + Folder() + "/abc.png"));
    LoadFinished();
    ASSERT_TRUE(LeaderBoard::ImgCharacter);
    ASSERT_TRUE(LeaderBoard::ImgCharacter->bitmap);
    EXPECT_EQ(LeaderBoard::ImgCharacter->bitmap->width, 3);
    // The bitmap is 2 pixels high, and 2 / 100 = 0.02: extent is the full height, not half of it.
    EXPECT_FLOAT_EQ(LeaderBoard::ImgCharacter->extent.y, 0.02f);  // 100 pixels per unit
    EXPECT_EQ(menu->ImageForLeaderboard->picture, LeaderBoard::ImgCharacter);

    // A picture that cannot be read leaves the menu's picture as it was.
    auto shown = menu->ImageForLeaderboard->picture;
    // Otherwise LoadFinished would stop at the old picture. The menu holds its own shared pointer
    // and keeps showing it.
    LeaderBoard::ImgCharacter.reset();
    Message("UpdatePic", "missing");
    LoadFinished();
    EXPECT_TRUE(Logged("ERROR LOADING IMAGE"));
    EXPECT_EQ(menu->ImageForLeaderboard->picture, shown);
}

TEST_F(LeaderBoardTest, APictureNameThatCouldLeaveTheFolderIsRefusedAndNothingIsRead) {
    // A file beside the folder that a crafted name would reach.
    std::filesystem::create_directories(Folder());
    std::string error;
    // A valid picture, so a name that got through would really load and set ImgCharacter instead
    // of just failing.
    ASSERT_TRUE(eng::WritePng(dir / "secret.png", eng::Bitmap(1, 1, {1, 2, 3, 255}), error));
    // Two dots are refused even inside a name, as in "a..b". The name with a zero byte needs its
    // length of 5, or the string would end at "nul".
    const std::string refused[] = {"../secret",
                                   "..",
                                   "sub/secret",
                                   "sub\\secret",
                                   "/etc/passwd",
                                   "a..b",
                                   "x\ny",
                                   std::string("nul\0x", 5),
                                   "c:secret",
                                   std::string(300, 'a'),
                                   ""};
    for (const std::string& name : refused) {
        // Each name is judged by its own log lines only.
        eng::Log::ClearHistory();
        Message("UpdatePic", name);
        LoadFinished();
        EXPECT_TRUE(Logged("UpdatePic refused")) << name;
        EXPECT_FALSE(Logged("trying location")) << name;
        EXPECT_FALSE(LeaderBoard::ImgCharacter) << name;
    }
    for (const char* name : {"abc", "desktop_player", "Player-1.v2"})
        EXPECT_TRUE(LeaderBoard::IsPlainPictureName(name));
}

// A host that sends UpdatePic over and over must not start a load each time: one runs, the
// newest request waits behind it, and the menu ends on the newest picture.
TEST_F(LeaderBoardTest, AFloodOfUpdatePicLoadsOnePictureAtATimeEndingOnTheNewest) {
    board->SendImagePath("");
    // The width identifies the picture later: p1 is 1 pixel wide, p3 is 3.
    for (int w : {1, 2, 3}) {
        std::string error;
        ASSERT_TRUE(eng::WritePng(
            Folder() + "/p" + std::to_string(w) + ".png",
            eng::Bitmap(w, 1, std::vector<unsigned char>(static_cast<size_t>(w) * 4, 9)), error))
            << error;
    }
    // The file names of the loads started so far, in order, cut from the log after the last slash.
    auto loads = [] {
        std::vector<std::string> out;
        for (const auto& l : eng::Log::History())
            if (l.find("trying location :") != std::string::npos) out.push_back(l.substr(l.rfind('/') + 1));
        return out;
    };
    // All five are queued before one frame delivers them. p1 starts, and each later name replaces
    // the one waiting, which leaves p3.
    for (const char* name : {"p1", "p2", "p3", "p2", "p3"})
        engine->PostMessage("LeaderBoard", "UpdatePic", name);
    engine->Frame();
    EXPECT_EQ(loads(), std::vector<std::string>{"p1.png"});
    // The count of loads is checked too, because nothing may be active between the end of p1 and
    // the start of p3.
    for (int i = 0; i < 200 && (engine->web().Active() > 0 || loads().size() < 2); ++i) {
        engine->web().Pump();
        engine->Frame();
    }
    EXPECT_EQ(loads(), (std::vector<std::string>{"p1.png", "p3.png"}));
    ASSERT_TRUE(LeaderBoard::ImgCharacter);
    EXPECT_EQ(LeaderBoard::ImgCharacter->bitmap->width, 3);
    EXPECT_EQ(menu->ImageForLeaderboard->picture, LeaderBoard::ImgCharacter);
    // Once idle, the next request loads at once.
    Message("UpdatePic", "p2");
    EXPECT_EQ(loads().size(), 3u);
}
