/*
 * Writes a run as lines that ParseInputScript can read back. Calls turn input into text led by the
 * current frame number and collect it in buffer_, and Flush moves that to the file. An open file_
 * is the switch for all of it: while it is null, calls add nothing. Open comes first, then the
 * header lines, then SetFrame before the events of each frame. Values are clamped to the reader's
 * limits, and words it could not read back are left out.
 */
#include "app/Recorder.h"

#include <algorithm>
#include <cmath>

#include "app/CommandLine.h"
#include "platform/Log.h"

namespace {

// A float written so that reading it back gives the same float.
std::string Exact(double v) {
    // Nine significant digits are enough to restore any float: 0.1f becomes "0.100000001".
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

std::string Coordinate(float v) {
    // A pointer dragged far outside the window still makes a line the script reader takes.
    const double c =
        std::isfinite(v) ? std::clamp<double>(v, -kMaxScriptCoordinate, kMaxScriptCoordinate) : 0;
    return Exact(static_cast<float>(c));
}

// A word a script line can hold as it is: no space, no comment start, printable.
bool Word(const std::string& s) {
    if (s.empty() || s.front() == '#') return false;
    for (unsigned char c : s)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

Recorder::~Recorder() {
    Close();
}

bool Recorder::Open(const std::string& path, std::string& error) {
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot write the recording " + path;
        return false;
    }
    // Unbuffered: each flush is one write of whole lines, so a crash never leaves half of one.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    path_ = path;
    return true;
}

void Recorder::Header(const std::string& key, const std::string& value) {
    if (!file_) return;
    std::string line = "# " + (key.empty() ? value : key + " " + value);
    // A line break inside a value would otherwise end the comment and leave the rest to be read as
    // an event.
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    if (line.size() > kMaxScriptLine) line.resize(kMaxScriptLine);
    buffer_ += line + "\n";
}

void Recorder::Event(const std::string& text) {
    if (!file_) return;
    // Any new line ends the run of moves, so a later move cannot cut it away.
    lastMoveAt_ = std::string::npos;
    buffer_ += std::to_string(frame_) + " " + text + "\n";
}

void Recorder::Input(const eng::InputRecord& r) {
    if (!file_) return;
    const std::string at = Coordinate(r.position.x) + " " + Coordinate(r.position.y);
    switch (r.kind) {
        case eng::InputRecord::Move:
            // Only a frame's last point counts: a move right after a move takes its place.
            if (lastMoveAt_ != std::string::npos && lastMoveFrame_ == frame_) buffer_.resize(lastMoveAt_);
            {
                // The offset is taken before Event appends and stored after it, because Event
                // clears lastMoveAt_.
                const size_t at0 = buffer_.size();
                Event("move " + at);
                lastMoveAt_ = at0;
                lastMoveFrame_ = frame_;
            }
            break;
        case eng::InputRecord::Down:
            Event("down " + at);
            break;
        case eng::InputRecord::Up:
            Event("up");
            break;
        case eng::InputRecord::Back:
            Event("key back");
            break;
        case eng::InputRecord::Touch: {
            // A known finger keeps its number. New numbers wrap after 999999, inside the reader's
            // range.
            auto [it, fresh] = touchIds_.try_emplace(r.touchId, nextTouchId_);
            if (fresh) nextTouchId_ = (nextTouchId_ + 1) % 1000000;
            const char* phase = r.phase == eng::TouchPhase::Began   ? "down"
                                : r.phase == eng::TouchPhase::Ended ? "up"
                                                                    : "move";
            Event("touch " + std::to_string(it->second) + " " + phase + " " + at);
            // Erased only after its number was written; the same finger id gets a new number next
            // time.
            if (r.phase == eng::TouchPhase::Ended) touchIds_.erase(it);
            break;
        }
    }
}

void Recorder::Host(const std::string& object, const std::string& op, const std::string& arg) {
    if (!file_) return;
    bool plain = Word(object) && Word(op) && arg.size() < kMaxScriptLine / 2;
    // The argument is the rest of the line: no line break, no comment start, no space at its ends.
    for (size_t i = 0; plain && i < arg.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(arg[i]);
        plain = c >= 0x20 && c != 0x7f && !(c == '#' && (i == 0 || arg[i - 1] == ' ' || arg[i - 1] == '\t'));
    }
    // Tabs were already refused above, so only spaces are left to test at the ends.
    plain = plain && (arg.empty() || (arg.front() != ' ' && arg.back() != ' '));
    if (!plain) {
        eng::Log::Line("recording: a host message a script line cannot hold is left out (" +
                       object.substr(0, 40) + ")");
        buffer_ += "# " + std::to_string(frame_) + " host message left out\n";
        // Keeps a later move on this frame from cutting away the comment just added.
        lastMoveAt_ = std::string::npos;
        return;
    }
    Event("host " + object + " " + op + (arg.empty() ? "" : " " + arg));
}

void Recorder::Tap(const std::string& name) {
    if (Word(name)) Event("tap " + name);
}

void Recorder::Length(float seconds) {
    // A frame of 0.25 s is written as 0.1f, the longest the reader accepts.
    Event("length " + Exact(std::clamp<float>(seconds, 0, kMaxScriptFrameLength)));
}

void Recorder::Size(int w, int h) {
    // A side of 0 is written as 16.
    Event("size " + std::to_string(std::clamp<long>(w, kMinScreenSide, kMaxScreenSide)) + " " +
          std::to_string(std::clamp<long>(h, kMinScreenSide, kMaxScreenSide)));
}

void Recorder::Quit() {
    Event("quit");
}

void Recorder::EndRecordedFrame(double nowSeconds) {
    // A negative lastFlush_ means no frame has ended yet, so the interval starts at the first one.
    if (lastFlush_ < 0) lastFlush_ = nowSeconds;
    if (nowSeconds - lastFlush_ >= kFlushSeconds) {
        Flush();
        lastFlush_ = nowSeconds;
    }
}

void Recorder::Flush() {
    if (!file_ || buffer_.empty()) return;
    const bool ok = std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size();
    buffer_.clear();
    // Offsets into the emptied buffer are void, so the next move starts a new line.
    lastMoveAt_ = std::string::npos;
    if (!ok) {
        eng::Log::Warn("cannot write the recording " + path_ + " any more; the run goes on unrecorded");
        std::fclose(file_);
        // With file_ null, later calls do nothing and the warning is not repeated.
        file_ = nullptr;
    }
}

void Recorder::Close() {
    Flush();
    // Tested after Flush, which closes the file itself when a write fails.
    if (file_) std::fclose(file_);
    file_ = nullptr;
}
