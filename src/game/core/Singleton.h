#pragma once
// A single registered instance of a component type. A torn-down instance counts as none,
// and a newcomer registers only when there is none.

#include "engine/Component.h"
#include "engine/Object.h"

namespace cubiklo {

template <class T>
class Singleton : public engine::Component {
 public:
  [[nodiscard]] static T* Instance() { return _instance.Get(); }

 protected:
  // The first step of the derived component's creation.
  void Register() {
    if (!_instance) _instance = engine::Ref<T>(static_cast<T*>(this));
  }

 private:
  static inline engine::Ref<T> _instance;
};

}  // namespace cubiklo
