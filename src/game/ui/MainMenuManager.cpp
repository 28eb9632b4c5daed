/*
 * Fills the menu's backdrop once on waking, if a generator is set.
 */
#include "game/ui/MainMenuManager.h"

#include "game/office/OfficeGenerator.h"

namespace cubiklo {

void MainMenuManager::Awake() {
  if (officeGenerator) officeGenerator->InitOffice(kBackdropSize);
}

}  // namespace cubiklo
