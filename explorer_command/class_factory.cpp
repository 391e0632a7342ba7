/*
 * Gives COM a factory whose CreateInstance makes Explorer commands. MakeClassFactory starts the
 * object with one reference of its own, lets QueryInterface add the caller's and then drops the
 * first, so the reference count alone decides when the factory dies. CountedObject and LockServer
 * feed a separate count, the module's, which DllCanUnloadNow answers from.
 */
#include "explorer_command/class_factory.h"

#include <new>

#include "explorer_command/explorer_command.h"
#include "explorer_command/module_lifetime.h"

namespace tarvik {
namespace {

// A factory counts as an object of the DLL while it lives, like the commands it makes: a caller
// holding one may still call into the DLL.
class ClassFactory final : public IClassFactory, private CountedObject {
  public:
    IFACEMETHODIMP QueryInterface(REFIID interfaceId, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        if (interfaceId == IID_IUnknown || interfaceId == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    IFACEMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&references_); }
    IFACEMETHODIMP_(ULONG) Release() override {
        const ULONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return left;
    }

    IFACEMETHODIMP CreateInstance(IUnknown* outer, REFIID interfaceId, void** object) override {
        // Cleared ahead of the aggregation check, so that refusal too leaves the caller a null
        // pointer.
        if (object != nullptr)
            *object = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        return MakeExplorerCommand(interfaceId, object);
    }

    IFACEMETHODIMP LockServer(BOOL lock) override {
        if (lock)
            ModuleInUse();
        else
            ModuleNoLongerInUse();
        return S_OK;
    }

  private:
    ~ClassFactory() = default;

    LONG references_ = 1;
};

}  // namespace

HRESULT MakeClassFactory(REFIID interfaceId, void** object) {
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    ClassFactory* factory = new (std::nothrow) ClassFactory();
    if (factory == nullptr)
        return E_OUTOFMEMORY;
    const HRESULT result = factory->QueryInterface(interfaceId, object);
    // For a known interface the count runs 1, 2, 1 and the caller holds the last reference; for an
    // unknown one it falls from 1 to 0 and the factory deletes itself here.
    factory->Release();
    return result;
}

}  // namespace tarvik
