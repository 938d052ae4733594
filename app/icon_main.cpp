// goldshaft-icon: draws the game's icon at the sizes the desktop asks for and writes them as PNG
// files, at build time. A flat picture in the game's own palette: a mine shaft under a strip of
// sky, a pickaxe leaning on a gold nugget. Every shape is drawn from its outline at every size
// (16 samples a pixel), so the small sizes stay crisp instead of being scaled down.
//
//   goldshaft-icon OUTDIR SIZE...   writes OUTDIR/<SIZE>x<SIZE>/apps/<id>.png for each SIZE
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/product.h"
#include "content/look.h"
#include "platform/app.h"

namespace {

namespace pal = look::pal;
using eng::Color;
using eng::Vec2;

// One shape: inside(p) for p in the unit square (y down), and its colour there.
struct Layer {
  std::function<bool(Vec2)> inside;
  std::function<Color(Vec2)> paint;
};

Color Flat(const Color& c, Vec2) { return c; }

bool InRoundedRect(Vec2 p, Vec2 lo, Vec2 hi, float r) {
  const Vec2 c = glm::clamp(p, lo + r, hi - r);
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && glm::length(p - c) <= r;
}

bool InCapsule(Vec2 p, Vec2 a, Vec2 b, float r) {
  const Vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + t * ab)) <= r;
}

bool InPolygon(Vec2 p, const std::vector<Vec2>& pts) {
  bool in = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
        p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
      in = !in;
  }
  return in;
}

Color Mix(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

std::vector<Layer> Icon() {
  const Vec2 lo(0.03f), hi(0.97f);
  constexpr float kRadius = 0.19f, kRim = 0.025f;
  constexpr float kGrass = 0.34f, kSoil = 0.40f;
  auto inCard = [=](Vec2 p) { return InRoundedRect(p, lo, hi, kRadius); };
  auto inFace = [=](Vec2 p) { return InRoundedRect(p, lo + kRim, hi - kRim, kRadius - kRim); };
  std::vector<Layer> layers;
  // The card: a dark rim, then sky, grass and soil that darkens with depth.
  layers.push_back({inCard, [](Vec2 p) { return Flat(pal::woodDark, p); }});
  layers.push_back({inFace, [=](Vec2 p) {
                      if (p.y < kGrass)
                        return Mix(pal::sky, look::Hex(0xc8ecff), 1.0f - p.y / kGrass);
                      if (p.y < kSoil) return pal::grass;
                      return Mix(pal::soil, pal::soilDark, (p.y - kSoil) / (1.0f - kSoil));
                    }});
  // The shaft going down, with its ladder.
  auto inShaft = [=](Vec2 p) { return inFace(p) && p.x > 0.14f && p.x < 0.36f && p.y > kSoil; };
  layers.push_back({inShaft, [](Vec2 p) { return Flat(pal::cave, p); }});
  for (float y = 0.47f; y < 0.95f; y += 0.09f)
    layers.push_back({[=](Vec2 p) {
                        return inShaft(p) && p.y > y && p.y < y + 0.025f && p.x > 0.18f &&
                               p.x < 0.32f;
                      },
                      [](Vec2 p) { return Flat(pal::wood, p); }});
  for (float x : {0.18f, 0.295f})
    layers.push_back({[=](Vec2 p) { return inShaft(p) && p.x > x && p.x < x + 0.025f; },
                      [](Vec2 p) { return Flat(pal::woodDark, p); }});
  // The pickaxe: its handle, then the iron head across the top of it.
  layers.push_back({[](Vec2 p) {
                      return InCapsule(p, {0.40f, 0.26f}, {0.83f, 0.80f}, 0.042f);
                    },
                    [](Vec2 p) { return Flat(pal::woodDark, p); }});
  layers.push_back({[](Vec2 p) {
                      return InCapsule(p, {0.41f, 0.27f}, {0.82f, 0.79f}, 0.028f);
                    },
                    [](Vec2 p) { return Flat(pal::wood, p); }});
  const std::vector<Vec2> head = {{0.22f, 0.47f}, {0.30f, 0.30f}, {0.44f, 0.20f}, {0.62f, 0.14f},
                                  {0.64f, 0.19f}, {0.49f, 0.27f}, {0.38f, 0.36f}};
  layers.push_back({[=](Vec2 p) { return InPolygon(p, head); },
                    [](Vec2 p) {
                      return Mix(pal::iron, pal::ironDark,
                                 std::clamp((p.y - 0.14f) / 0.33f, 0.0f, 1.0f));
                    }});
  // The gold nugget in front, in three facets, and its glint.
  const Vec2 c(0.66f, 0.72f);
  const std::vector<Vec2> nugget = {{0.45f, 0.78f}, {0.52f, 0.60f}, {0.66f, 0.53f}, {0.82f, 0.58f},
                                    {0.89f, 0.74f}, {0.80f, 0.88f}, {0.58f, 0.90f}};
  layers.push_back({[=](Vec2 p) { return InPolygon(p, nugget); },
                    [=](Vec2 p) {
                      const Vec2 d = p - c;
                      if (d.x + d.y < -0.06f) return look::Hex(0xffe27a);  // the lit facet
                      if (d.x - d.y > 0.08f) return pal::goldDeep;
                      return pal::gold;
                    }});
  layers.push_back({[](Vec2 p) {
                      const Vec2 d = glm::abs(p - Vec2(0.57f, 0.62f));
                      return d.x * d.y < 0.0004f && d.x + d.y < 0.075f;
                    },
                    [](Vec2 p) { return Flat(pal::lamp, p); }});
  return layers;
}

eng::Picture Draw(const std::vector<Layer>& layers, int size) {
  eng::Picture pic;
  pic.width = pic.height = size;
  pic.channels = 4;
  pic.pixels.resize(static_cast<size_t>(size) * size * 4);
  constexpr int kSamples = 4;  // per side
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Color sum(0.0f);
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const Vec2 p((x + (sx + 0.5f) / kSamples) / size, (y + (sy + 0.5f) / kSamples) / size);
          Color c(0.0f);
          for (const Layer& l : layers)
            if (l.inside(p)) c = l.paint(p);
          // Premultiplied, so that the edge samples blend with the transparent outside.
          sum += Color(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
        }
      sum /= static_cast<float>(kSamples * kSamples);
      uint8_t* px = &pic.pixels[(static_cast<size_t>(y) * size + x) * 4];
      const float a = sum.a;
      for (int k = 0; k < 3; ++k)
        px[k] = static_cast<uint8_t>(
            std::lround(std::clamp(a > 0 ? sum[k] / a : 0.0f, 0.0f, 1.0f) * 255));
      px[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
    }
  return pic;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: goldshaft-icon OUTDIR SIZE...\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::vector<Layer> layers = Icon();
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "goldshaft-icon: sizes are 16 to 1024 pixels, not '%s'\n", argv[i]);
      return 2;
    }
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = out / dim / "apps";
    std::filesystem::create_directories(dir);
    const std::vector<uint8_t> png = eng::EncodeToPNG(Draw(layers, size));
    const std::filesystem::path file = dir / (std::string(app::kPackageIdentifier) + ".png");
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    f.close();
    if (!f) {
      std::fprintf(stderr, "goldshaft-icon: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
