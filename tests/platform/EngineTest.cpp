/*
 * Drives an Engine through small scripted scenes and checks what its components get to see:
 * lifecycle calls, timers, messages, contacts, plugged-in services and refused numbers. Most tests
 * share the fixture's engine: Scene builds the objects, Frame, Frames or RunSeconds moves time on,
 * and recording components are then compared with the expected calls. Some recorders write through
 * plain pointers into a test's local variables, so those variables must outlive the objects that
 * write to them. A raw object pointer is good only until its object is destroyed or its scene
 * replaced; tests that look past that point hold a Ref or find the object again by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "platform/Event.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Settings.h"
#include "platform/Task.h"
#include "platform/Web.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

// Writes each lifecycle call into a shared journal.
class Journal : public Component {
public:
    // Borrowed from the test. It is null until the builder sets it, and the callbacks use it
    // unchecked, so it must be set before the first of them runs.
    std::vector<std::string>* log = nullptr;
    std::string id;
    void Awake() override { log->push_back(id + ":Awake"); }
    void OnEnable() override { log->push_back(id + ":OnEnable"); }
    void Start() override { log->push_back(id + ":Start"); }
    void Update() override {
        // Logs the first update only, so a test may run many frames and still compare the log
        // exactly.
        if (updates++ < 1) log->push_back(id + ":Update");
    }
    void OnDisable() override { log->push_back(id + ":OnDisable"); }
    void OnDestroy() override { log->push_back(id + ":OnDestroy"); }
    int updates = 0;
};

// Builds a root with one child, each carrying a Journal. The fields are filled in after Add
// returns, so this relies on Instantiate holding Awake back until the whole builder has run. The
// lambda copies id and the log pointer, since it runs after this function has returned.
Template Journalled(std::vector<std::string>* log, std::string id) {
    return {id, [log, id](Object& root) {
                auto* j = root.Add<Journal>();
                j->log = log;
                j->id = id;
                auto* child = root.AddChild("child");
                auto* cj = child->Add<Journal>();
                cj->log = log;
                cj->id = id + ".child";
            }};
}

}  // namespace

TEST_F(EngineTest, LifecycleRunsInOrderAndSwitchingOnRerunsEnable) {
    std::vector<std::string> log;
    Scene("S", [](Engine&) {});
    Object* o = engine->Instantiate(Journalled(&log, "a"));
    // Awake and OnEnable run during Instantiate, for the whole tree, before anything else.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a.child:Awake", "a.child:OnEnable"}));
    // Every Start of the tree comes before the first Update: entries 0 to 3 came from Instantiate,
    // 4 and 5 are the two starts, and 6 is the root's update.
    engine->Frame();
    EXPECT_EQ(log[4], "a:Start");
    EXPECT_EQ(log[5], "a.child:Start");
    EXPECT_EQ(log[6], "a:Update");
    log.clear();
    // Switching the root off reaches the child too, parent first. Destruction, checked below, goes
    // the other way, child first.
    o->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "a.child:OnDisable"}));
    log.clear();
    o->SetActive(true);
    // Enable steps run again, Awake and Start do not.
    EXPECT_EQ(log, (std::vector<std::string>{"a:OnEnable", "a.child:OnEnable"}));
    log.clear();
    // A Ref turns false once its object is gone, so it can be tested where the raw pointer o would
    // dangle.
    Ref<Object> ref(o);
    engine->Destroy(o);
    EXPECT_TRUE(ref);  // gone only at the end of the frame
    engine->Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(log, (std::vector<std::string>{"a.child:OnDisable", "a.child:OnDestroy", "a:OnDisable",
                                             "a:OnDestroy"}));
}

namespace {
// A component with one operation callable by name and two coroutines, one waiting on game time and
// one on real time. Other tests use it simply as a place to hang Expose handlers.
class Timed : public Component {
public:
    int invoked = 0;
    bool gameWaitDone = false, realWaitDone = false;
    void Awake() override {
        // Invoke finds its target by this name, so the handler has to be registered before a
        // delayed call to it comes due.
        Expose("Ping", [this] { ++invoked; });
    }
    Task GameWait() {
        co_await WaitForSeconds(0.5);
        gameWaitDone = true;
    }
    Task RealWait() {
        co_await WaitForSecondsRealtime(0.5);
        realWaitDone = true;
    }
};
}  // namespace

// Runs the same waits first with time stopped and then at normal speed, so each clock is seen both
// to hold and to move.
TEST_F(EngineTest, RateZeroStopsGameTimeButNotRealTime) {
    Timed* t = nullptr;
    Object* box = nullptr;
    Scene("S", [&](Engine& e) {
        t = e.CreateObject("timer")->Add<Timed>();
        box = e.CreateObject("box");
        box->SetLocalPosition({0, 5});
        box->Add<RigidBody>();
        box->Add<BoxCollider>();
    });
    engine->Frame();
    t->Invoke("Ping", 0.25f);
    engine->StartCoroutine(t, t->GameWait());
    engine->StartCoroutine(t, t->RealWait());
    // Taken after the first frame, so whatever the box fell during that frame is not counted as
    // movement while time stands still.
    float y0 = box->position().y;
    engine->time.timeScale = 0;
    // Sixty frames at 1/60 s are one real second, well past the 0.5 s real wait, while game time
    // gains nothing.
    engine->Frames(60);
    EXPECT_EQ(t->invoked, 0);
    EXPECT_FALSE(t->gameWaitDone);
    EXPECT_TRUE(t->realWaitDone);
    EXPECT_FLOAT_EQ(box->position().y, y0);  // physics stood still
    engine->time.timeScale = 1;
    // 31 frames are about 0.517 s of game time: just past the 0.5 s wait, and past the 0.25 s call
    // as well. Both delays were kept while time stood still rather than dropped.
    engine->Frames(31);
    EXPECT_EQ(t->invoked, 1);
    EXPECT_TRUE(t->gameWaitDone);
    EXPECT_LT(box->position().y, y0);
}

TEST_F(EngineTest, DelayedCallsCancelAndRepeat) {
    Timed* t = nullptr;
    Scene("S", [&](Engine& e) { t = e.CreateObject("timer")->Add<Timed>(); });
    // The first delay and the repeat interval are separate: 0.1 s, then every 0.2 s. The sixth
    // call would fall at 1.1 s, so one second gives five.
    t->InvokeRepeating("Ping", 0.1f, 0.2f);
    engine->RunSeconds(1.0);  // at 0.1, 0.3, 0.5, 0.7, 0.9
    EXPECT_EQ(t->invoked, 5);
    EXPECT_TRUE(t->IsInvoking("Ping"));
    t->CancelInvoke("Ping");
    engine->RunSeconds(1.0);
    EXPECT_EQ(t->invoked, 5);
    // Naming an operation nobody exposed is accepted here and reported in the log when the call
    // comes due, without failing the frame.
    t->Invoke("Missing", 0);
    engine->Frame();
    EXPECT_TRUE(Logged("Missing"));
}

TEST_F(EngineTest, SceneReloadKeepsSurvivorsAndRebuildsTheRest) {
    int builds = 0;
    engine->RegisterScene("Match", [&](Engine& e) {
        ++builds;
        e.CreateObject("Enemy");
        // The survivor can already be found while the scene is being rebuilt. Without this check
        // the second build would add another Music and FindAll below would return two.
        if (!e.Find("Music")) e.CreateObject("Music")->keepOnLoad = true;
    });
    engine->LoadScene("Match");
    // Carries out the requested switch at once, without running a frame; LoadScene by itself only
    // asks for it.
    engine->ApplyPendingScene();
    Ref<Object> enemy(engine->Find("Enemy"));
    Ref<Object> music(engine->Find("Music"));
    engine->LoadScene("Match");
    engine->Frame();  // the switch happens at the end of the frame
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(enemy);
    EXPECT_TRUE(music);
    EXPECT_EQ(engine->FindAll("Music").size(), 1u);
    // This is the Enemy of the second build; the Ref to the first one has already gone false.
    EXPECT_NE(engine->Find("Enemy"), nullptr);
}

TEST(EventTest, ListenersRunInOrderAndMayUnsubscribeDuringTheCall) {
    Event ev;
    std::vector<int> calls;
    // Only the addresses matter: a listener is identified by its owner pointer together with a
    // name, so these are left without values.
    int a, b, c;
    ev.Add(&a, "f", [&] {
        calls.push_back(1);
        ev.Remove(&a, "f");  // itself
        ev.Remove(&c, "f");  // one that has not run yet
    });
    ev.Add(&b, "f", [&] { calls.push_back(2); });
    ev.Add(&c, "f", [&] { calls.push_back(3); });
    // The first listener removes itself and the third while the call is under way. The second must
    // still run, and the third must not, although it was registered when the call began.
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    calls.clear();
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{2}));
    EXPECT_EQ(ev.Count(), 1u);
}

namespace {
// Records the contacts its object is told of: tag and name on entering, the name alone on leaving.
class ContactLog : public Component {
public:
    std::vector<std::string> entered, exited;
    void OnTriggerEnter(Collider& other) override {
        entered.push_back(other.object().tag + "/" + other.object().name);
    }
    void OnTriggerExit(Collider& other) override { exited.push_back(other.object().name); }
};

// Makes a tagged box-shaped body that logs its own contacts, so that a test can check both sides
// of a touch. Body type and size are set after Add, which the components must still take up.
Object* Solid(Engine& e, const std::string& name, const std::string& tag, Vec2 at, Vec2 size, BodyType type) {
    Object* o = e.CreateObject(name);
    o->tag = tag;
    o->SetLocalPosition(at);
    o->Add<RigidBody>()->type = type;
    o->Add<BoxCollider>()->size = size;
    o->Add<ContactLog>();
    return o;
}
}  // namespace

// The arrow is a trigger and the others are solid, yet both sides of each contact must be told,
// for a kinematic as well as a static partner.
TEST_F(EngineTest, TriggerContactsReachBothSidesWithTagAndName) {
    Object *proj = nullptr, *limb = nullptr, *ground = nullptr;
    Scene("S", [&](Engine& e) {
        limb = Solid(e, "Head", "Enemy", {2, 0}, {0.3f, 0.3f}, BodyType::Kinematic);
        ground = Solid(e, "Ground", "Untagged", {0, -3}, {20, 1}, BodyType::Static);
        proj = e.CreateObject("Arrow");
        proj->tag = "Arrow";
        auto* rb = proj->Add<RigidBody>();
        // Without gravity the path is set by SetVelocity alone, which the distances below rely on.
        rb->gravityScale = 0;
        auto* box = proj->Add<BoxCollider>();
        box->size = {0.8f, 0.1f};
        box->isTrigger = true;
        proj->Add<ContactLog>();
    });
    engine->Frame();
    proj->Get<RigidBody>()->SetVelocity({6, 0});
    // The arrow's tip starts at x = 0.4 and the head's near side is at 1.85, so they meet after
    // about 0.24 s at 6 units/s. After 0.5 s the arrow is at x = 3 and its tail, at 2.6, has
    // cleared the head's far side at 2.15.
    engine->RunSeconds(0.5);
    auto* pl = proj->Get<ContactLog>();
    ASSERT_EQ(pl->entered.size(), 1u);
    EXPECT_EQ(pl->entered[0], "Enemy/Head");
    EXPECT_EQ(limb->Get<ContactLog>()->entered, std::vector<std::string>{"Arrow/Arrow"});
    // Then down onto static ground.
    proj->Get<RigidBody>()->SetVelocity({0, -8});
    // At 8 units/s the arrow's lower edge reaches the ground's top, y = -2.5, after about 0.31 s.
    // It has left through the bottom by about 0.44 s, so the exit list may hold the ground too;
    // the check below therefore looks at its first entry.
    engine->RunSeconds(0.5);
    ASSERT_FALSE(pl->exited.empty());
    EXPECT_EQ(pl->exited.front(), "Head");
    ASSERT_EQ(pl->entered.size(), 2u);
    EXPECT_EQ(pl->entered.back(), "Untagged/Ground");
    EXPECT_EQ(ground->Get<ContactLog>()->entered, std::vector<std::string>{"Arrow/Arrow"});
}

TEST_F(EngineTest, FastTriggerCannotPassThroughAThinColliderBetweenSteps) {
    Object *proj = nullptr, *limb = nullptr;
    Scene("S", [&](Engine& e) {
        limb = Solid(e, "leg", "Enemy", {3, 0}, {0.1f, 0.6f}, BodyType::Kinematic);
        proj = e.CreateObject("Arrow");
        auto* rb = proj->Add<RigidBody>();
        rb->gravityScale = 0;
        // Sweeping is asked for per body. The arrow is a trigger, so nothing stops it at the leg
        // and it flies on.
        rb->sweepTriggers = true;
        auto* box = proj->Add<BoxCollider>();
        box->size = {0.8f, 0.1f};
        box->isTrigger = true;
        proj->Add<ContactLog>();
    });
    engine->Frame();
    // 100 units/s moves 1.67 units a step: without the sweep the leg is never overlapped.
    proj->Get<RigidBody>()->SetVelocity({100, 0});
    // Six steps carry the arrow about 10 units, far beyond the leg at x = 3. One entry on each
    // side shows that the sweep does not report the same contact again.
    engine->Frames(6);
    EXPECT_EQ(proj->Get<ContactLog>()->entered, std::vector<std::string>{"Enemy/leg"});
    EXPECT_EQ(limb->Get<ContactLog>()->entered.size(), 1u);
}

namespace {
// Told of a contact, does something to the other of two bodies that touch it in the same step.
class ActsOnTheOther : public ContactLog {
public:
    // What to do to the other body. It runs from inside a contact callback, while the events of
    // that step are still being handed out.
    std::function<void(Object&)> act;
    bool onExit = false;
    void OnTriggerEnter(Collider& other) override {
        // The base class logs first, so the contact that set off the action is counted as well.
        ContactLog::OnTriggerEnter(other);
        if (!onExit) Act(other);
    }
    void OnTriggerExit(Collider& other) override {
        ContactLog::OnTriggerExit(other);
        if (onExit) Act(other);
    }
    void Act(Collider& other) {
        if (acted) return;
        // Set before act runs, so a contact callback raised by act itself cannot start a second
        // action.
        acted = true;
        // Which of the two bodies is reported first is left open: the partner is worked out from
        // the name that arrived.
        Object* o = engine().Find(other.object().name == "L" ? "R" : "L");
        if (o) act(*o);
    }
    bool acted = false;
};
}  // namespace

// A contact callback that destroys or switches off another collider leaves no later event of the
// same step naming it: each side is told of one contact only, and nothing touches what is gone.
TEST_F(EngineTest, AColliderACallbackDestroysOrSwitchesOffIsNamedByNoLaterEventOfTheStep) {
    struct Case {
        const char* what;
        std::function<void(Object&)> act;
    };
    const Case acts[] = {
        {"destroyed at once", [this](Object& o) { engine->DestroyImmediate(&o); }},
        {"object switched off", [](Object& o) { o.SetActive(false); }},
        {"collider switched off", [](Object& o) { o.Get<BoxCollider>()->SetEnabled(false); }},
    };
    // Three actions, each tried on entering and on leaving, give six rounds. Each round builds the
    // scene afresh and takes a new zone pointer; SCOPED_TRACE names the round in a failure.
    for (bool onExit : {false, true})
        for (const Case& c : acts) {
            SCOPED_TRACE(std::string(c.what) + (onExit ? " on exit" : " on enter"));
            ActsOnTheOther* zone = nullptr;
            Scene("S", [&](Engine& e) {
                Object* z = e.CreateObject("Zone");
                z->Add<RigidBody>()->type = BodyType::Static;
                auto* box = z->Add<BoxCollider>();
                box->size = {4, 4};
                box->isTrigger = true;
                zone = z->Add<ActsOnTheOther>();
                zone->onExit = onExit;
                zone->act = c.act;
                // The zone spans -2 to 2. L covers -1.5 to -0.5 and R covers 0.5 to 1.5, so both
                // start inside it, in the same step, without touching each other.
                for (const char* name : {"L", "R"}) {
                    Object* o =
                        Solid(e, name, "", {name[0] == 'L' ? -1.0f : 1.0f, 0}, {1, 1}, BodyType::Dynamic);
                    // Keeps both bodies level, so neither falls out of the zone and causes an exit
                    // of its own.
                    o->Get<RigidBody>()->gravityScale = 0;
                }
            });
            engine->Frames(2);
            if (onExit) {
                // In the exit rounds nothing is acted on at entering, so both entries must be
                // there before the bodies are moved out.
                ASSERT_EQ(zone->entered.size(), 2u);
                // Both leave in the same step.
                for (const char* name : {"L", "R"})
                    engine->Find(name)->SetLocalPosition({name[0] == 'L' ? -9.0f : 9.0f, 0});
                engine->Frames(2);
            }
            // The second event would have named the body just acted on, so one event is all the
            // zone may see.
            EXPECT_EQ((onExit ? zone->exited : zone->entered).size(), 1u);
            ASSERT_TRUE(zone->acted);
            // The body acted on, where it still has a live log, was told of nothing.
            for (const char* name : {"L", "R"}) {
                Object* o = engine->Find(name);
                // A destroyed or inactive body has no log left to check. In the collider rounds
                // the object stays active, so its log can be read and must be empty.
                if (!o || !o->activeSelf()) continue;
                const auto& told = onExit ? o->Get<ContactLog>()->exited : o->Get<ContactLog>()->entered;
                // The untouched body has its collider on and expects one event; the one whose
                // collider was switched off expects none.
                EXPECT_EQ(told.size(), o->Get<BoxCollider>()->enabled() ? 1u : 0u) << name;
            }
        }
}

TEST_F(EngineTest, MessagesArriveBetweenFramesByObjectAndOperation) {
    std::string got;
    Scene("S", [&](Engine& e) {
        auto* c = e.CreateObject("Ads")->Add<Timed>();
        // The handler may come from outside the component: here the test exposes an operation on a
        // plain Timed and catches its argument.
        c->Expose("VideoEndedGood", [&got](const std::string& arg) { got = arg; });
    });
    // Posting only queues the message. The handler has not run when PostMessage returns, and runs
    // during the next frame.
    engine->PostMessage("Ads", "VideoEndedGood", "Coins");
    EXPECT_EQ(got, "");
    engine->Frame();
    EXPECT_EQ(got, "Coins");
    // A message to an object that does not exist costs a log line and nothing more.
    engine->PostMessage("Nobody", "X", "");
    engine->Frame();
    EXPECT_TRUE(Logged("Nobody"));
}

TEST_F(EngineTest, OnlyAllowedMessagesOfBoundedSizeAndNumberAreDelivered) {
    int calls = 0;
    Scene("S", [&](Engine& e) {
        auto* c = e.CreateObject("Target")->Add<Timed>();
        c->Expose("Open", [&calls](const std::string&) { ++calls; });
        // Adds 100 where Open adds 1, so a single wrong delivery cannot be mistaken for a right
        // one in the total.
        c->Expose("Internal", [&calls](const std::string&) { calls += 100; });
    });
    // Once Open is allowed on this object, Internal is refused even though the component exposes
    // it: exposing an operation is not enough.
    engine->AllowMessage("Target", "Open");
    engine->PostMessage("Target", "Internal", "");
    // Both sides of the limit: one character over is dropped, and a text of exactly the limit is
    // delivered, which makes the single call counted below.
    engine->PostMessage("Target", "Open", std::string(Engine::kMaxMessageText + 1, 'a'));
    engine->PostMessage("Target", "Open", std::string(Engine::kMaxMessageText, 'a'));
    engine->Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Logged("\"Internal\" is not a message receiver"));
    EXPECT_TRUE(Logged("text too long"));
    // A flood is cut at the queue's bound with one line, and the next frame takes messages again.
    for (size_t i = 0; i < Engine::kMaxQueuedMessages + 50; ++i) engine->PostMessage("Target", "Open", "");
    engine->Frame();
    // The one call from before plus a full queue; the 50 messages beyond the bound are lost, not
    // put off until a later frame.
    EXPECT_EQ(calls, 1 + static_cast<int>(Engine::kMaxQueuedMessages));
    engine->PostMessage("Target", "Open", "");
    engine->Frame();
    EXPECT_EQ(calls, 2 + static_cast<int>(Engine::kMaxQueuedMessages));
}

TEST_F(EngineTest, MirroredParentMirrorsPositionsButKeepsRotationAngles) {
    Object* child = nullptr;
    Object* root = nullptr;
    Scene("S", [&](Engine& e) {
        root = e.CreateObject("Enemy");
        child = e.CreateObject("Bow", root);
        child->SetLocalPosition({1, 0.5f});
    });
    root->SetLocalScale({-0.5f, 0.5f, 0.5f});
    root->SetLocalPosition({8, 0});
    // x is 8 + (-0.5 × 1) = 7.5 and y is 0 + 0.5 × 0.5 = 0.25.
    EXPECT_NEAR(child->position().x, 7.5f, 1e-5f);
    EXPECT_NEAR(child->position().y, 0.25f, 1e-5f);
    // The angle is set and read back as if the parent were not mirrored; the mirroring shows only
    // in the matrix. Turned by 30 degrees the x axis is (0.87, 0.5), and the parent's scale makes
    // it about (-0.43, 0.25).
    child->SetRotation(30);
    EXPECT_NEAR(child->rotation(), 30, 1e-4f);
    // Drawn mirrored: the bow's local +x axis points left and up.
    Vec2 axis = child->WorldMatrix().ApplyVector({1, 0});
    EXPECT_LT(axis.x, 0);
    EXPECT_GT(axis.y, 0);
}

TEST_F(EngineTest, CollidersTakeTheSettingsMadeRightAfterTheyAreAdded) {
    Scene("S", [](Engine&) {});
    // Made at run time: the components wake at once, the size is set afterwards.
    Object* wall = engine->CreateObject("Wall");
    wall->SetLocalPosition({3, 0});
    wall->Add<RigidBody>()->type = BodyType::Static;
    wall->Add<BoxCollider>()->size = {0.2f, 8};
    engine->Frame();
    // The ray runs level at y = 3.5. The wall is 8 high and so reaches y = 4, and its near face
    // stands at 3 - 0.1 = 2.9.
    auto hits = engine->physics().RaycastAll({0, 3.5f}, {6, 3.5f});
    ASSERT_EQ(hits.size(), 1u);  // a default 1x1 box would not reach y = 3.5
    EXPECT_NEAR(hits[0].point.x, 2.9f, 1e-3f);
}

// Guards the order of work inside a frame: the collider's return must be taken into account before
// the push, not after it.
TEST_F(EngineTest, SwitchingATriggerOnBeforeAPushKeepsThePushedVelocity) {
    Object* proj = nullptr;
    Scene("S", [&](Engine& e) {
        proj = e.CreateObject("Axe");
        auto* rb = proj->Add<RigidBody>();
        rb->gravityScale = 0;
        rb->mass = 2;
        auto* box = proj->Add<BoxCollider>();
        box->size = {0.6f, 0.2f};
        box->offset = {0.5f, 0};  // off the body's origin: its centre of mass moves with the shape
        box->isTrigger = true;
    });
    engine->Frame();
    auto* rb = proj->Get<RigidBody>();
    auto* box = proj->Get<BoxCollider>();
    // A frame with the collider off makes switching it back on a real change to the body, not
    // something undone before the physics saw it.
    box->SetEnabled(false);
    engine->Frame();
    // As a throw does: collider on, then a push and a spin in the same frame.
    box->SetEnabled(true);
    rb->AddImpulse({0, 10});
    rb->AddTorqueImpulse(3);
    // Read before any step, so it holds the push alone. If the off-centre shape were added later,
    // the centre of mass would shift under a body already spinning, and its velocity could change
    // with it.
    Vec2 v = rb->velocity();
    engine->Frame();
    EXPECT_NEAR(rb->velocity().x, v.x, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, v.y, 1e-3f);
    EXPECT_NEAR(v.y, 5, 1e-3f);  // 10 / mass 2
}

// An engine made without the fixture has working settings and web services of its own, but no
// audio.
TEST(EngineServices, AreTheEnginesOwnUntilOthersArePluggedIn) {
    Engine bare(Engine::Options{});
    Settings& own = bare.settings();
    EXPECT_TRUE(own.path().empty());  // kept in memory
    own.SetInt("memoryOnly", 1);
    // With no path there is nothing to write to, and that counts as success.
    EXPECT_TRUE(own.Flush());
    EXPECT_EQ(bare.settings().GetInt("memoryOnly"), 1);
    EXPECT_EQ(&bare.web(), &bare.web());
    EXPECT_EQ(bare.audio(), nullptr);

    Settings mine("");
    Web web;
    bare.SetSettings(&mine);
    bare.SetWeb(&web);
    EXPECT_EQ(&bare.settings(), &mine);
    EXPECT_EQ(&bare.web(), &web);
    // Null puts the engine's own settings back. They were set aside and not destroyed, so the
    // value stored earlier is still there.
    bare.SetSettings(nullptr);
    EXPECT_EQ(&bare.settings(), &own);
    EXPECT_EQ(bare.settings().GetInt("memoryOnly"), 1);
}

TEST_F(EngineTest, TheFirstCameraAwakeIsMainUntilDestroyed) {
    Object* first = nullptr;
    Scene("S", [&](Engine& e) {
        first = e.CreateObject("Camera");
        first->Add<Camera>();
        e.CreateObject("Second")->Add<Camera>();
    });
    EXPECT_EQ(engine->mainCamera(), first->Get<Camera>());
    engine->Destroy(first);
    engine->Frame();
    // The second camera is still alive but does not take over: code that asks for the main camera
    // must be ready for null.
    EXPECT_EQ(engine->mainCamera(), nullptr);
}

TEST(EngineServices, EachEngineDrawsFromItsOwnSeededGenerator) {
    Engine a(Engine::Options{}), b(Engine::Options{});
    a.random.Seed(99);
    b.random.Seed(99);
    // The draws alternate between the engines, so a generator shared by both would not give equal
    // pairs.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.random.RangeInclusive(0, 1000), b.random.RangeInclusive(0, 1000));
    a.random.Seed(99);
    b.random.Seed(100);
    bool differ = false;
    // Five draws are compared because two different seeds may still agree on a single number.
    for (int i = 0; i < 5; ++i)
        differ |= a.random.RangeInclusive(0, 1000) != b.random.RangeInclusive(0, 1000);
    EXPECT_TRUE(differ);
}

// Every way a number reaches the physics library: none that is not finite and in range gets
// there (the library would abort), each kind is logged once, and the world steps on.
TEST_F(EngineTest, PhysicsRefusesNonFiniteAndRunawayNumbersFromEveryPath) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    Object *box = nullptr, *ground = nullptr;
    Scene("S", [&](Engine& e) {
        box = Solid(e, "Box", "Untagged", {0, 2}, {1, 1}, BodyType::Dynamic);
        ground = Solid(e, "Ground", "Untagged", {0, -3}, {20, 1}, BodyType::Static);
    });
    engine->Frames(2);
    auto* rb = box->Get<RigidBody>();
    rb->SetVelocity({inf, 0});
    rb->SetAngularVelocity(nan);
    // Finite, but close to the largest float (about 3.4e38): it is refused for its size, as is the
    // 2e6 force below.
    rb->AddImpulse({0, 3e38f});
    rb->AddImpulseAt({1, 1}, {nan, 0});
    rb->AddTorqueImpulse(-inf);
    rb->AddForce({2e6f, 0});
    rb->SetMass(nan);
    rb->SetGravityScale(inf);
    engine->physics().SetGravity({nan, nan});
    EXPECT_TRUE(std::isfinite(rb->velocity().x));
    EXPECT_TRUE(engine->physics().RaycastAll({nan, 0}, {1, 1}).empty());
    // A position, an angle and a size from the transform.
    box->SetLocalPosition({nan, 1, 0});
    // The transform takes the bad number as it is; the frame's physics work is what has to catch
    // it.
    engine->Frames(2);
    EXPECT_TRUE(std::isfinite(box->position().x));  // put back on its body
    box->SetLocalRotation(inf);
    engine->Frames(2);
    // 20 × 3e38 is more than a float can hold, so two finite numbers give an infinite width. The
    // zero scale further down gives a height of 0 instead.
    ground->SetLocalScale({3e38f, 1, 1});
    ground->Get<BoxCollider>()->Rebuild();
    ground->SetLocalScale({1, 0, 1});
    ground->Get<BoxCollider>()->Rebuild();
    // Put back to normal, so that the size is the only bad number in the last rebuild.
    ground->SetLocalScale({1, 1, 1});
    ground->Get<BoxCollider>()->size = {nan, 1};
    ground->Get<BoxCollider>()->Rebuild();
    // Here the numbers are bad before any body exists, so there is no earlier good state to return
    // to. Loading this scene also ends box, ground and rb, which are not used again.
    Scene("T", [&](Engine& e) {
        Object* o = e.CreateObject("Born at infinity");
        o->SetLocalPosition({inf, inf, 0});
        o->Add<RigidBody>();
        o->Add<CircleCollider>()->radius = nan;
        e.CreateObject("Edge")->Add<EdgeCollider>()->points = {{0, 0}, {nan, 1}};
    });
    engine->Frames(3);
    for (const char* kind :
         {"a velocity", "an angular velocity", "an impulse", "an impulse point", "a torque", "a force",
          "a mass", "a gravity scale", "a body position", "a collider size", "a collider frame"}) {
        // Counts how often each kind was refused. The closing " of" keeps "an impulse" from also
        // matching "an impulse point". Several bad sizes were tried above, yet one line is
        // expected.
        size_t n = 0;
        for (auto& l : Log::History())
            n += l.find(std::string("refused ") + kind + " of") != std::string::npos;
        EXPECT_EQ(n, 1u) << kind;
    }
    EXPECT_TRUE(Logged("refused a gravity"));
}

TEST_F(EngineTest, TheTraceTellsACallWithoutArgumentFromAnEmptyOneAndShowsEveryAnswer) {
    TempDir dir;
    const std::string path = dir / "trace.jsonl";
    ASSERT_TRUE(Log::OpenTrace(path));
    engine->CallHost("ShowInterstitial");
    engine->CallHost("HaveWW", std::string());
    // Traced when it is posted: the trace is closed before any frame could deliver it.
    engine->PostMessage("Ads", "SetVideoTrue", "");
    Log::CloseTrace();
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 3u);
    // The closing brace straight after the method name shows that no "arg" was written. The next
    // call passes an empty string and must show "arg" with an empty value.
    EXPECT_NE(lines[0].find("\"method\":\"ShowInterstitial\"}"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"method\":\"HaveWW\",\"arg\":\"\"}"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("\"kind\":\"answer\",\"object\":\"Ads\",\"op\":\"SetVideoTrue\",\"arg\":\"\""),
              std::string::npos)
        << lines[2];
}

TEST_F(EngineTest, AnEngineMadeAndDroppedMeanwhileHandsTheRunningSlotBack) {
    {
        // The newest engine becomes the one Get returns. Leaving the block destroys it, and the
        // fixture's engine must be found there again, not an empty slot.
        Engine inner(Engine::Options{});
        EXPECT_EQ(&Engine::Get(), &inner);
    }
    ASSERT_TRUE(Engine::Exists());
    EXPECT_EQ(&Engine::Get(), engine.get());
}

namespace {
// Makes a journalled object when it starts, so that a start during the frame's starting pass
// leaves a new component waiting for the next frame.
class StartsAnother : public Component {
public:
    std::vector<std::string>* log = nullptr;
    void Start() override {
        // Copies the log pointer into the builder, which therefore does not depend on this
        // component.
        engine().Instantiate({"late", [log = log](Object& root) {
                                  auto* j = root.Add<Journal>();
                                  j->log = log;
                                  j->id = "late";
                              }});
    }
    // Running every frame keeps the structure as it is (the base versions change it once).
    void Update() override {}
    void FixedUpdate() override {}
    void LateUpdate() override {}
};
}  // namespace

// Components that wait to start (switched off, or on an inactive object) are not looked at again
// while nothing changes; whatever switches them on, or a component made by a Start, still starts
// before its first update.
TEST_F(EngineTest, WaitingComponentsStartOnceSwitchedOnAfterQuietFrames) {
    std::vector<std::string> log;
    Journal* disabled = nullptr;
    Object* hidden = nullptr;
    Scene("S", [&](Engine& e) {
        disabled = e.CreateObject("off")->Add<Journal>();
        disabled->log = &log;
        disabled->id = "disabled";
        disabled->SetEnabled(false);
        hidden = e.CreateObject("hidden");
        auto* inHidden = hidden->Add<Journal>();
        inHidden->log = &log;
        inHidden->id = "hidden";
        hidden->SetActive(false);
        e.CreateObject("starter")->Add<StartsAnother>()->log = &log;
    });
    // Drops what was logged while the scene loaded, so that the lists below hold only what the
    // frames bring.
    log.clear();
    for (int i = 0; i < 5; ++i) engine->Frame();
    // The one made by a Start came up on the frame after; the others are still waiting.
    EXPECT_EQ(log, (std::vector<std::string>{"late:Awake", "late:OnEnable", "late:Start", "late:Update"}));
    log.clear();
    // No Awake is expected after this: the component sat on an active object and woke with the
    // scene, so only its enable step and Start were waiting.
    disabled->SetEnabled(true);
    engine->Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"disabled:OnEnable", "disabled:Start", "disabled:Update"}));
    log.clear();
    // More quiet frames, so that the hidden object too is switched on after the engine has stopped
    // looking for components to start.
    for (int i = 0; i < 3; ++i) engine->Frame();
    hidden->SetActive(true);
    engine->Frame();
    // An object that was never active wakes only now.
    EXPECT_EQ(log,
              (std::vector<std::string>{"hidden:Awake", "hidden:OnEnable", "hidden:Start", "hidden:Update"}));
    Scene("Empty", [](Engine&) {});  // the journals write their ends while the log still stands
}
