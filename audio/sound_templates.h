// The sound templates under their resource paths: the whole sound manager (its sources with the
// synthesised clips, the perfect steps and the one-shot pool) and the pooled one-shot sounds.
// Content calls RegisterSoundTemplates() before building a scene; calling it again is harmless.
#pragma once

namespace SoundPaths {
inline constexpr const char* SoundManager = "Prefabs/Sounds/SoundManager";
// One-shot sound objects for SoundManager::PoolAndPlay.
inline constexpr const char* Coin = "Prefabs/Sounds/Coin";
inline constexpr const char* Point = "Prefabs/Sounds/Point";
inline constexpr const char* Click = "Prefabs/Sounds/Click";
// The mine's one-shots.
inline constexpr const char* Strike = "Prefabs/Sounds/Strike";  // followed by 1, 2, 3
inline constexpr const char* Clink = "Prefabs/Sounds/Clink";
inline constexpr const char* BoxDrop = "Prefabs/Sounds/BoxDrop";
inline constexpr const char* Bell = "Prefabs/Sounds/Bell";
inline constexpr const char* Sale = "Prefabs/Sounds/Sale";
}  // namespace SoundPaths

void RegisterSoundTemplates();
