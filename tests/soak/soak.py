#!/usr/bin/env python3
"""Soak: random scripts of user actions through unit-designer-script.

    soak.py PROGRAM [--actions N] [--seed S] [--runs R]

Each run writes a script of N random actions (edits with any text, typing, erasing, slider
moves, body-type picks, a dump now and then, a confirmed close at the end), runs it in a
fresh folder and fails when the program does not end with exit code 0, prints anything
on its standard error (a sanitizer report included) or does not show the window closed in
the dump after the confirmed close. The script of a failed run is kept.
"""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile

EDGE_TEXTS = [
    "", "0", "-0", "-", "+", ",", ".", "1e", "1E4932", "1,18973149535723E4932", "1e-4999",
    "1e5000", "2147483647", "-2147483648", "2147483648", "$FFFFFFFF", "$80000000", "0x10",
    "999999999999999", "1E15", "9223372036854775808", "1E308", "4,9E-324", " 5", "5 ",
    "1 000", "NAN", "INF", "\t1", "а", "１", "😀", "0,5", "0.5", "-0,1", "1000", "5E9", "46341",
]


def random_text(rng):
    kind = rng.randrange(6)
    if kind == 0:
        return rng.choice(EDGE_TEXTS)
    if kind == 1:
        return str(rng.randint(-2**31, 2**31 - 1))
    if kind == 2:
        return str(rng.randint(-100, 2000))
    if kind == 3:
        return f"{rng.uniform(-1000, 1000):.{rng.randrange(1, 18)}g}".replace(".", ",")
    if kind == 4:  # any characters but line breaks
        chars = [chr(rng.choice([rng.randrange(0x20, 0x7f), rng.randrange(0x80, 0x3000),
                                 rng.randrange(1, 0x20)])) for _ in range(rng.randrange(1, 12))]
        return "".join(c for c in chars if c not in "\n\r")
    return rng.choice("0123456789") * rng.randrange(1, 3000)


def make_script(rng, actions, fields, sliders):
    lines = []
    for i in range(actions):
        op = rng.randrange(20)
        if op < 8:
            lines.append(f"edit {rng.choice(fields)} {random_text(rng)}")
        elif op < 10:
            lines.append(f"type {rng.choice(fields)} {random_text(rng)[:8]}")
        elif op < 12:
            lines.append(f"erase {rng.choice(fields)} {rng.randrange(1, 6)}")
        elif op < 18:
            lines.append(f"slide {rng.choice(sliders)} {rng.randint(-10**6, 10**6)}")
        else:
            lines.append(f"select {rng.randrange(7)}")
        if i % 5000 == 4999:
            lines.append("dump")
    lines += ["dump", "close yes", "dump"]
    return "\n".join(lines) + "\n"


def run(program, script, folder):
    return subprocess.run([program, "--separator", ",", "--settings",
                           os.path.join(folder, "world.ini")],
                          input=script.encode("utf-8", "surrogatepass"), capture_output=True,
                          cwd=folder)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--actions", type=int, default=100000)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--runs", type=int, default=1)
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)  # the runs start in their own folders
    seed = args.seed if args.seed is not None else random.randrange(2**32)

    with tempfile.TemporaryDirectory() as folder:
        first = json.loads(run(args.program, "dump\n", folder).stdout.decode().splitlines()[0])
        # The driver refuses edits of output fields ("line N: ..."): keep the input fields.
        inputs = list(first["fields"])
        while True:
            probe = run(args.program, "".join(f"edit {f} 0\n" for f in inputs), folder)
            if probe.returncode != 2:
                break
            del inputs[int(probe.stderr.decode().split(":")[0].split()[1]) - 1]
        sliders = list(first["sliders"])

    for n in range(args.runs):
        rng = random.Random(seed + n)
        script = make_script(rng, args.actions, inputs, sliders)
        with tempfile.TemporaryDirectory() as folder:
            result = run(args.program, script, folder)
        stderr = result.stderr.decode(errors="replace")
        dumps = result.stdout.decode(errors="replace").splitlines()
        failure = None
        if result.returncode != 0 or stderr:
            failure = f"exit code {result.returncode}\n{stderr[-4000:]}"
        else:
            closed = json.loads(dumps[-1]).get("closed") if dumps else "no dump"
            if closed is not True:
                failure = f"the last dump after the confirmed close shows closed: {closed}"
        if failure:
            kept = os.path.abspath(f"soak-failed-{seed + n}.ud")
            with open(kept, "w", encoding="utf-8", errors="surrogatepass") as f:
                f.write(script)
            print(f"soak run {n} (seed {seed + n}) FAILED: {failure}\nscript kept in {kept}")
            return 1
        print(f"soak run {n} (seed {seed + n}): {args.actions} actions, exit 0, "
              f"{len(dumps)} dumps, closed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
