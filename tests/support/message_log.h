// A component that records the named messages its object receives (animation events among them)
// with the game time each arrived at.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine.h"

namespace gstest {

struct MessageLog : eng::Component {
  std::vector<std::pair<std::string, double>> got;
  void OnMessage(std::string_view name, const eng::MessageArg&) override {
    got.emplace_back(std::string(name), eng::Time::time());
  }
  int Count(std::string_view name) const {
    int n = 0;
    for (auto& g : got) n += g.first == name;
    return n;
  }
};

}  // namespace gstest
