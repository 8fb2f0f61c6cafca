#pragma once
// The game executable's command line and input scripts.
#include <cstdint>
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
    std::string record;  // write the run as an input script
    std::string replay;  // play a recording with the options it was made with
    // Headless: frames of random real lengths drawn from this seed, as a window's are (a stand-in
    // for a window run, for testing recordings); 0: fixed 1/60 s frames.
    unsigned long long frameLengthSeed = 0;
    std::string hostLanguage;  // the desktop host's language; empty: the locale's
    std::string hostUser;      // the desktop host's player name; empty: the desktop user's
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
        PadGone,
        Length,
        Size,
        Quit
    };
    Kind kind = Down;
    float x = 0, y = 0;         // a point; a pad axis's value, or a Length's seconds, is x
    int width = 0, height = 0;  // Size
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

// The longest frame a script may give (the longest the engine lets pass), and the screen's bounds.
constexpr float kMaxScriptFrameLength = 0.1f;
constexpr long kMinScreenSide = 16, kMaxScreenSide = 16384;

// Parses an input script; on error returns nullopt and error names the line number.
std::optional<std::vector<ScriptEvent>> ParseInputScript(const std::string& text, std::string& error);

// The header of a recording (its first comment lines, "# KEY VALUE"): the version of the game that
// made it (empty when none is named), and the options the run was made with as command-line
// words ("--seed", "5", ...). Only options that shape the run are taken (never a file to write);
// their values are checked when the words are parsed as a command line.
// A recording made on a data folder that held stored values lists them ("# stored KEY int N",
// "# stored KEY text TEXT"), so that a replay can start from them.
struct RecordingHeader {
    std::string version;
    std::vector<std::string> options;
    struct Stored {
        std::string key;
        bool isText = false;
        int32_t number = 0;
        std::string text;
    };
    std::vector<Stored> stored;
    bool fresh = false;  // "# data fresh": made on a folder without stored values
};
RecordingHeader ParseRecordingHeader(const std::string& text);
// The header keys that are options of the run, in the order a recording writes them.
const std::vector<std::string>& RecordingOptionKeys();
