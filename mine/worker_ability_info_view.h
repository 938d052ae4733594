// One level of the worker ability table: how many workers a shaft has at that level, how fast
// they walk and dig, what their bags hold, and what the level costs.
#pragma once

struct WorkerAbilityInfoView {
  int miners = 1;
  int walkingSpeed = 2;  // units per second
  int miningSpeed = 1;   // digging animation speed factor
  int capacity = 10;     // gold units per worker bag
  int price = 0;         // coins; the price of level 0 is never charged
};
