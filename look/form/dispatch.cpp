// Application::Dispatch, which hands each message the loop takes to the active form of ours first: it
// stands beside the forms, so the rest of the application object (look/window/application.cpp) stands
// below every window that uses it.
#include "look/window/application.h"

#include "look/form/flat_form.h"
#include "look/window/error_box.h"

namespace tarvik {

void Application::Dispatch(MSG& msg) {
    // Asked afresh for every message: a handler run from here may pump messages itself (a walk) or
    // open a modal form, which then is the active one until it closes.
    if (FlatForm* const form = FlatForm::Active()) {
        bool answered = false;
        // A handler that throws has its error shown; the message then goes on as one not answered.
        GuardedCall([&] { answered = form->PreTranslateMessage(msg); });
        if (answered)
            return;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

}  // namespace tarvik
