#include "platform/Engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/Draw.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/RenderBackend.h"
#include "platform/Settings.h"
#include "platform/UI.h"
#include "platform/Web.h"

namespace eng {

namespace {
Engine* g_engine = nullptr;
constexpr double kEps = 1e-6;
int g_building = 0;  // scene or template builders running: new objects wait to be born

double RealSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// The frame's renderers in drawing order, and how they stood when last gathered and sorted.
struct Engine::DrawCache {
    std::vector<Renderer*> renderers, renderersInObjectOrder;
    std::vector<int> sortedOrders;
    unsigned renderersVersion = ~0u;
    // What each renderer drew into the list last frame: the list's sizes after it. The renderer
    // is only compared with this frame's, never followed.
    struct DrawnRenderer {
        const Renderer* renderer = nullptr;
        bool keyed = false;
        DrawKey key;
        size_t verts = 0, indices = 0, commands = 0;
    };
    std::vector<DrawnRenderer> drawn;
    DrawList scratch;
    size_t RenderersDrawingTheSame(const DrawList& last, const Affine& worldToScreen);
};

Engine::Engine(Options opts) : opts_(opts), width_(opts.width), height_(opts.height) {
    previous_ = g_engine;
    g_engine = this;
    physics_ = std::make_unique<PhysicsWorld>(*this);
    drawList_ = std::make_unique<DrawList>();
    drawCache_ = std::make_unique<DrawCache>();
    lastRealClock_ = RealSeconds();
}

Engine::~Engine() {
    Close();
    // An engine made and dropped inside another one's life (a tool, a test) hands the slot back.
    if (g_engine == this) g_engine = previous_;
}

void Engine::Close() {
    // Tear down in reverse creation order so children and bodies go before what they hang on.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        Object* o = it->get();
        for (auto& c : o->components_)
            if (c->awoken_) {
                if (c->enableCalled_) {
                    c->enableCalled_ = false;
                    c->OnDisable();
                }
                c->OnDestroy();
            }
    }
    coroutines_.clear();
    objects_.clear();
    BumpStructure();  // whatever kept a list of this scene's parts must look again
    physics_.reset();
}

Engine& Engine::Get() {
    return *g_engine;
}
bool Engine::Exists() {
    return g_engine != nullptr;
}

void Engine::TimePhysicsSteps(bool on) {
    timePhysicsSteps_ = on;
    physics_->TimeLibrarySteps(on);
}

Settings& Engine::OwnSettings() {
    if (!ownSettings_) ownSettings_ = std::make_unique<Settings>();
    return *ownSettings_;
}

Web& Engine::web() {
    if (web_) return *web_;
    // A run with a fixed frame time sees each picture on the same frame every time.
    if (!ownWeb_) ownWeb_ = std::make_unique<Web>(WebOptions{.waitForPictures = opts_.fixedFrameTime > 0});
    return *ownWeb_;
}

void Engine::CallHost(const std::string& method, const std::optional<std::string>& arg) {
    // A call with no argument has no "arg" field, so the trace tells it from an empty text.
    if (arg)
        Log::Trace("host", {{"method", method}, {"arg", *arg}});
    else
        Log::Trace("host", {{"method", method}});
    if (host_) host_->Call(method, arg);
}

void Engine::SetScreenSize(int w, int h) {
    width_ = std::max(1, w);
    height_ = std::max(1, h);
    // A kept frame of another size would not fill the screen: the scene is drawn again for it.
    heldFrame_.reset();
}

// ---- scenes ----

void Engine::RegisterScene(const std::string& name, std::function<void(Engine&)> builder) {
    scenes_[name] = std::move(builder);
}

bool Engine::HasScene(const std::string& name) const {
    return scenes_.count(name) != 0;
}

void Engine::LoadScene(const std::string& name) {
    pendingScene_ = name;
}

std::shared_ptr<AsyncLoad> Engine::LoadSceneAsync(const std::string& name) {
    asyncLoad_ = std::make_shared<AsyncLoad>();
    asyncLoad_->scene = name;
    return asyncLoad_;
}

void Engine::DoSceneSwitch() {
    std::string name = pendingScene_;
    pendingScene_.clear();
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        Log::Line("Scene '" + name + "' couldn't be loaded: it is not registered");
        return;
    }
    // Everything goes but the objects marked to survive (and what hangs below them).
    std::vector<Object*> doomed;
    for (auto& o : objects_)
        if (!o->parent_ && !o->keepOnLoad && !o->destroyed_) doomed.push_back(o.get());
    for (auto* o : doomed) Kill(o);
    std::erase_if(objects_, [](const std::shared_ptr<Object>& o) { return o->destroyed_; });
    // Delayed calls of the destroyed objects die with them; the rest go on.
    scene_ = name;
    ++sceneLoads_;
    Log::Trace("scene", {{"name", name}});
    size_t firstNew = objects_.size();
    ++g_building;
    it->second(*this);
    --g_building;
    std::vector<Object*> fresh;
    for (size_t i = firstNew; i < objects_.size(); ++i)
        if (!objects_[i]->parent_) fresh.push_back(objects_[i].get());
    for (auto* o : fresh) Birth(o);
    if (onSceneLoaded) onSceneLoaded(name);
}

