// form_layer: the form base as only real windows show it, all in this one process: which form the
// application's message loop asks first, and what CreateForm leaves when a control cannot be made.
//
//   form_layer
//
// Prints "CASE=ok" or "CASE=failed: WHY" for each case, then "passed=N" and "failed=N". Exit code 0
// when every case passed, else 1.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "look/application.h"
#include "look/flat_button.h"
#include "look/flat_form.h"
#include "tests/wine/programs/line_output.h"

namespace {

using tarvik::Application;
using tarvik::ChildArgs;
using tarvik::FlatButton;
using tarvik::FlatForm;
using tarvik_test::PrintLine;

// Posted to a form's window; its wParam numbers it, so each form lists the ones it saw.
constexpr UINT kNumbered = WM_APP + 1;
constexpr int kTitlebarId = 1;
constexpr int kButtonId = 2;
constexpr char kClassName[] = "TarvikFormLayerTest";

class TestForm : public FlatForm {
  public:
    // A form with one button in `buttonParent`, or in the form itself when that is null.
    bool Make(const std::string& caption, HWND owner, HWND buttonParent = nullptr) {
        buttonParent_ = buttonParent;
        return CreateForm({.className = kClassName,
                           .style = WS_POPUP | WS_CLIPCHILDREN,
                           .text = caption,
                           .place = {100, 100, 200, 100},
                           .parent = owner},
                          kTitlebarId);
    }
    void Activate() {
        ShowWindow(hwnd_, SW_SHOW);
        SetForegroundWindow(hwnd_);
        SetActiveWindow(hwnd_);
    }

    std::vector<WPARAM> asked;       // numbered messages PreTranslateMessage saw
    std::vector<WPARAM> dispatched;  // numbered messages the window procedure saw
    bool answer = false;
    std::function<void(WPARAM)> onAsked;
    bool formCreated = false;
    FlatButton button;

  protected:
    bool CreateControls() override {
        return button.Create({.parent = buttonParent_ ? buttonParent_ : hwnd_,
                              .id = kButtonId,
                              .place = {10, 30, 50, 20},
                              .text = "OK"});
    }
    void FormCreate() override { formCreated = true; }
    bool PreTranslateMessage(MSG& msg) override {
        if (msg.message != kNumbered)
            return false;
        asked.push_back(msg.wParam);
        if (onAsked)
            onAsked(msg.wParam);
        return answer;
    }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kNumbered) {
            dispatched.push_back(wParam);
            return 0;
        }
        return FlatForm::HandleMessage(message, wParam, lParam);
    }

  private:
    HWND buttonParent_ = nullptr;
};

std::string List(const std::vector<WPARAM>& numbers) {
    std::string text = "{";
    for (const WPARAM n : numbers)
        text += (text.size() > 1 ? ", " : "") + std::to_string(n);
    return text + "}";
}

// Posts message `number` to `form`'s window and lets the application's loop take it.
void Deliver(TestForm& form, WPARAM number) {
    PostMessageA(form.Hwnd(), kNumbered, number, 0);
    Application::Instance().ProcessMessages();
}

// The failures of one case, each a sentence.
class Checks {
  public:
    void Equal(const std::string& what, const std::string& observed, const std::string& expected) {
        if (observed != expected)
            failures_ += what + ": expected " + expected + ", observed " + observed + ". ";
    }
    void True(const std::string& what, bool holds) {
        if (!holds)
            failures_ += what + ". ";
    }
    const std::string& Failures() const { return failures_; }

  private:
    std::string failures_;
};

std::string Name(const FlatForm* form, const TestForm& a, const TestForm& b) {
    return form == nullptr ? "none" : form == &a ? "A" : form == &b ? "B" : "another";
}

void MakeActive(Checks& check, TestForm& form, const std::string& caption, HWND owner = nullptr) {
    check.True(caption + " made", form.Make(caption, owner));
    form.Activate();
}

// The numbered messages `form` was asked about, and those its window got.
void CheckSeen(Checks& check,
               const std::string& name,
               const TestForm& form,
               const std::string& asked,
               const std::string& dispatched) {
    check.Equal("asked by " + name, List(form.asked), asked);
    check.Equal("dispatched to " + name, List(form.dispatched), dispatched);
}

// A modal form over its owner: only the active one is asked, whichever window the message is for, and
// what it does not answer goes on to the window it was posted to.
void OnlyTheActiveFormIsAsked(Checks& check) {
    TestForm a;
    TestForm b;
    MakeActive(check, a, "Form A");
    MakeActive(check, b, "Form B", a.Hwnd());
    check.Equal("active form", Name(FlatForm::Active(), a, b), "B");
    Deliver(a, 1);
    CheckSeen(check, "A", a, "{}", "{1}");
    CheckSeen(check, "B", b, "{1}", "{}");

    a.Activate();
    check.Equal("active form after A's activation", Name(FlatForm::Active(), a, b), "A");
    Deliver(b, 2);
    CheckSeen(check, "A", a, "{2}", "{1}");
    CheckSeen(check, "B", b, "{1}", "{2}");
}

