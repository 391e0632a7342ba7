#pragma once
// COM for the calling thread while this lives, for the few shell calls that may want it (the folder
// browser, the mail link). Set up around each such call rather than for the whole program, so that a
// start does not pay for it; released only where this call set it up.
// https://learn.microsoft.com/windows/win32/api/shellapi/nf-shellapi-shellexecutea#remarks

#include <objbase.h>

namespace tarvik {

class ScopedCom {
  public:
    ScopedCom() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ScopedCom() {
        if (SUCCEEDED(result_))
            CoUninitialize();
    }
    ScopedCom(const ScopedCom&) = delete;
    ScopedCom& operator=(const ScopedCom&) = delete;

  private:
    HRESULT result_;
};

}  // namespace tarvik