// ---- objects ----

void Engine::Register(std::shared_ptr<Object> o) {
    o->engine_ = this;
    objects_.push_back(std::move(o));
}

Object* Engine::CreateObject(const std::string& name, Object* parent) {
    auto o = std::make_shared<Object>(name);
    Object* raw = o.get();
    Register(std::move(o));
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    }
    // Made at run time outside any builder (a component spawning a helper object): alive at once,
    // so its components wake before the call returns.
    if (g_building == 0 && (!parent || parent->born_)) raw->born_ = true;
    return raw;
}

Object* Engine::Instantiate(const Template& t, Vec3 position, float rotation, Object* parent) {
    ++g_building;
    Object* root = CreateObject(t.name, parent);
    root->born_ = false;
    root->SetLocalPosition(position);
    root->SetLocalRotation(rotation);
    if (t.build) t.build(*root);
    --g_building;
    if (parent) {
        // Position and rotation are world values even under a parent: spawners pass where the
        // thing should appear on screen, whatever the parent's own placement.
        root->SetPosition(position);
        root->SetRotation(rotation);
    }
    if (g_building == 0 || (parent && parent->born_)) Birth(root);
    return root;
}

void Engine::Birth(Object* o) {
    BumpStructure();
    // Mark the whole tree first so that components created during Awake start normally.
    std::vector<Object*> stack{o}, order;
    while (!stack.empty()) {
        Object* x = stack.back();
        stack.pop_back();
        if (x->born_ && x != o) continue;
        x->born_ = true;
        order.push_back(x);
        for (auto it = x->children_.rbegin(); it != x->children_.rend(); ++it) stack.push_back(*it);
    }
    for (Object* x : order) {
        if (x->destroyed_ || !x->activeInHierarchy()) continue;
        for (size_t i = 0; i < x->components_.size(); ++i) {
            Component* c = x->components_[i].get();
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && !c->enableCalled_ && !x->destroyed_ && x->activeInHierarchy()) {
                c->enableCalled_ = true;
                c->OnEnable();
            }
            if (!c->started_) toStart_.push_back(c);
        }
    }
}

void Engine::ActivateComponents(Object* o) {
    if (!o->activeInHierarchy() || o->destroyed_) return;
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && !c->enableCalled_) {
            c->enableCalled_ = true;
            c->OnEnable();
            if (!c->started_) toStart_.push_back(c);
        }
    }
    auto kids = o->children_;
    for (auto* ch : kids)
        if (ch->active_) ActivateComponents(ch);
}

