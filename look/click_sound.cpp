#include "look/click_sound.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include "resources/resource_ids.h"

namespace tarvik {

void PlayClickSound() {
    // Synchronous on purpose: the handler's work begins after the click. The result is ignored.
    PlaySoundA(IDW_ENC_001, GetModuleHandleA(nullptr), SND_RESOURCE | SND_SYNC | SND_NODEFAULT);
}

}  // namespace tarvik
