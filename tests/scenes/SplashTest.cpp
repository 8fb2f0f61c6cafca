// The loading screen hands over to the first menu's intro splash: both show the same title,
// caption and bar in the same places at every size, and the bar's fill has its frame's round ends.
#include <map>
#include <string>

#include "support/EveryScreen.h"

namespace {

class SplashTest : public every::ScreenTest {
protected:
    // Where the splash's parts are drawn on the screen at this size.
    std::map<std::string, eng::Rect> Parts(const char* screen, every::Size size) {
        std::map<std::string, eng::Rect> out;
        for (const every::Screen& s : every::Screens())
            if (std::string(s.name) == screen)
                if (eng::Object* root = Open(s, size, "local_en"))
                    for (eng::Object* o : every::Elements(root))
                        if (o->name == "Title" || o->name == "Caption" || o->name == "ProgressTrack" ||
                            o->name == "Progress")
                            out[o->name] = o->Get<eng::UIRect>()->ScreenRect();
        return out;
    }
};

}  // namespace

TEST_F(SplashTest, TheIntroSplashShowsTheLoadingScreensTitleAndBarInTheSamePlaces) {
    for (every::Size size : every::kSizes) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        const auto loading = Parts("Loading", size), intro = Parts("IntroSplash", size);
        ASSERT_EQ(loading.size(), 4u);
        for (const auto& [name, r] : loading) {
            ASSERT_TRUE(intro.count(name)) << name;
            const eng::Rect& q = intro.at(name);
            EXPECT_TRUE(r.x == q.x && r.y == q.y && r.w == q.w && r.h == q.h)
                << name << every::Describe(r) << " and" << every::Describe(q);
        }
    }
    // The fill's ends are as round as its height allows, like the frame around it.
    Open(every::Screens()[0], every::kSizes[0], "local_en");
    auto* fill = engine->Find("Progress")->Get<eng::UIImage>();
    auto* rect = fill->object().Get<eng::UIRect>();
    EXPECT_GE(fill->cornerRadius * 2,
              rect->ScreenRect().h / fill->object().GetInParent<eng::Canvas>()->ScaleFactor() - 1);
}