void Engine::DeactivateComponents(Object* o) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
        StopCoroutines(c);
    }
    auto kids = o->children_;
    for (auto* ch : kids)
        if (ch->active_) DeactivateComponents(ch);
}

void Engine::Destroy(Object* o, float delay) {
    if (!o || o->destroyed_) return;
    BumpStructure();
    if (delay > 0) {
        delayedDestroy_.push_back({time.time + delay, o->weak_from_this()});
        return;
    }
    pendingDestroys_ = true;
    std::vector<Object*> stack{o};
    while (!stack.empty()) {
        Object* x = stack.back();
        stack.pop_back();
        x->destroyed_ = true;
        for (auto* ch : x->children_) stack.push_back(ch);
    }
}

void Engine::DestroyImmediate(Object* o) {
    if (!o) return;
    Kill(o);
    std::erase_if(objects_, [](const std::shared_ptr<Object>& x) { return x->destroyed_; });
}

void Engine::Kill(Object* o) {
    BumpStructure();
    // Children first, so that what hangs on a body leaves before the body.
    auto kids = o->children_;
    for (auto* ch : kids) Kill(ch);
    o->destroyed_ = true;
    for (auto it = o->components_.rbegin(); it != o->components_.rend(); ++it) {
        Component* c = it->get();
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
        StopCoroutines(c);
        if (c->awoken_) c->OnDestroy();
    }
    std::erase_if(toStart_, [o](Component* c) { return c->object_ == o; });
    if (o->parent_) {
        std::erase(o->parent_->children_, o);
        o->parent_ = nullptr;
    }
}

Object* Engine::Find(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name == name) return o.get();
    return nullptr;
}

std::vector<Object*> Engine::FindAll(const std::string& name) const {
    std::vector<Object*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name == name) out.push_back(o.get());
    return out;
}

// ---- delayed calls ----

void Engine::AddInvoke(Component* c, const std::string& name, float delay, float repeat) {
    invokes_.push_back(
        {c, c->object().weak_from_this(), name, time.time + std::max(0.0f, delay), repeat, ++invokeIds_});
}

void Engine::CancelInvokes(Component* c, const std::string* name) {
    for (auto& inv : invokes_)
        if (inv.owner == c && (!name || inv.name == *name)) inv.owner = nullptr;
}

bool Engine::Invoking(const Component* c, const std::string& name) const {
    for (auto& inv : invokes_)
        if (inv.owner == c && inv.name == name && !inv.alive.expired()) return true;
    return false;
}

void Engine::RunInvokes() {
    // Calls due now run in the order they come due; calls added while running wait a frame.
    bool anyDue = false;
    for (auto& inv : invokes_)
        if (time.time + kEps >= inv.at) {
            anyDue = true;
            break;
        }
    if (!anyDue) return;
    std::vector<long> due;
    size_t n = invokes_.size();
    std::vector<size_t> idx;
    for (size_t i = 0; i < n; ++i)
        if (invokes_[i].owner && time.time + kEps >= invokes_[i].at) idx.push_back(i);
    std::stable_sort(idx.begin(), idx.end(),
                     [&](size_t a, size_t b) { return invokes_[a].at < invokes_[b].at; });
    for (size_t i : idx) due.push_back(invokes_[i].id);
    for (long id : due) {
        auto it =
            std::find_if(invokes_.begin(), invokes_.end(), [id](const Invocation& v) { return v.id == id; });
        if (it == invokes_.end() || !it->owner) continue;
        auto alive = it->alive.lock();
        Component* owner = it->owner;
        std::string name = it->name;
        if (!alive || alive->destroyed_) {
            it->owner = nullptr;
            continue;
        }
        if (it->repeat >= 0) {
            it->at += std::max(it->repeat, 1e-4f);
        } else {
            it->owner = nullptr;
        }
        if (!owner->Call(name))
            Log::Line("Trying to Invoke method: " + alive->name + "." + name + " couldn't be called.");
    }
    std::erase_if(invokes_, [](const Invocation& v) { return !v.owner || v.alive.expired(); });
}

