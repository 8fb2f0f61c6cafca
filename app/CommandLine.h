#pragma once
// The game executable's command line and input scripts.
#include <optional>
#include <string>
#include <vector>

#include "economy/DateTimeCode.h"
#include "frontend/SceneNames.h"
#include "platform/Input.h"

// The most projectiles the Bench scene runs with (its world stays valid and steps at this count).
constexpr long kMaxBenchProjectiles = 10000;

struct CommandLine {
    bool headless = false;
    long frames = -1;  // run until quit
    unsigned long long seed = 0;
    bool seeded = false;
    int width = 1280, height = 720;
    std::string scene = SceneNames::kStartup;
    std::string dataDir;
    std::string screenshot;
    std::string input;
    std::string trace;
    std::string host = "none";
    std::string ads = "ready";  // the desktop host's ad supply: ready, none or flaky
    float adsSeconds = 5;       // length of the desktop host's stand-in ads
    int benchProjectiles = 50;
    bool stats = false;
    bool drawEveryFrame = false;  // headless: draw every frame, not only the saved one
    bool listTaps = false;        // print the scene's tap names after the run
    bool verbose = false;         // diagnostic lines on standard error too
    int enemyNumber = 0;          // 0: a fresh match
    // The local date and time at which the run's clock starts (the clock runs on from it).
    std::optional<DateTimeCode::LocalDateTime> now;
    // The web folder the menu fetches its promo banners from, in place of the scene's own.
    std::string promoUrl;
    bool help = false;
};

// Parses argv; on error returns nullopt and fills error.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
const char* Usage();

struct ScriptEvent {
    long frame = 0;
    enum Kind {
        Down,
        Move,
        Up,
        TouchDown,
        TouchMove,
        TouchUp,
        Back,
        Tap,
        Host,
        Key,
        PadButton,
        PadAxis,
        PadGone
    };
    Kind kind = Down;
    float x = 0, y = 0;  // a pad axis's value is x
    long touchId = 0;
    bool pressed = false;  // a key or pad button goes down (else up)
    eng::Key key = eng::Key::Up;
    int pad = 0;  // 0 .. eng::kPadSlots - 1
    eng::PadButton button = eng::PadButton::A;
    eng::PadAxis axis = eng::PadAxis::LeftX;
    std::string name;  // tap target, or host object
    std::string op, arg;
    int line = 0;
};

// Bounds of an input script: pointer coordinates (pixels), the file and each line.
constexpr double kMaxScriptCoordinate = 100000;
constexpr size_t kMaxScriptBytes = 64 << 20;
constexpr size_t kMaxScriptLine = 4096;

// Parses an input script; on error returns nullopt and error names the line number.
std::optional<std::vector<ScriptEvent>> ParseInputScript(const std::string& text, std::string& error);
