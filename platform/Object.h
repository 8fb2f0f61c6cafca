#pragma once
// Scene objects and their components: the vocabulary every game class is written in.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"

namespace eng {

class Object;
class Component;
class Collider;
class Engine;
class RigidBody;
class PhysicsWorld;

// A reference that turns empty when its object is destroyed, so game code can test it like a
// pointer without ever touching freed memory.
//
// When a field is a Ref: whenever what it points to can be destroyed while its holder lives (a
// part of another object's tree, a projectile, a bow that drops and is removed, anything of a
// scene the holder survives). A plain pointer is kept only into the holder's own object tree or
// to what outlives it (the engine, a static material). A Ref that may be empty in a working scene
// is tested at each use; one the scene must set is checked once where the component starts
// (platform/Wiring.h).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p);
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : owner_(o.owner_), ptr_(o.ptr_) {}
    T* get() const;
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { owner_.reset(), ptr_ = nullptr; }

private:
    template <class U>
    friend class Ref;
    std::weak_ptr<Object> owner_;
    T* ptr_ = nullptr;
};

struct Transform {
    Vec3 localPosition;
    float localRotation = 0;  // degrees about the screen axis
    Vec3 localScale{1, 1, 1};
};

// Operation table: the named operations a component accepts for delayed calls and messages.
using Operation = std::function<void(const std::string&)>;

// Bumped whenever what runs each frame may have changed (components switched, started, added or
// removed, objects shown, hidden or destroyed); the frame rebuilds its run lists then.
// Both counters are read many times a frame, so they are inline.
namespace detail {
inline unsigned structureVersion = 1;
inline unsigned transformClock = 1;  // the last version handed to a changed transform
}  // namespace detail
inline void BumpStructure() {
    ++detail::structureVersion;
}
inline unsigned StructureVersion() {
    return detail::structureVersion;
}

class Component {
public:
    virtual ~Component() = default;

    // Lifecycle, in this order: Awake once, OnEnable, Start before the first Update, then Update
    // every frame and FixedUpdate every physics step; OnDisable when switched off; OnDestroy last.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions note that a component does not use them, so the frame skips it later.
    virtual void Update() { skipUpdate_ = true, BumpStructure(); }
    virtual void FixedUpdate() { skipFixedUpdate_ = true, BumpStructure(); }
    virtual void LateUpdate() { skipLateUpdate_ = true, BumpStructure(); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Contacts, dispatched after the physics step to components on both colliders' objects.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collider& /*other*/) {}
    virtual void OnCollisionExit(Collider& /*other*/) {}

    Object& object() const { return *object_; }
    Object* objectPtr() const { return object_; }
    // Enabled flag of the component itself; it also needs an active object to run.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool awake() const { return awoken_; }

    // Named operations, for Invoke and messages.
    void Expose(const std::string& name, Operation op) { ops_[name] = std::move(op); }
    void Expose(const std::string& name, std::function<void()> op) {
        ops_[name] = [op = std::move(op)](const std::string&) { op(); };
    }
    bool Call(const std::string& name, const std::string& arg = "");
    bool HasOperation(const std::string& name) const { return ops_.count(name) != 0; }
    std::vector<std::string> OperationNames() const {
        std::vector<std::string> out;
        for (auto& [name, op] : ops_) out.push_back(name);
        return out;
    }

    // Delayed and repeating calls of this component's own operations, in game time.
    void Invoke(const std::string& name, float delay);
    void InvokeRepeating(const std::string& name, float delay, float rate);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Shortcuts.
    template <class T>
    T* GetComponent() const;
    Engine& engine() const;

private:
    friend class Object;
    friend class Engine;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool skipUpdate_ = false, skipFixedUpdate_ = false, skipLateUpdate_ = false;
    std::unordered_map<std::string, Operation> ops_;
};

class Object : public std::enable_shared_from_this<Object> {
public:
    explicit Object(std::string name = "Object");
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    std::string tag = "Untagged";

    // Local transform, relative to the parent.
    const Transform& transform() const { return transform_; }
    Vec3 localPosition() const { return transform_.localPosition; }
    float localRotation() const { return transform_.localRotation; }
    Vec3 localScale() const { return transform_.localScale; }
    void SetLocalPosition(Vec3 p) { transform_.localPosition = p, MarkTransformChanged(); }
    void SetLocalRotation(float deg) { transform_.localRotation = deg, MarkTransformChanged(); }
    void SetLocalScale(Vec3 s) { transform_.localScale = s, MarkTransformChanged(); }
    void SetLocalPose(Vec3 p, float deg) {
        transform_.localPosition = p, transform_.localRotation = deg, MarkTransformChanged();
    }

