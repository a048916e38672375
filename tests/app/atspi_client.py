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
import random
import shutil
import socket
import subprocess
import sys
import tempfile
import time

TIMEOUT = 20  # seconds for each thing awaited; a failure says what it was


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


def write_fakes(folder):
    """A fake browser, the default https handler the freedesktop way: its desktop entry and
    mimeapps.list in private XDG folders, the system's applications hidden (the MIME database and
    GLib's schemas stay visible). It adds its arguments to a record, one per line. Returns the
    record's path and the environment that shows this desktop."""
    for sub in ("data/applications", "config", "config-dirs", "dirs"):
        os.makedirs(os.path.join(folder, sub))
    for shared in ("mime", "glib-2.0"):
        os.symlink(os.path.join("/usr/share", shared), os.path.join(folder, "dirs", shared))
    opened = os.path.join(folder, "opened")
    browser = os.path.join(folder, "browser")
    with open(browser, "w") as f:
        f.write(f"#!/bin/sh\nprintf '%s\\n' \"$@\" >> '{opened}'\n")
    os.chmod(browser, 0o700)
    with open(os.path.join(folder, "data/applications/browser.desktop"), "w") as f:
        f.write(f"[Desktop Entry]\nType=Application\nName=Browser\nExec={browser} %u\n"
                "MimeType=x-scheme-handler/https;\n")
    with open(os.path.join(folder, "config/mimeapps.list"), "w") as f:
        f.write("[Default Applications]\nx-scheme-handler/https=browser.desktop\n")
    env = {"XDG_DATA_HOME": os.path.join(folder, "data"), "XDG_CONFIG_HOME": os.path.join(folder, "config"),
           "XDG_DATA_DIRS": os.path.join(folder, "dirs"), "XDG_CONFIG_DIRS": os.path.join(folder, "config-dirs")}
    return opened, env


def display_in_use(number):
    """Whether any X server, in any mount namespace that shares this network namespace, has
    the display: its lock file here, or its abstract socket, which clients try first."""
    if os.path.exists(f"/tmp/.X{number}-lock"):
        return True
    with open("/proc/net/unix") as table:
        return any(line.rstrip().endswith(f"@/tmp/.X11-unix/X{number}") for line in table)


def start_xvfb(attempts=5):
    """An X server on a display of its own. Low numbers (:0 above all) are where other X servers
    on the machine live, and one of those holding the abstract socket makes clients connect to
    it instead, so a random high number is taken; a server that does not come up is replaced."""
    for _ in range(attempts):
        number = random.randrange(200, 30000)
        if display_in_use(number):
            continue
        xvfb = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        socket_path = f"/tmp/.X11-unix/X{number}"

        def accepts():
            if xvfb.poll() is not None:
                raise Failure("Xvfb exited")
            with socket.socket(socket.AF_UNIX) as client:
                client.connect(socket_path)
            return True

        try:
            wait_for(f"Xvfb on :{number}", accepts, timeout=10)
            return xvfb, f":{number}"
        except Failure:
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

    opened, desktop_env = write_fakes(fakes)
    env = dict(os.environ,
               DISPLAY=display,
               QT_QPA_PLATFORM="xcb",
               QSG_RENDER_LOOP="basic",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               XDG_RUNTIME_DIR=fakes,
               **desktop_env)
    env.pop("XDG_CURRENT_DESKTOP", None)  # no desktop-specific mimeapps lists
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
        recorded = wait_for("the browser to be started", lambda: os.path.exists(opened) and read(opened))
        if recorded != args.address + "\n":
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
        if read(opened) != args.address + "\n":
            raise Failure(f"the browser was started more than once: {read(opened)!r}")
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
    except Failure as failure:
        print(f"atspi: FAILED: {failure}", file=sys.stderr)
        return 1
    finally:
        for process in (launcher, xvfb):
            stop(process)
        shutil.rmtree(fakes, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
