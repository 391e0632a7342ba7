"""The About window under Wine: opened from the main window's About button, centred, modal over a
disabled main window, showing the machine's memory; closed by Esc, OK and the cross, after which the
main window is active again with the focus in its path field; the contact line hands its link to the
mail program; the title and the cross are white while the window is active."""

import os
import sys

import tarvik_wine as tw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "main"))
from main_window import ID_ABOUT, ID_FOLDER, MAIN, click, rect, start  # noqa: E402

ABOUT = "About"
# The About window's own controls (about/about_control_ids.h).
_IDS = tw.about_window_ids()
ID_BTN_SYS_CLOSE = _IDS["kIdAboutBtnSysClose"]
ID_LABEL5 = _IDS["kIdAboutLabel5"]
ID_LABEL7 = _IDS["kIdAboutLabel7"]
ID_BTN_CLOSE = _IDS["kIdAboutBtnClose"]
WIDTH, HEIGHT = 350, 345
# The virtual screen is 1024x768.
CENTRED = (337, 211, 337 + WIDTH, 211 + HEIGHT)
MAIL_URL = "mailto: tarvik@tarvik.example?subject=TarvikAttributes"
MAIL_COMMAND_KEY = r"HKCR\mailto\shell\open\command"
# Off both windows, so that no hint opens over what a case looks at.
PARKED = (1015, 760)

WS_POPUP = 0x80000000
FRAME_STYLES = {"WS_CAPTION": 0x00C00000, "WS_SYSMENU": 0x00080000, "WS_THICKFRAME": 0x00040000,
                "WS_BORDER": 0x00800000, "WS_DLGFRAME": 0x00400000}

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
WINDOW_COLOUR = (215, 215, 200)
GREY = (128, 128, 128)
EDGE = (160, 150, 131)


def rect_of(result):
    return tuple(rect(result))


def visible_window(caption):
    found = tw.probe("window", caption, check=False)
    return found if found["ok"] and found["visible"] == "1" else None