// ---- timed sequences ----

void Engine::StartCoroutine(Component* owner, Task task) {
    if (!owner || task.done()) return;
    if (!owner->object().activeInHierarchy() || owner->object().destroyed_) {
        Log::Line("Coroutine couldn't be started because the game object '" + owner->object().name +
                  "' is inactive!");
        return;
    }
    coroutines_.push_back({owner, owner->object().weak_from_this(), std::move(task), {}, false});
    Coroutine& c = coroutines_.back();  // deque: stays valid while others are added
    c.ctx.resume = c.task.handle();
    c.started = true;
    // Runs at once up to its first wait, so what a sequence does before waiting happens in the
    // frame that started it.
    TaskContext* prev = CurrentTaskContext();
    CurrentTaskContext() = &c.ctx;
    c.ctx.resume.resume();
    CurrentTaskContext() = prev;
    if (c.task.done())
        c.owner = nullptr;
    else
        AnchorWait(c.ctx.wait);
}

void Engine::AnchorWait(WaitState& w) {
    // Waits are written relative; the scheduler makes them absolute when they begin.
    if (w.kind == WaitKind::GameSeconds)
        w.until += time.time;
    else if (w.kind == WaitKind::RealSeconds)
        w.until += time.unscaledTime;
    else
        w.until = static_cast<double>(time.frameCount);
}

void Engine::StopCoroutines(Component* owner) {
    for (auto& c : coroutines_)
        if (c.owner == owner) c.owner = nullptr;  // destroyed in the next sweep
}

bool Engine::ReadyToResume(Coroutine& c, bool endOfFrame) {
    const WaitState& w = c.ctx.wait;
    switch (w.kind) {
        case WaitKind::EndOfFrame:
            return endOfFrame;
        case WaitKind::None:
        case WaitKind::NextFrame:
            return !endOfFrame && time.frameCount > static_cast<long>(w.until);
        case WaitKind::GameSeconds:
            return !endOfFrame && time.time + kEps >= w.until;
        case WaitKind::RealSeconds:
            return !endOfFrame && time.unscaledTime + kEps >= w.until;
        case WaitKind::Until:
            return !endOfFrame && time.frameCount > static_cast<long>(w.until) && w.cond && w.cond();
        case WaitKind::While:
            return !endOfFrame && time.frameCount > static_cast<long>(w.until) && !(w.cond && w.cond());
        case WaitKind::Web:
            return !endOfFrame && (!w.web || w.web->done);
    }
    return false;
}

void Engine::RunCoroutines(bool endOfFrame) {
    if (coroutines_.empty()) return;
    size_t n = coroutines_.size();
    for (size_t i = 0; i < n; ++i) {
        Coroutine& c = coroutines_[i];
        if (!c.owner || c.alive.expired()) {
            c.owner = nullptr;
            continue;
        }
        if (!ReadyToResume(c, endOfFrame)) continue;
        TaskContext* prev = CurrentTaskContext();
        CurrentTaskContext() = &c.ctx;
        auto h = c.ctx.resume;
        c.ctx.wait = {};
        h.resume();
        CurrentTaskContext() = prev;
        // The deque may have grown (sequences started from this one): re-take the reference.
        Coroutine& again = coroutines_[i];
        if (again.task.done()) {
            again.owner = nullptr;
            continue;
        }
        AnchorWait(again.ctx.wait);
    }
    // Sweep finished or stopped sequences (destroying a suspended frame cancels it).
    while (!coroutines_.empty() && !coroutines_.front().owner) coroutines_.pop_front();
    if (coroutines_.size() > 64) {
        std::deque<Coroutine> keep;
        for (auto& c : coroutines_)
            if (c.owner) keep.push_back(std::move(c));
        coroutines_.swap(keep);
    }
}

// ---- messages ----

void Engine::AllowMessage(const std::string& objectName, const std::string& op) {
    allowedMessages_.insert({objectName, op});
}

