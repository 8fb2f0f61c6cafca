/*
 * Carries out the switching, parenting and placing of scene objects, and starts the lifecycle
 * calls that follow. Changes of the enabled flag, the active flag or the parent are stored first;
 * Awake, OnEnable and OnDisable then follow only on a born, undestroyed object, while Start is
 * queued with the engine. Each transform change draws a new number from one shared clock, which
 * lets world matrices be cached and checked against the parent chain. Structural changes call
 * BumpStructure so that the frame rebuilds its run lists.
 */
#include "platform/Object.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace eng {

// ---- Component ----

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    BumpStructure();
    // On an unattached, unborn, destroyed or inactive object only the flag changes; no lifecycle
    // method runs from here.
    if (!object_ || !object_->born_ || object_->destroyed_ || !object_->activeInHierarchy()) return;
    if (on) {
        if (!awoken_) {
            awoken_ = true;
            Awake();
        }
        // The flag is set before the call, so a nested SetEnabled inside OnEnable cannot run it a
        // second time, and OnDisable stays paired with it.
        if (!enableCalled_) {
            enableCalled_ = true;
            OnEnable();
        }
        if (!started_ && object_->engine_) object_->engine_->toStart_.push_back(this);
    } else if (enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && !object_->destroyed_ && object_->activeInHierarchy();
}

// False means that no operation has this name. The enabled flag is not consulted, so a disabled
// component still answers.
bool Component::Call(const std::string& name, const std::string& arg) {
    auto it = ops_.find(name);
    if (it == ops_.end()) return false;
    auto op = it->second;  // the table may change during the call
    op(arg);
    return true;
}

// Needs a component already attached to an object with an engine, since engine() dereferences
// both; a component's constructor is too early.
void Component::Invoke(const std::string& name, float delay) {
    engine().AddInvoke(this, name, delay, -1);
}
void Component::InvokeRepeating(const std::string& name, float delay, float rate) {
    engine().AddInvoke(this, name, delay, rate);
}
void Component::CancelInvoke(const std::string& name) {
    engine().CancelInvokes(this, &name);
}
void Component::CancelInvoke() {
    engine().CancelInvokes(this, nullptr);
}
bool Component::IsInvoking(const std::string& name) const {
    return object_->engine_->Invoking(this, name);
}

// ---- Object ----

Object::Object(std::string n) : name(std::move(n)) {
    // A fresh clock value can never equal the initial cachedVersion_ of 0 here, so the first
    // WorldMatrix call computes the matrix.
    version_ = ++detail::transformClock;
}

Object::~Object() = default;

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void Object::SetActive(bool on) {
    if (active_ == on) return;
    BumpStructure();
    // Must be read before active_ changes. Under an inactive parent both readings are false, so
    // switching the child runs no lifecycle calls.
    bool was = activeInHierarchy();
    active_ = on;
    if (tracePanel && born_ && !destroyed_) Log::Trace("panel", {{"name", name}, {"shown", on}});
    bool now = activeInHierarchy();
    if (!born_ || destroyed_ || !engine_ || was == now) return;
    if (now)
        engine_->ActivateComponents(this);
    else
        engine_->DeactivateComponents(this);
}

Object* Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void Object::SetParent(Object* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    for (Object* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world pose has to be taken before the links change; afterwards it would be computed
    // through the new parent.
    Affine world = WorldMatrix();
    float worldRot = rotation();
    bool wasActive = activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        // For a parent at (10, 0) with scale 2, an object at world (14, 0) with size 1 gets local
        // position (2, 0) and scale 0.5.
        Affine parentInv = parent_ ? parent_->WorldMatrix().Inverse() : Affine{};
        Affine local = parentInv * world;
        transform_.localPosition = Vec3(local.tx, local.ty, transform_.localPosition.z);
        float parentRot = parent_ ? parent_->rotation() : 0;
        transform_.localRotation = worldRot - parentRot;
        // Keep the size and handedness the object had on screen.
        Vec2 ls = local.ScaleXY();
        transform_.localScale = Vec3(ls.x, ls.y, transform_.localScale.z);
    }
    // Needed even without keepWorld. If this object has version 9 and the old and new parents 5
    // and 3, the chain maximum stays 9 and the old cached matrix would still pass as current.
    MarkTransformChanged();
    BumpStructure();
    bool isActive = activeInHierarchy();
    if (born_ && !destroyed_ && engine_ && wasActive != isActive) {
        if (isActive)
            engine_->ActivateComponents(this);
        else
            engine_->DeactivateComponents(this);
    }
}

