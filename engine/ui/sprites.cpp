// The sprite atlas: packing painted sprites, the built-in shapes (drawn from signed distances so
// every edge is anti-aliased), the registry by name and PNG output.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <set>
#include <thread>

#include "engine/runtime/context.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/ui_paint.h"
#include "platform/ui_sprites.h"

namespace eng {

// ---- atlas ------------------------------------------------------------------------------------

const Sprite* SpriteAtlas::Find(std::string_view name) const {
  // The first match is returned, as a pointer into the sprites vector; it holds as long as that
  // vector is not changed.
  for (const Sprite& s : sprites)
    if (s.name == name) return &s;
  return nullptr;
}

bool SpriteAtlas::WritePng(const std::string& path) const {
  if (width <= 0 || height <= 0) return false;
  // Rows are stored bottom first; a picture runs top to bottom.
  Picture pic{width, height, 4, std::vector<uint8_t>(rgba.size())};
  size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(rgba.begin() + static_cast<long>(row * y), row,
                pic.pixels.begin() + static_cast<long>(row * (height - 1 - y)));
  std::vector<uint8_t> png = EncodeToPNG(pic);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // An empty encoding and a failed open or write all come back as false.
  return !png.empty() && out.good();
}

// Sizes are raised to at least 1, so the painters and the edge clamping in Paint have a pixel to
// work with. A known name replaces the earlier entry in its place, so the order of the others does
// not shift.
void SpriteAtlasBuilder::Add(std::string name, int w, int h, Painter paint, const Vec4& border) {
  Entry e{std::move(name), std::max(w, 1), std::max(h, 1), std::move(paint), border};
  for (Entry& old : entries_)
    if (old.name == e.name) {
      old = std::move(e);
      return;
    }
  entries_.push_back(std::move(e));
}

bool SpriteAtlasBuilder::Has(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.name == name) return true;
  return false;
}

namespace {

// Transparent pixels take the colour of their nearest painted neighbours, so filtering across an
// edge fades alpha without darkening the colour.
void BleedColour(int w, int h, std::vector<Color>& px) {
  std::vector<uint8_t> known(px.size());
  for (size_t i = 0; i < px.size(); ++i) known[i] = px[i].w > 0.002f;
  // Each pass spreads colour by one pixel, so it reaches six pixels beyond the painted area.
  for (int pass = 0; pass < 6; ++pass) {
    // Pixels filled in this pass are marked in next only. Reading them as sources straight away
    // would make the result depend on the scan direction.
    std::vector<uint8_t> next = known;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        size_t i = static_cast<size_t>(y) * w + x;
        if (known[i]) continue;
        Vec3 sum(0.0f);
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            size_t j = static_cast<size_t>(ny) * w + nx;
            if (known[j]) sum += Vec3(px[j]), ++n;
          }
        if (n) {
          Vec3 c = sum / static_cast<float>(n);
          // The pixel takes the average colour of its known neighbours but stays fully
          // transparent.
          px[i] = Color(c, 0.0f);
          next[i] = 1;
        }
      }
    }
    known.swap(next);
  }
}

// Adding a half rounds to the nearest step, and the clamp keeps out-of-range colours from
// wrapping: 0.5 becomes 128, 1.2 becomes 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

// Decides places and uvs without painting, so sprites can be handed out before there are pixels.
// Sprites fill shelves from left to right, and each shelf is as high as its tallest sprite.
SpriteAtlas SpriteAtlasBuilder::Layout(int maxWidth) const {
  // Paint fills a margin of this same width around each sprite, so both constants have to agree or
  // neighbours would overwrite each other.
  const int kPad = 2;
  SpriteAtlas atlas;
  std::vector<size_t> order(entries_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Tallest first, so sprites of similar height share a shelf and waste little. The stable sort
  // keeps equal heights in the order they were added, so the same sprites give the same layout.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return entries_[a].h > entries_[b].h; });
  struct Place {
    int x, y;
  };
  std::vector<Place> places(entries_.size());
  int widest = 0;
  for (const Entry& e : entries_) widest = std::max(widest, e.w + 2 * kPad);
  // The power-of-two width of least area for the shelves.
  auto pack = [&](int width, bool store) {
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
      const Entry& e = entries_[i];
      int w = e.w + 2 * kPad, h = e.h + 2 * kPad;
      if (x + w > width) {
        x = 0;
        y += shelf;
        shelf = 0;
      }
      // Trial runs measure the height only; the stored place skips the margin.
      if (store) places[i] = Place{x + kPad, y + kPad};
      x += w;
      shelf = std::max(shelf, h);
    }
    // For example, a used height of 100 becomes 163 / 64 * 64 = 128.
    return (y + shelf + 63) / 64 * 64;  // GLES 3 takes any size; keep rows 64-aligned
  };
  int width = 64;
  while (width < widest) width *= 2;
  long bestArea = -1;
  int bestWidth = width;
  // The upper limit is at least the starting width, so one width is tried even if a sprite is
  // wider than maxWidth.
  for (int w = width; w <= std::max(maxWidth, width); w *= 2) {
    long a = static_cast<long>(w) * pack(w, false);
    // Only a smaller area replaces the best so far, so at equal area the narrower atlas stays.
    if (bestArea < 0 || a < bestArea) bestArea = a, bestWidth = w;
  }
  width = bestWidth;
  int height = pack(width, true);
  atlas.width = width;
  atlas.height = height;
  // Sprites are added in the order of the entries, not the sorted one; Paint pairs sprite i with
  // entry i.
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    const Place& p = places[i];
    Sprite s;
    s.name = e.name;
    s.size = Vec2(static_cast<float>(e.w), static_cast<float>(e.h));
    s.border = e.border;
    s.uvMin = Vec2(static_cast<float>(p.x) / width, static_cast<float>(p.y) / height);
    s.uvMax = Vec2(static_cast<float>(p.x + e.w) / width, static_cast<float>(p.y + e.h) / height);
    atlas.sprites.push_back(std::move(s));
  }
  return atlas;
}

