/*
 * Hands the engine the builders of the game's templates and scenes, after its sprites and sounds.
 * Templates are keyed by resource path, with one path per number in the numbered families, and
 * scenes by index. BuildScene0 loads several of these paths, so they must be registered before it
 * runs.
 */
#include "content/register.h"

#include "audio/sound_templates.h"
#include "content/character.h"
#include "content/effects.h"
#include "content/environment.h"
#include "content/lift.h"
#include "content/paths.h"
#include "content/scene0.h"
#include "content/shaft.h"
#include "content/shell_sprites.h"
#include "content/shop_page.h"
#include "content/side_scenes.h"
#include "content/sprites.h"
#include "content/tuning.h"
#include "platform/engine.h"

using namespace eng;

namespace content {

void RegisterAll() {
  RegisterSprites();
  RegisterShellSprites();
  RegisterSoundTemplates();
  // The lambda copies v, because the loop variable is gone once the loop ends. Numbers stop at
  // kShaftVariants - 1, the limit BuildShaft clamps to.
  for (int v = 0; v < kShaftVariants; ++v)
    Resources::Register(Paths::Numbered(Paths::ShaftPrefix, v),
                        [v](GameObject& root) { BuildShaft(root, v); });
  Resources::Register(Paths::Worker, BuildWorker);
  // The last number is included here: a count of 4 would register 0 to 4, the range the
  // Environment preference allows.
  for (int e = 0; e <= tuning::kEnvironmentCount; ++e)
    Resources::Register(Paths::Numbered(Paths::EnvironmentPrefix, e),
                        [e](GameObject& root) { BuildEnvironment(root, e); });
  // Axes, bags and lifts count from 1 to their table's size, which BuildScene0 also gives the
  // upgrade controller as the maximum.
  for (int n = 1; n <= static_cast<int>(tuning::Axes().size()); ++n)
    Resources::Register(Paths::Numbered(Paths::AxePrefix, n),
                        [n](GameObject& root) { BuildAxe(root, n); });
  for (int n = 1; n <= static_cast<int>(tuning::Bags().size()); ++n)
    Resources::Register(Paths::Numbered(Paths::BagPrefix, n),
                        [n](GameObject& root) { BuildBag(root, n); });
  for (int n = 1; n <= static_cast<int>(tuning::Lifts().size()); ++n) {
    Resources::Register(Paths::Numbered(Paths::LiftPrefix, n),
                        [n](GameObject& root) { BuildLiftBody(root, n); });
    Resources::Register(Paths::Numbered(Paths::LiftShowcasePrefix, n),
                        [n](GameObject& root) { BuildLiftShowcase(root, n); });
  }
  Resources::Register(Paths::Sparks, BuildSparks);
  Resources::Register(Paths::GoldBurst, BuildGoldBurst);
  Resources::Register(Paths::PointPopUp, BuildPointPopUp);
  Resources::Register(Paths::SoldPopUp, BuildSoldPopUp);
  Resources::Register(Paths::PurchasePage, BuildShopPage);

  SceneManager::Register(0, BuildScene0);
  SceneManager::Register(1, BuildWorkshopScene);
  SceneManager::Register(2, BuildShowcaseScene);
}

}  // namespace content
