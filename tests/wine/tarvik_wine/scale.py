"""The display scale a case runs at. Wine reads it from the prefix's ``LogPixels`` at each process
start (no new wineserver needed): a program started after set_display_scale(144) gets 144 from
GetDpiForSystem, GetDpiForWindow and GetDeviceCaps(LOGPIXELSY). Wine has one DPI for every monitor.
run_cases puts the prefix back to 96 after every case, failed or not, so that no later case or test
of the CTest run starts its programs at a scale it did not ask for."""

from .environment import program
from .errors import WineTestError
from .probe import run_to_end
from .programs import parse_lines
from .registry import reg_add, reg_delete

BASE_DPI = 96
DESKTOP_KEY = r"HKCU\Control Panel\Desktop"
LOG_PIXELS = "LogPixels"


def mul_div(value, dpi, base=BASE_DPI):
    """``value`` * ``dpi`` / ``base`` rounded to the nearest integer, halves away from zero, as Windows'
    MulDiv rounds: how a 96-DPI length becomes one at ``dpi``."""
    product = value * dpi
    magnitude = (2 * abs(product) + base) // (2 * base)
    return magnitude if product >= 0 else -magnitude


def set_display_scale(dpi):
    """Every program started from now until the case ends runs at ``dpi`` (96 is Wine's default,
    which the value's absence gives); checked on a program started at once."""
    if dpi == BASE_DPI:
        reset_display_scale()
    else:
        reg_add(DESKTOP_KEY, LOG_PIXELS, dpi, "REG_DWORD")
    seen = dpi_of_a_new_program()
    if seen != dpi:
        raise WineTestError("the display scale did not take: with LogPixels for %d DPI a new program sees %s"
                            % (dpi, seen))


def dpi_of_a_new_program():
    """The screen's DPI as a program started now sees it (text_extent's, measuring nothing)."""
    code, output = run_to_end(program("text_extent.exe"), "Arial", -11, 0, 1, "line", 0, "")
    seen = dict(parse_lines(output)).get("dpi")
    if code != 0 or seen is None:
        raise WineTestError("text_extent failed (%d): %s" % (code, output.strip()))
    return int(seen)


def reset_display_scale():
    reg_delete(DESKTOP_KEY, LOG_PIXELS)
