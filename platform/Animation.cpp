/*
 * Builds keyframe clips and poses bones from them in weighted layers. The clip helpers fill tracks
 * by path and time, AddState files clips under a layer, and Play picks a state and its start time.
 * Each LateUpdate moves the layers' times on and calls Evaluate, which samples the current clips,
 * blends them over the rest pose and writes the bones that differ. A bone's rest pose is taken
 * when its path is first resolved, so states added before Awake rest on the pose the bones have
 * then.
 */
#include "platform/Animation.h"

#include <cmath>

#include "platform/Engine.h"

namespace eng {

namespace {
// The reference points into the clip's vector and holds only until another track is added.
BoneTrack& TrackFor(AnimationClip& c, const std::string& path) {
    for (auto& t : c.tracks)
        if (t.path == path) return t;
    c.tracks.push_back({path, {}});
    return c.tracks.back();
}
BoneKey& KeyAt(BoneTrack& t, float time) {
    // Times closer than 0.00001 seconds share one key, so Key and KeyPos at the same time fill
    // different channels of it.
    for (auto& k : t.keys)
        if (std::fabs(k.time - time) < 1e-5f) return k;
    BoneKey k;
    k.time = time;
    // Goes in before the first later key, since Sample relies on rising times.
    auto it = t.keys.begin();
    while (it != t.keys.end() && it->time < time) ++it;
    return *t.keys.insert(it, k);
}

// Value of one channel of a track at time t; NaN when no key sets it.
float Sample(const BoneTrack& tr, float t, float BoneKey::*ch) {
    const BoneKey* prev = nullptr;
    const BoneKey* next = nullptr;
    for (auto& k : tr.keys) {
        // Channels are sampled apart: a key that sets only rotation is passed over for x, which
        // then runs straight on between the keys that do set it.
        if (std::isnan(k.*ch)) continue;
        if (k.time <= t) prev = &k;
        if (k.time >= t && !next) next = &k;
    }
    if (!prev && !next) return NAN;
    // Outside the keyed range the nearest key's value holds. Nothing blends from the last key back
    // to the first, so a smooth loop needs matching values at both ends.
    if (!prev) return next->*ch;
    if (!next || next == prev) return prev->*ch;
    float span = next->time - prev->time;
    float u = span > 0 ? (t - prev->time) / span : 0;
    // Ease in and out between keys, which reads better for limbs than straight lines.
    u = u * u * (3 - 2 * u);
    // A quarter of the way from 0 to 40, the easing turns 0.25 into 0.15625 and the result is
    // 6.25.
    return prev->*ch + (next->*ch - prev->*ch) * u;
}
}  // namespace

AnimationClip& AnimationClip::Key(const std::string& path, float t, float rotation) {
    KeyAt(TrackFor(*this, path), t).rotation = rotation;
    return *this;
}
AnimationClip& AnimationClip::KeyPos(const std::string& path, float t, Vec2 pos) {
    auto& k = KeyAt(TrackFor(*this, path), t);
    k.x = pos.x, k.y = pos.y;
    return *this;
}
AnimationClip& AnimationClip::KeyScale(const std::string& path, float t, Vec2 scale) {
    auto& k = KeyAt(TrackFor(*this, path), t);
    k.scaleX = scale.x, k.scaleY = scale.y;
    return *this;
}

void Animator::AddState(int layer, ClipPtr clip, bool isDefault) {
    if (layer < 0) return;
    // Layers created to fill a gap have no states, and Evaluate skips them until they get some.
    if (static_cast<int>(layers.size()) <= layer) layers.resize(layer + 1);
    Layer& l = layers[layer];
    if (l.name.empty()) l.name = "Layer " + std::to_string(layer);
    // The first clip becomes the default even without the flag. The clip must not be null, as its
    // name is read here.
    if (isDefault || l.defaultState.empty()) l.defaultState = clip->name;
    if (l.current.empty()) l.current = l.defaultState;
    l.states[clip->name] = std::move(clip);
}

// With a negative layer, the first layer that has the state plays it and the others are untouched.
// An unknown state changes nothing. A normalized time of 0.5 in a clip of 2 seconds starts at 1
// second, and playing the current state again restarts it.
void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layer >= 0 && static_cast<int>(i) != layer) continue;
        auto it = layers[i].states.find(state);
        if (it == layers[i].states.end()) continue;
        layers[i].current = state;
        layers[i].time = normalizedTime * it->second->length;
        return;
    }
}

void Animator::SetLayerWeight(int layer, float w) {
    if (layer >= 0 && layer < static_cast<int>(layers.size())) layers[layer].weight = w;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer >= 0 && layer < static_cast<int>(layers.size())) return layers[layer].weight;
    return 0;
}

