#include "look/controls/click_sound.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include "look/window/application.h"
#include "winapi/late_bound.h"

namespace tarvik {

void PlayClickSound() {
    const char* const sound = Application::Instance().Resources().clickSound;
    if (sound == nullptr)
        return;
    // The sound library is loaded on the first click (see late_bound.h); without it there is no sound.
    static LateBound<decltype(PlaySoundA)> playSound(L"winmm.dll", "PlaySoundA");
    auto* const play = playSound.Get();
    if (play == nullptr)
        return;
    // Synchronous on purpose: the handler's work begins after the click. The result is ignored.
    play(sound, GetModuleHandleA(nullptr), SND_RESOURCE | SND_SYNC | SND_NODEFAULT);
}

}  // namespace tarvik
