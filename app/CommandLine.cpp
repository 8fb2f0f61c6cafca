/*
 * Turns text from outside into values that have passed a range or form check: arguments become a
 * CommandLine, an input script becomes a list of ScriptEvents, and a recording's leading comments
 * become a RecordingHeader. The first two stop at the first error, return nullopt and leave the
 * reason in error, so a caller gets a whole result or none. The header reader has no error path
 * and skips what it cannot use. Its options come back as "--key", value pairs, ready to pass to
 * ParseCommandLine. Small helpers and name tables at the top hold the number ranges and the
 * spellings that scripts use.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>

#include "platform/Parse.h"
#include "promo/PromoList.h"

namespace {

// Callers treat both bounds as accepted values: a pad slot, for instance, is asked for with 0 and
// kPadSlots - 1.
bool ParseLong(const std::string& s, long& out, long lo, long hi) {
    return eng::ParseInteger(s, lo, hi, out);
}

// A screen coordinate: finite and within kMaxScriptCoordinate of the screen, so that nothing
// downstream (the camera, the physics) ever sees an infinity, a NaN or a runaway number.
bool ParseCoordinate(const std::string& s, float& out) {
    // The range is checked on the double, and only then is the value narrowed, so the float
    // conversion cannot overflow. On failure out keeps what it held.
    double v = 0;
    if (!eng::ParseReal(s, -kMaxScriptCoordinate, kMaxScriptCoordinate, v)) return false;
    out = static_cast<float>(v);
    return true;
}

// Seconds from the command line: a finite number from 0 to max.
bool ParseSeconds(const std::string& s, float max, float& out) {
    double v = 0;
    if (!eng::ParseReal(s, 0, max, v)) return false;
    out = static_cast<float>(v);
    return true;
}

// Names of keys and pad controls in input scripts.
struct KeyName {
    const char* name;
    eng::Key key;
};
// ParseInputScript repeats these names by hand in its error text, so a change here needs the same
// change there.
constexpr KeyName kKeyNames[] = {
    {"up", eng::Key::Up},
    {"down", eng::Key::Down},
    {"left", eng::Key::Left},
    {"right", eng::Key::Right},
    {"w", eng::Key::W},
    {"a", eng::Key::A},
    {"s", eng::Key::S},
    {"d", eng::Key::D},
    {"space", eng::Key::Space},
    {"lshift", eng::Key::LeftShift},
    {"rshift", eng::Key::RightShift},
    {"enter", eng::Key::Enter},
};
// The build stops when the number of rows and Key::Count differ, so a new key cannot be added
// without a row here.
static_assert(std::size(kKeyNames) == static_cast<size_t>(eng::Key::Count), "every key has a script name");
// Buttons have their own table because names overlap: "a" is both a key and a pad button, and the
// verb of the script line decides which table is searched.
struct ButtonName {
    const char* name;
    eng::PadButton button;
};
constexpr ButtonName kButtonNames[] = {
    {"a", eng::PadButton::A},
    {"b", eng::PadButton::B},
    {"dpup", eng::PadButton::DpadUp},
    {"dpdown", eng::PadButton::DpadDown},
    {"dpleft", eng::PadButton::DpadLeft},
    {"dpright", eng::PadButton::DpadRight},
};
static_assert(std::size(kButtonNames) == static_cast<size_t>(eng::PadButton::Count),
              "every button has a name");
struct AxisName {
    const char* name;
    eng::PadAxis axis;
};
constexpr AxisName kAxisNames[] = {
    {"leftx", eng::PadAxis::LeftX}, {"lefty", eng::PadAxis::LeftY}, {"trigger", eng::PadAxis::RightTrigger}};
static_assert(std::size(kAxisNames) == static_cast<size_t>(eng::PadAxis::Count), "every axis has a name");

// A linear search that copies the whole row, not just its enum value, so one template serves the
// three tables. The caller passes an empty row of the matching type and reads the field it needs.
// On a miss out is left alone.
template <class Table, class Out>
bool FindName(const Table& table, const std::string& name, Out& out) {
    for (const auto& entry : table)
        if (name == entry.name) {
            out = entry;
            return true;
        }
    return false;
}

// Only the exact lower-case words count. A key may itself be called "up" or "down", but position
// tells them apart: in "key up down" the first word is the key and the second presses it.
bool ParseUpDown(const std::string& w, bool& pressed) {
    if (w != "down" && w != "up") return false;
    pressed = w == "down";
    return true;
}

// Six significant digits hide the float's rounding error: 0.1f widened to double is about
// 0.1000000015 and still prints as "0.1" in the error text.
std::string FormatReal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Builds the range shown in coordinate errors from the constant itself, so the message follows a
// change of the limit. With 100000 it gives "-100000..100000".
std::string Bound() {
    const std::string n = std::to_string(static_cast<long>(kMaxScriptCoordinate));
    std::string out(1, '-');
    return out.append(n).append("..").append(n);
}

}  // namespace

// One string literal, so the pointer stays valid for the whole run and must not be freed. The
// defaults quoted in it are plain text: the real ones are the initial values in CommandLine, and
// both must change together.
const char* Usage() {
    return "usage: varnholt [options]\n"
           "  --headless             no window and no sound device; fixed frame time of 1/60 s\n"
           "  --frames N             quit after N frames\n"
           "  --seed N               seed all randomness\n"
           "  --size WxH             window or headless screen size in pixels (default 1280x720)\n"
           "  --scene NAME           start in that scene (default Varnholt)\n"
           "  --data-dir DIR         the game's data folder: stored settings, the log (default: the user's)\n"
           "  --screenshot FILE      write the last frame as a PNG\n"
           "  --input FILE           play a script of input events (see README)\n"
           "  --trace FILE           write events as JSON lines\n"
           "  --record FILE          write the run as an input script (see README)\n"
           "  --replay FILE          play a recording with the seed, clock, size... it was made with\n"
           "  --frame-lengths SEED   headless: frames of random real lengths from SEED, as a window's\n"
           "  --host KIND            host activity: none (default), recording, desktop\n"
           "  --ads SUPPLY           the desktop host's ads: ready (default), none, flaky\n"
           "  --ads-seconds S        length of the desktop host's stand-in ads (default 5; 0 ends them at "
           "once)\n"
           "  --host-language L      the desktop host's language (default: the locale's)\n"
           "  --host-user NAME       the desktop host's player name (default: the desktop user's)\n"
           "  --enemy-number N       start a match as if N-1 enemies had already come\n"
           "  --bench-projectiles N  projectiles in the Bench scene (default 50)\n"
           "  --now YYYY-MM-DDTHH:MM:SS  start the game's clock at that local date and time\n"
           "  --promo-url URL        fetch the menu's promo banners from this http(s) or file:// folder\n"
           "  --stats                print frame timing at exit\n"
           "  --draw-every-frame     headless: draw every frame (for timing the drawing)\n"
           "  --list-taps            print the names that `tap` reaches in the scene at exit\n"
           "  --verbose              print the diagnostic lines of the log to standard error too\n"
           "  --help                 this text\n";
}

// Walks the words once from left to right. Options may come in any order, and a repeated one
// overwrites the earlier value. An unknown word ends the parse, as does a bad value, even after
// --help.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the option's value and moves i past it, so the loop does not read the value as
        // an option. The next word is taken even if it starts with dashes, which keeps the pairs
        // from a recording header together. The reference a was bound before i moved, so it still
        // names the option in error messages.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "missing value for " + a;
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        long n = 0;
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--stats") {
            cl.stats = true;
        } else if (a == "--draw-every-frame") {
            cl.drawEveryFrame = true;
        } else if (a == "--list-taps") {
            cl.listTaps = true;
        } else if (a == "--verbose") {
            cl.verbose = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // The comma operator fills error first and then yields nullopt as the returned value.
            // The same form is used for the other bad values below.
            if (!ParseLong(v, n, 0, 1000000000)) return error = "bad value for --frames: " + v, std::nullopt;
            cl.frames = n;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseLong(v, n, 0, 0x7fffffffL)) return error = "bad value for --seed: " + v, std::nullopt;
            cl.seed = static_cast<unsigned long long>(n);
            // A seed of 0 is valid and also the default, so a separate flag has to record that one
            // was given.
            cl.seeded = true;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            // Splits at the first x: "1280x720" has it at index 4, which gives "1280" and "720".
            // Both sides must lie within 16 to 16384.
            auto x = v.find('x');
            long w = 0, h = 0;
            if (x == std::string::npos || !ParseLong(v.substr(0, x), w, kMinScreenSide, kMaxScreenSide) ||
                !ParseLong(v.substr(x + 1), h, kMinScreenSide, kMaxScreenSide))
                return error = "bad value for --size (expected WxH): " + v, std::nullopt;
            cl.width = static_cast<int>(w), cl.height = static_cast<int>(h);
        } else if (a == "--scene") {
            if (!value(cl.scene)) return std::nullopt;
            // Only an empty name is refused here; whether the scene exists is not checked at this
            // point.
            if (cl.scene.empty()) return error = "bad value for --scene: empty", std::nullopt;
        } else if (a == "--data-dir" || a == "--screenshot" || a == "--input" || a == "--trace" ||
                   a == "--record" || a == "--replay") {
            // An empty path would quietly mean "none" or "the default": say so instead.
            std::string& path = a == "--data-dir"     ? cl.dataDir
                                : a == "--screenshot" ? cl.screenshot
                                : a == "--input"      ? cl.input
                                : a == "--trace"      ? cl.trace
                                : a == "--record"     ? cl.record
                                                      : cl.replay;
            // The value goes straight into the chosen field. If it turns out to be empty, the
            // half-filled CommandLine is dropped with the nullopt return.
            if (!value(path)) return std::nullopt;
            if (path.empty()) return error = "bad value for " + a + ": empty", std::nullopt;
        } else if (a == "--host") {
            if (!value(cl.host)) return std::nullopt;
            // The accepted words are compared exactly, so a new host kind must be added here and
            // in the Usage text.
            if (cl.host != "none" && cl.host != "recording" && cl.host != "desktop")
                return error = "bad value for --host: " + cl.host, std::nullopt;
        } else if (a == "--ads") {
            if (!value(cl.ads)) return std::nullopt;
            if (cl.ads != "ready" && cl.ads != "none" && cl.ads != "flaky")
                return error = "bad value for --ads: " + cl.ads, std::nullopt;
        } else if (a == "--frame-lengths") {
            if (!value(v)) return std::nullopt;
            // The range starts at 1 because a frameLengthSeed of 0 means fixed frames.
            if (!ParseLong(v, n, 1, 0x7fffffffL))
                return error = "bad value for --frame-lengths: " + v, std::nullopt;
            cl.frameLengthSeed = static_cast<unsigned long long>(n);
        } else if (a == "--host-language") {
            if (!value(v)) return std::nullopt;
            bool ok = v.size() >= 2 && v.size() <= 3;
            // Only lower-case ASCII letters pass: "de" is accepted, while "DE" and "en-US" are
            // refused.
            for (char c : v) ok = ok && c >= 'a' && c <= 'z';
            if (!ok) return error = "bad value for --host-language (2 or 3 letters a-z): " + v, std::nullopt;
            cl.hostLanguage = v;
        } else if (a == "--host-user") {
            if (!value(v)) return std::nullopt;
            // The name a phone's account would show: short, no control characters.
            bool ok = !v.empty() && v.size() <= 32;
            // The loop variable is unsigned so that bytes from 0x80 up, as in UTF-8 names, pass
            // the test. As a signed char they would be negative and fail c >= 0x20. The limit of
            // 32 counts bytes, not letters.
            for (unsigned char c : v) ok = ok && c >= 0x20 && c != 0x7f;
            if (!ok)
                return error = "bad value for --host-user (1 to 32 bytes, no control characters)",
                       std::nullopt;
            cl.hostUser = v;
        } else if (a == "--ads-seconds") {
            if (!value(v)) return std::nullopt;
            float secs = 0;
            // Zero is allowed and means that the ads end at once; the upper limit is ten minutes.
            if (!ParseSeconds(v, 600, secs)) return error = "bad value for --ads-seconds: " + v, std::nullopt;
            cl.adsSeconds = secs;
        } else if (a == "--bench-projectiles") {
            if (!value(v)) return std::nullopt;
            if (!ParseLong(v, n, 0, kMaxBenchProjectiles))
                return error = "bad value for --bench-projectiles (0.." +
                               std::to_string(kMaxBenchProjectiles) + "): " + v,
                       std::nullopt;
            cl.benchProjectiles = static_cast<int>(n);
        } else if (a == "--enemy-number") {
            if (!value(v)) return std::nullopt;
            // Counting starts at 1, since N stands for N-1 enemies already come. The default 0 in
            // CommandLine therefore cannot be given here and keeps its meaning of a fresh match.
            if (!ParseLong(v, n, 1, 1000000))
                return error = "bad value for --enemy-number: " + v, std::nullopt;
            cl.enemyNumber = static_cast<int>(n);
        } else if (a == "--now") {
            if (!value(v)) return std::nullopt;
            cl.now = DateTimeCode::ParseLocal(v);
            if (!cl.now)
                return error = "bad value for --now (expected YYYY-MM-DDTHH:MM:SS, a real local time): " + v,
                       std::nullopt;
        } else if (a == "--promo-url") {
            if (!value(v)) return std::nullopt;
            while (v.size() > 1 && v.back() == '/') v.pop_back();
            // Trailing slashes were removed first, so the check sees exactly the text that is
            // stored: "a/b//" arrives here as "a/b". A value made of slashes alone keeps one, and
            // an empty value reaches the check as it is.
            if (!PromoList::IsFetchableFolder(v))
                return error = "bad value for --promo-url (expected an http, https or file:// address): " + v,
                       std::nullopt;
            cl.promoUrl = v;
        } else {
            error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    return cl;
}

// Each line is cut to its comment-free part, split into words and turned into one event. Events
// keep the order of the file; frame numbers are range-checked but neither sorted nor compared with
// each other. A script with only blanks and comments gives an empty list, which is a success and
// differs from nullopt.
std::optional<std::vector<ScriptEvent>> ParseInputScript(const std::string& text, std::string& error) {
    std::vector<ScriptEvent> out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Captures raw and lineNo by reference, so it reports the line being read at the moment of the
    // call. It returns a bare nullopt, which converts to the function's return type.
    auto fail = [&](const std::string& why) {
        // The line is quoted printable and short, whatever it held.
        std::string shown;
        for (char c : raw.substr(0, 120)) shown += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
        error = "input script line " + std::to_string(lineNo) + ": " + why + ": " + shown;
        return std::nullopt;
    };
    // Checked before any line is read, so this is the one error without a line number. The limit
    // is 64 << 20, or 67108864 bytes.
    if (text.size() > kMaxScriptBytes) {
        error = "input script is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        return std::nullopt;
    }
    while (std::getline(in, raw)) {
        ++lineNo;
        if (raw.find('\0') != std::string::npos) return fail("NUL byte in the line");
        // The length counts a trailing carriage return but not the line feed. Recorder cuts its
        // header lines to the same limit, so a change here affects what it may write.
        if (raw.size() > kMaxScriptLine)
            return fail("line longer than " + std::to_string(kMaxScriptLine) + " bytes");
        // Works on a copy, because fail quotes raw and should show the line as it was read.
        std::string line = raw;
        // Scripts saved with CRLF line ends leave a carriage return here, which would otherwise
        // end up in the quoted rest of a line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A comment starts at a '#' that begins the line or follows a space.
        size_t hash = std::string::npos;
        // "tap a#b" keeps the name "a#b", while "tap a #b" is cut down to "tap a". Recorder::Host
        // refuses arguments that this rule would cut, so the two must agree.
        for (size_t k = 0; k < line.size(); ++k)
            if (line[k] == '#' && (k == 0 || line[k - 1] == ' ' || line[k - 1] == '\t')) {
                hash = k;
                break;
            }
        std::string body = hash == std::string::npos ? line : line.substr(0, hash);
        std::istringstream ls(body);
        std::string frameText, verb;
        if (!(ls >> frameText)) continue;  // blank or comment
        ScriptEvent ev;
        ev.line = lineNo;
        if (!ParseLong(frameText, ev.frame, 0, 1000000000)) return fail("bad frame number");
        if (!(ls >> verb)) return fail("missing event");
        std::vector<std::string> rest;
        std::string w;
        // The index at is where X stands: 0 for down and move, 2 for touch. Y must be the last
        // word, so extra words fail too. ev.x may already be set when Y fails, which does no harm
        // as the event is then dropped.
        auto coords = [&](size_t at) {
            return rest.size() == at + 2 && ParseCoordinate(rest[at], ev.x) &&
                   ParseCoordinate(rest[at + 1], ev.y);
        };
        // Handled before the line is split into words, because splitting would lose the spacing
        // inside the argument.
        if (verb == "host") {
            // The argument is the rest of the line, possibly empty or with spaces.
            if (!(ls >> ev.name >> ev.op)) return fail("host needs OBJECT OPERATION [ARGUMENT]");
            std::string tail;
            // When the line ends right after the operation, the stream is already at its end,
            // getline reads nothing and tail stays empty, which gives an empty argument. Otherwise
            // "5 host box open  two words " gives the argument "two words".
            std::getline(ls, tail);
            size_t s = tail.find_first_not_of(" \t");
            ev.arg = s == std::string::npos ? "" : tail.substr(s);
            while (!ev.arg.empty() && (ev.arg.back() == ' ' || ev.arg.back() == '\t')) ev.arg.pop_back();
            ev.kind = ScriptEvent::Host;
            out.push_back(ev);
            continue;
        }
        while (ls >> w) rest.push_back(w);
        if (verb == "down" || verb == "move") {
            if (!coords(0)) return fail("expected X Y (finite numbers within " + Bound() + ")");
            ev.kind = verb == "down" ? ScriptEvent::Down : ScriptEvent::Move;
        } else if (verb == "up") {
            if (!rest.empty()) return fail("up takes no values");
            ev.kind = ScriptEvent::Up;
        } else if (verb == "touch") {
            // The id range covers what Recorder hands out, which is 0 to 999999.
            long id = 0;
            if (rest.size() != 4 || !ParseLong(rest[0], id, 0, 1000000))
                return fail("expected touch ID down|move|up X Y");
            ev.touchId = id;
            if (rest[1] == "down")
                ev.kind = ScriptEvent::TouchDown;
            else if (rest[1] == "move")
                ev.kind = ScriptEvent::TouchMove;
            else if (rest[1] == "up")
                ev.kind = ScriptEvent::TouchUp;
            else
                return fail("expected down, move or up after the touch id");
            // The phase word was tested first, so a misspelt phase gets its own message instead of
            // one about coordinates.
            if (!coords(2)) return fail("expected X Y (finite numbers within " + Bound() + ")");
        } else if (verb == "key") {
            // The back key has no down or up and becomes an event kind of its own, so it is not in
            // the key table.
            if (rest.size() == 1 && rest[0] == "back") {
                ev.kind = ScriptEvent::Back;
            } else {
                KeyName k{};
                // The count is tested first: the later tests read rest[0] and rest[1], which exist
                // only when it holds.
                if (rest.size() != 2 || !FindName(kKeyNames, rest[0], k) || !ParseUpDown(rest[1], ev.pressed))
                    return fail(
                        "expected key back, or key NAME down|up (NAME: up down left right w a s d "
                        "space lshift rshift enter)");
                ev.kind = ScriptEvent::Key;
                ev.key = k.key;
            }
        } else if (verb == "pad") {
            long slot = 0;
            // The slot is checked before the form of the event, so an error about a button or axis
            // always concerns a valid slot.
            if (rest.empty() || !ParseLong(rest[0], slot, 0, eng::kPadSlots - 1))
                return fail("expected pad SLOT (0 or 1) button|axis|gone ...");
            ev.pad = static_cast<int>(slot);
            ButtonName b{};
            AxisName a{};
            if (rest.size() == 2 && rest[1] == "gone") {
                ev.kind = ScriptEvent::PadGone;
            } else if (rest.size() == 4 && rest[1] == "button") {
                if (!FindName(kButtonNames, rest[2], b) || !ParseUpDown(rest[3], ev.pressed))
                    return fail(
                        "expected pad SLOT button NAME down|up (NAME: a b dpup dpdown dpleft dpright)");
                ev.kind = ScriptEvent::PadButton;
                ev.button = b.button;
            } else if (rest.size() == 4 && rest[1] == "axis") {
                // The value is stored in ev.x, first held to the wide coordinate range and then to
                // the axis's own. So -0.5 is accepted for leftx but refused for trigger, which
                // runs from 0 to 1.
                if (!FindName(kAxisNames, rest[2], a) || !ParseCoordinate(rest[3], ev.x) || ev.x < -1 ||
                    ev.x > 1 || (a.axis == eng::PadAxis::RightTrigger && ev.x < 0))
                    return fail(
                        "expected pad SLOT axis leftx|lefty VALUE (-1..1) or axis trigger VALUE (0..1)");
                ev.kind = ScriptEvent::PadAxis;
                ev.axis = a.axis;
            } else {
                return fail(
                    "expected pad SLOT button NAME down|up, pad SLOT axis NAME VALUE or pad SLOT gone");
            }
        } else if (verb == "length") {
            double secs = 0;
            // Compared as double on purpose: the limit 0.1f widens to about 0.1000000015. Both a
            // typed "0.1" and the "0.100000001" that Recorder writes for a full-length frame are
            // below it and pass.
            if (rest.size() != 1 ||
                !eng::ParseReal(rest[0], 0, static_cast<double>(kMaxScriptFrameLength), secs))
                return fail("expected length SECONDS (0.." + FormatReal(kMaxScriptFrameLength) + ")");
            ev.kind = ScriptEvent::Length;
            ev.x = static_cast<float>(secs);
        } else if (verb == "size") {
            long w = 0, h = 0;
            // Uses the same bounds as --size, so a script cannot ask for a screen that the command
            // line would refuse.
            if (rest.size() != 2 || !ParseLong(rest[0], w, kMinScreenSide, kMaxScreenSide) ||
                !ParseLong(rest[1], h, kMinScreenSide, kMaxScreenSide))
                return fail("expected size W H (" + std::to_string(kMinScreenSide) + ".." +
                            std::to_string(kMaxScreenSide) + ")");
            ev.kind = ScriptEvent::Size;
            ev.width = static_cast<int>(w), ev.height = static_cast<int>(h);
        } else if (verb == "quit") {
            if (!rest.empty()) return fail("quit takes no values");
            ev.kind = ScriptEvent::Quit;
        } else if (verb == "tap") {
            // The name is a single word, so a name with a space cannot be written in a script.
            if (rest.size() != 1) return fail("expected tap NAME");
            ev.kind = ScriptEvent::Tap;
            ev.name = rest[0];
        } else {
            return fail("unknown event '" + verb + "'");
        }
        // Reached only by lines that passed their checks; host lines were added above and skipped
        // this point.
        out.push_back(ev);
    }
    return out;
}

const std::vector<std::string>& RecordingOptionKeys() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // ParseRecordingHeader puts "--" before each key and adds a value, so an entry must be an
    // option that ParseCommandLine knows and that takes a value.
    static const std::vector<std::string> keys = {"seed",      "now",         "size",        "scene",
                                                  "host",      "ads",         "ads-seconds", "host-language",
                                                  "host-user", "enemy-number"};
    return keys;
}

// Reads from the top and stops at the first event, at an overlong line or at the end. A repeated
// version or data line replaces the earlier one, while options and stored values pile up in file
// order.
RecordingHeader ParseRecordingHeader(const std::string& text) {
    RecordingHeader h;
    const auto& keys = RecordingOptionKeys();
    std::istringstream in(text.substr(0, std::min(text.size(), kMaxScriptBytes)));
    std::string line;
    // The header is the comment lines before the first event; each "# KEY VALUE" (the value is the
    // rest of the line) names one thing about the run.
    while (std::getline(in, line) && line.size() <= kMaxScriptLine) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        // Comments further down, after an event, are thus never taken for header lines. A line
        // with "#" but no space after it ends the header too.
        if (line.rfind("# ", 0) != 0) break;
        // In "# seed 5" the key starts at index 2 and the next space is at 6, so the key is "seed"
        // and the value "5". A comment of one word has no second space and is skipped.
        const size_t sp = line.find(' ', 2);
        if (sp == std::string::npos) continue;
        const std::string key = line.substr(2, sp - 2), value = line.substr(sp + 1);
        if (key == "version") {
            h.version = value;
        } else if (key == "data") {
            h.fresh = value == "fresh";
        } else if (key == "stored") {
            // KEY int N, or KEY text TEXT (the rest of the line); a malformed one is left out.
            std::istringstream ws(value);
            RecordingHeader::Stored st;
            std::string type;
            if (!(ws >> st.key >> type) || st.key.size() > 200) continue;
            // Finds where the type word ends, so that the rest keeps its spaces. For "best int 12"
            // the search starts at 4, finds "int" at 5, and at becomes 8; the rest from 9 is "12".
            // Starting after the key matters when the key contains the type word, as in "int int
            // 3".
            const size_t at = value.find(type, st.key.size()) + type.size();
            std::string rest = at < value.size() ? value.substr(at + 1) : "";
            long n = 0;
            // The range check keeps the cast to int32_t exact. An "int" whose number fails falls
            // through to the last branch and is left out.
            if (type == "int" && ParseLong(rest, n, INT32_MIN, INT32_MAX)) {
                st.number = static_cast<int32_t>(n);
            } else if (type == "text") {
                st.isText = true;
                st.text = rest;
            } else {
                continue;
            }
            h.stored.push_back(std::move(st));
        } else if (std::find(keys.begin(), keys.end(), key) != keys.end())
            h.options.insert(h.options.end(), {"--" + key, value});
    }
    return h;
}
