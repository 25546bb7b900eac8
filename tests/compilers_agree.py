#!/usr/bin/env python3
"""Two builds of unit-designer-script give the same answers.

    compilers_agree.py PROGRAM_A PROGRAM_B [--actions N] [--seed S]

C++ leaves the order of a call's arguments and some of its arithmetic to the compiler; the
program's numbers must not depend on it. Both programs (one built with gcc, one with
clang) run the same commands in fresh folders: the design scripts of tests/e2e, the
examples and the sweep, as JSON, CSV and design and under both separators, under the
built-in world and under a changed world.ini; the comparison of two designs; the report of
a balance patch; goal files, as a design, JSON and CSV; the requirements' check, the
coefficients' margins and mends and the cost curve over the examples, in every format, under
three worlds (one of them breaks requirements); and a script of N random user actions with
a dump every few actions. Each run's standard output, error stream and exit
code must be the same byte for byte. The first difference is shown and fails the check.
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "soak"))
import soak  # noqa: E402  (the soak's random texts: numbers of every kind, and junk)

# A world.ini that moves the tracked hull's cargo and the reactor's energy: every design
# replayed under it shows other numbers.
CHANGED_WORLD = "[track]\nkoeffBodyCargo=10\n[main]\nkoeffReactorEnergy=30\n"
# Long enough for every goal below to be proven; a goal cut short by the clock may end
# anywhere, and then the two programs may rightly differ.
GOAL_TIME_LIMIT = "600"
# A world whose reactor gives a quarter of its energy: two of the examples break their
# energy balance, so the check, the margins and the mends report what is broken.
WEAK_REACTOR = "[main]\nkoeffReactorEnergy=5\n"


def files(folder, suffix):
    path = os.path.join(ROOT, folder)
    return sorted(os.path.join(path, name) for name in os.listdir(path) if name.endswith(suffix))


def cases(random_script):
    """(name, arguments, standard input, world.ini or None) of every run."""
    scripts = (files("tests/e2e", ".ud") + files("examples", ".ud") +
               [os.path.join(ROOT, "tests/script/two-designs.ud"),
                os.path.join(ROOT, "examples/sweeps/split.ud")])
    designs = files("examples", ".ud")
    goals = files("examples/goals", ".goal")
    goals += [g for g in files("fuzz/corpus/goals", ".goal")
              if os.path.basename(g) not in {os.path.basename(e) for e in goals}]
    for world in (None, CHANGED_WORLD):
        tag = "built-in world" if world is None else "changed world"
        for separator in (",", "."):
            for fmt in ("json", "csv", "design"):
                for script in scripts:
                    yield (f"{os.path.relpath(script, ROOT)} as {fmt}, separator {separator}, "
                           f"{tag}", ["--separator", separator, "--format", fmt, script],
                           None, world)
        for fmt in ("diff", "diff-csv"):
            yield (f"--format {fmt} of two examples, {tag}",
                   ["--separator", ",", "--format", fmt, designs[0], designs[-1]], None, world)
        for goal in goals:
            for fmt in ("design", "json", "csv"):
                yield (f"--goal {os.path.relpath(goal, ROOT)} as {fmt}, {tag}",
                       ["--separator", ",", "--time-limit", GOAL_TIME_LIMIT, "--goal", goal,
                        "--format", fmt], None, world)
        small = os.path.join(ROOT, "fuzz/corpus/goals/barrels.goal")
        for design in designs:
            yield (f"--goal barrels.goal from {os.path.relpath(design, ROOT)}, {tag}",
                   ["--separator", ".", "--time-limit", GOAL_TIME_LIMIT, "--goal", small,
                    "--from", design], None, world)
    for fmt in ("text", "csv"):
        yield (f"--compare of the examples as {fmt}",
               ["--separator", ",", "--compare", "old.ini", "--settings", "world.ini",
                "--format", fmt] + designs, None, CHANGED_WORLD)
    yield from report_cases(designs)
    yield "random actions", ["--separator", ","], random_script, None
    yield "random actions as CSV", ["--separator", ".", "--format", "csv"], random_script, None


def report_cases(designs):
    """The reports over the examples: the check, the margins, the mends, the cost curve."""
    for world, tag in ((None, "built-in world"), (CHANGED_WORLD, "changed world"),
                       (WEAK_REACTOR, "weak reactor")):
        for fmt in ("text", "csv", "junit"):
            yield (f"--check as {fmt}, {tag}",
                   ["--separator", ",", "--check", "--format", fmt] + designs, None, world)
        if world is not None:
            yield (f"--check --compare, {tag}",
                   ["--separator", ",", "--check", "--compare", "old.ini", "--settings",
                    "world.ini"] + designs, None, world)
        for search in ("--margins", "--mend"):
            for fmt in ("text", "csv"):
                yield (f"--check {search} as {fmt}, {tag}",
                       ["--separator", ",", "--check", search, "--format", fmt] + designs,
                       None, world)
        yield (f"--check --margins --resolution 3, separator ., {tag}",
               ["--separator", ".", "--check", "--margins", "--resolution", "3", designs[-1]],
               None, world)
        for fit in ("origin", "line", "power"):
            for fmt in ("text", "csv"):
                yield (f"--cost-curve massTotal bodyMaxVelocity --fit {fit} as {fmt}, {tag}",
                       ["--separator", ",", "--cost-curve", "massTotal", "bodyMaxVelocity",
                        "--fit", fit, "--threshold", "10", "--format", fmt] + designs,
                       None, world)
        yield (f"--cost-curve massTotal gunOutput, {tag}",
               ["--separator", ".", "--cost-curve", "massTotal", "gunOutput"] + designs,
               None, world)


def run(program, arguments, stdin, world):
    with tempfile.TemporaryDirectory() as folder:
        if world is not None:
            with open(os.path.join(folder, "world.ini"), "w", encoding="utf-8") as f:
                f.write(world)
            # The old world of --compare: the built-in values.
            open(os.path.join(folder, "old.ini"), "w").close()
        result = subprocess.run([program] + arguments, input=stdin, capture_output=True,
                                cwd=folder)
    return result.returncode, result.stdout, result.stderr


def input_fields(program):
    """The fields a script may edit: the driver refuses edits of output fields."""
    first = json.loads(run(program, ["--separator", ","], b"dump\n", None)[1].splitlines()[0])
    fields = list(first["fields"])
    while True:
        code, _, err = run(program, ["--separator", ","],
                           "".join(f"edit {f} 0\n" for f in fields).encode(), None)
        if code != 2:
            return fields, list(first["sliders"])
        del fields[int(err.decode().split(":")[0].split()[1]) - 1]


def random_script(program, actions, seed):
    rng = random.Random(seed)
    fields, sliders = input_fields(program)
    lines = []
    for i in range(actions):
        op = rng.randrange(20)
        if op < 8:
            lines.append(f"edit {rng.choice(fields)} {soak.random_text(rng)[:40]}")
        elif op < 10:
            lines.append(f"type {rng.choice(fields)} {soak.random_text(rng)[:8]}")
        elif op < 12:
            lines.append(f"erase {rng.choice(fields)} {rng.randrange(1, 6)}")
        elif op < 18:
            # Mostly within the sliders' ranges, where the numbers change.
            lines.append(f"slide {rng.choice(sliders)} {rng.randint(-50, 1200)}")
        else:
            lines.append(f"select {rng.randrange(7)}")
        if i % 7 == 6:
            lines.append("dump")
    lines.append("dump")
    return ("\n".join(lines) + "\n").encode("utf-8", "surrogatepass")


def show(label, a, b):
    """The first line where the two outputs differ, around its first differing character."""
    a_lines = a.decode("utf-8", "replace").splitlines()
    b_lines = b.decode("utf-8", "replace").splitlines()
    line = next((i for i, (x, y) in enumerate(zip(a_lines, b_lines)) if x != y),
                min(len(a_lines), len(b_lines)))
    print(f"  {label} differs from line {line + 1} "
          f"(A has {len(a_lines)} lines, B {len(b_lines)})")
    x = a_lines[line] if line < len(a_lines) else ""
    y = b_lines[line] if line < len(b_lines) else ""
    column = next((i for i, (p, q) in enumerate(zip(x, y)) if p != q), min(len(x), len(y)))
    start = max(0, column - 100)
    print(f"    A: ...{x[start:column + 100]!r}")
    print(f"    B: ...{y[start:column + 100]!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program_a")
    parser.add_argument("program_b")
    parser.add_argument("--actions", type=int, default=20000)
    parser.add_argument("--seed", type=int, default=26)
    args = parser.parse_args()
    programs = [os.path.abspath(p) for p in (args.program_a, args.program_b)]
    for program in programs:
        if not shutil.which(program):
            print(f"no program {program}")
            return 2

    script = random_script(programs[0], args.actions, args.seed)
    count = 0
    for name, arguments, stdin, world in cases(script):
        a, b = (run(p, arguments, stdin, world) for p in programs)
        count += 1
        if a != b:
            print(f"FAILED: {name}: the two programs differ")
            shown = (os.path.relpath(x, ROOT) if x.startswith(ROOT) else x for x in arguments)
            print(f"  arguments: {' '.join(shown)}")
            if a[0] != b[0]:
                print(f"  exit code: A {a[0]}, B {b[0]}")
            for label, i in (("standard output", 1), ("error stream", 2)):
                if a[i] != b[i]:
                    show(label, a[i], b[i])
            return 1
    print(f"the two programs agree on {count} runs ({args.actions} random actions, "
          f"seed {args.seed})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
