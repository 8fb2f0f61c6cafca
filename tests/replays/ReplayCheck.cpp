// Replays one recording of tests/replays headless on a fresh data folder and checks its end
// against the recording's .expect file (README, "tests/replays"):
//   replay_check GAME RECORDING EXPECT WORKDIR
// GAME is the command that starts the game (a cross-built game's begins with its emulator).
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Parse.h"
#include "platform/Settings.h"

namespace {

// A value as the trace writes it: a number or a boolean as it is, anything else a JSON text.
std::string JsonValue(const std::string& v) {
    // Only the success of the parse matters, as d is not used. The number keeps the spelling of
    // the .expect file, so 5.0 there does not match a 5 in the trace.
    double d = 0;
    if (v == "true" || v == "false" || eng::ParseReal(v, -1e300, 1e300, d)) return v;
    std::string out(1, '"');
    return out.append(eng::Log::JsonEscape(v)).append(1, '"');
}

std::string Quoted(const std::string& s) {
    std::string out(1, '\'');
    return out.append(s).append(1, '\'');
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 means the check could not be made, 1 that an expectation failed.
    if (argc != 5) {
        std::cerr << "usage: replay_check GAME RECORDING EXPECT WORKDIR\n";
        return 2;
    }
    const std::string game = argv[1], recording = argv[2], expectFile = argv[3];
    const std::filesystem::path work = argv[4];
    std::error_code ec;
    // Everything in WORKDIR is deleted first, so that no settings or trace of an earlier run can
    // satisfy an expectation. It must be a folder with nothing to keep.
    std::filesystem::remove_all(work, ec);
    std::filesystem::create_directories(work / "data", ec);
    const std::string trace = (work / "trace.jsonl").string(), out = (work / "out.txt").string();
    // GAME goes in unquoted so that the shell splits it into words, as an emulator followed by the
    // game needs. The paths are quoted to stay one word each.
    const std::string command = game + " --headless --replay " + Quoted(recording) + " --data-dir " +
                                Quoted((work / "data").string()) + " --trace " + Quoted(trace) + " >" +
                                Quoted(out) + " 2>&1";
    const int st = std::system(command.c_str());
    // -1 stands for a command that did not exit normally. A status line takes only 0 to 255, so it
    // can never match.
    const int status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;

    std::vector<std::string> traceLines;
    {
        // A trace that was not written reads as no lines, which meets only expectations of 0.
        std::ifstream t(trace);
        for (std::string line; std::getline(t, line);) traceLines.push_back(line);
    }
    // Opened after the command has returned, so the entries are those the finished run left
    // behind.
    eng::Settings stored((work / "data" / "settings.db").string());

    std::ifstream expect(expectFile);
    if (!expect) {
        std::cerr << "replay_check: cannot read " << expectFile << "\n";
        return 2;
    }
    // Without a status line the game is expected to exit with 0. lineNo counts blank and comment
    // lines too, so messages point at the real line.
    int failures = 0, wantStatus = 0, lineNo = 0;
    // A failure is counted and the loop goes on, so one run reports every mismatch.
    auto fail = [&](const std::string& what) {
        std::cerr << expectFile << ":" << lineNo << ": " << what << "\n";
        ++failures;
    };
    for (std::string line; std::getline(expect, line);) {
        ++lineNo;
        // A # starts a comment anywhere in the line, so no expected value can contain one.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb)) continue;
        if (verb == "status") {
            long n = 0;
            std::string v;
            if (!(words >> v) || !eng::ParseInteger(v, 0, 255, n)) {
                fail("expected status N");
                continue;
            }
            wantStatus = static_cast<int>(n);
        } else if (verb == "stored") {
            std::string key, want;
            if (!(words >> key)) {
                fail("expected stored KEY VALUE");
                continue;
            }
            // The value is the rest of the line, inner spaces included. With nothing after the key
            // it is the empty text.
            std::getline(words >> std::ws, want);
            while (!want.empty() && (want.back() == ' ' || want.back() == '\t')) want.pop_back();
            // This text can be expected as well: "stored KEY (not stored)" passes when the key is
            // absent.
            std::string got = "(not stored)";
            for (const auto& e : stored.Entries())
                if (e.key == key) got = e.isText ? e.text : std::to_string(e.number);
            if (got != want) fail("stored " + key + " is " + got + ", expected " + want);
        } else if (verb == "trace") {
            std::string countText, field;
            long count = 0;
            if (!(words >> countText) || !eng::ParseInteger(countText, 0, 1000000000, count)) {
                fail("expected trace N FIELD=VALUE ...");
                continue;
            }
            std::vector<std::string> parts;
            bool ok = true;
            // Fields are split at white space, so a value cannot contain any.
            while (words >> field) {
                // Only the first equals sign separates, so a=b=c is field a with the value b=c.
                const size_t eq = field.find('=');
                if (eq == std::string::npos || eq == 0) {
                    ok = false;
                    break;
                }
                // Builds the text to look for in a trace line: level=3 becomes "level":3 and
                // name=Duel becomes "name":"Duel".
                std::string part(1, '"');
                part.append(eng::Log::JsonEscape(field.substr(0, eq))).append("\":");
                parts.push_back(part.append(JsonValue(field.substr(eq + 1))));
            }
            if (!ok || parts.empty()) {
                fail("expected trace N FIELD=VALUE ...");
                continue;
            }
            long n = 0;
            // Counts the lines that hold all the parts, in any order. The count must match
            // exactly, so "trace 0" states that no such line exists.
            for (const std::string& t : traceLines) {
                bool all = true;
                // A field is followed by the next one or the line's end, so a prefix never matches.
                for (const std::string& p : parts)
                    all =
                        all && (t.find(p + ",") != std::string::npos || t.find(p + "}") != std::string::npos);
                n += all;
            }
            if (n != count)
                fail("trace has " + std::to_string(n) + " lines with " +
                     line.substr(line.find(countText) + countText.size()) + ", expected " +
                     std::to_string(count));
        } else {
            fail("unknown expectation '" + verb + "'");
        }
    }
    // Compared after the loop because the status line may stand anywhere in the file. The game's
    // own output is shown only on this mismatch.
    if (status != wantStatus) {
        std::cerr << "replay_check: the replay exited " << status << ", expected " << wantStatus << "\n";
        std::ifstream o(out);
        std::cerr << o.rdbuf();
        ++failures;
    }
    if (failures == 0) std::cout << "replay_check: " << recording << ": as expected\n";
    return failures == 0 ? 0 : 1;
}
