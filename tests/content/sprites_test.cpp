// The game's own sprites reach the engine's atlas: each has its own region with pixels in it, and
// registering again (a second RegisterAll) adds nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/sprites.h"
#include "engine/headless/runner.h"
#include "platform/ui_sprites.h"

using namespace eng;

TEST(ContentSprites, EachHasItsOwnRegionWithPixels) {
  eng::HeadlessRunner runner;  // the atlas belongs to the engine
  content::RegisterSprites();
  content::RegisterSprites();
  const SpriteAtlas& a = Sprites::atlas();
  content::RegisterSprites();  // after the atlas is built: quietly nothing
  const std::vector<std::string> names = Sprites::Names();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  for (const char* n : {"coin", "gift", "lock", "icon_sound_on", "icon_sound_off"}) {
    SCOPED_TRACE(n);
    const Sprite* s = Sprites::Get(n);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->size, Vec2(128.0f));
    const int x0 = static_cast<int>(s->uvMin.x * a.width + 0.5f);
    const int y0 = static_cast<int>(s->uvMin.y * a.height + 0.5f);
    for (const Sprite& o : a.sprites) {
      if (o.name == n) continue;
      const bool apart = o.uvMax.x <= s->uvMin.x || s->uvMax.x <= o.uvMin.x ||
                         o.uvMax.y <= s->uvMin.y || s->uvMax.y <= o.uvMin.y;
      EXPECT_TRUE(apart) << o.name;
    }
    int opaque = 0;
    for (int y = y0; y < y0 + 128; ++y)
      for (int x = x0; x < x0 + 128; ++x)
        opaque += a.rgba[(static_cast<size_t>(y) * a.width + x) * 4 + 3] > 200;
    EXPECT_GT(opaque, 128 * 128 / 20);
  }
  // The coin carries its own gold; the lock is white, for tinting.
  const Sprite* coin = Sprites::Get("coin");
  const size_t centre = (static_cast<size_t>(coin->uvMin.y * a.height + 64.5f) * a.width +
                         static_cast<size_t>(coin->uvMin.x * a.width + 64.5f)) *
                        4;
  EXPECT_GT(a.rgba[centre], a.rgba[centre + 2] + 60);
}
