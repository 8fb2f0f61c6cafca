#pragma once
// Writes a run as an input script (--record): a header of comment lines saying what the run was
// made with, then every input event on the frame it was handled, and each frame's real length
// when frames have one. Lines are kept in memory and written a few whole frames at a time (every
// couple of seconds and at the end), so recording costs a frame nothing noticeable and a crash
// loses at most the last unwritten seconds, never half a line.
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Input.h"

class Recorder {
public:
    static constexpr double kFlushSeconds = 2;

    Recorder() = default;
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Creates (or empties) the file; false with error saying why. Nothing is recorded then.
    bool Open(const std::string& path, std::string& error);
    bool recording() const { return file_ != nullptr; }

    // "# KEY VALUE" lines, written before any event; "# TEXT" for a free comment (key empty).
    void Header(const std::string& key, const std::string& value);
    // The frame that the following events belong to.
    void SetFrame(long frame) { frame_ = frame; }
    void Input(const eng::InputRecord& r);
    void Host(const std::string& object, const std::string& op, const std::string& arg);
    void Tap(const std::string& name);
    void Length(float seconds);
    void Size(int w, int h);
    void Quit();
    // Ends a frame: writes what is kept once kFlushSeconds have passed since the last write.
    void EndFrame(double nowSeconds) {
        if (file_) EndRecordedFrame(nowSeconds);
    }
    // Writes everything kept. A write that fails says so once (on standard error and in the log)
    // and the run goes on without recording.
    void Flush();
    void Close();

private:
    void EndRecordedFrame(double nowSeconds);
    void Event(const std::string& text);
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string buffer_;
    long frame_ = 0;
    double lastFlush_ = -1;
    // A window's finger ids are large and arbitrary: scripts get small ones, in order of arrival.
    std::map<long, long> touchIds_;
    long nextTouchId_ = 0;
    // Several pointer moves within a frame leave only the last one's point.
    size_t lastMoveAt_ = std::string::npos;
    long lastMoveFrame_ = -1;
};