// The atlas has to come from Layout of this same builder, with its entries unchanged since. Places
// are read back from the uvs, and the painted atlas is returned.
SpriteAtlas SpriteAtlasBuilder::Paint(SpriteAtlas atlas, int threads) const {
  const int kPad = 2;
  const int width = atlas.width;
  atlas.rgba.assign(static_cast<size_t>(width) * atlas.height * 4, 0);
  // Sprites (with their padding) never overlap, so each thread paints its own share of them.
  auto paintOne = [&](size_t i, std::vector<Color>& px) {
    const Entry& e = entries_[i];
    const Sprite& s = atlas.sprites[i];
    // Undoes the division by the atlas size; rounding rather than truncating absorbs the float
    // error.
    const int x0 = static_cast<int>(std::lround(s.uvMin.x * static_cast<float>(width)));
    const int y0 = static_cast<int>(std::lround(s.uvMin.y * static_cast<float>(atlas.height)));
    px.assign(static_cast<size_t>(e.w) * e.h, Color(0.0f));
    if (e.paint) e.paint(e.w, e.h, px);
    // Done before the margin is copied, so transparent edge pixels repeat there with their
    // filled-in colour.
    BleedColour(e.w, e.h, px);
    // Padding repeats the edge pixels so filtering at the sprite's edge stays inside it.
    for (int yy = -kPad; yy < e.h + kPad; ++yy) {
      for (int xx = -kPad; xx < e.w + kPad; ++xx) {
        // Coordinates in the margin fall back to the nearest edge pixel: for a width of 8, -2
        // reads column 0 and 9 reads column 7.
        int sx = std::clamp(xx, 0, e.w - 1), sy = std::clamp(yy, 0, e.h - 1);
        const Color& c = px[static_cast<size_t>(sy) * e.w + sx];
        size_t o = (static_cast<size_t>(y0 + yy) * width + (x0 + xx)) * 4;
        atlas.rgba[o] = ToByte(c.x);
        atlas.rgba[o + 1] = ToByte(c.y);
        atlas.rgba[o + 2] = ToByte(c.z);
        atlas.rgba[o + 3] = ToByte(c.w);
      }
    }
  };
  const size_t n = std::min(entries_.size(), atlas.sprites.size());
  const int count = std::clamp(threads, 1, 16);
  std::atomic<size_t> next{0};
  auto worker = [&] {
    // Scratch pixels of this thread alone, reused from sprite to sprite.
    std::vector<Color> px;
    // The atomic counter hands each index to one thread, so a thread with small sprites simply
    // takes more of them.
    for (size_t i; (i = next.fetch_add(1)) < n;) paintOne(i, px);
  };
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works too; a count of 1 starts no thread.
  for (int t = 1; t < count; ++t) pool.emplace_back(worker);
  worker();
  // The workers use this function's locals by reference, so they have to finish before it returns.
  for (std::thread& t : pool) t.join();
  return atlas;
}

