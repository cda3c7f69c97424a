#!/usr/bin/env python3
"""Writes stage 2's scenery templates under assets/Level/ (run from the repository root):
the town backdrop and its pieces. The level templates all stages share are
tools/levels/make_templates.py's."""
import json, os
from levelkit import obj, sprite

OUT = "assets/Level"
T = {}

T["Backdrop_Stage2"] = obj("Backdrop_Stage2", children=[
    # The great castle over the town stays on the skyline (BG_FollowX keeps its height).
    obj("Castle", position=[46, 5.6, 30], scale=[2, 2, 1], comps=[sprite("art/bg/stage2/castle", -30),
                                                                  {"type": "BG_FollowX", "Init_Pos": [46, 5.6, 30]}]),
    # The far rooftops rise a little with her (BG_Behind), as stage 1's hills do.
    obj("Far", position=[0, 3.5, 16], scale=[2, 2, 1], comps=[{"type": "BG_Creator", "Obj_List": [
        "Level/BG_Far_Stage2"], "BG_Parent": "Backdrop_Stage2/Far", "BG_Length": 12, "Span": 0},
        {"type": "BG_Behind", "xY": 0.69}]),
    obj("Near", position=[0, 4.6, 6], comps=[{"type": "BG_Creator", "Obj_List": [
        "Level/BG_Near_Stage2_0", "Level/BG_Near_Stage2_1", "Level/BG_Near_Stage2_2"],
        "BG_Parent": "Backdrop_Stage2/Near", "BG_Length": 30, "Span": 6}]),
])
T["BG_Far_Stage2"] = obj("BG_Far_Stage2", comps=[sprite("art/bg/stage2/far", -20)])
for i in range(3):
    T["BG_Near_Stage2_%d" % i] = obj("BG_Near_Stage2_%d" % i, comps=[sprite("art/bg/stage2/near_%d" % i, -10)])

os.makedirs(OUT, exist_ok=True)
for name, t in T.items():
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(t, f, indent=1)
        f.write("\n")
print(len(T), "stage 2 templates")
