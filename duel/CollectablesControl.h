#pragma once
// Offers power-ups in single-player matches: now and then one of three collectables floats into
// view near this object, to be taken by shooting it.
#include "platform/Object.h"

class CollectablesControl : public eng::Component {
public:
    // Scene objects, hidden while not offered; their names tell the arrow which power-up it hit.
    eng::Ref<eng::Object> shieldCollectable, healthCollectable, freezeCollectable;
    bool collectableActive = false;

    void Awake() override;
    void Start() override;

    void SpawnCollectable();
    void DeactivateCollectables();
};
