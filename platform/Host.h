#pragma once
// The bridge to the host activity: the game calls it by method name with no argument or one
// string; answers come back later as messages to named scene objects, delivered between frames.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Engine;

class HostBridge {
public:
    virtual ~HostBridge() = default;
    // arg empty-optional means the call takes no argument.
    virtual void Call(const std::string& method, const std::optional<std::string>& arg) = 0;
    virtual const char* name() const = 0;
    // Whether calls reach a real host at all (false off the device).
    virtual bool connected() const { return true; }
    // Called by the engine at the start of every frame, before the queued messages are
    // delivered: a host that answers later posts its due answers here.
    virtual void BeginFrame(Engine&) {}
    // True while the host covers the game with a full-screen activity of its own (an ad, the
    // achievements list): the engine then runs no game time, no game code and no game input,
    // only the host's own controls.
    virtual bool holdsGame() const { return false; }
    void Call(const std::string& method) { Call(method, std::nullopt); }
    void Call(const std::string& method, const std::string& arg) {
        Call(method, std::optional<std::string>(arg));
    }
};

// Off the device: nothing is sent.
class NoHost : public HostBridge {
public:
    void Call(const std::string&, const std::optional<std::string>&) override {}
    const char* name() const override { return "none"; }
    bool connected() const override { return false; }
};

// Records every call, for tests; answers are posted by the test through the engine.
class RecordingHost : public HostBridge {
public:
    struct Record {
        std::string method;
        std::optional<std::string> arg;
    };
    std::vector<Record> calls;
    void Call(const std::string& method, const std::optional<std::string>& arg) override {
        calls.push_back({method, arg});
    }
    const char* name() const override { return "recording"; }
    size_t Count(const std::string& method) const {
        size_t n = 0;
        for (auto& c : calls) n += c.method == method;
        return n;
    }
};

// "none" and "recording"; the desktop host lives outside the engine (host/) and the app makes it.
std::unique_ptr<HostBridge> CreateHost(const std::string& kind);

}  // namespace eng
