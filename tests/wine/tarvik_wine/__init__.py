"""Runs our Windows programs under Wine on a virtual display, for the Wine tests.

One Wine environment serves a whole CTest run: the fixture test ``wine_env_setup`` runs
``python3 -m tarvik_wine setup ENV_DIR`` (fresh prefix, persistent wineserver, Xvfb) and writes the
state to ENV_DIR/state.json; ``wine_env_cleanup`` ends it and prints the run's retries. Each test is a
Python script that imports this package as ``tw``, finds the state through TARVIK_WINE_STATE and the
programs through TARVIK_WIN64_DIR and TARVIK_WINE_PROGRAMS (set by harness.cmake), and ends with
``run_cases(...)``. Every observation goes through one resident probe (probe.py).

Only the standard library is used.
"""

from .accessibility import read_controls  # noqa: F401
from .cases import SKIPPED, case, check_equal, run_cases, why_32bit_cannot_run  # noqa: F401
from .display import (keys_reach, pixel, screenshot, settle, wait_focus, wait_keyboard,  # noqa: F401
                      wait_ready, x_focus, xdo)
from .environment import (STATE_FILE_NAME, build_dir, choose_build, env, main_program, program,  # noqa: F401
                          programs_dir, remove_tree, typing_dir, use_own_environment, wine_environment, wine_path,
                          work_dir)
from .errors import WineTestError  # noqa: F401
from .ids import about_window_ids, main_window_ids  # noqa: F401
from .journals import forget_undo_journals, local_app_data, undo_journal_folder  # noqa: F401
from .probe import (ProbeError, Started, file_attributes, kill_all_programs, probe,  # noqa: F401
                    probe_many, run_to_end, start_line, start_program, stop_probe, total_physical_memory)
from .programs import (Program, command_line, never_started, once_more_if_unstarted, parse_lines,  # noqa: F401
                       run)
from .registry import reg_add, reg_delete, reg_query, registry_tree  # noqa: F401
from .scale import BASE_DPI, mul_div, reset_display_scale, set_display_scale  # noqa: F401
from .setup import cleanup, install_wine_fonts, setup  # noqa: F401
from .waiting import wait_for  # noqa: F401
