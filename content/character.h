// The miners: the character model shared by the player's miner and the workers (limbs that the
// character controller's poses turn, a helmet with a lamp), the axe and bag item templates, the
// worker template and the player's body.
#pragma once

#include "platform/engine.h"

class VirtualJoystick;
class GoldLoaderView;

namespace content {

enum class Outfit { Player, Worker };

struct CharacterRig {
  eng::GameObject* model = nullptr;      // Animator, AnimatorRig, CharacterView, AnimationEvents
  eng::GameObject* axeHolder = nullptr;  // in the right hand: the axe hangs here
  eng::GameObject* bagHolder = nullptr;  // on the back: the bag hangs here
};

// The model under `body`, facing +z with its feet at the body's origin.
CharacterRig BuildCharacterModel(eng::Transform& body, Outfit outfit);

// Item templates: the root carries the ToolView (gold per strike) or the BagView (capacity) and
// the look of that level. Levels count from 1.
void BuildAxe(eng::GameObject& root, int level);
void BuildBag(eng::GameObject& root, int level);

// The worker miner template: on Layers::CharacterPassThrough, moved by its transform (no body), its
// own axe and bag.
void BuildWorker(eng::GameObject& root);

// The player's miner at `position`: rigid body and capsule on Layers::Character, climbing, steering
// and digging, the saved axe and bag. `joystick` and `gauge` may be empty.
eng::GameObject& BuildPlayer(eng::Transform* parent, const eng::Vec3& position,
                             VirtualJoystick* joystick, GoldLoaderView* gauge);

}  // namespace content
