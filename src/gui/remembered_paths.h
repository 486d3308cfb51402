// The two paths of the last run, kept between runs in the user's settings.
#pragma once

class Converter;

// Sets the converter's two paths to those of the last run. The first time
// they are empty, except on Windows, where the handheld's desktop software
// kept its files in the folder the defaults name.
void loadRememberedPaths(Converter& converter);

// Keeps the converter's two paths for the next run.
void rememberPaths(const Converter& converter);
