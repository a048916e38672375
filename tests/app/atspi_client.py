#!/usr/bin/python3
"""Drives Plenvik the way a screen reader does, through the AT-SPI accessibility bus.

Run inside a private session bus:  dbus-run-session -- python3 atspi_client.py --app PATH --address URL
It starts Xvfb, the accessibility bus and the application (with a fake browser registered as the
default https handler in private XDG folders), finds the two push buttons by name, presses the
primary one through its accessible action and checks that the browser received exactly the
address; then opens the about dialog the same way and checks that it is announced as a dialog
with its title and offers its actions.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TIMEOUT = 20  # seconds for each thing awaited; a failure says what it was
SUPPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support")


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=TIMEOUT):
    """Returns the first true value of probe(), retrying until the time-out."""
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        try:
            value = probe()
            if value:
                return value
        except Failure:
            raise
        except Exception as error:  # the tree changes under us while the app starts
            last_error = error
        time.sleep(0.1)
    raise Failure(f"timed out after {timeout} s waiting for {what}"
                  + (f" (last error: {last_error})" if last_error else ""))


def fake_desktop(folder):
    """Xvfb and the fake desktop that the shell tests and the benchmarks use too, made by their
    script (tests/support/fake_desktop.sh): the fake browser is the default https handler the
    freedesktop way, in private XDG folders. Returns the Xvfb's process id, its display, the
    browser's record (a line "TIME ADDRESS" per start) and the environment that shows this desktop."""
    subprocess.run(["bash", "-c", 'source "$0/fake_desktop.sh" && start_xvfb "$1" && fake_desktop "$1"', SUPPORT,
                    folder], check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(folder, "desktop.env")) as f:
        env = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    return int(read(os.path.join(folder, "xvfb.pid"))), read(os.path.join(folder, "display")).strip(), \
        os.path.join(folder, "opened"), env


def addresses(record):
    """The addresses the fake browser was given, in order."""
    if not os.path.exists(record):
        return []
    return [line.split(" ", 1)[1] for line in read(record).splitlines()]


def stop(process):
    """Ends a process this script started: politely, then for sure."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def children(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child


def walk(node):
    """Every accessible below node, depth first."""
    for child in children(node):
        yield child
        yield from walk(child)


def outline(node, depth=0):
    """The tree below node, one "role: name" line per object, indented by depth."""
    lines = []
    for child in children(node):
        lines.append("  " * depth + f"{child.getRoleName()}: {child.name}")
        lines.extend(outline(child, depth + 1))
    return lines


def read(path):
    with open(path) as f:
        return f.read()


def find(node, role, name):
    return next((a for a in walk(node) if a.getRole() == role and a.name == name), None)


def press(accessible):
    action = accessible.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    if "press" not in names:
        raise Failure(f"{accessible.getRoleName()} '{accessible.name}' has no press action: {names}")
    if not action.doAction(names.index("press")):
        raise Failure(f"the press action of '{accessible.name}' failed")


def run(args, display, fakes, opened, desktop_env):
    import pyatspi  # after the session bus exists: it connects on import

    env = dict(os.environ,
               DISPLAY=display,
               QT_QPA_PLATFORM="xcb",
               QSG_RENDER_LOOP="basic",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               **desktop_env)
    for name in ("BROWSER", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"):  # no desktop-specific handlers
        env.pop(name, None)
    log_path = os.path.join(fakes, "app.log")  # a file, so that a chatty app never blocks on a pipe

    def launch():
        with open(log_path, "w") as log:
            return subprocess.Popen([args.app], env=env, stdout=log, stderr=subprocess.STDOUT)

    app = launch()
    launches = 1
    try:
        desktop = pyatspi.Registry.getDesktop(0)

        def application():
            nonlocal app, launches
            if app.poll() is not None:
                output = read(log_path)
                # Now and then, on a loaded machine, the application cannot reach an Xvfb that is
                # up (the cause is not known); it is started again, at most twice.
                if "could not connect to display" in output and launches < 3:
                    print(f"atspi: the application could not reach {display}; starting it again", file=sys.stderr)
                    time.sleep(0.5)
                    app = launch()
                    launches += 1
                    return None
                raise Failure(f"the application exited with {app.returncode}: {output}")
            wanted = os.path.basename(args.app).lower()
            return next((a for a in children(desktop) if (a.name or "").lower() == wanted), None)

        plenvik = wait_for("the application on the accessibility bus", application)
        window = wait_for("its window 'Plenvik'", lambda: find(plenvik, pyatspi.ROLE_FRAME, "Plenvik"))
        primary = wait_for("the push button 'Platformani ochish'",
                           lambda: find(window, pyatspi.ROLE_PUSH_BUTTON, "Platformani ochish"))
        secondary = wait_for("the push button 'Ilova haqida'",
                             lambda: find(window, pyatspi.ROLE_PUSH_BUTTON, "Ilova haqida"))

        press(primary)
        recorded = wait_for("the browser to be started", lambda: addresses(opened))
        if recorded != [args.address]:
            raise Failure(f"the browser received {recorded!r}, expected {args.address!r}")

        press(secondary)
        dialog = wait_for("the dialog 'Plenvik'", lambda: find(window, pyatspi.ROLE_DIALOG, "Plenvik"))
        close = wait_for("the dialog's push buttons", lambda: find(dialog, pyatspi.ROLE_PUSH_BUTTON, "Close"))
        if not find(dialog, pyatspi.ROLE_PUSH_BUTTON, "View licenses"):
            raise Failure("the dialog has no 'View licenses' button:\n" + "\n".join(outline(dialog)))
        if not find(dialog, pyatspi.ROLE_HEADING, "Plenvik"):
            raise Failure("the dialog has no heading 'Plenvik':\n" + "\n".join(outline(dialog)))
        press(close)
        wait_for("the dialog to close", lambda: find(window, pyatspi.ROLE_DIALOG, "Plenvik") is None)
        if addresses(opened) != [args.address]:
            raise Failure(f"the browser was started more than once: {addresses(opened)!r}")
        print("atspi: both buttons found and pressed; the browser got", args.address, "; the dialog and its actions found")
    except Failure:
        if app.poll() is None and "window" in locals():
            print("accessibility tree:\n" + "\n".join(outline(window)), file=sys.stderr)
        raise
    finally:
        stop(app)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--address", required=True)
    args = parser.parse_args()
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        print("atspi: run me inside dbus-run-session", file=sys.stderr)
        return 2
    for tool in ("Xvfb", "/usr/libexec/at-spi-bus-launcher"):
        if not shutil.which(tool):
            print(f"atspi: {tool} is missing (scripts/setup installs it)", file=sys.stderr)
            return 2

    launcher = None
    xvfb = None
    fakes = tempfile.mkdtemp(prefix="plenvik-atspi-")
    os.chmod(fakes, 0o700)
    try:
        try:
            xvfb, display, opened, desktop_env = fake_desktop(fakes)
        except subprocess.CalledProcessError:
            raise Failure("Xvfb or the fake desktop could not be made")
        # The accessibility bus, announced on the session bus (and on the display) for Qt and pyatspi.
        launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                    env=dict(os.environ, DISPLAY=display),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the accessibility bus", lambda: launcher.poll() is None and "boolean true" in subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"], capture_output=True, text=True).stdout)
        os.environ["DISPLAY"] = display
        run(args, display, fakes, opened, desktop_env)
        return 0
    except Failure as failure:
        print(f"atspi: FAILED: {failure}", file=sys.stderr)
        return 1
    finally:
        stop(launcher)
        if xvfb:
            os.kill(xvfb, signal.SIGTERM)
        shutil.rmtree(fakes, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
