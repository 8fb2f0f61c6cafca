#pragma once
// The engine: owns the objects of the current scene, runs the frame (input, physics steps,
// updates, timed sequences, delayed calls, drawing) and offers scenes, time and messages.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Draw.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Task.h"

namespace eng {

class PhysicsWorld;
class RenderBackend;
class DrawList;
class HostBridge;
class Settings;
class Web;
class AudioDevice;
class Canvas;
class Camera;
class Renderer;

// A template builds an object tree under the root object the engine made for it.
struct Template {
    std::string name;
    std::function<void(Object& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

struct Time {
    double time = 0;          // game time
    double unscaledTime = 0;  // real time since start
    float deltaTime = 0;      // game time of this frame
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 1.0f / 60;
    float timeScale = 1;  // 0 stops physics, delayed calls and game-time waits
    long frameCount = 0;
};

// A scene load in the background: it is ready once progress reaches 0.9 and waits for
// allowSceneActivation before it takes over.
struct AsyncLoad {
    std::string scene;
    float progress = 0;
    bool allowSceneActivation = false;
    bool isDone = false;
};

class Engine {
public:
    struct Options {
        int width = 1280, height = 720;
        bool headless = true;
        bool render = false;               // build and draw a DrawList each frame
        float fixedFrameTime = 1.0f / 60;  // headless frame time; 0 uses the real clock
    };
    explicit Engine(Options opts);
    ~Engine();
    // Ends the scene as the destructor does: every live component's OnDisable and OnDestroy run
    // (the game's last writes among them) and the objects go. No frame runs after it. For a run
    // whose engine is never destroyed (a browser page's).
    void Close();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine: the newest one alive (engines end in the reverse order of their making).
    static Engine& Get();
    static bool Exists();

    // Services. The engine reaches its services only through these members; the app (or a test)
    // plugs in the ones it owns, which must outlive the engine or be unplugged first. Until then the
    // engine's own stand-ins serve: settings kept in memory, no sound device (sounds are only
    // traced), a web client made on first use.
    Input input;
    Time time;
    Random random;
    Settings& settings() { return settings_ ? *settings_ : OwnSettings(); }
    void SetSettings(Settings* s) { settings_ = s; }
    AudioDevice* audio() const { return audio_; }
    void SetAudio(AudioDevice* a) { audio_ = a; }
    Web& web();
    void SetWeb(Web* w) { web_ = w; }
    // The camera the world is drawn through: the first one awake, until it is destroyed.
    Camera* mainCamera() const { return mainCamera_; }
    void SetMainCamera(Camera* c) { mainCamera_ = c; }
    PhysicsWorld& physics() { return *physics_; }
    void SetRenderBackend(RenderBackend* r) { backend_ = r; }
    RenderBackend* backend() const { return backend_; }
    void SetHost(HostBridge* h) { host_ = h; }
    HostBridge* host() const { return host_; }
    // Calls the host activity (traced as kind "host"). arg absent: a call with no argument.
    void CallHost(const std::string& method, const std::optional<std::string>& arg = std::nullopt);

    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    void SetScreenSize(int w, int h);

    // Scenes.
    void RegisterScene(const std::string& name, std::function<void(Engine&)> builder);
    bool HasScene(const std::string& name) const;
    // Replaces the scene at the end of this frame; objects with keepOnLoad survive.
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
    const std::string& sceneName() const { return scene_; }
    // A scene load was asked for and takes over at the end of this frame.
    bool sceneLoadPending() const { return !pendingScene_.empty(); }
    // Builds a requested scene now instead of at the end of the frame (start-up, tests).
    void ApplyPendingScene() {
        if (!pendingScene_.empty()) DoSceneSwitch();
    }
    long sceneLoads() const { return sceneLoads_; }

    // Objects.
    Object* CreateObject(const std::string& name, Object* parent = nullptr);
    Object* Instantiate(const Template& t, Vec3 position = {}, float rotation = 0, Object* parent = nullptr);
    // Removed at the end of the frame (or after delay seconds of game time), children included.
    void Destroy(Object* o, float delay = 0);
    void DestroyImmediate(Object* o);
    Object* Find(const std::string& name) const;  // first object with that name, active or not
    std::vector<Object*> FindAll(const std::string& name) const;
    template <class T>
    T* FindComponent() const {
        for (auto& o : objects_)
            if (!o->destroyed_)
                if (auto* c = o->Get<T>()) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents() const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (!o->destroyed_)
                for (auto* c : o->GetAll<T>()) out.push_back(c);
        return out;
    }
    size_t ObjectCount() const { return objects_.size(); }

    // Timed sequences of a component; stopped when its object is switched off or destroyed.
    void StartCoroutine(Component* owner, Task task);
    void StopCoroutines(Component* owner);
    size_t CoroutineCount() const { return coroutines_.size(); }

    // Messages by operation name and one text to a named object, delivered between frames (the
    // host's answers arrive this way). Only the pairs of object and operation allowed here are
    // delivered: the game's components expose many more operations (for delayed calls), and
    // none of those may be reachable from outside. Everything else, unknown objects and
    // operations, over-long texts and a flood beyond the queue's bound, is logged and dropped.
    void AllowMessage(const std::string& objectName, const std::string& op);
    bool MessageAllowed(const std::string& objectName, const std::string& op) const;
    void PostMessage(const std::string& objectName, const std::string& op, const std::string& arg);
    bool DeliverMessage(const std::string& objectName, const std::string& op, const std::string& arg);
    static constexpr size_t kMaxMessageText = 2048;  // object name, operation or argument
    static constexpr size_t kMaxQueuedMessages = 256;

    // The frame. A frame of real time lasts at most this long: a stall (a dragged window, a
    // debugger) does not throw the game that far ahead.
    static constexpr float kMaxFrameTime = 0.1f;
    void Frame();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames until the game time has advanced by at least seconds (rate permitting; at rate
    // 0 runs the equivalent number of frames).
    void RunSeconds(double seconds);
    void Quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    // Physics step timing (milliseconds, accumulated), with the engine's work around the library's
    // step, for the benchmarks: two clock reads a step, so only once asked for. The library's own
    // step is timed then too (PhysicsWorld::libraryStepMs).
    void TimePhysicsSteps(bool on);
    double physicsMs() const { return physicsMs_; }
    long physicsSteps() const { return physicsSteps_; }
    // The list last drawn (or built by BuildDrawList).
    const DrawList* lastDrawList() const { return showingHeld_ ? heldList_.get() : drawList_.get(); }
    void SetRender(bool on) { opts_.render = on; }
    // Fills the frame's draw list from every renderer and the UI, without handing it to the
    // backend; returns the colour the screen is cleared to. Frame does this when drawing is on.
    Color BuildDrawList();
    // The game's part of the frame the host's activity covers (no host canvas in it), while the
    // host holds the game and once it has been drawn or kept; null otherwise.
    const DrawList* heldGameFrame() const { return heldFrame_.get(); }
    // Processor time of building and submitting the draw list (milliseconds, accumulated), and
    // the frames drawn.
    double drawMs() const { return drawMs_; }
    long framesDrawn() const { return framesDrawn_; }
    // Called after the scene is built each time (the app hooks tracing in here).
    std::function<void(const std::string&)> onSceneLoaded;
    // The next frame lasts this many seconds of real time, whatever the clock or the fixed frame
    // time would make it (a replay of a run recorded in a window); clamped as a measured one is.
    void SetNextFrameTime(float seconds) { nextFrameTime_ = seconds; }
    // Called for each message posted from outside the plugged-in host's own turn (a script's, a
    // device bridge's): the host's own answers come again from the same host on a replay.
    std::function<void(const std::string& object, const std::string& op, const std::string& arg)>
        onMessagePosted;

private:
    friend class Object;
    friend class Component;
    struct Invocation {
        Component* owner;
        std::weak_ptr<Object> alive;
        std::string name;
        double at;
        float repeat;  // < 0: once
        long id;
    };
    struct Coroutine {
        Component* owner;
        std::weak_ptr<Object> alive;
        Task task;
        TaskContext ctx;
        bool started = false;
    };
    void Register(std::shared_ptr<Object> o);
    void Birth(Object* o);  // runs Awake/OnEnable for a freshly built tree
    void ActivateComponents(Object* o);
    void DeactivateComponents(Object* o);
    void Kill(Object* o);  // destroy now
    void DoSceneSwitch();
    Settings& OwnSettings();  // a store kept in memory, for an engine given none
    // Parts of a frame that most frames skip (see Frame).
    [[gnu::cold]] void DeliverMessages();
    [[gnu::cold]] void HeldFrame();
    [[gnu::cold]] void StartComponents();
    [[gnu::cold]] void EndFrameChanges();
    void RunInvokes();
    void RunCoroutines(bool endOfFrame);
    bool ReadyToResume(Coroutine& c, bool endOfFrame);
    void AnchorWait(WaitState& w);
    void Render();
    // A frame the host holds: the game's last frame as it was, the host's canvases over it.
    void RenderHeld();
    // The world and the game's canvases into drawList_; returns the clear colour.
    Color BuildGameList();
    // Keeps the game's part now in drawList_ as the frame the host's activity covers.
    void KeepHeldFrame(Color clear);
    void RefreshRunLists();
    std::vector<Component*> fixedRunners_, updateRunners_, lateRunners_;
    unsigned runListsVersion_ = 0;
    void AddInvoke(Component* c, const std::string& name, float delay, float repeat);
    void CancelInvokes(Component* c, const std::string* name);
    bool Invoking(const Component* c, const std::string& name) const;

    Options opts_;
    int width_, height_;
    std::unique_ptr<PhysicsWorld> physics_;
    RenderBackend* backend_ = nullptr;
    HostBridge* host_ = nullptr;
    Settings* settings_ = nullptr;
    std::unique_ptr<Settings> ownSettings_;
    AudioDevice* audio_ = nullptr;
    Web* web_ = nullptr;
    std::unique_ptr<Web> ownWeb_;
    Camera* mainCamera_ = nullptr;
    Engine* previous_ = nullptr;  // the running engine before this one
    std::unique_ptr<DrawList> drawList_;
    // While the host holds the game: the game's last frame, and the list drawn from it each frame.
    std::unique_ptr<DrawList> heldFrame_, heldList_;
    Color heldClear_;
    bool showingHeld_ = false;
    std::vector<std::shared_ptr<Object>> objects_;
    std::vector<Component*> toStart_;
    // The components in toStart_ that were all found waiting (switched off) at the structure
    // version given: they are looked at again only once the list or the structure changes.
    bool allWaiting_ = false;
    size_t waitingToStart_ = 0;
    unsigned waitingVersion_ = 0;
    std::map<std::string, std::function<void(Engine&)>> scenes_;
    std::string scene_;
    std::string pendingScene_;
    std::shared_ptr<AsyncLoad> asyncLoad_;
    long sceneLoads_ = 0;
    std::vector<Invocation> invokes_;
    long invokeIds_ = 0;
    std::deque<Coroutine> coroutines_;
    struct Message {
        std::string object, op, arg;
    };
    std::vector<Message> messages_;
    std::set<std::pair<std::string, std::string>> allowedMessages_;
    bool floodLogged_ = false;
    std::vector<std::pair<double, std::weak_ptr<Object>>> delayedDestroy_;
    bool quit_ = false;
    bool pendingDestroys_ = false;
    double physicsAccumulator_ = 0;
    double physicsMs_ = 0;
    bool timePhysicsSteps_ = false;
    long physicsSteps_ = 0;
    double drawMs_ = 0;
    long framesDrawn_ = 0;
    // The frame's renderers and what each drew last frame, for keeping the list's start (Engine.cpp).
    struct DrawCache;
    std::unique_ptr<DrawCache> drawCache_;
    double lastRealClock_ = 0;
    float nextFrameTime_ = -1;  // < 0: none asked for
    bool hostTurn_ = false;     // the host's BeginFrame is running
};

}  // namespace eng