const std::string& Animator::CurrentState(int layer) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    if (layer >= 0 && layer < static_cast<int>(layers.size())) return layers[layer].current;
    return none;
}

float Animator::NormalizedTime(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return 0;
    const Layer& l = layers[layer];
    auto it = l.states.find(l.current);
    // The length test also guards the division below.
    if (it == l.states.end() || it->second->length <= 0) return 0;
    return l.time / it->second->length;
}

// Walks the path one name at a time from the animator's object; an empty path is that object
// itself. A failed search is cached as null too, so a bone added later under that path is not
// picked up.
Object* Animator::Resolve(const std::string& path) {
    auto it = bones_.find(path);
    if (it != bones_.end()) return it->second.bone;
    Object* o = &object();
    size_t start = 0;
    while (o && start <= path.size() && !path.empty()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        o = o->FindChild(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    BoneBinding b;
    b.bone = o;
    // The rest pose is copied once. Resolving a path after its bone has been posed would take that
    // pose for its rest.
    if (o) b.rest = o->transform();
    bones_[path] = b;
    return o;
}

void Animator::Awake() {
    // Bind every bone now so that the rest pose is the authored one.
    for (auto& l : layers)
        for (auto& [name, clip] : l.states)
            for (auto& t : clip->tracks) Resolve(t.path);
}

void Animator::OnEnable() {
    for (auto& l : layers)
        if (l.current.empty()) l.current = l.defaultState;
}

void Animator::LateUpdate() {
    float dt = engine().time.deltaTime * speed;
    for (auto& l : layers) {
        auto it = l.states.find(l.current);
        if (it == l.states.end()) continue;
        const AnimationClip& c = *it->second;
        // In a clip of 2 seconds, a time of 2.1 wraps to 0.1 when looping and otherwise holds at
        // 2, the last pose.
        l.time += dt;
        if (c.loop && c.length > 0)
            l.time = std::fmod(l.time, c.length);
        else if (l.time > c.length)
            l.time = c.length;
    }
    Evaluate();
}

void Animator::Evaluate() {
    // Layers blend over one another by weight, starting from the rest pose.
    struct Pose {
        Transform t;
        bool touched = false;
    };
    // Poses are gathered per bone before any is written, so layers that share a bone blend into
    // one result.
    std::map<Object*, Pose> poses;
    for (size_t li = 0; li < layers.size(); ++li) {
        Layer& l = layers[li];
        // The base layer's own weight is ignored: it applies in full.
        float w = li == 0 ? 1 : Clamp(l.weight, 0, 1);
        auto it = l.states.find(l.current);
        if (it == l.states.end()) continue;
        for (const BoneTrack& tr : it->second->tracks) {
            Object* bone = Resolve(tr.path);
            if (!bone || bone->destroyed()) continue;
            Pose& p = poses[bone];
            if (!p.touched) {
                p.t = bones_[tr.path].rest;
                p.touched = true;
            }
            // A layer at weight 0 still owns its bones: they go back to rest, not stay posed.
            if (w <= 0) continue;
            float x = Sample(tr, l.time, &BoneKey::x), y = Sample(tr, l.time, &BoneKey::y);
            float r = Sample(tr, l.time, &BoneKey::rotation);
            float sx = Sample(tr, l.time, &BoneKey::scaleX), sy = Sample(tr, l.time, &BoneKey::scaleY);
            if (!std::isnan(x)) p.t.localPosition.x = Lerp(p.t.localPosition.x, x, w);
            if (!std::isnan(y)) p.t.localPosition.y = Lerp(p.t.localPosition.y, y, w);
            // With the base layer at 30 and the next layer asking for 70 at weight 0.5, the bone
            // ends at 50.
            if (!std::isnan(r)) p.t.localRotation = Lerp(p.t.localRotation, r, w);
            if (!std::isnan(sx)) p.t.localScale.x = Lerp(p.t.localScale.x, sx, w);
            if (!std::isnan(sy)) p.t.localScale.y = Lerp(p.t.localScale.y, sy, w);
        }
    }
    for (auto& [bone, p] : poses) {
        // Compared with the live transform, not last frame's pose, so a bone that other code has
        // moved is put back.
        const Transform& cur = bone->transform();
        if (cur.localPosition == p.t.localPosition && cur.localRotation == p.t.localRotation &&
            cur.localScale == p.t.localScale)
            continue;
        bone->SetLocalPosition(p.t.localPosition);
        bone->SetLocalRotation(p.t.localRotation);
        bone->SetLocalScale(p.t.localScale);
    }
}

}  // namespace eng
