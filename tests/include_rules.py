#!/usr/bin/env python3
"""Checks that the folders of src/ depend on each other in one direction only.

Each folder may include itself and the folders listed for it below; Qt Widgets only in
designerwindow, app, chartswindow, comparewindow, armywindow, goalwindow and
requirementspanel, and nothing includes app. The program (app) and its designer window
(designerwindow) load the charts window and the goal dialog as modules (Qt plugins on the
one core library) at run time and include only the modules' entries, their plugin
interfaces, from chartswindow and goalwindow, so that the program never links Qt Charts. A new folder must
be added here with its place in the order, so that nobody adds a room without deciding
where it stands, and to the README's Layout table, which this script checks against
ALLOWED.

Usage: include_rules.py PROJECT_ROOT
"""
import pathlib
import re
import sys

# Folder -> folders it may include (besides itself), bottom first.
ALLOWED = {
    "numbers": set(),
    "fields": {"numbers"},
    "platform": {"numbers"},
    "settings": {"numbers", "platform"},
    "designer": {"numbers", "fields", "settings"},
    "script": {"numbers", "fields", "settings", "designer", "platform"},
    "sweeps": {"numbers", "fields", "settings", "designer"},
    "costcurve": {"numbers"},
    "workers": {"numbers", "fields", "settings", "designer", "platform", "script"},
    "roster": {"numbers", "fields", "settings", "designer", "platform", "script", "workers"},
    "goal": {"numbers", "fields", "settings", "designer", "platform", "script", "workers"},
    "contracts": {"numbers", "fields", "settings", "designer", "platform", "script", "workers",
                  "roster"},
    "workbook": {"numbers", "fields", "settings", "designer", "platform", "script", "workers",
                 "roster", "goal"},
    "driver": {"numbers", "fields", "settings", "designer", "platform", "script", "workers",
               "roster", "goal", "costcurve", "contracts", "workbook"},
    "document": {"numbers", "fields", "settings", "designer", "platform", "script"},
    "chartswindow": {"numbers", "fields", "settings", "designer", "platform", "sweeps",
                     "costcurve"},
    "comparewindow": {"numbers", "fields", "settings", "designer", "platform", "script",
                      "document"},
    "armywindow": {"numbers", "fields", "settings", "designer", "platform", "script",
                   "workers", "roster", "document", "goal", "contracts", "costcurve",
                   "workbook"},
    "goalwindow": {"numbers", "fields", "settings", "designer", "platform", "script",
                   "workers", "document", "goal"},
    "requirementspanel": {"numbers", "fields", "settings", "designer", "platform", "script",
                          "workers", "goal", "contracts", "document"},
    "designerwindow": {"numbers", "fields", "settings", "designer", "platform", "script",
                       "document", "chartswindow"},
    "app": {"numbers", "fields", "settings", "designer", "platform", "script", "document",
            "workers", "chartswindow", "comparewindow", "armywindow", "goalwindow",
            "requirementspanel", "designerwindow"},
}
# Folders whose edge to another folder is limited to the headers listed.
ONLY_HEADERS = {"designerwindow": {"chartswindow": {"chartswindow/module.h"}},
                "app": {"chartswindow": {"chartswindow/module.h"},
                        "goalwindow": {"goalwindow/module.h"}}}
WIDGET_FOLDERS = {"designerwindow", "app", "chartswindow", "comparewindow", "armywindow", "goalwindow",
                  "requirementspanel"}
WIDGETS = re.compile(r"#\s*include\s*<(QtWidgets/|Q(Application|Widget|MainWindow|Dialog|"
                     r"MessageBox|LineEdit|Slider|ComboBox|Label|Menu|MenuBar|Action|"
                     r"FileDialog|ToolTip|Style|Frame|Abstract\w+|Push\w+))\b")
PROJECT = re.compile(r'#\s*include\s*"([^"]+)"')


def edges(src):
    found = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".hpp", ".cc"):
            continue
        folder = path.relative_to(src).parts[0]
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            where = f"{path.relative_to(src.parent)}:{number}"
            if WIDGETS.search(line):
                found.append((folder, "<Qt Widgets>", where, None))
            match = PROJECT.search(line)
            if match:
                target = match.group(1)
                if target.endswith(".moc"):
                    continue
                if "/" not in target:
                    found.append((folder, "<unqualified>", where, target))
                else:
                    found.append((folder, target.split("/")[0], where, target))
    return found


def cycle(graph):
    """A cycle among the folders' edges as a list, or None."""
    state = {}

    def visit(node, trail):
        state[node] = "open"
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return trail + [node, nxt]
            if nxt not in state:
                found = visit(nxt, trail + [node])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node, [])
            if found:
                return found
    return None


def layout_faults(root):
    """The folders that the README's Layout table lacks, and rows for folders that are gone."""
    readme = (root / "README.md").read_text(encoding="utf-8")
    start = readme.find("\n## Layout\n")
    if start < 0:
        return ["README.md has no Layout section"]
    end = readme.find("\n## ", start + 1)
    section = readme[start:end if end >= 0 else len(readme)]
    rows = set(re.findall(r"^\| `src/(\w+)` \|", section, re.M))
    faults = [f"README.md: the Layout table lacks src/{folder}"
              for folder in sorted(set(ALLOWED) - rows)]
    faults += [f"README.md: the Layout table names src/{folder}, which has no place here"
               for folder in sorted(rows - set(ALLOWED))]
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    src = root / "src"
    faults = []
    graph = {}
    for folder, target, where, header in edges(src):
        if folder not in ALLOWED:
            faults.append(f"{where}: folder src/{folder} has no place in the order")
            continue
        if target == "<Qt Widgets>":
            if folder not in WIDGET_FOLDERS:
                widgets = ", ".join(f"src/{w}" for w in sorted(WIDGET_FOLDERS))
                faults.append(f"{where}: only {widgets} include Qt Widgets")
            continue
        if target == "<unqualified>":
            faults.append(f"{where}: include project headers as \"folder/file.h\"")
            continue
        if target == folder:
            continue
        graph.setdefault(folder, set()).add(target)
        if target not in ALLOWED[folder]:
            faults.append(f"{where}: src/{folder} must not include src/{target}")
        elif folder in ONLY_HEADERS and target in ONLY_HEADERS[folder] and \
                header not in ONLY_HEADERS[folder][target]:
            faults.append(f"{where}: src/{folder} includes only "
                          + ", ".join(sorted(ONLY_HEADERS[folder][target])) + f" of src/{target}")
    faults += layout_faults(root)
    loop = cycle(graph)
    if loop:
        faults.append("folders include each other: " + " -> ".join(loop))
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"{len(graph)} folders with includes, every edge in the allowed direction")
    return 0


if __name__ == "__main__":
    sys.exit(main())
