// The game-state flags. Static, so they survive scene reloads; only explicit clears reset them.
#pragma once

struct GlobalData {
  static inline bool isInPreGame = false;
  static inline bool isInGamePlay = false;
  static inline bool isGameOver = false;
  static inline bool isInPause = false;
  static inline bool isReviveTaken = false;
  static inline bool isInPurchasePage = false;
  static inline bool isToMove = false;
};
