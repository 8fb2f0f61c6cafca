#pragma once
// A line across the foot of the screen, shown once a run for a few seconds, when the player's
// progress is not reaching the stored settings (the file was locked or unreadable at start, or a
// flush failed): quietly playing on would lose what they earn without their knowing.
#include "localisation/TextKeys.h"
#include "platform/Object.h"

namespace eng {
class Engine;
}

class SaveNotice : public eng::Component {
public:
    static constexpr const char* kObjectName = "SaveNotice";
    static constexpr const char* kTextKey = TextKeys::ProgressNotSaved;
    static constexpr double kShowSeconds = 6;  // real time: a paused match still shows it

    eng::Ref<eng::Object> banner;

    // Builds the notice's own canvas above every scene unless it exists; it survives loads.
    static SaveNotice* EnsureExists(eng::Engine& engine);

    void Update() override;
    bool shown() const { return shownAt_ >= 0; }

private:
    double shownAt_ = -1;
};
