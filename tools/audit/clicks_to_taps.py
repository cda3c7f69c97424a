#!/usr/bin/env python3
"""Turns an input file of clicks on named buttons into one of taps at screen positions.

The game is run headless on the clicks file; every click it makes logs where on the canvas it
tapped ("Input line N: tapped "PATH" at X Y"), and each click line is written out again as
`tap X Y` at the same time. The result drives the game by screen position only, as a finger
would, so it also checks that every button stays where a player would find it.

usage: clicks_to_taps.py GOLDLEAF CLICKS OUT [--scene Main] [--seconds 240]
"""
import argparse
import re
import subprocess
import sys
import tempfile

ap = argparse.ArgumentParser()
ap.add_argument("goldleaf")
ap.add_argument("clicks")
ap.add_argument("out")
ap.add_argument("--scene", default="Main")
ap.add_argument("--seconds", default="240")
args = ap.parse_args()

with tempfile.TemporaryDirectory() as data:
    run = subprocess.run([args.goldleaf, "--headless", "--scene", args.scene, "--input", args.clicks,
                          "--seconds", args.seconds, "--data-dir", data],
                         capture_output=True, text=True)
log = run.stdout + run.stderr
if run.returncode != 0:
    sys.exit("clicks_to_taps: the clicks file did not play cleanly:\n" + log)
taps = {int(n): (x, y) for n, x, y in re.findall(r'Input line (\d+): tapped ".*" at (-?\d+) (-?\d+)', log)}

out = []
with open(args.clicks) as f:
    for number, line in enumerate(f, start=1):
        words = line.split()
        if len(words) >= 2 and not words[0].startswith("#") and words[1] == "click":
            if number not in taps:
                sys.exit("clicks_to_taps: line %d was never tapped" % number)
            x, y = taps[number]
            line = "%s tap %s %s   # %s\n" % (words[0], x, y, " ".join(words[2:]))
        out.append(line)
with open(args.out, "w") as f:
    f.write("# Made by tools/audit/clicks_to_taps.py from %s: edit that file, then run it again.\n" % args.clicks)
    f.writelines(out)
print("clicks_to_taps: %d taps written to %s" % (len(taps), args.out))
