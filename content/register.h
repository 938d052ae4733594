// Registers the game's content with the engine: scenes 0, 1 and 2 and every template under its
// resource path. Call once at start-up, before the first scene is loaded; calling it again
// replaces the registrations with identical ones.
#pragma once

namespace content {

void RegisterAll();

}  // namespace content