bool Engine::MessageAllowed(const std::string& objectName, const std::string& op) const {
    return allowedMessages_.count({objectName, op}) != 0;
}

namespace {

// A message text quoted for the log: bounded, and with control bytes shown as escapes so that a
// hostile text cannot forge or break log lines.
std::string Quoted(const std::string& s) {
    constexpr size_t kShown = 80;
    std::string out = "\"";
    for (size_t i = 0; i < s.size() && i < kShown; ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (s.size() > kShown) out += "...(" + std::to_string(s.size()) + " bytes)";
    return out + "\"";
}

}  // namespace

void Engine::PostMessage(const std::string& objectName, const std::string& op, const std::string& arg) {
    if (messages_.size() >= kMaxQueuedMessages) {
        // One line per flood, not one per message.
        if (!floodLogged_)
            Log::Line("SendMessage: more than " + std::to_string(kMaxQueuedMessages) +
                      " messages in one frame; dropping the rest");
        floodLogged_ = true;
        return;
    }
    Log::Trace("answer", {{"object", objectName}, {"op", op}, {"arg", arg}});
    messages_.push_back({objectName, op, arg});
    if (onMessagePosted && !hostTurn_) onMessagePosted(objectName, op, arg);
}

bool Engine::DeliverMessage(const std::string& objectName, const std::string& op, const std::string& arg) {
    if (objectName.size() > kMaxMessageText || op.size() > kMaxMessageText || arg.size() > kMaxMessageText) {
        Log::Line("SendMessage dropped: text too long for " + Quoted(objectName) + " " + Quoted(op));
        return false;
    }
    if (!MessageAllowed(objectName, op)) {
        Log::Line("SendMessage dropped: " + Quoted(objectName) + " " + Quoted(op) +
                  " is not a message receiver");
        return false;
    }
    Object* target = nullptr;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name == objectName && o->activeInHierarchy()) {
            target = o.get();
            break;
        }
    if (!target) {
        Log::Line("SendMessage: object " + objectName + " not found for " + op);
        return false;
    }
    if (!target->SendMessage(op, arg)) {
        Log::Line("SendMessage " + op + " has no receiver on " + objectName + "!");
        return false;
    }
    return true;
}

// ---- the frame ----

