#!/usr/bin/env python3
"""Writes stage 2's templates under assets/Level/ (run from the repository root, after
tools/levels/make_templates.py): the town backdrop and its pieces, the life in its air, and
stage 2's own copies of the templates that carry platform tiles (same parts, the town's
brick and cobbles). The level templates all stages share are make_templates.py's."""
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
    # The near houses stand on the street she runs on, up a step or down (BG_FollowGround).
    obj("Near", position=[0, 4.6, 6], comps=[{"type": "BG_Creator", "Obj_List": [
        "Level/BG_Near_Stage2_0", "Level/BG_Near_Stage2_1", "Level/BG_Near_Stage2_2"],
        "BG_Parent": "Backdrop_Stage2/Near", "BG_Length": 30, "Span": 6}, {"type": "BG_FollowGround"}]),
])
T["BG_Far_Stage2"] = obj("BG_Far_Stage2", comps=[sprite("art/bg/stage2/far", -20)])
for i in range(3):
    T["BG_Near_Stage2_%d" % i] = obj("BG_Near_Stage2_%d" % i, comps=[sprite("art/bg/stage2/near_%d" % i, -10)])


# The air of the town, behind the play (AmbientMotes, drawn under the ground's order): motes
# keep within 26 units of the camera, wider than half the widest view (50 degrees at 19.5:9
# shows about 17 units either side at their depth), so none ever appears or vanishes in sight.
def motes(name, kind, sprites, on_ground=False, **fields):
    c = {"type": "AmbientMotes", "Kind": kind, "Sprites": sprites, "HalfWidth": 26, "SortingOrder": -8}
    c.update(fields)
    # What hangs low over the street keeps to the street, up a step or down.
    return obj(name, position=[0, 0, 0], comps=[c] + ([{"type": "BG_FollowGround"}] if on_ground else []))


# Russet and red, a little see-through and small: never the gold of the level's gold leaf.
T["Leaves"] = motes("Leaves", "Fall", ["art/bg/stage2/leaf_0", "art/bg/stage2/leaf_1"], Count=14,
                    Height=[3.2, 15], Depth=3, Speed=0.9, Drift=-0.4, Scale=[0.55, 0.8], Color=[1, 1, 1, 0.85],
                    Seed=21)
T["Fireflies"] = motes("Fireflies", "Wander", ["art/bg/stage2/firefly"], True, Count=24, Height=[4.6, 9],
                       Depth=2, Speed=0.5, Scale=[1.0, 1.6], Seed=22)
# Mist lies along the street: its foot is hidden behind the kerb, its top drifts over the
# near houses' doors.
T["Mist"] = motes("Mist", "Wander", ["art/bg/stage2/mist"], True, Count=12, Height=[3.7, 4.1], Depth=5,
                  Speed=0.6, Drift=-0.15, Scale=[0.9, 1.3], Color=[1, 1, 1, 0.4], SortingOrder=-9, Seed=23)
# Stars ride with the camera in front of the sky picture (which stays at 75 units): they
# stay put and twinkle.
T["Stars"] = motes("Stars", "Twinkle", ["art/bg/stage2/star"], Count=18, HalfWidth=78, Height=[8, 30],
                   Depth=0, Scale=[2, 3.5], SortingOrder=-39, Seed=24)

# Stage 2's copies of every template drawn in stage 1's platform tiles: the same parts, the
# town's tiles. A map drawn in stage 2's tiles places these in their stead (the map loader
# looks for "<template>_Stage2"), so a level's generator names the plain template.
for file in sorted(os.listdir(OUT)):
    name = file[:-len(".json")]
    if not file.endswith(".json") or name.endswith("_Stage2") or name in T:
        continue
    with open(os.path.join(OUT, file)) as f:
        text = f.read()
    if '"art/tiles/stage1/platform_' in text:
        T[name + "_Stage2"] = json.loads(text.replace('"art/tiles/stage1/platform_', '"art/tiles/stage2/platform_'))

os.makedirs(OUT, exist_ok=True)
for name, t in T.items():
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(t, f, indent=1)
        f.write("\n")
print(len(T), "stage 2 templates")
