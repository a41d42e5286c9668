/*
 * Waits on the world's own awaiter, and asks for no world instance once shutdown has begun.
 */
#include "framework/ecs/Systems.h"

#include "framework/ecs/EcsWorld.h"

namespace wf {

AsyncTask<> Systems::AllSystemsInitialization() {
    EcsWorld* world = EcsWorld::IsShuttingDown() ? nullptr : EcsWorld::Instance();
    if (!world) {
        co_return;
    }
    co_await world->AllSystemsInitializationAwaiter();
}

} // namespace wf
