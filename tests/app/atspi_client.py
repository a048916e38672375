#!/usr/bin/python3
"""Drives Plenvik the way a screen reader does, through the AT-SPI accessibility bus.

Run inside a private session bus:  dbus-run-session -- python3 atspi_client.py --app PATH --address URL
It starts Xvfb, the accessibility bus and the application (with fake xdg-mime and xdg-open first
on PATH), finds the two push buttons by name, presses the primary one through its accessible
action and checks that xdg-open received exactly the address; then opens the about dialog the
same way and checks that it is announced as a dialog with its title and offers its actions.
"""

import argparse
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

TIMEOUT = 20  # seconds for each thing awaited; a failure says what it was


class Failure(Exception):
    pass


class DisplayLost(Failure):
    """The application could not reach the X server it was given."""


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


def write_fakes(folder):
    """xdg-mime names a handler; xdg-open adds its arguments to a record, one per line."""
    scripts = {
        "xdg-mime": '#!/bin/sh\n[ "$*" = "query default x-scheme-handler/https" ] || exit 9\necho browser.desktop\n',
        "xdg-open": '#!/bin/sh\nprintf \'%s\\n\' "$@" >> "$(dirname "$0")/opened"\n',
    }
    for name, body in scripts.items():
        path = os.path.join(folder, name)
        with open(path, "w") as f:
            f.write(body)
        os.chmod(path, 0o700)
    return os.path.join(folder, "opened")


def start_xvfb(attempts=3):
    """An X server on a free display; another one starting at the same moment may win the
    display it picked, so a server that does not stay up is replaced."""
    for _ in range(attempts):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24",
                                 "-nolisten", "tcp"],
                                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        socket_path = f"/tmp/.X11-unix/X{number}"

        def accepts():
            if xvfb.poll() is not None:
                raise Failure("Xvfb exited")
            with socket.socket(socket.AF_UNIX) as client:
                client.connect(socket_path)
            return True

        try:
            if number:
                wait_for(f"Xvfb on :{number}", accepts, timeout=10)
                time.sleep(0.2)  # and still there: it did not lose the display to another server
                if xvfb.poll() is None:
                    return xvfb, ":" + number
        except Failure:
            pass
        stop(xvfb)
    raise Failure(f"Xvfb did not start in {attempts} attempts")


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


def run(args, display, fakes):
    import pyatspi  # after the session bus exists: it connects on import

    opened = write_fakes(fakes)
    env = dict(os.environ,
               DISPLAY=display,
               QT_QPA_PLATFORM="xcb",
               QSG_RENDER_LOOP="basic",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               XDG_RUNTIME_DIR=fakes,
               PATH=fakes + os.pathsep + os.environ.get("PATH", ""))
    log_path = os.path.join(fakes, "app.log")  # a file, so that a chatty app never blocks on a pipe
    with open(log_path, "w") as log:
        app = subprocess.Popen([args.app], env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        desktop = pyatspi.Registry.getDesktop(0)

        def application():
            if app.poll() is not None:
                output = read(log_path)
                lost = DisplayLost if "could not connect to display" in output else Failure
                raise lost(f"the application exited with {app.returncode}: {output}")
            wanted = os.path.basename(args.app).lower()
            return next((a for a in children(desktop) if (a.name or "").lower() == wanted), None)

        plenvik = wait_for("the application on the accessibility bus", application)
        window = wait_for("its window 'Plenvik'", lambda: find(plenvik, pyatspi.ROLE_FRAME, "Plenvik"))
        primary = wait_for("the push button 'Platformani ochish'",
                           lambda: find(window, pyatspi.ROLE_PUSH_BUTTON, "Platformani ochish"))
        secondary = wait_for("the push button 'Ilova haqida'",
                             lambda: find(window, pyatspi.ROLE_PUSH_BUTTON, "Ilova haqida"))

        press(primary)
        recorded = wait_for("xdg-open to be run", lambda: os.path.exists(opened) and read(opened))
        if recorded != args.address + "\n":
            raise Failure(f"xdg-open received {recorded!r}, expected {args.address!r}")

        press(secondary)
        dialog = wait_for("the dialog 'Plenvik'", lambda: find(window, pyatspi.ROLE_DIALOG, "Plenvik"))
        close = wait_for("the dialog's push buttons", lambda: find(dialog, pyatspi.ROLE_PUSH_BUTTON, "Close"))
        if not find(dialog, pyatspi.ROLE_PUSH_BUTTON, "View licenses"):
            raise Failure("the dialog has no 'View licenses' button:\n" + "\n".join(outline(dialog)))
        if not find(dialog, pyatspi.ROLE_HEADING, "Plenvik"):
            raise Failure("the dialog has no heading 'Plenvik':\n" + "\n".join(outline(dialog)))
        press(close)
        wait_for("the dialog to close", lambda: find(window, pyatspi.ROLE_DIALOG, "Plenvik") is None)
        if read(opened) != args.address + "\n":
            raise Failure(f"xdg-open ran more than once: {read(opened)!r}")
        print("atspi: both buttons found and pressed; xdg-open got", args.address, "; the dialog and its actions found")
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

    # An X server started elsewhere at the same moment can still take the display away after it
    # has accepted a connection; then everything starts again on a new one.
    for attempt in range(3):
        xvfb, display = start_xvfb()
        launcher = None
        fakes = tempfile.mkdtemp(prefix="plenvik-atspi-")
        os.chmod(fakes, 0o700)
        try:
            # The accessibility bus, announced on the session bus (and on the display) for Qt and pyatspi.
            launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                        env=dict(os.environ, DISPLAY=display),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_for("the accessibility bus", lambda: launcher.poll() is None and "boolean true" in subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                 "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"], capture_output=True, text=True).stdout)
            os.environ["DISPLAY"] = display
            run(args, display, fakes)
            return 0
        except DisplayLost as failure:
            print(f"atspi: display {display} lost (Xvfb running: {xvfb.poll() is None}), "
                  f"attempt {attempt + 1}: {failure}", file=sys.stderr)
        except Failure as failure:
            print(f"atspi: FAILED: {failure}", file=sys.stderr)
            return 1
        finally:
            for process in (launcher, xvfb):
                stop(process)
            shutil.rmtree(fakes, ignore_errors=True)
    print("atspi: FAILED: the application lost its display three times", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
