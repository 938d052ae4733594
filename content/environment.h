// The environment templates ("Prefabs/Environments/Environment<n>"): far backdrops around the
// mine in the palette of a season, each with its EnvironmentView at the root.
#pragma once

#include "platform/engine.h"

namespace content {

void BuildEnvironment(eng::GameObject& root, int index);

}  // namespace content
