/*
 * Each wait function only fills in a WaitState; co_await then moves it into the current
 * TaskContext along with the coroutine handle to resume.
 */
#include "platform/Task.h"

namespace eng {

// Returned by reference so callers can assign it; it starts null and must point at a context
// before a coroutine awaits one of these waits.
TaskContext*& CurrentTaskContext() {
    static TaskContext* ctx = nullptr;
    return ctx;
}

WaitAwaiter WaitForSeconds(double seconds) {
    WaitState w;
    w.kind = WaitKind::GameSeconds;
    w.until = seconds;  // relative; made absolute by the scheduler
    return {std::move(w)};
}
WaitAwaiter WaitForSecondsRealtime(double seconds) {
    WaitState w;
    w.kind = WaitKind::RealSeconds;
    w.until = seconds;
    return {std::move(w)};
}
WaitAwaiter WaitForEndOfFrame() {
    WaitState w;
    w.kind = WaitKind::EndOfFrame;
    return {std::move(w)};
}
WaitAwaiter NextFrame() {
    WaitState w;
    w.kind = WaitKind::NextFrame;
    return {std::move(w)};
}
WaitAwaiter WaitUntil(std::function<bool()> cond) {
    WaitState w;
    w.kind = WaitKind::Until;
    // The condition outlives this call inside the state, so anything it captures by reference must
    // last as long as the wait.
    w.cond = std::move(cond);
    return {std::move(w)};
}
WaitAwaiter WaitWhile(std::function<bool()> cond) {
    WaitState w;
    w.kind = WaitKind::While;
    w.cond = std::move(cond);
    return {std::move(w)};
}

}  // namespace eng
