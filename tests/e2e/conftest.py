# SPDX-License-Identifier: MIT
"""The built program, started as a user starts it, on its own display, window manager and
accessibility bus, with its own home folder; read through AT-SPI, driven with keys and the
mouse, checked on screen and in its settings file."""
import configparser
import json
import os
import re
import shutil
import subprocess
import tempfile
import time
from pathlib import Path
from urllib.parse import unquote

import pytest

import pictures

HERE = Path(__file__).resolve().parent
PROGRAM = Path(os.environ.get("PICTAVO_BIN", HERE.parents[1] / "build" / "bin" / "pictavo"))
SCREEN = (1280, 1024)
SPLASH = "Pictavo 95"
# Where a user would have moved the floating windows: beside the viewer, not over the picture.
ASIDE = ("[Favourit Folder]\nLeft=9000\nTop=1500\n[Form Icon]\nLeft=13500\nTop=1500\n"
         "[Browser]\nLeft=9000\nTop=9000\n")


def wait_until(condition, timeout=15.0, what="condition"):
    """Polls until condition() gives something true, and returns it."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.1)


def unquoted(value):
    """A value as Qt reads it: the quotes that may surround it and its escapes undone."""
    if len(value) >= 2 and value[0] == value[-1] == '"':
        value = value[1:-1].encode("latin-1", "backslashreplace").decode("unicode_escape")
    return value


def walk(node):
    yield node
    for child in node["children"]:
        yield from walk(child)


def outline(node, depth=0, lines=None):
    """The tree as a screen reader user would hear it, one node a line."""
    lines = [] if lines is None else lines
    extra = []
    if node["value"] is not None:
        extra.append("value=%s" % node["value"])
    if node["text"]:
        extra.append("text=%r" % node["text"][:60])
    if node["actions"]:
        extra.append("actions=%s" % [a for a in node["actions"]])
    lines.append("%s%s %r %s %s %s" % ("  " * depth, node["role"], node["name"],
                                      ",".join(s for s in node["states"] if s in (
                                          "checked", "focused", "showing", "indeterminate")),
                                      node["extents"], " ".join(extra)))
    for child in node["children"]:
        outline(child, depth + 1, lines)
    return lines


class Desktop:
    """Xvfb, openbox, a session bus and the accessibility bus behind it."""

    def __init__(self, scratch):
        self.scratch = scratch
        self.processes = []
        read, write = os.pipe()
        self._start(["Xvfb", "-displayfd", str(write), "-screen", "0",
                     "%dx%dx24" % SCREEN, "-nolisten", "tcp"], pass_fds=(write,))
        os.close(write)
        with os.fdopen(read) as pipe:
            self.display = ":" + pipe.readline().strip()
        runtime = scratch / "runtime"
        runtime.mkdir(mode=0o700)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            "DISPLAY": self.display,
            "XDG_RUNTIME_DIR": str(runtime),
            "HOME": str(scratch / "home"),
            "XDG_CONFIG_HOME": str(scratch / "home" / ".config"),
            "NO_AT_BRIDGE": "0",
        }
        (scratch / "home" / ".config").mkdir(parents=True)
        bus = self._start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          stdout=subprocess.PIPE)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
        self._start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        try:
            self._start_window_manager()
        except AssertionError:
            self.close()
            raise AssertionError("openbox did not start on %s (%s): %s" % (
                self.display, [p.poll() for p in self.processes],
                (scratch / "openbox.log").read_text(errors="replace")[-2000:]))

    @property
    def settings_file(self):
        return self.scratch / "home" / ".config" / "Pictavo" / "Pictavo.ini"

    def write_settings(self, text):
        """The settings file a user brings to the next start."""
        self.settings_file.parent.mkdir(parents=True, exist_ok=True)
        self.settings_file.write_text(text)

    def _start_window_manager(self):
        # openbox now and then gives up at once on a server that has just started; a second
        # start takes.
        for _ in range(3):
            openbox = self._start(["openbox", "--sm-disable"])
            managing = lambda: b"window id" in self.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]).stdout or openbox.poll() is not None
            wait_until(managing, timeout=40, what="openbox")
            if openbox.poll() is None:
                return
        raise AssertionError("openbox exited")

    def _start(self, argv, **kwargs):
        env = getattr(self, "env", dict(os.environ))
        log = open(self.scratch / (Path(argv[0]).name + ".log"), "ab")
        process = subprocess.Popen(argv, env=env, stderr=log, **kwargs)
        log.close()
        self.processes.append(process)
        return process

    def run(self, argv, check=False):
        return subprocess.run(argv, env=self.env, capture_output=True, check=check, timeout=30)

    def close(self):
        for process in reversed(self.processes):
            process.terminate()
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()


class Probe:
    """A child that reads the accessibility bus for this case."""

    def __init__(self, env):
        self.process = subprocess.Popen(
            ["/usr/bin/python3", str(HERE / "atspi_probe.py")], env=env,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def ask(self, **request):
        self.process.stdin.write(json.dumps(request) + "\n")
        self.process.stdin.flush()
        return json.loads(self.process.stdout.readline())

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=5)


class Pictavo:
    """One run of the program and what a user can do with it."""

    def __init__(self, desktop, args=()):
        self.desktop = desktop
        self.env = dict(desktop.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        self.process = subprocess.Popen([str(PROGRAM), *args], env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.probe = Probe(desktop.env)
        wait_until(self.viewer_now, timeout=30, what="the viewer on the accessibility bus")
        # Start-up is over when the splash has gone and the windows stay as they are.
        wait_until(lambda: not self.window(SPLASH), timeout=30, what="the splash to close")
        seen = [None]

        def settled():
            names = sorted(w["name"] for w in self.windows())
            same = names == seen[0]
            seen[0] = names
            time.sleep(0.4)
            return same
        wait_until(settled, timeout=30, what="the windows to settle")

    # --- the accessibility bus
    def tree(self, path=()):
        answer = self.probe.ask(cmd="tree", path=list(path))
        return answer.get("tree")

    def windows(self):
        """The windows on screen; Qt lists hidden ones too."""
        tree = self.tree()
        return [w for w in tree["children"] if "visible" in w["states"]] if tree else []

    def viewer(self):
        # The bus may miss a window for a moment while its menus are rebuilt.
        return wait_until(self.viewer_now, what="the viewer")

    def viewer_now(self):
        """The viewer's window: the one with the menu bar."""
        for node in self.windows():
            if any(child["role"] == "menu bar" for child in node["children"]):
                return node
        return None

    def wait_window(self, name):
        return wait_until(lambda: self.window(name), what="window %r" % name)

    def window(self, name, partial=False):
        for node in self.windows():
            if node["name"] == name or (partial and name in node["name"]):
                return node
        return None

    def find(self, root, role=None, name=None, pattern=None):
        return [n for n in walk(root) if (role is None or n["role"] == role) and
                (name is None or n["name"] == name) and
                (pattern is None or re.search(pattern, n["name"]))]

    def one(self, root, **kwargs):
        found = self.find(root, **kwargs)
        assert found, "no %s in\n%s" % (kwargs, "\n".join(outline(root)))
        return found[0]

    def click_node(self, node):
        x, y, width, height = node["extents"]
        self.click(x + width // 2, y + height // 2)

    def menu(self, *names):
        """Chooses a menu command: the menu bar's entry opened through the bus (a top-most
        tool window may lie over the menu bar), then each item clicked by its name where the
        bus says it shows."""
        self.activate_viewer()
        bar = self.one(self.viewer(), role="menu bar")
        self.act(self.one(bar, name=names[0]), "ShowMenu")
        for name in names[1:]:
            item = wait_until(lambda: [n for n in self.find(self.viewer(), name=name)
                                       if "showing" in n["states"] and n["role"] == "menu item"],
                              what="menu item %r" % name)[0]
            self.click_node(item)

    def act(self, node, name=None):
        name = name or node["actions"][0][0]
        answer = self.probe.ask(cmd="action", path=node["path"], name=name)
        assert answer.get("done"), answer

    # --- hands
    def xdo(self, *args):
        return self.desktop.run(["xdotool", *map(str, args)], check=True).stdout.decode()

    def x_window(self, title):
        """The X window of the title; of several (the viewer and the actual-size window may
        both be called Pictavo), the one the accessibility bus says has that name and size."""
        out = self.desktop.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                str(self.process.pid), "--name", "^%s$" % re.escape(title)])
        ids = out.stdout.decode().split()
        if len(ids) > 1:
            node = self.window(title)
            for window in ids:
                if node and list(self._x_geometry(window)[2:]) == node["extents"][2:]:
                    return window
        return ids[0] if ids else None

    def _x_geometry(self, window):
        info = self.desktop.run(["xwininfo", "-id", window]).stdout.decode()
        fields = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s*(-?\d+)",
                                 info, re.M))
        return tuple(int(fields[k]) for k in
                     ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def activate(self, title):
        window = wait_until(lambda: self.x_window(title), what="window %r" % title)
        self.xdo("windowactivate", "--sync", window)
        return window

    def keys(self, *keys):
        self.xdo("key", "--clearmodifiers", "--delay", "60", *keys)

    def type(self, text):
        self.xdo("type", "--delay", "40", text)

    def click(self, x, y, button=1):
        self.xdo("mousemove", "--sync", x, y)
        self.xdo("click", button)

    def drag(self, points):
        self.xdo("mousemove", "--sync", *points[0])
        self.xdo("mousedown", 1)
        for point in points[1:]:
            self.xdo("mousemove", "--sync", *point)
        self.xdo("mouseup", 1)

    def client_geometry(self, title):
        """The client area of a window as the X server places it: (x, y, width, height)."""
        return self._x_geometry(self.x_window(title))

    def stacking(self):
        """Window titles from bottom to top, as the window manager stacks them."""
        out = self.desktop.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"]).stdout.decode()
        titles = []
        for window in re.findall(r"0x[0-9a-f]+", out):
            name = self.desktop.run(["xdotool", "getwindowname", window]).stdout.decode()
            titles.append(name.strip())
        return titles

    def screenshot(self, name="screen"):
        from PIL import Image
        path = self.desktop.scratch / (name + ".png")
        self.desktop.run(["import", "-window", "root", str(path)], check=True)
        return Image.open(path).convert("RGB")

    # --- the settings file
    def settings(self):
        """The settings file as sections of keys, with Qt's %-escapes of names undone."""
        parser = configparser.ConfigParser(interpolation=None, strict=False)
        parser.optionxform = str
        parser.read(Path(self.env["XDG_CONFIG_HOME"]) / "Pictavo" / "Pictavo.ini")
        return {unquote(section): {unquote(key): unquoted(value)
                                   for key, value in parser[section].items()}
                for section in parser.sections()}

    def quit(self):
        self.activate_viewer()
        self.keys("alt+F4")
        try:
            self.process.wait(timeout=20)
        finally:
            self.close()
        return self.process.returncode

    def activate_viewer(self):
        return self.activate(self.viewer()["name"])

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
        self.probe.close()


@pytest.fixture
def desktop(tmp_path):
    if shutil.which("Xvfb") is None or shutil.which("openbox") is None:
        pytest.fail("Xvfb and openbox are needed: scripts/setup installs them")
    assert PROGRAM.exists(), "build the program first (scripts/build): %s" % PROGRAM
    desk = Desktop(tmp_path)
    yield desk
    desk.close()


@pytest.fixture
def folder(tmp_path):
    """A folder of pictures a user might keep: icons, a cursor, bitmaps and a metafile."""
    return pictures.make_folder(tmp_path / "pictures")


@pytest.fixture
def start(desktop, request):
    runs = []

    def launch(*args):
        if not desktop.settings_file.exists():
            desktop.write_settings(ASIDE)
        run = Pictavo(desktop, args)
        runs.append(run)
        request.node.pictavo = run
        return run

    yield launch
    for run in runs:
        run.close()


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    outcome = yield
    report = outcome.get_result()
    run = getattr(item, "pictavo", None)
    if report.when == "call" and report.failed and run is not None and run.process.poll() is None:
        try:
            tree = run.tree()
            report.sections.append(("accessible tree", "\n".join(outline(tree)) if tree
                                    else "(no application on the bus)"))
        except Exception as error:  # the tree is a help for the reader, not the verdict
            report.sections.append(("accessible tree", "unreadable: %s" % error))
