#pragma once
// A tap on a promo banner: the promoted app's store page opens and the tap is reported.
#include "platform/Object.h"

class banerUrl : public eng::Component {
public:
    void Awake() override;
    void openHere();
};