namespace {

using namespace paint;

// A bold arrow pointing right, centred in a 128 square.
float SdArrowRight(Vec2 p) {
  static const std::vector<Vec2> head = {{62.0f, 108.0f}, {110.0f, 64.0f}, {62.0f, 20.0f}};
  // Subtracting 4 grows the triangle by 4 on every side and rounds its corners.
  float dHead = SdPolygon(p, head) - 4.0f;
  float dStem = SdRoundBox(p, Vec2(46.0f, 64.0f), Vec2(28.0f, 13.0f), 6.0f);
  return std::min(dHead, dStem);
}

void AddBuiltIns(SpriteAtlasBuilder& b) {
  b.Add("white", 8, 8, [](int w, int h, std::vector<Color>& px) {
    px.assign(static_cast<size_t>(w) * h, kWhite);
  });
  b.Add(
      "panel", 96, 96,
      [](int w, int h, std::vector<Color>& px) {
        // The half extent of 47.5 leaves half a pixel of room for the soft edge. The corners end
        // 28.5 pixels in, within the border of 32.
        Layer(w, h, px, kWhite,
              [](Vec2 p) { return SdRoundBox(p, Vec2(48.0f), Vec2(47.5f), 28.0f); });
      },
      Vec4(32.0f));
  b.Add(
      "panel_outline", 96, 96,
      [](int w, int h, std::vector<Color>& px) {
        Layer(w, h, px, kWhite, [](Vec2 p) {
          // The absolute distance minus 3 keeps a band 3 wide on either side of the contour, from
          // 41.5 to 47.5 from the centre. Its outer edge, with radius 25 + 3 = 28, matches that of
          // the panel.
          return std::abs(SdRoundBox(p, Vec2(48.0f), Vec2(44.5f), 25.0f)) - 3.0f;
        });
      },
      Vec4(32.0f));
  b.Add("circle", 128, 128, [](int w, int h, std::vector<Color>& px) {
    Layer(w, h, px, kWhite, [](Vec2 p) { return SdCircle(p, Vec2(64.0f), 63.0f); });
  });
  b.Add("ring", 256, 256, [](int w, int h, std::vector<Color>& px) {
    Layer(w, h, px, Color(1.0f, 1.0f, 1.0f, 0.22f),
          [](Vec2 p) { return SdCircle(p, Vec2(128.0f), 118.0f); });
    // The band runs from radius 108 to 126 and covers the rim of the faint disc beneath it.
    Layer(w, h, px, kWhite,
          [](Vec2 p) { return std::abs(SdCircle(p, Vec2(128.0f), 117.0f)) - 9.0f; });
  });
  b.Add("knob", 128, 128, [](int w, int h, std::vector<Color>& px) {
    // A soft dome: light from the top left, a faint darker rim.
    ShadedLayer(
        w, h, px,
        [](Vec2 p) {
          float t = glm::length(p - Vec2(52.0f, 78.0f)) / 80.0f;
          float v = 1.0f - 0.16f * std::clamp(t, 0.0f, 1.0f);
          return Color(v, v, v * 1.01f, 1.0f);
        },
        [](Vec2 p) { return SdCircle(p, Vec2(64.0f), 62.0f); });
    Layer(w, h, px, Color(0.72f, 0.74f, 0.78f, 0.55f),
          [](Vec2 p) { return std::abs(SdCircle(p, Vec2(64.0f), 60.0f)) - 2.0f; });
  });
  b.Add(
      "bar", 64, 32,
      [](int w, int h, std::vector<Color>& px) {
        Layer(w, h, px, kWhite,
              [](Vec2 p) { return SdRoundBox(p, Vec2(32.0f, 16.0f), Vec2(31.5f, 15.5f), 15.5f); });
      },
      Vec4(16.0f, 15.0f, 16.0f, 15.0f));
  b.Add("star", 128, 128, [](int w, int h, std::vector<Color>& px) {
    auto outer = StarPoints(Vec2(64.0f, 61.0f), 60.0f, 26.0f, 5, 0.0f);
    // Grown by 1.5 here and shrunk by 4 in the second layer, the star keeps a darker border 5.5
    // wide.
    Layer(w, h, px, Color(0.86f, 0.55f, 0.05f, 1.0f),
          [&](Vec2 p) { return SdPolygon(p, outer) - 1.5f; });
    ShadedLayer(
        w, h, px,
        [](Vec2 p) {
          float t = std::clamp(p.y / 128.0f, 0.0f, 1.0f);
          return Lerp(Color(1.0f, 0.70f, 0.10f, 1.0f), Color(1.0f, 0.88f, 0.35f, 1.0f), t);
        },
        [&](Vec2 p) { return SdPolygon(p, outer) + 4.0f; });
  });
  b.Add("check", 128, 128, [](int w, int h, std::vector<Color>& px) {
    Layer(w, h, px, kWhite, [](Vec2 p) {
      return std::min(SdSegment(p, Vec2(24.0f, 64.0f), Vec2(50.0f, 36.0f)),
                      SdSegment(p, Vec2(50.0f, 36.0f), Vec2(104.0f, 94.0f))) -
             10.0f;
    });
  });
  b.Add("cross", 128, 128, [](int w, int h, std::vector<Color>& px) {
    Layer(w, h, px, kWhite, [](Vec2 p) {
      return std::min(SdSegment(p, Vec2(30.0f), Vec2(98.0f)),
                      SdSegment(p, Vec2(30.0f, 98.0f), Vec2(98.0f, 30.0f))) -
             10.0f;
    });
  });
  const struct {
    const char* name;
    float deg;
  } arrows[] = {
      {"arrow_right", 0.0f}, {"arrow_up", 90.0f}, {"arrow_left", 180.0f}, {"arrow_down", 270.0f}};
  for (const auto& a : arrows) {
    // Copied into the painter, which runs long after this loop has ended.
    float deg = a.deg;
    b.Add(a.name, 128, 128, [deg](int w, int h, std::vector<Color>& px) {
      // Turning the sample point backwards turns the shape forwards: for arrow_up the point (64,
      // 110) lands on (110, 64), the tip of the arrow.
      Layer(w, h, px, kWhite, [deg](Vec2 p) { return SdArrowRight(Rotate(p, Vec2(64.0f), -deg)); });
    });
  }
}

// Goes through its stages once: sprites are added, Layout fixes them and their uvs, then Painted
// supplies the pixels. A background painting writes to paintedAtlas alone, which is read after the
// thread has been joined.
struct Registry {
  SpriteAtlasBuilder builder;
  SpriteAtlas atlas;
  bool laidOut = false;  // sprites fixed, uvs known
  bool painted = false;  // pixels in atlas.rgba
  std::thread painter;   // a painting under way (PaintInBackground)
  SpriteAtlas paintedAtlas;
  std::set<std::string, std::less<>> missing;
  Registry() { AddBuiltIns(builder); }
  ~Registry() {
    // Destroying a joinable thread ends the program, and the painter still reads the builder.
    if (painter.joinable()) painter.join();
  }
  const SpriteAtlas& Layout() {
    if (!laidOut) {
      atlas = builder.Layout();
      laidOut = true;
    }
    return atlas;
  }
  // Blocks until the pixels are there: it waits for a background painting if one was started,
  // otherwise it paints now.
  const SpriteAtlas& Painted() {
    Layout();
    if (painter.joinable()) {
      painter.join();
      // Only the pixels: the sprites handed out by Get point into atlas.sprites.
      atlas.rgba = std::move(paintedAtlas.rgba);
      paintedAtlas = SpriteAtlas();
      painted = true;
    }
    if (!painted) {
      atlas = builder.Paint(std::move(atlas), PaintThreads());
      painted = true;
    }
    return atlas;
  }
  static int PaintThreads() {
    // hardware_concurrency may return 0 when the number is unknown; the clamp turns that into one
    // thread.
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  }
};

Registry& Reg() { return EngineState<Registry>(); }

}  // namespace