// The frame's common path runs straight through; what most frames skip (host answers, new
// components to start, removals, loads) is done by the functions below it, kept out of the way.
void Engine::Frame() {
    Log::SetFrame(time.frameCount);
    // Sampled before the host's turn, so that a frame in which the host lets the game go (the
    // back key closing its overlay, say) does not hand that same input to the game as well.
    const bool held = host_ && host_->holdsGame();
    if (host_) {
        hostTurn_ = true;
        host_->BeginFrame(*this);
        hostTurn_ = false;
    }
    // Host answers arrive between frames.
    floodLogged_ = false;
    if (!messages_.empty()) [[unlikely]]
        DeliverMessages();

    // The clock is read only where it can set a frame's length: never with a fixed frame time.
    double now = opts_.fixedFrameTime > 0 ? lastRealClock_ : RealSeconds();
    float dt = nextFrameTime_ >= 0 ? std::min(kMaxFrameTime, nextFrameTime_)
               : opts_.fixedFrameTime > 0
                   ? opts_.fixedFrameTime
                   : static_cast<float>(std::min<double>(kMaxFrameTime, std::max(0.0, now - lastRealClock_)));
    nextFrameTime_ = -1;
    lastRealClock_ = now;
    time.unscaledDeltaTime = dt;
    time.unscaledTime += dt;
    time.deltaTime = held ? 0 : dt * time.timeScale;
    time.time += time.deltaTime;
    if (held) [[unlikely]] {
        HeldFrame();
        return;
    }
    heldFrame_.reset();  // the host has let the game go

    // Start runs before the first update of each new component.
    if (!allWaiting_ || toStart_.size() != waitingToStart_ || StructureVersion() != waitingVersion_)
        [[unlikely]]
        StartComponents();

    Canvas::ProcessInput(*this);

    // Fixed physics steps for the game time that passed.
    physicsAccumulator_ += time.deltaTime;
    int steps = 0;
    while (physicsAccumulator_ + kEps >= time.fixedDeltaTime && steps < 5) {
        physicsAccumulator_ -= time.fixedDeltaTime;
        ++steps;
        RefreshRunLists();
        for (Component* c : fixedRunners_)
            if (c->enableCalled_ && !c->skipFixedUpdate_ && !c->object_->destroyed_) c->FixedUpdate();
        if (timePhysicsSteps_) [[unlikely]] {
            auto t0 = std::chrono::steady_clock::now();
            physics_->Step(time.fixedDeltaTime);
            physicsMs_ +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        } else {
            physics_->Step(time.fixedDeltaTime);
        }
        ++physicsSteps_;
    }
    if (steps == 5) physicsAccumulator_ = 0;

    RefreshRunLists();
    for (Component* c : updateRunners_)
        if (c->enableCalled_ && !c->skipUpdate_ && !c->object_->destroyed_) c->Update();
    if (!invokes_.empty()) RunInvokes();
    RunCoroutines(false);
    RefreshRunLists();
    for (Component* c : lateRunners_)
        if (c->enableCalled_ && !c->skipLateUpdate_ && !c->object_->destroyed_) c->LateUpdate();

    if (opts_.render) {
        Render();
    } else if (host_ && host_->holdsGame()) [[unlikely]] {
        // The host's activity begins on a frame that is not drawn: it still covers this frame.
        KeepHeldFrame(BuildGameList());
    }
    RunCoroutines(true);

    if (!delayedDestroy_.empty() || pendingDestroys_ || asyncLoad_ || !pendingScene_.empty()) [[unlikely]]
        EndFrameChanges();
    ++time.frameCount;
}

void Engine::DeliverMessages() {
    auto msgs = std::move(messages_);
    messages_.clear();
    for (auto& m : msgs) DeliverMessage(m.object, m.op, m.arg);
}

// Behind the host's full-screen activity the game stands still, as a phone's app does behind
// another activity: only the host's own controls take input, and they are drawn over the game's
// last frame.
void Engine::HeldFrame() {
    Canvas::ProcessInput(*this);
    if (opts_.render) RenderHeld();
    ++time.frameCount;
}

void Engine::StartComponents() {
    auto starting = std::move(toStart_);
    toStart_.clear();
    bool anyStarted = false;
    for (Component* c : starting) {
        if (c->started_ || !c->isActiveAndEnabled()) {
            if (!c->started_ && !c->object_->destroyed_) toStart_.push_back(c);  // waits until enabled
            continue;
        }
        c->started_ = true;
        anyStarted = true;
        BumpStructure();
        c->Start();
    }
    // Switching a component or its object on, adding or destroying one all change the
    // structure, so while it stands still the waiting ones stay waiting.
    allWaiting_ = !anyStarted;
    waitingToStart_ = toStart_.size();
    waitingVersion_ = StructureVersion();
}

// Removals at the end of the frame, a background load's progress and a scene switch.
void Engine::EndFrameChanges() {
    for (auto& [at, w] : delayedDestroy_)
        if (time.time + kEps >= at)
            if (auto o = w.lock()) Destroy(o.get());
    std::erase_if(delayedDestroy_,
                  [&](auto& d) { return d.second.expired() || time.time + kEps >= d.first; });
    if (pendingDestroys_) {
        pendingDestroys_ = false;
        std::vector<Object*> roots;
        for (auto& o : objects_)
            if (o->destroyed_ && (!o->parent_ || !o->parent_->destroyed_)) roots.push_back(o.get());
        for (auto* o : roots) Kill(o);
        std::erase_if(objects_, [](const std::shared_ptr<Object>& o) { return o->destroyed_; });
    }

    // Background load: ready at 0.9 after a few frames, then waits for its gate.
    if (asyncLoad_ && !asyncLoad_->isDone) {
        asyncLoad_->progress = std::min(0.9f, asyncLoad_->progress + 0.3f);
        if (asyncLoad_->progress >= 0.9f && asyncLoad_->allowSceneActivation) {
            pendingScene_ = asyncLoad_->scene;
            asyncLoad_->progress = 1;
            asyncLoad_->isDone = true;
            asyncLoad_.reset();
        }
    }
    if (!pendingScene_.empty()) DoSceneSwitch();
}

