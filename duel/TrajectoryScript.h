#pragma once
// The dotted flight preview of the tutorial: while the player pulls, a row of
// dots shows where the arrow will fly. Its own position is where the arrow
// leaves the bow.
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

class TrajectoryScript : public eng::Component {
public:
    std::vector<eng::Ref<eng::Object>> trajectoryPoints;

    void Start() override;
    void Update() override;

    void ActivateDots();
    void DeactivateDots();
    // Places the dots along the ballistic path from start with the launch
    // velocity (x and y).
    void setTrajectoryPoints(eng::Vec3 start, eng::Vec3 velocity);
};
