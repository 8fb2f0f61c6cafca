#pragma once
// Layered keyframe animation of bone transforms: named states, layers with weights, play from the
// start. Bones are descendants of the animator's object, addressed by a path of names.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"

namespace eng {

struct BoneKey {
    float time = 0;
    // Unset channels (NaN) are left alone by this key's clip.
    float x = NAN, y = NAN, rotation = NAN, scaleX = NAN, scaleY = NAN;
};

struct BoneTrack {
    std::string path;  // "Body/ArmR/ForearmR"; empty: the animator's own object
    std::vector<BoneKey> keys;
};

struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<BoneTrack> tracks;
    // Builder helpers.
    AnimationClip& Key(const std::string& path, float t, float rotation);
    AnimationClip& KeyPos(const std::string& path, float t, Vec2 pos);
    AnimationClip& KeyScale(const std::string& path, float t, Vec2 scale);
};
using ClipPtr = std::shared_ptr<const AnimationClip>;

class Animator : public Component {
public:
    struct Layer {
        std::string name;
        float weight = 1;
        std::map<std::string, ClipPtr> states;
        std::string defaultState;
        std::string current;
        float time = 0;
    };
    std::vector<Layer> layers;
    Animator() : layers(1) { layers[0].name = "Base Layer"; }
    float speed = 1;

    // Set-up.
    void AddState(int layer, ClipPtr clip, bool isDefault = false);
    // Runtime.
    void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
    void SetLayerWeight(int layer, float w);
    float GetLayerWeight(int layer) const;
    const std::string& CurrentState(int layer) const;
    float NormalizedTime(int layer) const;
    // Poses the bones for the current time (also run every frame while enabled).
    void Evaluate();

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct BoneBinding {
        Object* bone = nullptr;
        Transform rest;
    };
    Object* Resolve(const std::string& path);
    std::map<std::string, BoneBinding> bones_;
};

}  // namespace eng
