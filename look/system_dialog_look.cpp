/*
 * Builds one activation context from a manifest resource in the program's own image, and keeps it
 * active from a scope object's constructor to its destructor.
 */
#include "look/system_dialog_look.h"

#include <string>

#include "engine/program_path_win.h"
#include "resources/resource_ids.h"

namespace tarvik {

namespace {

// Made once, on the first dialog, and kept for the program's life.
HANDLE DialogContext() {
    static const HANDLE context = [] {
        const std::wstring path = ProgramPath();
        if (path.empty())
            return INVALID_HANDLE_VALUE;
        ACTCTXW request = {};
        request.cbSize = sizeof(request);
        request.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = path.c_str();
        request.hModule = GetModuleHandleW(nullptr);
        request.lpResourceName = MAKEINTRESOURCEW(IDR_SYSTEM_DIALOG_MANIFEST);
        return CreateActCtxW(&request);
    }();
    return context;
}

}  // namespace

ScopedSystemDialogLook::ScopedSystemDialogLook() {
    const HANDLE context = DialogContext();
    // The handle is tested first, so after a failed creation active_ stays false and the
    // destructor does not deactivate with a cookie that was never given.
    active_ = context != INVALID_HANDLE_VALUE && ActivateActCtx(context, &cookie_);
}

ScopedSystemDialogLook::~ScopedSystemDialogLook() {
    if (active_)
        DeactivateActCtx(0, cookie_);
}

}  // namespace tarvik
