#!/usr/bin/env python3
"""Reads a workbook back with openpyxl and prints what the workbook tests check, as JSON.

For every sheet: its name, the frozen cell, the autofilter's range, the columns' widths and
every cell of the used range as [type, value, formula]: type "empty", "number", "text" or
"formula"; a number (a formula's cached value) as float.hex(), so that the test compares
the very double. When Gnumeric's ssconvert is installed, the first sheet is also
recalculated by it, and "evaluated" lists each formula cell's value as Gnumeric computes
it ("evaluated" is null without ssconvert).

Usage: read_workbook.py FILE.xlsx
"""
import csv
import json
import os
import shutil
import subprocess
import sys
import tempfile

import openpyxl
from openpyxl.utils import get_column_letter


def number(value):
    return float(value).hex()


def cell_entry(cell, cached):
    if cell.value is None:
        return ["empty", None, None]
    if cell.data_type == "f":
        return ["formula", None if cached.value is None else number(cached.value), cell.value]
    if cell.data_type == "n":
        return ["number", number(cell.value), None]
    return ["text", str(cell.value), None]


def evaluated(path):
    """The first sheet's cells as Gnumeric computes them, or None without ssconvert."""
    ssconvert = shutil.which("ssconvert")
    if not ssconvert:
        return None
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "sheet.csv")
        subprocess.run([ssconvert, "--recalc", "--export-type=Gnumeric_stf:stf_csv", path, out],
                       check=True, capture_output=True, env=dict(os.environ, LC_ALL="C"))
        with open(out, newline="", encoding="utf-8") as f:
            return list(csv.reader(f))


def main():
    path = sys.argv[1]
    formulas = openpyxl.load_workbook(path)
    cached = openpyxl.load_workbook(path, data_only=True)
    sheets = []
    for sheet in formulas.worksheets:
        values = cached[sheet.title]
        widths = {}
        for dimension in sheet.column_dimensions.values():
            if dimension.min is None:
                continue
            for column in range(dimension.min, dimension.max + 1):
                widths[get_column_letter(column)] = dimension.width
        sheets.append({
            "name": sheet.title,
            "freeze": sheet.freeze_panes,
            "filter": sheet.auto_filter.ref,
            "widths": widths,
            "cells": [[cell_entry(cell, values[cell.coordinate]) for cell in row]
                      for row in sheet.iter_rows()],
        })
    json.dump({"sheets": sheets, "evaluated": evaluated(path)}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