const Sprite* Sprites::Get(std::string_view name) {
  Registry& r = Reg();
  if (const Sprite* s = r.Layout().Find(name)) return s;
  // The set remembers reported names, so a lookup repeated each frame logs once.
  if (r.missing.insert(std::string(name)).second) Log("no sprite named ", name);
  return nullptr;
}

const Sprite* Sprites::Find(std::string_view name) { return Reg().Layout().Find(name); }

const SpriteAtlas& Sprites::atlas() { return Reg().Painted(); }

void Sprites::PaintInBackground() {
  Registry& r = Reg();
  // Nothing to start if the pixels exist or a painting is under way or waiting to be collected.
  if (r.painted || r.painter.joinable()) return;
  // The painter works on a copy of the layout: the uvs handed out meanwhile stay where they are.
  SpriteAtlas layout = r.Layout();
  // The thread reads the builder while the program goes on. That works because Layout has run by
  // now, and Add refuses new sprites from then on.
  r.painter = std::thread([&r, layout = std::move(layout)]() mutable {
    r.paintedAtlas = r.builder.Paint(std::move(layout), Registry::PaintThreads());
  });
}

bool Sprites::Add(std::string name, int w, int h, SpriteAtlasBuilder::Painter paint,
                  const Vec4& border) {
  Registry& r = Reg();
  if (r.laidOut) {
    // Registering the same sprites again (a second content registration) changes nothing.
    if (!r.builder.Has(name)) Log("sprite ", name, " added after the atlas was built; ignored");
    return false;
  }
  // Possible only before the first Get, Find, Names or atlas call, since each of them fixes the
  // layout.
  r.builder.Add(std::move(name), w, h, std::move(paint), border);
  return true;
}

std::vector<std::string> Sprites::Names() {
  std::vector<std::string> out;
  for (const Sprite& s : Reg().Layout().sprites) out.push_back(s.name);
  return out;
}

}  // namespace eng