Object* Object::FindChild(const std::string& childName) const {
    for (auto* c : children_)
        if (c->name == childName) return c;
    return nullptr;
}

Object* Object::FindDescendant(const std::string& childName) const {
    // A match deep under an earlier child wins over a later direct child of the same name.
    for (auto* c : children_) {
        if (c->name == childName) return c;
        if (auto* d = c->FindDescendant(childName)) return d;
    }
    return nullptr;
}

Object* Object::AddChild(const std::string& childName) {
    if (engine_) return engine_->CreateObject(childName, this);
    return nullptr;
}

unsigned Object::ChainVersion() const {
    unsigned v = version_;
    for (const Object* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
    return v;
}

Affine Object::WorldMatrix() const {
    unsigned v = TransformVersion();
    // The version is the highest on the parent chain, so moving a parent outdates every
    // descendant's cache without visiting them: cached at 7, a parent moved to 12 forces a new
    // matrix.
    if (v == cachedVersion_) return cachedWorld_;
    Affine local = Affine::TRS(transform_.localPosition.xy(), transform_.localRotation,
                               {transform_.localScale.x, transform_.localScale.y});
    cachedWorld_ = parent_ ? parent_->WorldMatrix() * local : local;
    cachedVersion_ = v;
    return cachedWorld_;
}

Vec3 Object::position() const {
    Affine w = WorldMatrix();
    float z = transform_.localPosition.z;
    for (const Object* p = parent_; p; p = p->parent_) z += p->transform_.localPosition.z;
    return {w.tx, w.ty, z};
}

void Object::SetPositionUnderParent(Vec3 p) {
    Vec2 local = parent_->WorldMatrix().Inverse().Apply(p.xy());
    float parentZ = 0;
    for (const Object* q = parent_; q; q = q->parent_) parentZ += q->transform_.localPosition.z;
    transform_.localPosition = Vec3(local.x, local.y, p.z - parentZ);
    MarkTransformChanged();
}

float Object::rotation() const {
    float r = transform_.localRotation;
    // Angles add up without wrapping, so 350 under a parent at 20 reads 370.
    for (const Object* p = parent_; p; p = p->parent_) r += p->transform_.localRotation;
    return r;
}

void Object::SetRotationUnderParent(float deg) {
    transform_.localRotation = deg - parent_->rotation();
    MarkTransformChanged();
}

Vec2 Object::lossyScale() const {
    Vec2 s{transform_.localScale.x, transform_.localScale.y};
    // Multiplies axis by axis and ignores rotation: a child turned 90 degrees under scale (2, 1)
    // still reports (2, 1).
    for (const Object* p = parent_; p; p = p->parent_) {
        s.x *= p->transform_.localScale.x;
        s.y *= p->transform_.localScale.y;
    }
    return s;
}

void Object::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    BumpStructure();
    components_.push_back(std::move(c));
    if (born_ && !destroyed_ && engine_ && activeInHierarchy()) {
        raw->awoken_ = true;
        raw->Awake();
        // Awake may itself have switched the component off and on, which already ran OnEnable; the
        // flag prevents a second call.
        if (raw->enabled_ && !raw->enableCalled_) {
            raw->enableCalled_ = true;
            raw->OnEnable();
        }
        engine_->toStart_.push_back(raw);
    }
}

bool Object::SendMessage(const std::string& op, const std::string& arg) {
    bool any = false;
    // Indexing with a fresh size check survives an operation that adds components and reallocates
    // the vector; |= does not short-circuit, so later components are still called.
    for (size_t i = 0; i < components_.size(); ++i) any |= components_[i]->Call(op, arg);
    return any;
}

}  // namespace eng
