/*
 * Keeps one shared list of open layers, ordered bottom to top, each entry pairing an owner
 * reference with a name. Showing appends and hiding removes by owner, while the queries first drop
 * entries whose owner is gone, so the last one left is in front. ModalLayer feeds the list from
 * its enable and disable callbacks.
 */
#include "ui/modal_layers.h"

#include <algorithm>
#include <utility>

using namespace eng;

namespace {

struct Entry {
  Ref<Component> owner;
  std::string name;
};

std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

void Prune() {
  auto& e = Entries();
  e.erase(std::remove_if(e.begin(), e.end(), [](const Entry& x) { return !x.owner; }), e.end());
}

}  // namespace

void ModalLayers::Shown(Component& owner, std::string name) {
  // With A and B up, showing A again leaves B, A and no duplicate.
  Hidden(owner);
  Entries().push_back({Ref<Component>(owner), std::move(name)});
}

void ModalLayers::Hidden(const Component& owner) {
  auto& e = Entries();
  e.erase(std::remove_if(e.begin(), e.end(),
                         [&](const Entry& x) { return !x.owner || x.owner.get() == &owner; }),
          e.end());
}

std::string ModalLayers::Top() {
  Prune();
  return Entries().empty() ? std::string() : Entries().back().name;
}

std::vector<std::string> ModalLayers::Names() {
  Prune();
  std::vector<std::string> names;
  for (const Entry& x : Entries()) names.push_back(x.name);
  return names;
}

void ModalLayers::Reset() { Entries().clear(); }

void ModalLayer::OnEnable() {
  ModalLayers::Shown(*this, layerName.empty() ? gameObject().name() : layerName);
}

void ModalLayer::OnDisable() { ModalLayers::Hidden(*this); }
