#pragma once
// Timed sequences as C++20 coroutines. A component starts one with StartCoroutine; the engine
// resumes it when what it waits for has happened, and destroys it with its object.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace eng {

struct WebResult;

enum class WaitKind { None, GameSeconds, RealSeconds, EndOfFrame, NextFrame, Until, While, Web };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;  // game or real time at which the wait ends
    std::function<bool()> cond;
    std::shared_ptr<WebResult> web;
};

// What the scheduler knows of one running sequence: what it waits for and which coroutine frame
// (the sequence itself or a sequence it awaits) to resume.
struct TaskContext {
    WaitState wait;
    std::coroutine_handle<> resume;
};
TaskContext*& CurrentTaskContext();

class Task {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto c = h.promise().continuation) return c;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    ~Task() {
        if (h_) h_.destroy();
    }
    Handle handle() const { return h_; }
    bool done() const { return !h_ || h_.done(); }

    // Awaiting a Task runs it as a nested sequence, right away.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        h_.promise().continuation = parent;
        return h_;
    }
    void await_resume() noexcept {}

private:
    Handle h_;
};

struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) noexcept {
        TaskContext* ctx = CurrentTaskContext();
        ctx->wait = std::move(state);
        ctx->resume = h;
    }
    void await_resume() const noexcept {}
};

// Awaitables.
WaitAwaiter WaitForSeconds(double seconds);          // game time: stands still while the rate is 0
WaitAwaiter WaitForSecondsRealtime(double seconds);  // real time: goes on while paused
WaitAwaiter WaitForEndOfFrame();                     // after this frame's updates and drawing
WaitAwaiter NextFrame();                             // the next frame's update
WaitAwaiter WaitUntil(std::function<bool()> cond);   // checked once a frame
WaitAwaiter WaitWhile(std::function<bool()> cond);

}  // namespace eng
