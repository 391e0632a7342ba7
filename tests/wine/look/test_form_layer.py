"""The form base, in a process of its own (form_layer.exe, which prints one line a case): the
application's message loop asks the active form of ours first, whichever window a message is for, and
only it; what that form answers goes no further; a loop nested in a handler asks the form active then;
a form that has gone is never asked; a form one of whose controls cannot be made is not made at all and
keeps the system's error."""

import tarvik_wine as tw

CASES = [
    "only_the_active_form_is_asked",
    "an_answered_message_goes_no_further",
    "a_nested_loop_asks_the_form_active_then",
    "a_form_gone_is_never_asked",
    "a_control_not_made_leaves_no_window",
]


def test_form_layer():
    code, output = tw.run_to_end(tw.program("form_layer.exe"))
    lines = dict(tw.parse_lines(output))
    outcomes = {name: lines.get(name, "(no line)") for name in CASES}
    failed = {name: outcome for name, outcome in outcomes.items() if outcome != "ok"}
    if failed:
        raise AssertionError("form_layer (exit code %d): %s" % (code, "; ".join(
            "%s %s" % item for item in failed.items())))
    tw.check_equal(code, 0, "form_layer's exit code")


if __name__ == "__main__":
    tw.run_cases(test_form_layer)
