#pragma once

#include "engine/SceneObject.h"

namespace cubiklo {

class SettingsPanel;

// The settings panel over the whole of `canvas`, closed; Esc closes it.
SettingsPanel& BuildSettingsPanel(engine::SceneObject& canvas);

// The canvas of the notes that answer the sound and UI-scale keys, over every other one.
void BuildSettingNotes(engine::Scene& scene);

}  // namespace cubiklo
