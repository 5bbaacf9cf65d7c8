#!/usr/bin/env python3
"""Plays a script at its real pace on an X server of its own (Xvfb) and reports what the
game process cost: CPU time as a share of one core, and its peak resident memory.

    tools/measure-paced-play.py [--script=tests/e2e/scripts/person_play.play]
                                [--build=build/default] [--size=1024x768]
                                [--strace] [--perf=FILE] [--env NAME=VALUE ...]
                                [--beside-gl] [--starts=N]

It needs the playscript runner of a build (build/default by default) and Xvfb. Beside
the game's CPU it gives the X server's, which does the copy a present asks of it.
--beside-gl plays the script again on the same server with the GL present forced
(SDL_RENDER_DRIVER=opengl), as the reference. Each present is also started --starts times
(5 by default, 0 for none) on a short script, and the time from the process's start to
its first presented frame is given as the median and range of those starts.
--strace plays once more under strace and
lists every system call that failed, beside the number of updates; --perf records a
call-graph profile of the play into FILE. --env passes SDL's own settings through, e.g.
--env SDL_RENDER_DRIVER=opengl to measure the GL present alone.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# A start-up: the first frames, then quit (no check, so a slow start cannot fail it).
START_SCRIPT = "# The start and its first frames.\nwait 30\nquit\n"
GOAL_CPU = 15.0  # per cent of one core
GOAL_RSS = 130.0  # MiB


def start_xvfb(size):
    if not shutil.which("Xvfb"):
        sys.exit("Xvfb is not installed (apt-get install xvfb)")
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size + "x24", "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        sys.exit("Xvfb did not start")
    return server, ":" + number


def play(command, env):
    """Runs the command and returns (exit code, output, wall seconds, CPU seconds, peak RSS
    in MiB), the last two of that process alone (and what it waited for)."""
    with tempfile.TemporaryFile(mode="w+") as out:
        start = time.monotonic()
        child = subprocess.Popen(command, env=env, stdout=out, stderr=subprocess.STDOUT, text=True)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.monotonic() - start
        child.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        output = out.read()
    return child.returncode, output, wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def process_cpu(pid):
    """A process's user and system CPU seconds so far, from /proc."""
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def field(output, name):
    match = re.search(r"^%s: (.*)$" % re.escape(name), output, re.M)
    return match.group(1) if match else "?"


