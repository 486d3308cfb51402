// What the window keeps between runs in the user's settings: both paths and every option.
#pragma once

#include "app/remembered_settings.h"

// Those of the last run, under the names every window stores them with. The
// first time they are firstRunSettings(), and so is a value that is not one
// of this window's: it offers no tab separator.
RememberedSettings loadRememberedSettings();

// Keeps them for the next run.
void rememberSettings(const RememberedSettings& settings);
