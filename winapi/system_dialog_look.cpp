/*
 * Keeps an activation context, built from a manifest resource in the program's own file, active
 * while a ScopedSystemDialogLook lives. The objects share one context handle, but each holds its
 * own cookie.
 */
#include "winapi/system_dialog_look.h"

#include <string>

#include "winapi/program_path.h"

namespace tarvik {

namespace {

// Made once, on the first dialog, from the id it names, and kept for the program's life.
HANDLE DialogContext(int manifestId) {
    // A failure is kept too: after INVALID_HANDLE_VALUE no later call tries again.
    static const HANDLE context = [manifestId] {
        if (manifestId == 0)
            return INVALID_HANDLE_VALUE;
        const std::wstring path = ProgramPath();
        if (path.empty())
            return INVALID_HANDLE_VALUE;
        ACTCTXW request = {};
        request.cbSize = sizeof(request);
        request.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = path.c_str();
        request.hModule = GetModuleHandleW(nullptr);
        request.lpResourceName = MAKEINTRESOURCEW(manifestId);
        return CreateActCtxW(&request);
    }();
    return context;
}

}  // namespace

ScopedSystemDialogLook::ScopedSystemDialogLook(int manifestId) {
    const HANDLE context = DialogContext(manifestId);
    active_ = context != INVALID_HANDLE_VALUE && ActivateActCtx(context, &cookie_);
}

// Activations stack up per thread, so these objects must end in reverse order on the thread that
// made them.
ScopedSystemDialogLook::~ScopedSystemDialogLook() {
    if (active_)
        DeactivateActCtx(0, cookie_);
}

}  // namespace tarvik