def first_present(output):
    """Milliseconds from the process's start to its first presented frame, from the game's
    debug output; None when it presented none."""
    match = re.search(r"First frame presented (\d+) ms after the start", output)
    return int(match.group(1)) if match else None


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--script", default=os.path.join(ROOT, "tests/e2e/scripts/person_play.play"))
    parser.add_argument("--build", default=os.path.join(ROOT, "build/default"))
    parser.add_argument("--size", default="1024x768", help="the X screen's size")
    parser.add_argument("--strace", action="store_true", help="list the failing system calls of a second play")
    parser.add_argument("--perf", metavar="FILE", help="record a profile of the play into FILE")
    parser.add_argument("--env", action="append", default=[], metavar="NAME=VALUE")
    parser.add_argument("--beside-gl", action="store_true", help="play again with the GL present, on the same server")
    parser.add_argument("--starts", type=int, default=5, metavar="N",
                        help="start-ups timed to the first present, for each present (0: none)")
    args = parser.parse_args()

    runner = os.path.join(args.build, "bin", "playscript")
    if not os.access(runner, os.X_OK):
        sys.exit("no playscript in %s: build it first (cmake --build --preset default)" % args.build)
    if not re.fullmatch(r"\d+x\d+", args.size):
        sys.exit("--size must be WIDTHxHEIGHT, not %r" % args.size)

    server, display = start_xvfb(args.size)
    home = tempfile.mkdtemp(prefix="paced-play-")
    try:
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        env.pop("SDL_VIDEODRIVER", None)
        for item in args.env:
            name, sep, value = item.partition("=")
            if not sep or not name:
                sys.exit("--env takes NAME=VALUE, not %r" % item)
            env[name] = value
        command = [runner, args.script, "--paced", "--on-display", "--data=" + ROOT, "--shots=" + home + "/shots"]

        def fresh_home():
            shutil.rmtree(home + "/play", ignore_errors=True)
            return ["--home=" + home + "/play"]

        def report(label, code, output, wall, cpu, rss, server):
            print("%s:" % label)
            print("  script:        %s (%s, result %s, %s updates)" % (
                os.path.relpath(args.script, ROOT), "exit 0" if code == 0 else "exit %d" % code,
                field(output, "result"), field(output, "updates")))
            if code != 0:
                print(output)
            share = 100.0 * cpu / wall if wall > 0 else 0.0
            print("  wall time:     %.1f s" % wall)
            print("  CPU time:      %.2f s = %.1f%% of a core (goal <= %.0f%%)" % (cpu, share, GOAL_CPU))
            print("  peak RSS:      %.1f MiB (goal <= %.0f MiB)" % (rss, GOAL_RSS))
            print("  X server CPU:  %.2f s = %.1f%% of a core" % (server, 100.0 * server / wall if wall > 0 else 0.0))
            presented = re.findall(r"Frames are presented (.*)", output)
            if presented:
                print("  presented:     " + presented[0])
            first = first_present(output)
            print("  first present: %s" % ("%d ms after the start" % first if first is not None else "none"))

        def measure(label, run_env, perf):
            measured = command + fresh_home()
            if perf:
                measured = ["perf", "record", "-F", "999", "-g", "-o", perf, "--"] + measured
            server_before = process_cpu(server.pid)
            code, output, wall, cpu, rss = play(measured, run_env)
            report(label, code, output, wall, cpu, rss, process_cpu(server.pid) - server_before)

        start_script = os.path.join(home, "start.play")
        with open(start_script, "w") as script:
            script.write(START_SCRIPT)

        def first_present_of_a_start(run_env):
            start_command = [runner, start_script, "--paced", "--on-display", "--data=" + ROOT] + fresh_home()
            code, output, _, _, _ = play(start_command, run_env)
            first = first_present(output)
            if code != 0 or first is None:
                print(output)
                sys.exit("a start-up presented no frame (exit %d)" % code)
            return first

        shipped = "as shipped" if not args.env else "with " + " ".join(args.env)
        gl_label = "GL present (SDL_RENDER_DRIVER=opengl), same server"
        gl_env = dict(env, SDL_RENDER_DRIVER="opengl")
        measure(shipped, env, args.perf)
        if args.perf:
            print("profile:       perf report -i %s" % args.perf)
        if args.beside_gl:
            measure(gl_label, gl_env, None)

        # The two presents' starts take turns, so a change of the machine's load meets both.
        timed = [(shipped, env)] + ([(gl_label, gl_env)] if args.beside_gl else [])
        firsts = {label: [] for label, _ in timed}
        for _ in range(max(args.starts, 0)):
            for label, run_env in timed:
                firsts[label].append(first_present_of_a_start(run_env))
        for label, times in firsts.items():
            if times:
                print("first present, %s: median %g ms (%d-%d ms over %d starts)" % (
                    label, median(times), min(times), max(times), len(times)))

        if args.strace:
            if not shutil.which("strace"):
                sys.exit("strace is not installed")
            trace = os.path.join(home, "strace.txt")
            code, output, _, _, _ = play(["strace", "-f", "-c", "-o", trace] + command + fresh_home(), env)
            updates = field(output, "updates")
            print("strace:        %s updates; system calls that failed (calls, errors, errors a update):" % updates)
            with open(trace) as table:
                rows = [line.split() for line in table if re.match(r"\s*\d", line)]
            failing = False
            for row in rows:
                # % time, seconds, usecs/call, calls, errors, name (errors is left out when 0)
                if len(row) == 6 and row[5] != "total":
                    failing = True
                    per = "%.2f" % (int(row[4]) / int(updates)) if updates.isdigit() and int(updates) else "?"
                    print("    %-20s %8s %8s %8s" % (row[5], row[3], row[4], per))
            if not failing:
                print("    none")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
