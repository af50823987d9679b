#!/usr/bin/env python3
"""Runs a command as the foreground job of a new terminal and types Ctrl-C into that terminal
once a process matching PATTERN runs (or after 60 s), as a person at a terminal would.

  ctrl_c_on_tty.py OUT PATTERN COMMAND [ARG ...]

Everything the terminal showed goes to OUT. Prints "seen" or "not seen" for the pattern and
exits with the command's status (128 + N for signal N), as a shell would give it."""
import os
import pty
import select
import subprocess
import sys
import time


def main():
    out_path, pattern, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    pid, master = pty.fork()
    if pid == 0:
        os.execvp(command[0], command)
    shown = bytearray()

    # Reads what the terminal shows; False once nothing more is there within the timeout.
    def drain(timeout):
        ready, _, _ = select.select([master], [], [], timeout)
        if not ready:
            return False
        try:
            chunk = os.read(master, 65536)
        except OSError:  # the terminal's last process has ended
            return False
        shown.extend(chunk)
        return bool(chunk)

    seen = False
    done = 0
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            break
        found = subprocess.run(["pgrep", "-f", pattern], capture_output=True, text=True).stdout.split()
        if any(int(p) != os.getpid() for p in found):  # this script's own arguments hold the pattern
            seen = True
            break
        drain(0.1)
    # Ctrl-C flushes what the terminal has not shown yet: read it first, as a screen would.
    while not done and drain(0.2):
        pass
    if not done:
        os.write(master, b"\x03")
    # A command that ignores Ctrl-C is ended after two minutes, so the caller sees a failure
    # instead of a hang.
    deadline = time.monotonic() + 120
    while not done:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            break
        if time.monotonic() > deadline:
            os.kill(pid, 9)
        drain(0.2)
    while drain(0.2):
        pass
    open(out_path, "wb").write(bytes(shown))
    print("seen" if seen else "not seen")
    sys.exit(os.WEXITSTATUS(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status))


main()
