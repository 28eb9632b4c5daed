/*
 * Maps game notifications to sounds, all of them going through PlaySound, which decides whether a
 * sound may start. Start lets a single component survive and begins the background loops;
 * SubscribeEvents then has to be called for each new game to bind the handlers to that game's
 * managers.
 */
#include "game/audio/AudioManager.h"

#include "engine/World.h"
#include "game/core/GameMetaManager.h"
#include "game/employees/EmployeeManager.h"
#include "game/hiring/CVManager.h"

namespace cubiklo {

void AudioManager::Start() {
  world().DontDestroyOnLoad(gameObject());
  if (instance_ && instance_.Get() != this) {
    // Another sound component came first; its loops play on without a break.
    world().Destroy(gameObject());
    // Leaves before the message handler is registered, so a surplus component never reacts or
    // plays.
    return;
  }
  instance_ = this;
  OnMessage("OnAnimationStart", [this](std::string_view) { OnAnimationStart(); });
  PlaySound(AudioType::Main, true);
  PlaySound(AudioType::Loop, true);
  PlaySound(AudioType::Typing, true);
}

void AudioManager::PlaySound(AudioType audioType, bool loop) {
  const auto index = static_cast<std::size_t>(audioType);
  // A kind without an entry or a source is silently skipped.
  if (index >= _audios.size() || _audios[index].audioClips.empty()) return;
  engine::AudioSource* source = _audios[index].audioClips.front().Get();
  // Returning before the loop flag is written matters: OnAnimationStart asks for Loop unlooped,
  // and while that loop is playing it must stay a loop.
  if (source == nullptr || source->isPlaying()) return;
  source->loop = loop;
  source->Play();
  OnSoundStarted.Raise(audioType);
}

void AudioManager::SubscribeEvents() {
  PlaySound(AudioType::LevelUp, false);
  // Builds a handler for one kind, holding the kind by value because the handler outlives this
  // call. It also captures this, so the subscriptions are kept in a member.
  auto play = [this](AudioType type) { return [this, type] { PlaySound(type, false); }; };
  // A new game replaces the previous game's subscriptions, the run-long ones included, so
  // handlers never pile up from one game to the next.
  subscriptions_.clear();
  EmployeeManager& roster = GameMetaManager::Employee();
  subscriptions_.push_back(roster.OnBackToWork.Subscribe(play(AudioType::BackToWork)));
  subscriptions_.push_back(roster.OnEmployeeCreated.Subscribe(play(AudioType::Door)));
  subscriptions_.push_back(roster.OnAnswerCry.Subscribe(play(AudioType::Cry)));
  subscriptions_.push_back(roster.OnAnswerYay.Subscribe(play(AudioType::Yay)));
  subscriptions_.push_back(GameMetaManager::CVs().OnNewCVGenerated.Subscribe(play(AudioType::CV)));
  subscriptions_.push_back(GameMetaManager::OnUIButtonClicked.Subscribe(play(AudioType::UI)));
  // Shares its source with the new-game sound, so an expansion while that still plays adds
  // nothing.
  subscriptions_.push_back(GameMetaManager::Office().OnExpansion.Subscribe(play(AudioType::LevelUp)));
  subscriptions_.push_back(GameMetaManager::OnLoseGame.Subscribe(play(AudioType::Gameover)));
  subscriptions_.push_back(roster.OnRageWindow.Subscribe(play(AudioType::RageWindow)));
  subscriptions_.push_back(roster.OnRageDestroy.Subscribe(play(AudioType::RageDestroy)));
  subscriptions_.push_back(roster.OnFired.Subscribe(play(AudioType::Fired)));
  subscriptions_.push_back(roster.OnPlane.Subscribe(play(AudioType::Plane)));
  subscriptions_.push_back(roster.OnPayMoney.Subscribe(play(AudioType::PayMoney)));
}

}  // namespace cubiklo
