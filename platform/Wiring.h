#pragma once
// Scene wiring that a component cannot work without is checked where the component starts. A
// missing reference is a fault of the scene's set-up, not a state of the game: it is reported at
// once, naming the component, its object and the field, and the process stops. Only a reference
// that may be missing in a working scene (an optional effect, an object that can die first) keeps
// a silent check at its use.
#include "platform/Object.h"

namespace eng {

[[noreturn]] void WiringFault(const Component& owner, const char* field);

template <class T>
void RequireWired(const Component& owner, const T& reference, const char* field) {
    if (!reference) WiringFault(owner, field);
}

}  // namespace eng

// Checks that a field of the calling component is set, naming the field in the report.
#define REQUIRE_WIRED(field) ::eng::RequireWired(*this, field, #field)
