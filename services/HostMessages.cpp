/*
 * Registers each entry of kHostMessages with the engine as an allowed message.
 */
#include "services/HostMessages.h"

#include "platform/Engine.h"

void AllowHostMessages(eng::Engine& engine) {
    for (const HostMessage& m : kHostMessages) engine.AllowMessage(m.object, m.op);
}
