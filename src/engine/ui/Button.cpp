/*
 * Raises the click event only while the button can respond.
 */
#include "engine/ui/Button.h"

#include "engine/SceneObject.h"

namespace engine {

bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  onClick.Raise();
  return true;
}

}  // namespace engine
