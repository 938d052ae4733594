// The game's persistent keys and the small records of shared constants: timed waits, vectors,
// animation parameter hashes, physics layers and the outside addresses.
#pragma once

#include <string>

#include "platform/engine.h"

// Every preference key the game uses.
namespace Keys {
inline constexpr const char* VIRTUAL_CURRENCY = "VIRTUAL_CURRENCY";
inline constexpr const char* Level = "Level";
inline constexpr const char* PrefabLevelIndex = "PrefabLevelIndex";
inline constexpr const char* Environment = "Environment";
inline constexpr const char* level_count = "level_count";
inline constexpr const char* shaftIndex = "shaftIndex";
inline constexpr const char* WorkerAbilityPrefix = "WorkerAbility";  // + shaft index in decimal
inline constexpr const char* FirstTImeLift = "FirstTImeLift";        // spelled as stored
inline constexpr const char* TutorialCycleIndex = "TutorialCycleIndex";
inline constexpr const char* Lift = "Lift";
inline constexpr const char* Bag = "Bag";
inline constexpr const char* Axe = "Axe";
inline constexpr const char* FIRST_TIME_OFFER = "FIRST_TIME_OFFER";
inline constexpr const char* DAILY_OFFER_TIME = "DAILY_OFFER_TIME";
inline constexpr const char* DAILY_RATE_TIME = "DAILY_RATE_TIME";
inline constexpr const char* ALREADY_RATED = "ALREADY_RATED";
inline constexpr const char* best_score_key = "best_score_key";
inline constexpr const char* CS_IS_LOGGED_IN = "CS_IS_LOGGED_IN";
inline constexpr const char* isSound = "isSound";

inline std::string WorkerAbility(int shaftIndex) {
  return WorkerAbilityPrefix + std::to_string(shaftIndex);
}
// The item in use under "Lift", "Bag" or "Axe"; an absent value reads as the first item.
std::string ItemInUse(const char* key);
// An item counts as owned when its value is above 0.
bool IsOwned(const std::string& itemId);
// Reads an int key, first storing an explicit 0 when it does not exist yet.
int GetIntCreating(const std::string& key);
}  // namespace Keys

// Shared timed waits for routines.
struct Wait {
  static inline const eng::WaitSeconds pointTwo{0.2f};
  static inline const eng::WaitSeconds pointOne{0.1f};
  static inline const eng::WaitSeconds point5{0.5f};
  static inline const eng::WaitSeconds one{1.0f};
  static inline const eng::WaitSeconds two{2.0f};
  static inline const eng::WaitSeconds three{3.0f};
};

struct PV {
  static inline const eng::WaitSeconds wait_4s{4.0f};
};

struct Vect {
  static inline const eng::Vec3 up{0.0f, 1.0f, 0.0f};
  static inline const eng::Vec3 one{1.0f, 1.0f, 1.0f};
  static inline const eng::Vec3 zero{0.0f, 0.0f, 0.0f};
};

// Hashes of the animation parameters every character controller has.
struct AnimationHash {
  static constexpr int RunSpeed = eng::NameHash("RunSpeed");
  static constexpr int Run = eng::NameHash("Run");
  static constexpr int Climbing = eng::NameHash("Climbing");
  static constexpr int Mine = eng::NameHash("Mine");
  static constexpr int MineSpeed = eng::NameHash("MineSpeed");
  static constexpr int ClimbSpeedHash = eng::NameHash("ClimbSpeed");
};

// Physics layers the mine's contacts and rays depend on.
namespace Layers {
inline constexpr int Character = 6;
inline constexpr int CharacterPassThrough = 7;  // collides neither with itself nor with 6
// The floor at the foot of the ladder column (the deepest shaft's bottom soil): the only thing
// the climbing ground check looks for, so a climber passes every shaft floor on the way down.
inline constexpr int ColumnGround = 8;
inline constexpr int Ladder = 9;
inline constexpr int Rock = 10;
inline constexpr int Tutorial = 11;
inline constexpr int CollectionBox = 12;
inline constexpr int LiftUnload = 14;
inline constexpr int AxeBagUpgrade = 15;
inline constexpr int LiftUpgrade = 16;
// Drawn only by the overlay cameras of the upgrade pop-ups' previews and the confetti, never by
// the main camera; nothing on it collides.
inline constexpr int Preview = 20;
constexpr int Mask(int layer) { return 1 << layer; }
}  // namespace Layers

// Outside addresses and ids. They are settings: programs may replace them at start-up.
struct CONSTANT {
  static inline const std::string BEST_SCORE_KEY = "best_score_key";
  static inline std::string LEADERBOARD_ID = "CgkIgoldshaftQAQAQ";
  // The store page is this followed by the application's own identifier (eng::Application).
  static inline std::string STORE_PAGE_PREFIX = "market://details?id=";
  static inline std::string SOCIAL_PAGE = "https://social.example/goldshaftgame";
  static inline std::string DEVELOPER_PAGE = "https://play.example/store/apps/dev?id=goldshaft";
};
