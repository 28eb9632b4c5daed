#pragma once
// An event that lives for the whole run, across scene loads, whose handlers do not outlive
// the game they were subscribed in: a handler subscribed while a game is being played
// belongs to that game and is dropped when the game ends, even if its subscriber forgot to
// let go of it. Handlers subscribed while no game is running stay for the run.

#include <cstddef>
#include <utility>

#include "engine/Event.h"
#include "game/core/GameSession.h"

namespace cubiklo {

template <class... Args>
class RunLongEvent {
 public:
  using Handler = typename engine::Event<Args...>::Handler;

  [[nodiscard]] engine::Subscription Subscribe(Handler handler) {
    const GameSession* game = GameSession::Current();
    return event_.Subscribe(std::move(handler), game != nullptr ? game->Id() : 0);
  }
  void Raise(Args... args) { event_.Raise(args...); }
  [[nodiscard]] bool HasSubscribers() const { return event_.HasSubscribers(); }
  [[nodiscard]] std::size_t SubscriberCount() const { return event_.SubscriberCount(); }

  // Called as a game ends: its handlers are dropped.
  void EndGame(const GameSession& game) { event_.DropScope(game.Id()); }

 private:
  engine::Event<Args...> event_;
};

}  // namespace cubiklo
