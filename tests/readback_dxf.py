#!/usr/bin/python3
"""Reads every result file in a folder back with ezdxf and fails on any audit finding.

Usage: readback_dxf.py FOLDER

Each NAME.dxf is read without being told its encoding, as readers that are not told it read
it: the header must declare the code page (CP932). It must be R12 (AC1009), must pass
ezdxf's audit with nothing to report and nothing repaired, and every line type its entities
name must be defined. When NAME.dxf.texts exists (UTF-8, one text per line) the TEXT
entities must hold exactly those texts in file order, which shows that the Japanese texts
decoded right.
"""
import pathlib
import sys

import ezdxf


def check(path: pathlib.Path) -> list:
    problems = []
    try:
        doc = ezdxf.readfile(str(path))
    except Exception as error:  # any reader failure is a finding
        return [f"cannot read: {type(error).__name__}: {error}"]
    version = doc.header.get("$ACADVER")
    if version != "AC1009":
        problems.append(f"version {version}, want AC1009")
    if doc.encoding != "cp932":
        problems.append(f"read as {doc.encoding} ($DWGCODEPAGE {doc.header.get('$DWGCODEPAGE')}), "
                        "want cp932")
    auditor = doc.audit()
    problems += [f"audit error: {e.message}" for e in auditor.errors]
    problems += [f"audit repaired: {e.message}" for e in auditor.fixes]
    defined = {lt.dxf.name.upper() for lt in doc.linetypes}
    texts = []
    for entity in doc.modelspace():
        linetype = entity.dxf.get("linetype")
        if linetype and linetype.upper() not in defined | {"BYLAYER", "BYBLOCK"}:
            problems.append(f"{entity.dxftype()} names undefined line type {linetype}")
        if entity.dxftype() == "TEXT":
            texts.append(entity.dxf.text)
    expected_path = path.with_name(path.name + ".texts")
    if expected_path.exists():
        expected = expected_path.read_text(encoding="utf-8").splitlines()
        if texts != expected:
            problems.append(f"texts {texts!r}, want {expected!r}")
    return problems


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    files = sorted(pathlib.Path(sys.argv[1]).glob("*.dxf"))
    if not files:
        print(f"no .dxf files in {sys.argv[1]}", file=sys.stderr)
        return 1
    failed = 0
    for path in files:
        problems = check(path)
        print(f"{'FAIL' if problems else 'ok  '} {path.name}")
        for problem in problems:
            print(f"     {problem}")
        failed += bool(problems)
    print(f"{len(files) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
