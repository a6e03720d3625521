#pragma once

#include "engine/base/Ref.h"

namespace bb {

// Common base of what a stage plays; today only battles derive from it.
class RefEvent : public Ref {
public:
    ~RefEvent() override;
};

}  // namespace bb
