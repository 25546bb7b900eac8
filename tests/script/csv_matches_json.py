#!/usr/bin/env python3
"""Runs a design script twice, as CSV and as JSON, and checks that the CSV opens as a table
whose row shows the same state as the JSON dump."""
import csv
import io
import json
import subprocess
import sys
import tempfile

driver, script = sys.argv[1], sys.argv[2]


def run(fmt, separator):
    with tempfile.TemporaryDirectory() as folder:
        result = subprocess.run(
            [driver, "--separator", separator, "--format", fmt, script],
            cwd=folder, capture_output=True, check=True)
    return result.stdout.decode("utf-8"), result.stderr.decode("utf-8")


for separator, delimiter in ((",", ";"), (".", ",")):
    text, csv_errors = run("csv", separator)
    rows = list(csv.reader(io.StringIO(text, newline=""), delimiter=delimiter, strict=True))
    lines, json_errors = run("json", separator)
    dumps = [json.loads(line) for line in lines.splitlines()]
    header, data = rows[0], rows[1:]
    assert len(data) == len(dumps), (len(data), len(dumps))
    for row, dump in zip(data, dumps):
        assert len(row) == len(header), "ragged row"
        cells = dict(zip(header, row))
        assert int(cells["body"]) == dump["body"]
        for name, value in dump["fields"].items():
            assert cells[name] == value, (name, cells[name], value)
        for name, slider in dump["sliders"].items():
            assert int(cells[name]) == slider["position"], name
        assert cells["LabelMaxSpeepKM"] == dump["labels"]["LabelMaxSpeepKM"]
        assert cells["enerTotalColor"] == dump["colors"]["enerTotal"]
        assert cells["modified"] == ("true" if dump["modified"] else "false")
    errors = [e for d in dumps for e in d["errors"]]
    told = [line[len("error: "):] for line in csv_errors.splitlines()]
    assert told == errors, (told, errors)
print("1 passed, 0 failed")
