/*
 * Asks the world for its object's delayed removal as soon as onCreate runs.
 */
#include "platform/core/RemoveAfter.h"

#include "platform/core/World.h"

namespace engine {

void RemoveAfter::describe(Describe<RemoveAfter>& d) { d.field("seconds", &RemoveAfter::seconds); }

void RemoveAfter::onCreate() { world().remove(object(), seconds); }

}  // namespace engine
