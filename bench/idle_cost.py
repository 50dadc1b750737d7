#!/usr/bin/env python3
"""What showing the demo costs the processor while it runs in real time, beside xscreensaver's
own line-drawing hacks on the same display.

Starts a private Xvfb (800x600, 24 bits, no window manager), runs the demo in each display mode
and each hack on the root window for the same seconds of wall time, and reports each one's CPU
time (user + system, from /usr/bin/time) over its wall time, as a percentage of one core.

Usage: bench/idle_cost.py [--seconds N] [--zelmora PATH] [--modes window,root,desktop]
bench/run imports it for its "idle" group and runs 60 s each.
"""

import argparse
import os
import select
import signal
import subprocess
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DEMO = ROOT / "examples" / "zelmora.m3d"
HACKS_FOLDER = Path("/usr/libexec/xscreensaver")
# Two hacks that draw lines all the time, as the demo does: qix's lines (xscreensaver-data-extra)
# and nerverot's turning wire-frame blob (xscreensaver-data-extra).
HACKS = ("qix", "nerverot")
MODES = ("window", "root", "desktop")
SCREEN = "800x600x24"
SERVER_START_SECONDS = 10


class VirtualScreen:
    """Xvfb on a display number of its own choosing, for as long as the with-block lasts."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp",
             "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], SERVER_START_SECONDS)
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.endswith(b"\n"):
            self.__exit__(None, None, None)
            raise RuntimeError(f"Xvfb did not start within {SERVER_START_SECONDS} s")
        self.name = ":" + number.decode().strip()
        return self

    def __exit__(self, *_):
        self.server.terminate()
        self.server.wait()


def cpu_share(command, seconds, display):
    """User plus system time over wall time of `command` run for `seconds` and then ended by
    SIGTERM, as a fraction of one core."""
    environment = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11",
                       SDL_AUDIODRIVER="dummy")
    with tempfile.NamedTemporaryFile("r", suffix=".time") as report:
        subprocess.run(["/usr/bin/time", "-f", "%e %U %S", "-o", report.name, "timeout",
                        "--signal=TERM", f"{seconds:g}", *command], env=environment,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=False)
        wall, user, system = (float(field) for field in report.read().split()[-3:])
    return (user + system) / wall


def demo_command(zelmora, mode):
    # --ticks far beyond the run: the timeout ends it, as a signal ends it on a desktop.
    return [str(zelmora), "--display", mode, "--quiet", "--seed", "1", "--ticks", "1000000",
            str(DEMO)]


def hack_command(hack):
    return [str(HACKS_FOLDER / hack), "-root"]


def missing_hacks():
    return [hack for hack in HACKS if not (HACKS_FOLDER / hack).exists()]


def measure(zelmora, seconds, modes=MODES):
    """CPU shares by name: 'demo window' and so on for the modes, and each hack's name."""
    shares = {}
    with VirtualScreen() as screen:
        for mode in modes:
            shares[f"demo {mode}"] = cpu_share(demo_command(zelmora, mode), seconds, screen.name)
        for hack in HACKS:
            if (HACKS_FOLDER / hack).exists():
                shares[hack] = cpu_share(hack_command(hack), seconds, screen.name)
    return shares


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--zelmora", default=str(ROOT / "build" / "zelmora"))
    parser.add_argument("--modes", default=",".join(MODES))
    arguments = parser.parse_args()
    signal.signal(signal.SIGINT, signal.default_int_handler)
    shares = measure(arguments.zelmora, arguments.seconds, arguments.modes.split(","))
    for name, share in shares.items():
        print(f"{name:16} {share * 100:6.2f} % of one core")
    for hack in missing_hacks():
        print(f"{hack:16} not installed (xscreensaver-data-extra)")


if __name__ == "__main__":
    main()
