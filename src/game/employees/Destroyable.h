#pragma once
// Receives the two moments of the employee's jump animation: the scream, then the end.

#include "engine/Component.h"

namespace cubiklo {

class Destroyable : public engine::Component {
 public:
  void InitScream();
  // The window effect, then the employee is gone.
  void DestroyMe();

 protected:
  void Awake() override;

 private:
  friend class SaveCapture;
  friend class RunRestorer;

  bool gone_ = false;  // DestroyMe has run
};

}  // namespace cubiklo
