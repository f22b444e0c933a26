#pragma once

#include "scene/Entity.h"

namespace Zorvik {

class OpenALContext;

/// The ears of a context: they face the entity's +Y, with +Z up.
///
/// Place and velocity are sent whenever the transform changes, and only then. So a listener that was never moved
/// keeps OpenAL's own default, and faces -Z with +Y up.
class OpenALListener final : public Entity, public zObserver {
public:
    explicit OpenALListener(OpenALContext& context);

private:
    void update(const void* entity, UpdateType change);

    WeakPtr<OpenALContext> context;
};

} // namespace Zorvik