void AnAnsweredMessageGoesNoFurther(Checks& check) {
    TestForm a;
    MakeActive(check, a, "Form A");
    a.answer = true;
    Deliver(a, 3);
    CheckSeen(check, "A", a, "{3}", "{}");
}

// A handler run from PreTranslateMessage that opens a form and pumps messages (as a click that opens
// the About window, or a walk, does): the nested loop asks the form active then, and after it has
// gone, the one active again.
void ANestedLoopAsksTheFormActiveThen(Checks& check) {
    TestForm a;
    MakeActive(check, a, "Form A");
    std::string nestedActive;
    std::vector<WPARAM> askedByB;
    a.onAsked = [&](WPARAM number) {
        if (number != 5)
            return;
        auto b = std::make_unique<TestForm>();
        MakeActive(check, *b, "Form B", a.Hwnd());
        nestedActive = Name(FlatForm::Active(), a, *b);
        Deliver(a, 6);
        askedByB = b->asked;
        b.reset();
        a.Activate();
    };
    Deliver(a, 5);
    check.Equal("active form in the nested loop", nestedActive, "B");
    check.Equal("asked by B in the nested loop", List(askedByB), "{6}");
    // 6 went on to A's window inside the handler that A was asked 5 with; 5 followed.
    CheckSeen(check, "A", a, "{5}", "{6, 5}");
    check.True("A is the active form after B has gone", FlatForm::Active() == &a);
    Deliver(a, 7);
    CheckSeen(check, "A after B has gone", a, "{5, 7}", "{6, 5, 7}");
}

// A form whose window goes while it is the active one, or which goes with its window, is no longer
// asked. Alone on the screen, so that no other form of ours takes the activation over.
void AFormGoneIsNeverAsked(Checks& check) {
    TestForm outlived;
    MakeActive(check, outlived, "Form A");
    check.True("it is the active form", FlatForm::Active() == &outlived);
    DestroyWindow(outlived.Hwnd());
    check.True("its window gone, it is not the active form", FlatForm::Active() == nullptr);

    {
        TestForm gone;
        MakeActive(check, gone, "Form B");
        check.True("it is the active form", FlatForm::Active() == &gone);
    }
    check.True("gone, it is not the active form", FlatForm::Active() == nullptr);
}

// A control that cannot be made (here: its parent is a window that has gone) fails the whole form:
// false, the system's error kept, no window left and FormCreate not run.
void AControlNotMadeLeavesNoWindow(Checks& check) {
    const HWND gone = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    TestForm form;
    SetLastError(0);
    const bool made = form.Make("Form not made", nullptr, gone);
    const DWORD error = GetLastError();
    check.True("CreateForm answered false", !made);
    check.Equal("the system's error", std::to_string(error), std::to_string(ERROR_INVALID_WINDOW_HANDLE));
    check.True("the form's window is gone", form.Hwnd() == nullptr);
    check.True("no window of the form is left", FindWindowA(kClassName, "Form not made") == nullptr);
    check.True("FormCreate did not run", !form.formCreated);

    TestForm whole;
    check.True("a form whose controls are all made is made", whole.Make("Form made", nullptr));
    check.True("its FormCreate ran", whole.formCreated);
    check.True("its button is there", whole.button.Hwnd() != nullptr && IsChild(whole.Hwnd(), whole.button.Hwnd()));
}

}  // namespace

int main() {
    Application::Instance().SetTitle("form_layer");
    const struct {
        const char* name;
        void (*run)(Checks&);
    } cases[] = {
        {"only_the_active_form_is_asked", OnlyTheActiveFormIsAsked},
        {"an_answered_message_goes_no_further", AnAnsweredMessageGoesNoFurther},
        {"a_nested_loop_asks_the_form_active_then", ANestedLoopAsksTheFormActiveThen},
        {"a_form_gone_is_never_asked", AFormGoneIsNeverAsked},
        {"a_control_not_made_leaves_no_window", AControlNotMadeLeavesNoWindow},
    };
    int passed = 0;
    int failed = 0;
    for (const auto& one : cases) {
        Checks check;
        one.run(check);
        if (check.Failures().empty()) {
            PrintLine(one.name, "ok");
            ++passed;
        } else {
            PrintLine(one.name, "failed: " + check.Failures());
            ++failed;
        }
    }
    PrintLine("passed", std::to_string(passed));
    PrintLine("failed", std::to_string(failed));
    return failed == 0 ? 0 : 1;
}
