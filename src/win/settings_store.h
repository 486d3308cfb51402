// The remembered settings in the registry, under HKEY_CURRENT_USER\Software\Csv2Vinorel (paths\pdb, options\language...).
#pragma once

#include "app/remembered_settings.h"

// A first run's settings where nothing is stored yet; each value that is
// missing or damaged keeps its first-run setting.
RememberedSettings loadSettings();
// False when the key can't be written.
bool storeSettings(const RememberedSettings& settings);