void Engine::RefreshRunLists() {
    // The lists are copies: a pass goes on over its list even when a call changes the structure,
    // and each entry is checked again before it runs.
    if (runListsVersion_ == StructureVersion()) return;
    fixedRunners_.clear();
    updateRunners_.clear();
    lateRunners_.clear();
    for (auto& o : objects_) {
        if (o->destroyed_ || !o->activeInHierarchy()) continue;
        for (auto& cp : o->components_) {
            Component* c = cp.get();
            if (!c->started_ || !c->enableCalled_) continue;
            if (!c->skipFixedUpdate_) fixedRunners_.push_back(c);
            if (!c->skipUpdate_) updateRunners_.push_back(c);
            if (!c->skipLateUpdate_) lateRunners_.push_back(c);
        }
    }
    runListsVersion_ = StructureVersion();
}

void Engine::RunSeconds(double seconds) {
    int frames = static_cast<int>(std::ceil(
        seconds / std::max(1e-6f, opts_.fixedFrameTime > 0 ? opts_.fixedFrameTime : 1 / 60.0f) - 1e-6));
    Frames(std::max(1, frames));
}

// How many of the renderers, from the first on, draw what they drew into the list last frame, their
// triangles still in place at the list's start. A renderer with a key is known by it; one without
// draws into scratch and is compared with what it drew.
size_t Engine::DrawCache::RenderersDrawingTheSame(const DrawList& last, const Affine& w2s) {
    const auto& cmds = last.commands();
    if (cmds.empty() || cmds[0].isText || cmds[0].image || cmds[0].clip[2] >= 0) return 0;
    const size_t n = std::min(renderers.size(), drawn.size());
    size_t kept = 0, verts = 0, indices = 0;
    DrawKey key;
    for (; kept < n; ++kept) {
        Renderer* r = renderers[kept];
        const DrawnRenderer& d = drawn[kept];
        if (d.renderer != r || d.commands > 1 || d.indices > cmds[0].indexCount ||
            d.verts > last.vertices().size())
            break;
        if (d.keyed) {
            if (!r->GetDrawKey(w2s, key) || !(key == d.key)) break;
        } else {
            DrawList& s = scratch;
            s.Clear();
            r->Draw(s, w2s);
            const size_t nv = d.verts - verts, ni = d.indices - indices;
            const auto& sc = s.commands();
            bool same =
                s.vertices().size() == nv && s.indices().size() == ni &&
                (sc.empty() || (sc.size() == 1 && !sc[0].isText && !sc[0].image && sc[0].clip[2] < 0)) &&
                std::memcmp(s.vertices().data(), last.vertices().data() + verts, nv * sizeof(Vertex)) == 0;
            for (size_t i = 0; same && i < ni; ++i)
                same = s.indices()[i] + static_cast<int>(verts) == last.indices()[indices + i];
            if (!same) break;
        }
        verts = d.verts, indices = d.indices;
    }
    return kept;
}

Color Engine::BuildDrawList() {
    Color clear = BuildGameList();
    Canvas::DrawAll(*this, *drawList_, Canvas::Layer::Host);
    showingHeld_ = false;
    return clear;
}

