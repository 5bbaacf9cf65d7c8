#!/usr/bin/env python3
"""Names the work behind frame_bench's slowest update steps.

    tools/frame-bench-tails.py --profile=DIR [--steps=FILE ...] [--functions=NAME ...]
    tools/frame-bench-tails.py --run [--build=build/release] --profile=DIR

--run plays frame_bench's bakery day once under callgrind, dumping a profile after every
update into DIR (slow: a few minutes). The last 3,000 dumps are the timed steps, and the
day plays the same steps in every run, so a timed run's step file (frame_bench writes one
to the file BRIO_FRAME_BENCH_STEPS names) lines up with them by index.

Without --steps it lists the steps with the most instructions; with step files it lists,
per file, the median and 99th percentile time, how many steps took over 2.4 times the
median although their instruction count is near the median (the machine's share of the
tail), and the work found in the 30 slowest. The work named is the inclusive cost of the
--functions (by default the arrangement of the seats, the bubble's redress, the particle
bursts, the oven's tray, the sound manager's play and the customers' state changes).
"""
import argparse
import collections
import glob
import os
import re
import subprocess

DEFAULT_FUNCTIONS = {
    "arrange": "TPSCustomerManager::ArrangeCustomers()",
    "redress": "TPSCustomer::RefreshBubble()",
    "burst-drawn-ahead": "zelParticleSystem::DrawAhead",
    "burst": "zelParticleSystem::Emit",
    "tray": "ProductTray::PutProduct",
    "sound": "CSoundManager::Play(",
    "state": "Customer::SetState",
}
TIMED_STEPS = 3000


def run_profile(build, folder):
    os.makedirs(folder, exist_ok=True)
    for old in glob.glob(os.path.join(folder, "cg.*")):
        os.remove(old)
    subprocess.run(["valgrind", "--tool=callgrind", "--collect-atstart=no",
                    "--toggle-collect=Brio::GameApp::UpdateFrames()",
                    "--dump-after=Brio::GameApp::UpdateFrames()",
                    "--callgrind-out-file=" + os.path.join(folder, "cg.%p"),
                    os.path.join(build, "bin", "frame_bench"), "--benchmark_filter=BakeryStep"],
                   check=True, stdout=subprocess.DEVNULL)


def inclusive_costs(path):
    """The dump's total and each function's inclusive cost (its own plus its calls')."""
    names, costs, current, total = {}, collections.Counter(), None, 0
    name_line = re.compile(r"c?fn=\((\d+)\)(?: (.*))?")
    with open(path) as dump:
        for line in dump:
            if line.startswith("fn=") or line.startswith("cfn="):
                match = name_line.match(line.strip())
                if match and match.group(2):
                    names[match.group(1)] = match.group(2)
                if line.startswith("fn=") and match:
                    current = names.get(match.group(1), match.group(1))
            elif line.startswith("totals:"):
                total = int(line.split()[1])
            elif current and line[:1] and (line[0].isdigit() or line[0] in "+-*"):
                parts = line.split()
                if len(parts) >= 2:
                    costs[current] += int(parts[1])
    return total, costs


def timed_steps(folder, functions):
    dumps = [p for p in glob.glob(os.path.join(folder, "cg.*.*")) if p.rsplit(".", 1)[1].isdigit()]
    dumps.sort(key=lambda p: int(p.rsplit(".", 1)[1]))
    steps = []
    for path in dumps[-TIMED_STEPS:]:
        total, costs = inclusive_costs(path)
        work = {}
        for label, name in functions.items():
            work[label] = max((c for f, c in costs.items() if name in f), default=0)
        steps.append((total, work))
    return steps


def describe(work, with_costs=True, at_least=1500):
    named = [f"{label} {cost // 1000}k" if with_costs else label for label, cost in work.items() if cost >= at_least]
    return ", ".join(named) or "-"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--profile", required=True)
    parser.add_argument("--run", action="store_true")
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--steps", nargs="*", default=[])
    parser.add_argument("--functions", nargs="*")
    args = parser.parse_args()
    functions = {name: name for name in args.functions} if args.functions else DEFAULT_FUNCTIONS
    if args.run:
        run_profile(args.build, args.profile)
    steps = timed_steps(args.profile, functions)
    if len(steps) < TIMED_STEPS:
        raise SystemExit(f"{args.profile}: {len(steps)} dumps, not the {TIMED_STEPS} timed steps")
    instructions = sorted(total for total, _ in steps)
    median = instructions[len(steps) // 2]
    p99 = instructions[len(steps) * 99 // 100]
    print(f"instructions per step: median {median}, 99th percentile {p99} ({p99 / median:.2f}x)")
    if not args.steps:
        for index in sorted(range(len(steps)), key=lambda i: -steps[i][0])[:40]:
            total, work = steps[index]
            print(f"  step {index}: {total / median:.2f}x  {describe(work)}")
        return
    for path in args.steps:
        with open(path) as timed:
            times = [float(line.split()[1]) for line in timed if line.strip()]
        if len(times) != len(steps):
            raise SystemExit(f"{path}: {len(times)} steps, the profile has {len(steps)}")
        ordered = sorted(times)
        time_median = ordered[len(times) // 2]
        time_p99 = ordered[len(times) * 99 // 100]
        slow = [i for i, t in enumerate(times) if t > 2.4 * time_median]
        plain = [i for i in slow if steps[i][0] < 1.25 * median]
        print(f"{path}: median {time_median * 1000:.1f} us, 99th percentile {time_p99 * 1000:.1f} us "
              f"({time_p99 / time_median:.2f}x); {len(slow)} steps over 2.4x the median, "
              f"{len(plain)} of them with near-median instructions")
        kinds = collections.Counter()
        for index in sorted(range(len(times)), key=lambda i: -times[i])[:30]:
            total, work = steps[index]
            kind = describe(work, with_costs=False)
            kinds[kind if kind != "-" else f"other ({total / median:.1f}x instructions)"] += 1
        for kind, count in kinds.most_common():
            print(f"  {count:3d}  {kind}")


if __name__ == "__main__":
    main()
