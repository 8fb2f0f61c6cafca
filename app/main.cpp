// The game executable: command line, window or headless screen, input scripts, the frame loop.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "app/CommandLine.h"
#include "app/Recorder.h"
#include "economy/DateTimeCode.h"
#include "economy/SaveKeys.h"
#include "frontend/AudioManager.h"
#include "host/DesktopHost.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/FolderLock.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "platform/RenderBackend.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/UI.h"
#include "platform/Web.h"
#include "promo/BannerDownloader.h"
#include "scenes/SaveNotice.h"
#include "scenes/Scenes.h"

namespace {

using Clock = std::chrono::steady_clock;

#ifndef VARNHOLT_VERSION
#define VARNHOLT_VERSION "unknown"
#endif

static_assert(kMaxScriptFrameLength == eng::Engine::kMaxFrameTime);

struct App {
    CommandLine cl;
    std::vector<ScriptEvent> script;
    size_t nextEvent = 0;
    bool tapHeld = false;
    Recorder recorder;
    // A scripted tap is recorded as the tap, not as the press and release it makes.
    bool tapFeeding = false;

    // Whether ApplyScript has anything to do this frame: a tap to lift or a script line due.
    bool ScriptDue(long frame) const {
        return tapHeld || (nextEvent < script.size() && script[nextEvent].frame <= frame);
    }
    void ApplyScript(eng::Engine& e, eng::RenderBackend& backend, long frame) {
        if (tapHeld) {
            tapFeeding = true;
            e.input.PointerUp();
            tapFeeding = false;
            tapHeld = false;
        }
        while (nextEvent < script.size() && script[nextEvent].frame <= frame) {
            const ScriptEvent& ev = script[nextEvent++];
            if (ev.frame < frame) continue;  // script lines for frames already gone
            switch (ev.kind) {
                case ScriptEvent::Down:
                    e.input.PointerDown({ev.x, ev.y});
                    break;
                case ScriptEvent::Move:
                    e.input.PointerMove({ev.x, ev.y});
                    break;
                case ScriptEvent::Up:
                    e.input.PointerUp();
                    break;
                case ScriptEvent::TouchDown:
                    e.input.TouchEvent(ev.touchId, eng::TouchPhase::Began, {ev.x, ev.y});
                    break;
                case ScriptEvent::TouchMove:
                    e.input.TouchEvent(ev.touchId, eng::TouchPhase::Moved, {ev.x, ev.y});
                    break;
                case ScriptEvent::TouchUp:
                    e.input.TouchEvent(ev.touchId, eng::TouchPhase::Ended, {ev.x, ev.y});
                    break;
                case ScriptEvent::Back:
                    e.input.Back();
                    break;
                case ScriptEvent::Key:
                    e.input.KeyEvent(ev.key, ev.pressed);
                    break;
                case ScriptEvent::PadButton:
                    e.input.PadButtonEvent(ev.pad, ev.button, ev.pressed);
                    break;
                case ScriptEvent::PadAxis:
                    e.input.PadAxisEvent(ev.pad, ev.axis, ev.x);
                    break;
                case ScriptEvent::PadGone:
                    e.input.PadGone(ev.pad);
                    break;
                case ScriptEvent::Host:
                    e.PostMessage(ev.name, ev.op, ev.arg);
                    break;
                case ScriptEvent::Length:
                    e.SetNextFrameTime(ev.x);
                    break;
                case ScriptEvent::Size:
                    backend.Resize(ev.width, ev.height);
                    e.SetScreenSize(backend.width(), backend.height());
                    break;
                case ScriptEvent::Quit:
                    e.Quit();
                    break;
                case ScriptEvent::Tap: {
                    std::optional<eng::Vec2> at = eng::TapPoint(e, ev.name);
                    if (!at) {
                        eng::Log::Line("tap: no shown UI object named " + ev.name + " (input line " +
                                       std::to_string(ev.line) + ")");
                        break;
                    }
                    const eng::Vec2 c = *at;
                    tapFeeding = true;
                    e.input.PointerDown(c);
                    tapFeeding = false;
                    recorder.Tap(ev.name);
                    tapHeld = true;
                    eng::Log::Trace("tap", {{"name", ev.name}, {"x", c.x}, {"y", c.y}});
                    break;
                }
            }
        }
    }