Color Engine::BuildGameList() {
    DrawList& dl = *drawList_;
    DrawCache& dc = *drawCache_;
    Camera* cam = mainCamera_;
    Color clear = cam ? cam->background : Color(0, 0, 0);
    if (cam) {
        Affine w2s = cam->WorldToScreen();
        // The renderers that draw change only with the scene's structure (objects and components
        // made, removed, switched on or off); their order can change any frame.
        bool resort = dc.renderersVersion != StructureVersion();
        if (resort) {
            dc.renderersInObjectOrder.clear();
            for (auto& o : objects_) {
                if (o->destroyed_ || !o->activeInHierarchy()) continue;
                for (auto& c : o->components_)
                    if (auto* r = dynamic_cast<Renderer*>(c.get()))
                        if (r->enabled()) dc.renderersInObjectOrder.push_back(r);
            }
            dc.renderersVersion = StructureVersion();
        }
        for (size_t i = 0; i < dc.renderers.size() && !resort; ++i)
            resort = dc.renderers[i]->sortingOrder != dc.sortedOrders[i];
        if (resort) {
            dc.renderers = dc.renderersInObjectOrder;
            std::stable_sort(dc.renderers.begin(), dc.renderers.end(),
                             [](Renderer* a, Renderer* b) { return a->sortingOrder < b->sortingOrder; });
            dc.sortedOrders.clear();
            for (auto* r : dc.renderers) dc.sortedOrders.push_back(r->sortingOrder);
        }
        size_t kept = dc.RenderersDrawingTheSame(dl, w2s);
        if (kept == 0 || !dl.KeepStart(dc.drawn[kept - 1].verts, dc.drawn[kept - 1].indices)) {
            kept = 0;
            dl.Clear();
        }
        dc.drawn.resize(dc.renderers.size());
        for (size_t i = kept; i < dc.renderers.size(); ++i) {
            Renderer* r = dc.renderers[i];
            DrawCache::DrawnRenderer& d = dc.drawn[i];
            d.renderer = r;
            d.keyed = r->GetDrawKey(w2s, d.key);
            if (!d.keyed) d.key = DrawKey{};
            r->Draw(dl, w2s);
            d.verts = dl.vertices().size();
            d.indices = dl.indices().size();
            d.commands = dl.commands().size();
        }
    } else {
        dl.Clear();
        dc.drawn.clear();
    }
    Canvas::DrawAll(*this, dl, Canvas::Layer::Game);
    return clear;
}

void Engine::KeepHeldFrame(Color clear) {
    if (!heldFrame_) heldFrame_ = std::make_unique<DrawList>();
    *heldFrame_ = *drawList_;
    heldClear_ = clear;
}

namespace {
// The calling thread's own processor time: a window's renderer may make it wait for the graphics
// driver, which is not work of the game's.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
}  // namespace

void Engine::Render() {
    double t0 = ThreadCpuMs();
    Color clear = BuildGameList();
    // The host's activity began in this frame's game code: what the game draws now is what it
    // covers.
    if (host_ && host_->holdsGame()) KeepHeldFrame(clear);
    Canvas::DrawAll(*this, *drawList_, Canvas::Layer::Host);
    showingHeld_ = false;
    if (backend_) backend_->Render(*drawList_, clear);
    drawMs_ += ThreadCpuMs() - t0;
    ++framesDrawn_;
}

void Engine::RenderHeld() {
    double t0 = ThreadCpuMs();
    // Held from before the game drew anything (an activity asked for while the first scene was
    // built): the scene as it stands is the frame it covers, never a black screen.
    if (!heldFrame_) KeepHeldFrame(BuildGameList());
    if (!heldList_) heldList_ = std::make_unique<DrawList>();
    *heldList_ = *heldFrame_;
    Canvas::DrawAll(*this, *heldList_, Canvas::Layer::Host);
    showingHeld_ = true;
    if (backend_) backend_->Render(*heldList_, heldClear_);
    drawMs_ += ThreadCpuMs() - t0;
    ++framesDrawn_;
}

}  // namespace eng
