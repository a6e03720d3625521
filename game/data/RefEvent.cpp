#include "game/data/RefEvent.h"

namespace bb {

// Out of line so the class has one home for its vtable.
RefEvent::~RefEvent() = default;

}  // namespace bb
