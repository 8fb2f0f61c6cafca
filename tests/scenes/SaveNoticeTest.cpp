// The player is told, once and on screen, when progress is not being saved.
#include "scenes/SaveNotice.h"
#include "support/EngineFixture.h"

TEST_F(EngineTest, ANoticeShowsOnceForAFewSecondsWhenProgressCannotBeSaved) {
    Scene("S", [](eng::Engine&) {});
    SaveNotice* notice = SaveNotice::EnsureExists(*engine);
    EXPECT_EQ(SaveNotice::EnsureExists(*engine), notice);
    engine->Frames(5);
    EXPECT_FALSE(notice->shown());  // a store that saves says nothing

    // A store whose file cannot be made: the run keeps its values in memory.
    eng::Settings unsaved("/proc/varnholt-no-such-folder/settings.db");
    ASSERT_FALSE(unsaved.CanSave());
    engine->SetSettings(&unsaved);
    Scene("T", [](eng::Engine&) {});  // the notice survives scene loads
    engine->Frame();
    ASSERT_TRUE(notice->banner);
    EXPECT_TRUE(notice->banner->activeInHierarchy());
    EXPECT_NE(notice->banner->FindDescendant("SaveNoticeText"), nullptr);
    engine->time.timeScale = 0;  // a paused match does not hold it on screen
    engine->Frames(static_cast<int>(SaveNotice::kShowSeconds * 60) + 2);
    EXPECT_FALSE(notice->banner->activeSelf());
    engine->Frames(60);
    EXPECT_FALSE(notice->banner->activeSelf());  // once a run
    engine->SetSettings(settings.get());
}
