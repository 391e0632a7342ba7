#pragma once
// A COM pointer released at the end of its scope, also when what follows throws.

#include <windows.h>

#include <objbase.h>

namespace tarvik {

template <typename Interface>
class ComPointer {
  public:
    ComPointer() = default;
    // Takes over a reference the caller holds (a new object's first one), without an AddRef.
    explicit ComPointer(Interface* adopted) : object_(adopted) {}
    ~ComPointer() { Reset(); }
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;

    Interface* operator->() const { return object_; }
    Interface* Get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // For a call that hands out an interface: releases what is held first.
    Interface** Out() {
        Reset();
        return &object_;
    }
    void** OutVoid() { return reinterpret_cast<void**>(Out()); }
    void Reset() {
        if (object_ != nullptr)
            object_->Release();
        object_ = nullptr;
    }
    // Holds `object` (AddRef'd here), releasing what was held.
    void Set(Interface* object) {
        if (object != nullptr)
            object->AddRef();
        Reset();
        object_ = object;
    }
    // Hands the held reference to the caller.
    Interface* Detach() {
        Interface* object = object_;
        object_ = nullptr;
        return object;
    }

  private:
    Interface* object_ = nullptr;
};

}  // namespace tarvik