    eng::WindowInput window;
};

// An input script of hours of recorded play is a few megabytes; anything near this is not one.
constexpr std::uintmax_t kMaxInputScriptBytes = 64u << 20;

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Whether a file can be written at path, tried now so that a run does not fail only after its
// last frame. An existing file is left as it is; one made for the try is removed again.
bool CanWrite(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    bool existed = std::filesystem::exists(path, ec);
    bool ok = static_cast<bool>(std::ofstream(path, std::ios::app));
    if (ok && !existed) std::filesystem::remove(path, ec);
    return ok;
}

// A local time as --now takes it.
std::string FormatNow(const DateTimeCode::LocalDateTime& t) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

std::string FormatSeconds(float s) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", s);
    return buf;
}

// The whole run; its result is the exit code.
int RunGame(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = ParseCommandLine(args, error);
    if (!parsed) {
        std::fprintf(stderr, "varnholt: %s\n%s", error.c_str(), Usage());
        return 2;
    }
    App app;
    app.cl = *parsed;
    const CommandLine& cl = app.cl;
    if (cl.help) {
        std::fputs(Usage(), stdout);
        return 0;
    }
    // From here on SIGTERM and SIGINT stop the run as a normal quit does.
    eng::InstallStopSignals();
    eng::Log::SetVerbose(cl.verbose);
    // Files named on the command line are checked before any frame runs: bad contents exit 2,
    // files that cannot be read or written exit 1.
    const std::string scriptPath = !parsed->replay.empty() ? parsed->replay : parsed->input;
    std::string scriptText;
    if (!scriptPath.empty()) {
        if (!parsed->replay.empty() && !parsed->input.empty()) {
            std::fprintf(stderr,
                         "varnholt: --replay plays its recording as the input script; give it or --input\n");
            return 2;
        }
        std::error_code fec;
        const bool regular = std::filesystem::is_regular_file(scriptPath, fec);
        // Sized before it is read, so a huge file is refused without filling the memory.
        if (regular && std::filesystem::file_size(scriptPath, fec) > kMaxInputScriptBytes && !fec) {
            std::fprintf(stderr, "varnholt: input script %s is larger than %ju MB\n", scriptPath.c_str(),
                         kMaxInputScriptBytes >> 20);
            return 1;
        }
        auto text = regular ? ReadFile(scriptPath) : std::nullopt;
        if (!text) {
            std::fprintf(stderr, "varnholt: cannot read input script %s (not a readable file)\n",
                         scriptPath.c_str());
            return 1;
        }
        scriptText = std::move(*text);
    }
    const RecordingHeader header = ParseRecordingHeader(scriptText);
    // A recording killed while it was written can end in part of a line: it is left out.
    std::string cutLine;
    if (!parsed->replay.empty() && !scriptText.empty() && scriptText.back() != '\n') {
        const size_t end = scriptText.rfind('\n');
        cutLine = scriptText.substr(end == std::string::npos ? 0 : end + 1, 80);
        for (char& c : cutLine)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        scriptText.resize(end == std::string::npos ? 0 : end + 1);
    }
    if (!parsed->replay.empty()) {
        // The recording's options first, so that those given here win.
        std::vector<std::string> all = header.options;
        all.insert(all.end(), args.begin(), args.end());
        auto again = ParseCommandLine(all, error);
        if (!again) {
            std::fprintf(stderr, "varnholt: recording %s: %s\n", scriptPath.c_str(), error.c_str());
            return 2;
        }
        app.cl = *again;
    }
    if (!scriptPath.empty()) {
        auto events = ParseInputScript(scriptText, error);
        if (!events) {
            std::fprintf(stderr, "varnholt: %s\n", error.c_str());
            return 2;
        }
        app.script = std::move(*events);
        std::stable_sort(app.script.begin(), app.script.end(),
                         [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
        // A replay ends where its recording does: at its quit, or at its last frame written
        // before the run was cut short.
        if (!cl.replay.empty() && app.cl.frames < 0) {
            app.cl.frames = app.script.empty() ? 0 : app.script.back().frame + 1;
            // With frame lengths, the last whole frame is the last one whose length was written.
            long lastLength = -1;
            for (const ScriptEvent& ev : app.script)
                if (ev.kind == ScriptEvent::Length) lastLength = ev.frame;
            if (lastLength >= 0) app.cl.frames = lastLength + 1;
        }
        if (!cutLine.empty())
            std::fprintf(stderr, "varnholt: the recording %s ends in a cut line, left out: %s\n",
                         scriptPath.c_str(), cutLine.c_str());
    }
    if (!cl.trace.empty() && !eng::Log::OpenTrace(cl.trace)) {
        std::fprintf(stderr, "varnholt: cannot write trace file %s\n", cl.trace.c_str());
        return 1;
    }
    if (!cl.screenshot.empty() && !CanWrite(cl.screenshot)) {
        std::fprintf(stderr, "varnholt: cannot write screenshot %s\n", cl.screenshot.c_str());
        eng::Log::CloseTrace();
        return 1;
    }
    // A replay without a data folder of its own runs on a fresh one of its own, removed at the end:
    // the player's progress is neither what it starts from nor what it changes.
    std::string tempDataDir;
    if (!cl.replay.empty() && cl.dataDir.empty()) {
        std::error_code tec;
        const auto base = std::filesystem::temp_directory_path(tec);
        const auto stamp = static_cast<unsigned long long>(Clock::now().time_since_epoch().count());
        for (int i = 0; i < 100 && tempDataDir.empty(); ++i) {
            auto dir = base / ("varnholt-replay-" + std::to_string(stamp) + "-" + std::to_string(i));
            if (std::filesystem::create_directory(dir, tec)) tempDataDir = dir.string();
        }
        if (tempDataDir.empty()) {
            std::fprintf(stderr,
                         "varnholt: cannot make a data folder for the replay; give one with --data-dir\n");
            eng::Log::CloseTrace();
            return 1;
        }
        app.cl.dataDir = tempDataDir;
    }
    struct TempDirGuard {
        std::string dir;
        ~TempDirGuard() {
            std::error_code ec;
            if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        }
    } tempDirGuard{tempDataDir};
    if (!cl.dataDir.empty()) {
        std::error_code dec;
        std::filesystem::create_directories(cl.dataDir, dec);
        if (!std::filesystem::is_directory(cl.dataDir, dec)) {
            std::fprintf(stderr, "varnholt: cannot use data folder %s\n", cl.dataDir.c_str());
            eng::Log::CloseTrace();
            return 1;
        }
    }
    // One game a data folder: a second one would run on a stale copy of the stored values and
    // write it back over the first one's. The lock is held until the process ends.
    std::string dataDir = cl.dataDir.empty() ? eng::Resources::DefaultDataDir() : cl.dataDir;
    std::unique_ptr<eng::FolderLock> folderLock;
    switch (eng::FolderLock::Acquire(dataDir, folderLock, error)) {
        case eng::FolderLock::Result::Held:
            break;
        case eng::FolderLock::Result::Busy:
            std::fprintf(stderr, "varnholt: the game is already running with the data folder %s%s\n",
                         dataDir.c_str(), error.empty() ? "" : (" (" + error + ")").c_str());
            eng::Log::CloseTrace();
            return 1;
        case eng::FolderLock::Result::Failed:
            // Nothing can be kept there either (the settings say so): the run goes on.
            std::fprintf(
                stderr,
                "varnholt: cannot lock the data folder (%s); a second game on it would not be noticed\n",
                error.c_str());
            break;
    }
    // The game's persistent data folder is this run's, for everything kept beside the settings.
    eng::Resources::SetDataDir(dataDir);
    const std::string logFile = (std::filesystem::path(dataDir) / "varnholt.log").string();
    if (!eng::Log::OpenFile(logFile)) eng::Log::Line("cannot write the log file " + logFile);
    if (!header.version.empty() && header.version != VARNHOLT_VERSION)
        eng::Log::Warn("varnholt: the input script was recorded by version " + header.version.substr(0, 40) +
                       " of the game, this is " + VARNHOLT_VERSION + "; it may not replay the same");
    const std::filesystem::path settingsFile = std::filesystem::path(dataDir) / "settings.db";
    std::error_code sec;
    const bool freshData = !std::filesystem::exists(settingsFile, sec);
    // A recording that cannot be written leaves the game running, unrecorded.
    if (!cl.record.empty() && !app.recorder.Open(cl.record, error))
        eng::Log::Warn("varnholt: " + error + "; the game runs on without recording");
    const bool recording = app.recorder.recording();
    if (recording) {
        // What would come from the system's clock is fixed at start and written down, so that a
        // replay draws the same numbers and sees the same dates.
        if (!cl.seeded) {
            app.cl.seed =
                static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count()) &
                0x7fffffffULL;
            app.cl.seeded = true;
        }
        if (!cl.now) {
            DateTimeCode::LocalDateTime t = DateTimeCode::NowLocal();
            t.ticksOfSecond = 0;
            app.cl.now = t;
        }
    }
    auto startClock = Clock::now();
    LaunchOptions::benchProjectiles = cl.benchProjectiles;
    LaunchOptions::enemyNumber = cl.enemyNumber;
    if (!cl.promoUrl.empty()) BannerDownloader::urlOverride = cl.promoUrl;
    // A headless run has nobody to look at a browser: addresses it would open are only logged.
    if (cl.headless)
        eng::SetUrlOpener([](const std::string& url) {
            eng::Log::Line("open address: " + url);
            return true;
        });

    // Another asset folder (for trying other art, and for tests of missing files).
    if (const char* dir = std::getenv("VARNHOLT_ASSET_DIR")) eng::Resources::SetAssetDir(dir);
    eng::RenderBackend::ApplyFontList();
    if (!eng::PlatformInit(cl.headless, error)) {
        std::fprintf(stderr, "varnholt: %s\n", error.c_str());
        return 1;
    }
    auto backend = eng::RenderBackend::Create(cl.headless, cl.width, cl.height, "Varnholt", error);
    if (!backend) {
        std::fprintf(stderr, "varnholt: %s\n", error.c_str());
        eng::PlatformQuit();
        return 1;
    }
    // Every asset the game cannot do without is checked up front and named when missing.
    for (const std::string& clip : AudioManager::ClipNames()) {
        std::string p = eng::Resources::AssetPath("Sounds/" + clip + ".wav");
        if (!std::filesystem::exists(p)) {
            std::fprintf(stderr, "varnholt: missing asset %s\n", p.c_str());
            eng::PlatformQuit();
            return 1;
        }
    }

#ifdef __EMSCRIPTEN__
    // A scripted run in a page steps 1/60 s a frame as a headless one does, so that it plays as
    // the desktop's headless run of the same script.
    const bool fixedStep = cl.headless || !cl.input.empty();
#else
    const bool fixedStep = cl.headless;
#endif
    auto settings =
        std::make_unique<eng::Settings>((std::filesystem::path(dataDir) / "settings.db").string());
    auto audio = std::make_unique<eng::AudioDevice>(cl.headless, cl.headless);
    // Headless, each picture arrives on the same frame in every run (the frame waits for its
    // decode if need be); in a window no frame waits for one.
    // A recorded run waits for them too, so that its replay sees them on the same frames.
    auto web = std::make_unique<eng::Web>(eng::WebOptions{.waitForPictures = fixedStep || recording});
    std::unique_ptr<eng::HostBridge> host;
    host::DesktopOptions ho;
    if (cl.host == "desktop") {
        host::ParseAdSupply(cl.ads, ho.ads);
        ho.adSeconds = cl.adsSeconds;
        ho.seed = cl.seeded
                      ? cl.seed
                      : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        ho.dataDir = dataDir;
        ho.language = cl.hostLanguage.empty() ? host::DesktopLanguage() : cl.hostLanguage;
        ho.userName = cl.hostUser.empty() ? host::DesktopUserName() : cl.hostUser;
        // Headless, the platform's opener only logs the address.
        ho.openAddresses = true;
        host = std::make_unique<host::DesktopHost>(ho);
    } else {
        host = eng::CreateHost(cl.host);
    }

    // A replay made on a fresh data folder starts from the stored values its recording started from.
    if (!header.stored.empty() && !cl.replay.empty()) {
        if (freshData) {
            for (const auto& st : header.stored)
                st.isText ? settings->SetString(st.key, st.text) : settings->SetInt(st.key, st.number);
            settings->Flush();
        } else {
            eng::Log::Warn("varnholt: the replay's data folder " + dataDir +
                           " holds stored values already; it starts from those, not from the recording's");
        }
    }
    const bool realFrameLengths = !fixedStep || cl.frameLengthSeed != 0;
    if (recording) {
        Recorder& r = app.recorder;
        r.Header("", "varnholt recording; replay: varnholt --replay THIS_FILE [--headless]");
        r.Header("version", VARNHOLT_VERSION);
        r.Header("seed", std::to_string(cl.seed));
        r.Header("now", FormatNow(*cl.now));
        r.Header("size", std::to_string(backend->width()) + "x" + std::to_string(backend->height()));
        r.Header("scene", cl.scene);
        r.Header("host", cl.host);
        if (cl.host == "desktop") {
            r.Header("ads", cl.ads);
            r.Header("ads-seconds", FormatSeconds(cl.adsSeconds));
            r.Header("host-language", ho.language);
            r.Header("host-user", ho.userName);
        }
        if (cl.enemyNumber > 0) r.Header("enemy-number", std::to_string(cl.enemyNumber));
        r.Header("frame-lengths", realFrameLengths ? "recorded (each frame's own, after its events)"
                                                   : "fixed (1/60 s, as every headless run's)");
        r.Header("language",
                 settings->GetString(SaveKeys::UsedLanguage, "(none stored: the scenes' own texts)"));
        r.Header("data", freshData ? "fresh" : "existing");
        for (const auto& e : settings->Entries()) {
            // A key or text a header line cannot hold as it is is named as left out.
            bool plain = !e.key.empty() && e.key.size() <= 200 && e.text.size() < 2048;
            for (unsigned char c : e.key) plain = plain && c > 0x20 && c != 0x7f;
            for (unsigned char c : e.text) plain = plain && c >= 0x20 && c != 0x7f;
            if (!plain)
                r.Header("", "a stored value the header cannot hold is left out");
            else if (e.isText)
                r.Header("stored", e.key + " text " + e.text);
            else
                r.Header("stored", e.key + " int " + std::to_string(e.number));
        }
        r.Header("",
                 "assumed: the same pictures and promo list from the web on the same frames, the same time "
                 "zone, and the desktop host's own store (" +
                     std::string(host::DesktopHost::kStoreFile) + ") as it was");
        r.Flush();
    }

    eng::Engine::Options opts;
    opts.width = backend->width();
    opts.height = backend->height();
    opts.headless = cl.headless;
    opts.render = !cl.headless;
    opts.fixedFrameTime = fixedStep ? 1.0f / 60 : 0;
    int exitCode = 0;
    {
        eng::Engine engine(opts);
        engine.SetRenderBackend(backend.get());
        engine.SetHost(host.get());
        engine.SetSettings(settings.get());
        engine.SetAudio(audio.get());
        engine.SetWeb(web.get());
        // --stats reports the physics library's step, which is timed only when asked for.
        if (cl.stats) engine.physics().TimeLibrarySteps(true);
        if (cl.seeded)
            engine.random.Seed(cl.seed);
        else
            engine.random.Seed(
                static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count()));
        if (recording) {
            engine.input.SetRecorder([&app](const eng::InputRecord& r) {
                if (!app.tapFeeding) app.recorder.Input(r);
            });
            engine.onMessagePosted = [&app](const std::string& object, const std::string& op,
                                            const std::string& arg) { app.recorder.Host(object, op, arg); };
        }
        // Headless stand-in for a window's frames: random real lengths from a seed of their own.
        eng::Random frameLengths;
        frameLengths.Seed(cl.frameLengthSeed);
        // The game's clock starts at --now and runs on with the engine's real time, so a headless run
        // sees the same dates frame for frame.
        struct ClockGuard {
            ~ClockGuard() { DateTimeCode::UseSystemClock(); }
        } clockGuard;
        if (cl.now) DateTimeCode::StartClockAt(*cl.now, [&engine] { return engine.time.unscaledTime; });
        RegisterAllScenes(engine);
        if (!engine.HasScene(cl.scene)) {
            std::fprintf(stderr, "varnholt: unknown scene %s\n", cl.scene.c_str());
            exitCode = 2;
        } else {
            engine.LoadScene(cl.scene);
            engine.ApplyPendingScene();
            SaveNotice::EnsureExists(engine);
            long frame = 0;
            int recordedWidth = engine.screenWidth(), recordedHeight = engine.screenHeight();
            double frameMsTotal = 0, worstFrameMs = 0, presentMsTotal = 0;
            // The first frame finishes building the scene (its bodies' shapes, every Start) on cold
            // caches: the means leave it out once there are others, as the worst frame does.
            double firstFrameMs = 0, firstPhysicsMs = 0;
            // One clock read a frame where frames run back to back: each ends where the next begins.
            auto frameStart = Clock::now();
            // One frame of the run; false once it is over. In a browser each is one call from the
            // page's animation frames (eng::RunFrames).
            auto runFrame = [&]() -> bool {
                if (engine.quitRequested() || eng::StopSignal()) return false;
                if (cl.frames >= 0 && frame >= cl.frames) return false;
                if (!eng::kFramesBackToBack) frameStart = Clock::now();
                app.recorder.SetFrame(frame);
                if (cl.headless && cl.frameLengthSeed != 0)
                    engine.SetNextFrameTime(frameLengths.Range(0.004f, 0.11f));
                if (!cl.headless) eng::PollWindow(engine, *backend, app.window);
                // Script events are traced with the frame they happen on.
                eng::Log::SetFrame(engine.time.frameCount);
                if (app.ScriptDue(frame)) app.ApplyScript(engine, *backend, frame);
                if (engine.screenWidth() != recordedWidth || engine.screenHeight() != recordedHeight) {
                    recordedWidth = engine.screenWidth(), recordedHeight = engine.screenHeight();
                    app.recorder.Size(recordedWidth, recordedHeight);
                }
                // Virtual fingers move by the last frame's length (the fixed one headless).
                engine.input.Commit(cl.headless ? opts.fixedFrameTime : engine.time.unscaledDeltaTime);
                // Headless runs draw only the frame that gets saved, unless asked to draw them all.
                bool last = cl.frames >= 0 && frame == cl.frames - 1;
                engine.SetRender(!cl.headless || cl.drawEveryFrame || (last && !cl.screenshot.empty()));
                // A window keeps only the frame a screenshot asks for.
                if (last && !cl.screenshot.empty()) backend->CaptureNextFrame();
                web->Pump();
                engine.Frame();
                if (realFrameLengths) app.recorder.Length(engine.time.unscaledDeltaTime);
                if (!cl.headless) {
                    auto p0 = Clock::now();
                    backend->Present();
                    presentMsTotal += std::chrono::duration<double, std::milli>(Clock::now() - p0).count();
                }
                const auto frameEnd = Clock::now();
                const double frameMs =
                    std::chrono::duration<double, std::milli>(frameEnd - frameStart).count();
                frameStart = frameEnd;
                // The frame's end is the recorder's clock too (it flushes now and then).
                app.recorder.EndFrame(std::chrono::duration<double>(frameEnd - startClock).count());
                frameMsTotal += frameMs;
                if (frame == 0) {
                    firstFrameMs = frameMs;
                    firstPhysicsMs = engine.physics().libraryStepMs();
                } else {
                    worstFrameMs = std::max(worstFrameMs, frameMs);
                }
                ++frame;
                return true;
            };
            // What follows the last frame.
            auto afterFrames = [&]() -> int {
                if (int sig = eng::StopSignal()) eng::Log::Line("stopped by signal " + std::to_string(sig));
                // However the run ended (a quit, the window closed, --frames, a signal), its replay
                // ends there.
                if (frame > 0) {
                    app.recorder.SetFrame(frame - 1);
                    app.recorder.Quit();
                }
                app.recorder.Close();
                if (!cl.screenshot.empty()) {
                    // Nothing drawn yet, or a window whose last frame was not kept (closed early): one
                    // more frame, kept.
                    if (!engine.lastDrawList() || engine.lastDrawList()->commands().empty() ||
                        !backend->frameKept()) {
                        backend->CaptureNextFrame();
                        engine.SetRender(true);
                        engine.Frame();
                        if (!cl.headless) backend->Present();
                    }
                    if (!backend->SaveScreenshot(cl.screenshot)) {
                        std::fprintf(stderr, "varnholt: cannot write screenshot %s\n", cl.screenshot.c_str());
                        exitCode = 1;
                    }
                }
                if (cl.listTaps) {
                    // Every control a script can tap, shown or not: hidden ones sit in panels that
                    // other taps open.
                    std::map<std::string, bool> taps;
                    for (eng::UIButton* b : engine.FindComponents<eng::UIButton>())
                        taps[b->object().name] |= b->object().activeInHierarchy();
                    for (auto& [name, shown] : taps)
                        std::printf("%s%s\n", name.c_str(), shown ? "" : " (hidden)");
                }
                if (cl.stats) {
                    double wall =
                        std::chrono::duration<double, std::milli>(Clock::now() - startClock).count();
                    // physics_ms is the physics library's work for a step: placing the bodies scripts
                    // moved, then stepping. (The engine's work around it is timed in the benchmarks,
                    // not here: its clock reads would weigh on the frame measured.)
                    const bool skipFirst = frame > 1;
                    const long counted = skipFirst ? frame - 1 : frame;
                    const double framesMs = frameMsTotal - (skipFirst ? firstFrameMs : 0),
                                 physicsMs =
                                     engine.physics().libraryStepMs() - (skipFirst ? firstPhysicsMs : 0);
                    std::printf("frames %ld frame_ms %.6f physics_ms %.6f bodies %zu process_ms %.1f\n",
                                frame, counted ? framesMs / static_cast<double>(counted) : 0.0,
                                counted ? physicsMs / static_cast<double>(counted) : 0.0,
                                engine.physics().BodyCount(), wall);
                    // The most pairs the physics library's broad phase ever held (its buffer never
                    // shrinks): linear in the bodies, whatever crowds at one point.
                    std::printf("pair_capacity %zu\n", engine.physics().LibraryPairCapacity());
                    // The longest frame after the first (which builds the scene): a stall (a picture
                    // decoded on the game thread, a huge label) shows here and hides in the mean.
                    std::printf("worst_frame_ms %.2f\n", worstFrameMs);
                    // Projectiles flying (not stuck) per step, so the Bench world can be shown to carry
                    // the same work as other programs running it.
                    if (double inFlight = BenchProjectilesInFlight(); inFlight >= 0)
                        std::printf("in_flight %.2f\n", inFlight);
                    // Both fighters should end on their platforms, as in every program of this world.
                    for (int f = 0; f < 2; ++f)
                        if (float x, y; BenchFighterPosition(f, x, y))
                            std::printf("fighter%d_x %.2f fighter%d_y %.2f\n", f + 1, x, f + 1, y);
                    // Building the draw list and handing it to the renderer (headless, that is drawing
                    // it into the memory screen), per drawn frame.
                    if (long drawn = engine.framesDrawn(); drawn > 0)
                        std::printf("draw_ms %.4f frames_drawn %ld\n",
                                    engine.drawMs() / static_cast<double>(drawn), drawn);
                    // In a window, handing the frame to the screen (part of frame_ms).
                    if (!cl.headless && frame > 0) std::printf("present_ms %.4f\n", presentMsTotal / frame);
                }
#ifdef __EMSCRIPTEN__
                // A page's engine is never destroyed: its scene ends here, with the game's last
                // writes, as the engine's destructor ends it on the desktop; then they are stored.
                engine.Close();
                settings->Flush();
#endif
                return exitCode;
            };
            exitCode = eng::RunFrames(runFrame, afterFrames);
        }
    }
    // However the run ended (the back key and the quit card, the window closed, --frames, a stop
    // signal), every value the game changed and had not flushed yet, the scene's last writes on
    // leaving among them, is written now.
    settings->Flush();
    eng::Log::CloseTrace();
    host.reset();
    web.reset();
    settings.reset();
    audio.reset();
    backend.reset();
    eng::PlatformQuit();
    eng::Log::CloseFile();
    folderLock.reset();
    // Stopped by a signal: everything is closed as at a normal quit, and the process ends by it.
    eng::EndByStopSignal();
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    const int code = RunGame(argc, argv);
    // In a page the frames keep the runtime alive and tell the page their own end, so only a run
    // that ended before its frames (a refused option or file) gets here: the page is told too.
    eng::ReportEarlyEnd(code);
    return code;
}
