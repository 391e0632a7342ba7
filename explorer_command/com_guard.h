#pragma once
// No exception may leave a COM method: each method's body runs through Guarded, which turns one
// into an HRESULT (the C++ library throws std::bad_alloc when a string cannot grow).

#include <windows.h>

#include <new>

namespace tarvik {

template <typename Body>
HRESULT Guarded(Body body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

}  // namespace tarvik
