#pragma once
// How each sound of the game is made. Every recipe renders into a float track at the given
// sample rate, from its own fixed seed; SoundSynth levels, fades and converts the result.
// Background loops return periodic tracks (one seamless cycle), effects one-shot tracks.

#include "desktop/audio/StereoTrack.h"

namespace cubiklo::desktop::recipes {

// Background loops (BackgroundSounds.cpp).
[[nodiscard]] StereoTrack Main(int sampleRate);
[[nodiscard]] StereoTrack OfficeAmbience(int sampleRate);
[[nodiscard]] StereoTrack Typing(int sampleRate);

// Musical effects (MusicalEffects.cpp).
[[nodiscard]] StereoTrack Gameover(int sampleRate);
[[nodiscard]] StereoTrack Cv(int sampleRate);
[[nodiscard]] StereoTrack BackToWork(int sampleRate);
[[nodiscard]] StereoTrack Yay(int sampleRate);
[[nodiscard]] StereoTrack Ui(int sampleRate);
[[nodiscard]] StereoTrack LevelUp(int sampleRate);
[[nodiscard]] StereoTrack Fired(int sampleRate);
[[nodiscard]] StereoTrack PayMoney(int sampleRate);

// Voices and noises (NoiseEffects.cpp).
[[nodiscard]] StereoTrack Door(int sampleRate);
[[nodiscard]] StereoTrack Cry(int sampleRate);
[[nodiscard]] StereoTrack RageWindow(int sampleRate);
[[nodiscard]] StereoTrack RageDestroy(int sampleRate);
[[nodiscard]] StereoTrack Plane(int sampleRate);

}  // namespace cubiklo::desktop::recipes
