/*
 * Reports a missing scene reference by component type, object name and field in one log line, then
 * aborts the process.
 */
#include "platform/Wiring.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Log.h"

namespace eng {

namespace {
std::string TypeName(const Component& c) {
    const char* raw = typeid(c).name();
    int status = 0;
    // The demangled buffer is malloc'd, so it is released with free, after the returned string has
    // copied it; if demangling fails, the raw name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : raw;
}
}  // namespace

void WiringFault(const Component& owner, const char* field) {
    const Object& o = owner.object();
    std::string line = "Wiring: " + TypeName(owner) + " on \"" + o.name + "\" has no " + field +
                       " (the scene that builds it must set it)";
    Log::SetQuiet(false);  // a fault is always told
    Log::Warn(line);
    Log::CloseTrace();
    std::abort();
}

}  // namespace eng
