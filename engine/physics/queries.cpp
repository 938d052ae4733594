// Ray casts: Bullet's broadphase tree finds the candidates, exact shape tests decide. Nothing is
// allocated per ray (RaycastAll only grows the caller's vector).
#include <algorithm>

#include "engine/physics/internal.h"

namespace eng {

using namespace phys;

namespace {

// Far enough for any scene, finite so the broadphase can bound the ray.
constexpr float kFarthest = 1e6f;

// Runs in one of two modes. With `all` null it keeps only the nearest hit, shrinking `limit` as it
// goes. With `all` set it appends each hit and leaves `limit` at the full ray length.
struct RayQuery final : btBroadphaseRayCallback {
  RayQuery(const Vec3& o, const Vec3& d, float maxT, int layerMask, bool withTriggers)
      : origin(o),
        dir(d),
        limit(maxT),
        mask(static_cast<unsigned>(layerMask)),
        triggers(withTriggers) {
    for (int i = 0; i < 3; ++i) {
      // A zero component has no reciprocal, so a huge value stands in and the tree's slab test
      // stays finite. For d = (0, 0, -1) the inverses are (large, large, -1), and only the z sign
      // is set.
      m_rayDirectionInverse[i] = d[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / d[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = maxT;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    // Coarse filter on the proxy's group bits. Test checks each collider's own layer again,
    // because one body can carry several colliders.
    if (!(static_cast<unsigned>(proxy->m_collisionFilterGroup) & mask)) return true;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    int kind = o->getUserIndex();
    // The user index tells what the user pointer is: a BodyRec for bodies, a ColliderRec
    // otherwise. Mixing them up would cast to the wrong type. A body's solids are tested whatever
    // `triggers` says.
    if (kind & kBody) {
      for (const ColliderRec* c : static_cast<const BodyRec*>(o->getUserPointer())->solids)
        Test(*c);
    } else if (triggers || !(kind & kTrigger)) {
      Test(*static_cast<const ColliderRec*>(o->getUserPointer()));
    }
    // Candidates don't arrive in order of distance, so the walk goes on after a hit.
    return true;
  }

  void Test(const ColliderRec& c) {
    if (!((1u << c.layer) & mask)) return;
    float t;
    Vec3 n;
    // Passing `limit` as the far end is what makes the nearest mode work: after a hit at 5, a
    // shape at 7 fails here. A shape at exactly 5 still passes and replaces the earlier one.
    if (!RayShape(c.shape, origin, dir, limit, t, n)) return;
    if (all) {
      all->push_back(MakeHit(c, t, n));
    } else {
      limit = t;  // later candidates must be nearer
      best = &c;
      bestNormal = n;
    }
  }

  RaycastHit MakeHit(const ColliderRec& c, float t, const Vec3& n) const {
    RaycastHit h;
    h.collider = c.owner;
    // A static collider has no body record, so its hit carries a null rigidbody.
    h.rigidbody = c.body ? c.body->owner : nullptr;
    h.object = &c.owner->gameObject();
    h.layer = c.layer;
    h.point = origin + dir * t;
    h.normal = n;
    h.distance = t;
    return h;
  }

  Vec3 origin, dir;
  float limit;
  unsigned mask;
  bool triggers;
  std::vector<RaycastHit>* all = nullptr;
  const ColliderRec* best = nullptr;
  Vec3 bestNormal{0.0f};
};

// A usable direction (normalised into `dir`) and a usable length.
bool Prepare(const Vec3& direction, float maxDistance, int layerMask, Vec3& dir, float& maxT) {
  float len = glm::length(direction);
  // The comparisons are negated so that NaN fails them too. A direction of (0, 0, 5) with infinite
  // maxDistance passes and gives dir (0, 0, 1) and maxT 1e6.
  if (!(len > 1e-12f) || !(maxDistance >= 0.0f) || layerMask == 0) return false;
  dir = direction / len;
  maxT = std::min(maxDistance, kFarthest);
  return true;
}

}  // namespace

bool PhysicsWorld::Impl::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                                 float maxDistance, int layerMask, bool queryTriggers) {
  // Cleared before any early return, so a miss never leaves an older hit in the caller's struct.
  hit = RaycastHit{};
  Vec3 dir;
  float maxT;
  if (!Prepare(direction, maxDistance, layerMask, dir, maxT)) return false;
  PrepareQuery();
  RayQuery q(origin, dir, maxT, layerMask, queryTriggers);
  broadphase.rayTest(ToBt(origin), ToBt(origin + dir * maxT), q);
  if (!q.best) return false;
  // Test lowered `limit` to the distance of `best`, so the two belong together here.
  hit = q.MakeHit(*q.best, q.limit, q.bestNormal);
  return true;
}

size_t PhysicsWorld::Impl::RaycastAll(const Vec3& origin, const Vec3& direction,
                                      std::vector<RaycastHit>& out, float maxDistance,
                                      int layerMask, bool queryTriggers) {
  Vec3 dir;
  float maxT;
  if (!Prepare(direction, maxDistance, layerMask, dir, maxT)) return 0;
  PrepareQuery();
  RayQuery q(origin, dir, maxT, layerMask, queryTriggers);
  q.all = &out;
  broadphase.rayTest(ToBt(origin), ToBt(origin + dir * maxT), q);
  // Insertion sort: few hits, stable (equal distances keep the tree's order), no allocation.
  for (size_t i = 1; i < out.size(); ++i) {
    // Distances 1, 4, 2: the 2 is lifted out, 4 moves right, 1 stays, and 2 lands between them.
    RaycastHit h = out[i];
    size_t j = i;
    for (; j > 0 && out[j - 1].distance > h.distance; --j) out[j] = out[j - 1];
    out[j] = h;
  }
  return out.size();
}

}  // namespace eng
