/*
 * Answers an accessibility client's question about a window with an object that wraps the system's
 * standard one and replaces its key shortcut and, for a check box, its role and check state.
 * AnswerGetObject builds the wrapper, turns it into a message result and drops its own reference;
 * the client's references then keep wrapper and standard object alive. For text that changes by
 * itself, MarkPoliteLiveRegion tags the window and NotifyLiveRegionChanged reports each change.
 * The oleacc and oleaut32 functions are looked up at run time, and a missing one becomes a failed
 * answer.
 */
#include "look/controls/accessible_control.h"

// After windows.h, which they need.
#include <objbase.h>
#include <oleacc.h>

#include <string>

#include "look/window/control.h"
#include "winapi/late_bound.h"
#include "winapi/wide_text.h"

namespace tarvik {

namespace {

// Not taken from libuuid or oleacc's import library: the program imports nothing of oleacc.
const IID kIidAccPropServices = {0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
const CLSID kClsidAccPropServices = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
// UI Automation's LiveSetting property, and its value Polite.
const GUID kLiveSettingProperty = {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG kLiveSettingPolite = 1;
#ifndef EVENT_OBJECT_LIVEREGIONCHANGED
// The Windows headers define this name as a macro, which is why #ifndef can tell whether they have
// it.
constexpr DWORD EVENT_OBJECT_LIVEREGIONCHANGED = 0x8019;
#endif

using CreateStdAccessibleObjectFn = HRESULT WINAPI(HWND, LONG, REFIID, void**);
using LresultFromObjectFn = LRESULT WINAPI(REFIID, WPARAM, LPUNKNOWN);
using SysAllocStringLenFn = BSTR WINAPI(const OLECHAR*, UINT);

LateBound<CreateStdAccessibleObjectFn> createStdAccessibleObject(L"oleacc.dll", "CreateStdAccessibleObject");
LateBound<LresultFromObjectFn> lresultFromObject(L"oleacc.dll", "LresultFromObject");
LateBound<SysAllocStringLenFn> sysAllocStringLen(L"oleaut32.dll", "SysAllocStringLen");

// The object's calls from other processes come through COM, which the window's thread then needs for
// the rest of the program: set up once, on the first question, and kept.
bool ComReady() {
    // COM is set up per thread, but this static holds one result for the whole process: it speaks
    // for the thread that asked first, so the callers belong on that same window thread.
    static const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    // RPC_E_CHANGED_MODE: the thread has COM already, in another model, which serves as well.
    return SUCCEEDED(result) || result == RPC_E_CHANGED_MODE;
}

// MSAA passes a child id with each question; CHILDID_SELF means the control itself. Questions
// about anything else go to the standard object unchanged.
bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Holds one reference to the standard object for its whole life and forwards to it. A client may
// keep this object after the window is gone, so the methods go by the window handle and store no
// Control pointer.
class AccessibleControl : public IAccessible, public IOleWindow {
  public:
    AccessibleControl(HWND hwnd, AccessibleKind kind, IAccessible* standard)
        : hwnd_(hwnd), kind_(kind), standard_(standard) {}
    AccessibleControl(const AccessibleControl&) = delete;
    AccessibleControl& operator=(const AccessibleControl&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        // Both bases bring their own IUnknown, so the cast must name one. IUnknown has to give the
        // same pointer each time, since COM clients compare it to tell whether two interfaces
        // belong to one object.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible))
            *object = static_cast<IAccessible*>(this);
        else if (iid == __uuidof(IOleWindow))
            *object = static_cast<IOleWindow*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        // Kept in a local because references_ no longer exists once the object has deleted itself.
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // IOleWindow: which window the object is of, for WindowFromAccessibleObject.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* hwnd) override {
        if (hwnd == nullptr)
            return E_POINTER;
        *hwnd = hwnd_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IDispatch, as the standard object answers it.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, lcid, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
        return standard_->GetIDsOfNames(iid, names, count, lcid, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id,
                                     REFIID iid,
                                     LCID lcid,
                                     WORD flags,
                                     DISPPARAMS* params,
                                     VARIANT* result,
                                     EXCEPINFO* exception,
                                     UINT* argument) override {
        return standard_->Invoke(id, iid, lcid, flags, params, result, exception, argument);
    }

    // IAccessible: ours where the standard object says too little, its answer everywhere else.
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        if (!IsSelf(child))
            return standard_->get_accKeyboardShortcut(child, shortcut);
        if (shortcut == nullptr)
            return E_POINTER;
        *shortcut = nullptr;
        // Looked up anew at each question: once the Control is gone this is null, and the client
        // hears that there is no shortcut.
        const Control* control = Control::FromHwnd(hwnd_);
        const std::wstring text =
            control ? WideFromAnsi(control->AccessibleShortcut()).value_or(std::wstring()) : std::wstring();
        if (text.empty())
            return S_FALSE;  // no shortcut
        // The client frees the string with SysFreeString, so it has to come from the BSTR
        // allocator and not from new or malloc.
        auto* allocate = sysAllocStringLen.Get();
        *shortcut = allocate ? allocate(text.data(), static_cast<UINT>(text.size())) : nullptr;
        return *shortcut ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        // Other kinds keep the role that the standard object works out from the window.
        if (kind_ != AccessibleKind::kCheckBox || !IsSelf(child))
            return standard_->get_accRole(child, role);
        if (role == nullptr)
            return E_POINTER;
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_CHECKBUTTON;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        // The standard object goes first because its other bits, such as focused or unavailable,
        // are kept; just the two check bits are replaced below.
        const HRESULT result = standard_->get_accState(child, state);
        if (kind_ != AccessibleKind::kCheckBox || !IsSelf(child) || FAILED(result) || state->vt != VT_I4)
            return result;
        // Both bits are cleared before one is set, so that they can't contradict each other: a
        // standard answer of focused and checked, with BM_GETCHECK saying unchecked, leaves
        // focused alone.
        state->lVal &= ~(STATE_SYSTEM_CHECKED | STATE_SYSTEM_MIXED);
        const LRESULT check = SendMessageW(hwnd_, BM_GETCHECK, 0, 0);
        if (check == BST_CHECKED)
            state->lVal |= STATE_SYSTEM_CHECKED;
        else if (check == BST_INDETERMINATE)
            state->lVal |= STATE_SYSTEM_MIXED;
        return result;
    }

    // From here on the arguments and results pass through untouched, including the ownership of
    // returned strings and objects, which goes from the standard object straight to the client.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return standard_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return standard_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        return standard_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

  private:
    // Only through Release: the standard object goes with ours.
    virtual ~AccessibleControl() { standard_->Release(); }

    // Starts at one for the creator, AnswerGetObject, which gives that reference back with
    // Release.
    LONG references_ = 1;
    HWND hwnd_;
    AccessibleKind kind_;
    // Owned, and never null: AnswerGetObject turns a null away before constructing, so the
    // forwarding methods use it unchecked.
    IAccessible* standard_;
};

}  // namespace

// Returns false, with *result untouched, for other object ids and whenever a step fails; true
// means *result is the value to return from the window procedure.
bool AnswerGetObject(HWND control, WPARAM wParam, LPARAM lParam, AccessibleKind kind, LRESULT* result) {
    // The object id arrives as a DWORD; OBJID_CLIENT is a negative LONG.
    if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT)
        return false;
    auto* createStandard = createStdAccessibleObject.Get();
    auto* lresult = lresultFromObject.Get();
    // Checked before anything is created, so that this way out has nothing to release.
    if (!createStandard || !lresult || !ComReady())
        return false;
    IAccessible* standard = nullptr;
    if (FAILED(createStandard(control, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&standard))) ||
        standard == nullptr)
        return false;
    // The reference to the standard object passes to the wrapper here; from now on releasing the
    // wrapper is enough.
    auto* object = new AccessibleControl(control, kind, standard);
    // The answer holds a reference of its own; ours goes either way.
    const LRESULT answer = lresult(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
    // If LresultFromObject failed, this takes the count from 1 to 0 and frees both objects.
    object->Release();
    // A failure comes back as a negative HRESULT inside the LRESULT, hence the cast before the
    // test.
    if (FAILED(static_cast<HRESULT>(answer)))
        return false;
    *result = answer;
    return true;
}

// Has the system's annotation service attach the live setting to the window, with no accessible
// object of ours involved. Without COM or the service it does nothing.
void MarkPoliteLiveRegion(HWND hwnd) {
    if (!ComReady())
        return;
    IAccPropServices* services = nullptr;
    if (FAILED(CoCreateInstance(kClsidAccPropServices, nullptr, CLSCTX_INPROC_SERVER, kIidAccPropServices,
                                reinterpret_cast<void**>(&services))) ||
        services == nullptr)
        return;
    // Both fields in use are set by hand, and an integer owns nothing, so no VariantClear is
    // needed.
    VARIANT polite;
    polite.vt = VT_I4;
    polite.lVal = kLiveSettingPolite;
    // Deliberately unchecked: where the property is not taken (E_NOTIMPL under Wine) the line is
    // announced by its event alone, as well as the system can.
    services->SetHwndProp(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kLiveSettingProperty, polite);
    services->Release();
}

// Names the same object and child id that MarkPoliteLiveRegion tags. Call it after the new text is
// in place, because a screen reader reads the window in response.
void NotifyLiveRegionChanged(HWND hwnd) {
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace tarvik