    // Active switch of this object alone, and whether it and all its parents are active.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);
    bool destroyed() const { return destroyed_; }
    // Objects that are kept when a new scene is loaded (top-level objects only).
    bool keepOnLoad = false;
    // A screen panel (menu, pop-up, result card): each switch of it is traced as kind "panel",
    // so that scripted runs can follow what the player was shown.
    bool tracePanel = false;

    // Hierarchy.
    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    Object* root();
    // Re-parents this object; with keepWorld the world position, rotation and scale are kept.
    void SetParent(Object* newParent, bool keepWorld = true);
    Object* FindChild(const std::string& childName) const;       // direct child
    Object* FindDescendant(const std::string& childName) const;  // depth first
    Object* AddChild(const std::string& childName);              // creates a child object
    Object* ChildAt(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }

    // World-space transform. Rotation follows the parent chain by adding angles; a negative
    // scale mirrors the whole subtree (drawing, colliders and joints alike).
    Affine WorldMatrix() const;
    Vec3 position() const;
    // A top-level object's world place is its local one (the common case, inline).
    void SetPosition(Vec3 p) {
        if (parent_)
            SetPositionUnderParent(p);
        else
            transform_.localPosition = p, MarkTransformChanged();
    }
    float rotation() const;  // degrees
    void SetRotation(float deg) {
        if (parent_)
            SetRotationUnderParent(deg);
        else
            transform_.localRotation = deg, MarkTransformChanged();
    }
    Vec2 lossyScale() const;
    Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }
    // Incremented on every change to this object's or any parent's transform.
    unsigned TransformVersion() const { return parent_ ? ChainVersion() : version_; }

    // Components.
    template <class T, class... Args>
    T* Add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    template <class T>
    T* Get() const {
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    // This object's and every descendant's components of type T (inactive ones included).
    template <class T>
    std::vector<T*> GetInChildren() const {
        std::vector<T*> out;
        CollectInChildren<T>(out);
        return out;
    }
    template <class T>
    T* GetInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* p = o->Get<T>()) return p;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Sends a named operation with one text argument to every component of this object.
    bool SendMessage(const std::string& op, const std::string& arg = "");

    Engine* engine() const { return engine_; }

private:
    friend class Engine;
    friend class Component;
    template <class U>
    friend class Ref;
    template <class T>
    void CollectInChildren(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        for (auto* ch : children_) ch->CollectInChildren<T>(out);
    }
    void AttachComponent(std::unique_ptr<Component> c);
    void MarkTransformChanged() {
        version_ = ++detail::transformClock;
        if (movedBody_) TellBody();
    }
    void TellBody();  // with the physics (platform/Physics.cpp)
    // Where the physics puts an object after a step, the body already standing there.
    void FollowBody(Vec3 p, float deg) {
        transform_.localPosition = p, transform_.localRotation = deg, version_ = ++detail::transformClock;
    }
    void SetPositionUnderParent(Vec3 p);
    void SetRotationUnderParent(float deg);
    unsigned ChainVersion() const;
    void PropagateActive(bool wasActive);

    Transform transform_;
    Engine* engine_ = nullptr;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool destroyed_ = false;
    bool born_ = false;  // lifecycle started (Awake may have run)
    mutable unsigned version_ = 1;
    mutable unsigned cachedVersion_ = 0;
    mutable unsigned cachedParentVersion_ = 0;
    mutable Affine cachedWorld_;
    // The body told of each move of this object, so that the physics looks only at bodies that moved.
    RigidBody* movedBody_ = nullptr;
    friend class RigidBody;
    friend class PhysicsWorld;
};

inline Engine& Component::engine() const {
    return *object_->engine_;
}

template <class T>
T* Component::GetComponent() const {
    return object_->Get<T>();
}

template <class T>
Ref<T>::Ref(T* p) {
    if (!p) return;
    ptr_ = p;
    if constexpr (std::is_base_of_v<Object, T>) {
        owner_ = p->weak_from_this();
    } else {
        owner_ = p->object().weak_from_this();
    }
}

template <class T>
T* Ref<T>::get() const {
    if (!ptr_) return nullptr;
    // A destroyed object reads as empty once it is really gone, at the end of the frame in which
    // it was destroyed: code running later in that frame still sees it and can finish with it.
    if (owner_.expired()) return nullptr;
    return ptr_;
}

// Switches a referenced object on or off; a reference whose object is gone does nothing.
inline void SetActive(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->SetActive(on);
}

}  // namespace eng
