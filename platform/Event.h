#pragma once
// Class-wide events without arguments. Listeners are called in the order they subscribed; a
// listener may unsubscribe itself or others during the call.
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Event {
public:
    // A listener is identified by its owner and a name, like a method bound to an instance, so
    // that the same pair is removed again with Remove.
    void Add(const void* owner, const std::string& name, std::function<void()> fn) {
        listeners_.push_back({owner, name, std::move(fn), true});
    }
    void Remove(const void* owner, const std::string& name) {
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
            if (it->alive && it->owner == owner && it->name == name) {
                it->alive = false;
                break;
            }
        if (depth_ == 0) Compact();
    }
    void Invoke() {
        ++depth_;
        // Listeners added during the call are not called in it.
        size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i)
            if (listeners_[i].alive) {
                auto fn = listeners_[i].fn;  // the vector may grow while it runs
                fn();
            }
        if (--depth_ == 0) Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& l : listeners_) n += l.alive;
        return n;
    }
    void Clear() {
        for (auto& l : listeners_) l.alive = false;
        if (depth_ == 0) Compact();
    }

private:
    struct Listener {
        const void* owner;
        std::string name;
        std::function<void()> fn;
        bool alive;
    };
    void Compact() {
        std::erase_if(listeners_, [](const Listener& l) { return !l.alive; });
    }
    std::vector<Listener> listeners_;
    int depth_ = 0;
};

}  // namespace eng
