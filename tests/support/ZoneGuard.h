#pragma once
// A time zone of the process for one test.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

// Switches the process time zone for one test and puts the old one back.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* tz) {
        const char* old = std::getenv("TZ");
        if (old) old_ = old;
        Set(tz);
    }
    ~ZoneGuard() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void Set(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    std::optional<std::string> old_;
};
