#pragma once
// The match scene's registry of enemy projectile templates, and the two effects shared by every
// enemy: the headshot text above a struck head and the bomb burst.
#include "platform/Engine.h"
#include "platform/Object.h"

class EnemyArrowControl : public eng::Component {
public:
    static inline EnemyArrowControl* Instance = nullptr;

    eng::Template arrowsPrefab, spearsPrefab, axesPrefab, knivesPrefab, bombsPrefab, shurikenPrefab,
        macePrefab;
    eng::Object* headshotText = nullptr;
    eng::Object* bombEffect = nullptr;

    const eng::Template& GetArrow() const { return arrowsPrefab; }
    const eng::Template& GetSpear() const { return spearsPrefab; }
    const eng::Template& GetAxe() const { return axesPrefab; }
    const eng::Template& GetKnife() const { return knivesPrefab; }
    const eng::Template& GetBomb() const { return bombsPrefab; }
    const eng::Template& GetShuriken() const { return shurikenPrefab; }
    const eng::Template& GetMace() const { return macePrefab; }

    void ShowHeadshotText(eng::Vec2 position);
    void ShowBombEffect(eng::Vec2 position);
    void DeactivateBombEffect();

    void Awake() override;
    void OnDestroy() override;
};
