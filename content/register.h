// Registers the game's content with the engine: its sprites, scenes 0, 1 and 2 and every template
// under its resource path. Call once at start-up, before the first scene is loaded and before
// anything looks a sprite up; calling it again replaces the registrations with identical ones.
#pragma once

namespace content {

void RegisterAll();

}  // namespace content
