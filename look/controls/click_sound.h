#pragma once
// The click sound every button click, check-box change and the About window's Esc key play first.

namespace tarvik {

// Plays the program's WAVE resource named in the application's look resources (clickSound) and returns
// when it has ended. A failure (no sound named, no sound device, no resource) is silent and returns at once.
void PlayClickSound();

}  // namespace tarvik