def click_control(control_id):
    left, top, right, bottom = rect_of(tw.probe("control", ABOUT, control_id, 5000))
    tw.xdo("mousemove", (left + right) // 2, (top + bottom) // 2, "click", "1")


def park_mouse():
    tw.xdo("mousemove", *PARKED)


def open_about():
    click(ID_ABOUT)
    park_mouse()
    tw.wait_for("the About window to show", lambda: visible_window(ABOUT), 10)
    return tw.wait_keyboard(ABOUT)


def wait_state(what, read, good, timeout=10.0):
    """Waits until good(read()) holds; on a timeout the failure shows the last state read."""
    last = [None]

    def test():
        last[0] = read()
        return good(last[0])

    tw.wait_for(what, test, timeout, observe=lambda: last[0])
    return last[0]


def check_back_in_main_window():
    tw.probe("gone", ABOUT, 5000)
    wait_state("the main window to be enabled and active with the focus in its path field",
               lambda: tw.probe("window", MAIN),
               lambda w: w["enabled"] == "1" and w["active_hwnd"] == w["hwnd"] and w["focus_id"] == str(ID_FOLDER))


def still_open_after(seconds):
    return not tw.probe("gone", ABOUT, int(seconds * 1000), check=False)["ok"]


def mail_command():
    """(type, data) of the unnamed value of the mailto command key, None when there is none. Asked for
    the whole key: "reg query /v" would look for a value really named "(Default)"."""
    return (tw.reg_query(MAIL_COMMAND_KEY) or {}).get("(Default)")


# ---- cases ----------------------------------------------------------------------------------------

def test_opens_centred_and_modal_and_shows_the_memory():
    start()
    main = tw.probe("window", MAIN)
    about = open_about()
    tw.check_equal(rect_of(about), CENTRED, "window rectangle")
    tw.check_equal(about["client"], "%d,%d" % (WIDTH, HEIGHT), "client size (no frame)")
    style = int(about["style"], 16)
    if not style & WS_POPUP:
        raise AssertionError("not a popup window: style %s" % about["style"])
    framed = [name for name, bit in FRAME_STYLES.items() if style & bit]
    tw.check_equal(framed, [], "frame styles of the borderless window")
    tw.check_equal(about["owner"], main["hwnd"], "owner of the About window")
    tw.check_equal(about["active_hwnd"], about["hwnd"], "active window")
    tw.check_equal(tw.probe("window", MAIN)["enabled"], "0", "main window enabled while About is open")

    memory = tw.probe("control", ABOUT, ID_LABEL7)
    tw.check_equal(memory["text"], "%d KB" % (tw.total_physical_memory() // 1024), "memory text")
    tw.check_equal(rect_of(memory)[2] - rect_of(about)[0], 335, "right edge of the memory text in the window")

    # Keys other than Esc leave the window open, and the main window behind it takes none of them: its
    # Tab (which would focus its path field) and its Alt+R (a Run, which with no path shows a message).
    focus = tw.probe("window", ABOUT)["focus_hwnd"]
    for key in ("x", "Return", "space", "Tab", "alt+r"):
        tw.xdo("key", key)
        if not still_open_after(0.7):
            raise AssertionError("the key %s closed the About window" % key)
    if visible_window("Information"):
        raise AssertionError("a key typed into the About window ran the main window's command")
    tw.check_equal(tw.probe("window", ABOUT)["focus_hwnd"], focus, "the focus after the keys")


def test_esc_ok_and_cross_close_it_and_every_opening_is_a_new_window():
    def esc():
        tw.xdo("key", "Escape")

    def esc_with_a_button_focused():
        # A press that leaves the button before the release is no click, yet gives the button the focus.
        left, top, right, bottom = rect_of(tw.probe("control", ABOUT, ID_BTN_CLOSE))
        tw.xdo("mousemove", (left + right) // 2, (top + bottom) // 2, "mousedown", "1")
        park_mouse()
        tw.xdo("mouseup", "1")
        if not still_open_after(0.7):
            raise AssertionError("a press released off the OK button closed the window")
        focus = tw.probe("window", ABOUT)
        tw.check_equal(focus["focus_id"], str(ID_BTN_CLOSE), "focused control after the press")
        esc()

    ways = [
        ("Esc", esc),
        ("OK", lambda: click_control(ID_BTN_CLOSE)),
        ("cross", lambda: click_control(ID_BTN_SYS_CLOSE)),
        ("Esc while OK has the focus", esc_with_a_button_focused),
    ]
    start()
    windows = []
    for name, close in ways:
        about = open_about()
        windows.append(about["hwnd"])
        close()
        try:
            check_back_in_main_window()
        except AssertionError as e:
            raise AssertionError("after closing with %s: %s" % (name, e))
    tw.check_equal(len(set(windows)), len(windows), "distinct windows among %r" % windows)


def test_contact_line_hands_the_link_to_the_mail_program_and_stays_open():
    work = tw.work_dir("about-mail")
    record = os.path.join(work, "mail.txt")
    previous = mail_command()
    command = '"%s" "%s" "%%1"' % (tw.wine_path(tw.program("mail_recorder.exe")), tw.wine_path(record))
    tw.reg_add(MAIL_COMMAND_KEY, "", command)
    try:
        start()
        open_about()
        click_control(ID_LABEL5)
        park_mouse()
        tw.wait_for("the mail program to be started", lambda: os.path.exists(record), 15)
        with open(record, "rb") as f:
            tw.check_equal(f.read().decode("utf-8"), MAIL_URL, "what the mail program was given")
        if not still_open_after(1.0):
            raise AssertionError("the About window closed after the contact line was clicked")
        tw.check_equal(tw.probe("window", MAIN)["enabled"], "0", "main window enabled while About is open")
    finally:
        if previous is None:
            tw.reg_delete(MAIL_COMMAND_KEY)
        else:
            tw.reg_add(MAIL_COMMAND_KEY, "", previous[1], previous[0])
        tw.remove_tree(work)


def test_title_bar_drags_the_window_and_a_press_on_the_cross_does_not():
    start()
    about = open_about()
    left, top, right, bottom = rect_of(tw.probe("control", ABOUT, ID_BTN_SYS_CLOSE))
    x, y = (left + right) // 2, (top + bottom) // 2
    # Released off the cross: neither a click nor a drag.
    tw.xdo("mousemove", x, y, "mousedown", "1")
    tw.xdo("mousemove", x - 60, y + 50)
    tw.xdo("mousemove", x - 80, y + 70, "mouseup", "1")
    if not still_open_after(0.7):
        raise AssertionError("a press released off the cross closed the window")
    tw.check_equal(rect_of(tw.probe("window", ABOUT)), rect_of(about), "window after a press on the cross")

    x, y = CENTRED[0] + 60, CENTRED[1] + 9
    tw.xdo("mousemove", x, y, "mousedown", "1")
    tw.xdo("mousemove", x + 20, y + 10)
    tw.xdo("mousemove", x + 30, y + 20, "mouseup", "1")
    moved = tuple(v + d for v, d in zip(CENTRED, (30, 20, 30, 20)))
    wait_state("the window to follow the drag of its title bar", lambda: tw.probe("window", ABOUT),
               lambda w: rect_of(w) == moved)


def test_active_window_shows_a_white_title_and_cross_on_black():
    start()
    about = open_about()
    left, top = rect_of(about)[:2]
    shot = os.path.join(tw.work_dir("about-shot"), "about.png")

    def at(x, y):
        return tw.pixel(shot, left + x, top + y)

    def any_white(x0, y0, x1, y1):
        return any(at(x, y) == WHITE for x in range(x0, x1) for y in range(y0, y1))

    # (what, test) in window coordinates; the title bar is 350x19 and holds the cross at 332,1, 17x17.
    checks = [
        ("white caption text", lambda: any_white(140, 2, 210, 17)),
        ("white cross", lambda: any_white(334, 3, 347, 16)),
        ("black title bar corners", lambda: [at(0, 0), at(349, 0), at(0, 18), at(349, 18)] == [BLACK] * 4),
        ("black bar beside the caption", lambda: at(20, 9) == BLACK and at(320, 9) == BLACK),
        ("window colour", lambda: at(30, 130) == WINDOW_COLOUR and at(300, 100) == WINDOW_COLOUR),
        ("black outline", lambda: [at(0, 200), at(349, 200), at(175, 344)] == [BLACK] * 3),
        ("rule: grey over white", lambda: at(100, 152) == GREY and at(100, 153) == WHITE),
        ("description panel edges", lambda: at(64, 224) == EDGE and at(150, 224) == EDGE
         and at(336, 336) == WHITE and at(150, 336) == WHITE),
        ("logo keyed out at its bottom-left pixel", lambda: at(8, 79) == WINDOW_COLOUR),
    ]
    failed = []

    def all_pass():
        tw.screenshot(shot)
        del failed[:]
        failed.extend(what for what, test in checks if not test())
        return not failed

    try:
        tw.wait_for("the painted window", all_pass, 10, interval=0.5)
    except AssertionError:
        raise AssertionError("screenshot %s shows no %s" % (shot, ", no ".join(failed)))


if __name__ == "__main__":
    tw.run_cases(
        test_opens_centred_and_modal_and_shows_the_memory,
        test_esc_ok_and_cross_close_it_and_every_opening_is_a_new_window,
        test_contact_line_hands_the_link_to_the_mail_program_and_stays_open,
        test_title_bar_drags_the_window_and_a_press_on_the_cross_does_not,
        test_active_window_shows_a_white_title_and_cross_on_black,
    )
