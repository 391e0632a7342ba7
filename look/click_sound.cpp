#include "look/click_sound.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include "look/late_bound.h"
#include "resources/resource_ids.h"

namespace tarvik {

void PlayClickSound() {
    // The sound library is loaded on the first click (see late_bound.h); without it there is no sound.
    static LateBound<decltype(PlaySoundA)> playSound(L"winmm.dll", "PlaySoundA");
    auto* const play = playSound.Get();
    if (play == nullptr)
        return;
    // Synchronous on purpose: the handler's work begins after the click. The result is ignored.
    play(IDW_ENC_001, GetModuleHandleA(nullptr), SND_RESOURCE | SND_SYNC | SND_NODEFAULT);
}

}  // namespace tarvik
