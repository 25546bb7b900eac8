#!/usr/bin/env python3
"""Checks that every read of a field in the designer is a statement of its own.

C++ leaves the order in which the arguments of a call are evaluated to the compiler, and
the order of the reads decides which error the user sees when two texts are bad. So a
field is read only as the whole initializer of a local:

    const Real energy = real(koeffBodyEnergy);

and any other use of real(...) or integer(...) in src/designer is reported.

Usage: read_rules.py PROJECT_ROOT
"""
import pathlib
import re
import sys

READ = re.compile(r"\b(real|integer)\(")
OWN_STATEMENT = re.compile(r"^\s*(const )?[\w:]+ \w+ = (real|integer)\([^()]*\);$")


def main():
    designer = pathlib.Path(sys.argv[1]) / "src" / "designer"
    bad = []
    for path in sorted(designer.rglob("*.cpp")):
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            if READ.search(line) and not OWN_STATEMENT.match(line):
                bad.append(f"{path.relative_to(designer.parent.parent)}:{number}: {line.strip()}")
    for line in bad:
        print(line)
    if bad:
        print("read each field into a local of its own, in the order the calculation names them")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
