#!/usr/bin/env python3
"""Compiles every source below the given folders on its own, only to check it (no code and no
object is made), with the commands of a configured build folder: a source that leans on the
includes of its unity group or of a precompiled header fails here as it does in a plain build.

    python3 scripts/check_sources.py BUILD JOBS FOLDER...

BUILD is configured without unity groups and without a precompiled header; FOLDER is a folder
of the repository (tests, fuzz ...). Prints each failing source with what its compiler said.
"""
import concurrent.futures
import json
import pathlib
import shlex
import subprocess
import sys

REPO = pathlib.Path(__file__).resolve().parent.parent


def Check_Command(command):
    """The compile command without its launcher and outputs, checking only."""
    words = shlex.split(command)
    launcher = [i for i, w in enumerate(words) if pathlib.Path(w).name == "ccache"]
    if launcher:
        words = words[launcher[-1] + 1:]
    out = []
    skip = False
    for w in words:
        if skip:
            skip = False
        elif w in ("-o", "-MT", "-MF"):
            skip = True
        elif w not in ("-c", "-MD"):
            out.append(w)
    return out + ["-fsyntax-only"]


def main():
    if len(sys.argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build = pathlib.Path(sys.argv[1])
    jobs = int(sys.argv[2])
    folders = [(REPO / f).resolve() for f in sys.argv[3:]]
    entries = json.loads((build / "compile_commands.json").read_text())
    chosen = [e for e in entries
              if any(pathlib.Path(e["file"]).resolve().is_relative_to(f) for f in folders)]
    if not chosen:
        print("check_sources: no source of %s in %s" % (" ".join(sys.argv[3:]), build))
        return 1

    def Run(entry):
        done = subprocess.run(Check_Command(entry["command"]), cwd=entry["directory"],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        return entry["file"], done.returncode, done.stdout

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for file, code, said in pool.map(Run, chosen):
            if code != 0:
                failed += 1
                print("check_sources: FAILED %s\n%s" % (pathlib.Path(file).relative_to(REPO),
                                                         said.rstrip()))
    print("check_sources: %d sources checked, %d failed" % (len(chosen), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
