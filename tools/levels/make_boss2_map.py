#!/usr/bin/env python3
"""The tentacle boss level: its templates (assets/Level/Boss2_*.json), its Tiled map
(assets/maps/Level_2_Boss.json) and its scene (assets/scenes/Level_2_Boss.json). Run from
the repository root; it overwrites all three.

The run, left to right: the boss's entrance, hovering over the first gaps, the creeping
tentacle that chases her (she runs a little faster than it creeps), the taunting pair over a
long flat stretch (a jump while the upper one comes down is a hit), the last gaps, a
checkpoint, then the arena: two walls rise, she runs from wall to wall while the boss slams,
sweeps and drops with its shadows, and after its defeat the walls sink and the goal waits."""
import json, os
from levelkit import map_doc, obj, object_layer, place, prop, sprite, tile_layer

TILE = 100
H = 30            # rows; the ground is the two bottom rows, its top at world y 2
G = 2             # world y of the ground's top: slams end at local height 2, on the ground
TILES = ["ground_top", "ground_top_left", "ground_top_right", "ground_mid", "ground_mid_left", "ground_mid_right"]

BOSS_SIZE = 4.5   # the boss's and the shadows' picture, world units; their origin is at the feet
CX = 680          # the arena's centre
# The camera holds Phase3_Center at 45 % of the view's width and 80 % of its height: placed a
# little left of the arena's centre and below its ground, it centres the arena and keeps her
# run above the jump button in the corner.
VIEW_SHIFT = 4
VIEW_DROP = 7
CENTRE_H = 9      # where the boss hovers in the arena: in the close view, clear of the HUD
# The fight's views: close enough that she is about a tenth of the screen's height. In the
# run, her ground sits above the jump button (which the creeping tentacle would otherwise
# pass under); in the arena the view keeps to her at a fixed height that holds the ground
# and the hovering boss.
FIGHT_VIEW = {"Fight_FieldOfView": 56, "Fight_ScreenX": 0.3, "Fight_ScreenY": 0.57}
ARENA_VIEW = {"Arena_FieldOfView": 60, "Arena_ScreenX": 0.5, "Arena_ScreenY": 0.5}
ARENA_VIEW_H = 6.9  # the arena view's centre: the ground a fifth of the way up, the boss below the HUD
SPOTS = [-26, -4.5, 13, 25]  # clear of where her run from wall to wall has her at each dice drop
WALL = 40         # the walls stand at CX - 40 and CX + 40
CREEP_ROOT = -53.5  # Tentacle_1's local X runs from 105.5 to 670 along the level from here


# ---------------------------------------------------------------- templates

def hurt(shape, name="HurtArea", position=(0, 0)):
    """A hurt area: the girl's entry costs a heart through the enemy rules. It is not tagged
    "Enemy", so her shout passes through it: the boss and its tentacles take no damage."""
    return obj(name, position=list(position), comps=[
        shape,
        {"type": "SendOnTrigger", "_Receiver": "", "Message": "Attack"},
        {"type": "Enemy"},
        {"type": "Animator", "Controller": "anim/boss/hurt"},
    ])


def hurt_in(root, path, shape, position=(0, 0)):
    h = hurt(shape, position=position)
    h["components"][1]["_Receiver"] = root + "/" + path
    return h


def creeper_bite():
    """The creeping tentacle's tip bites only the girl it catches up with (Boss2CreeperBite)."""
    h = hurt_in("Boss2_Creeper", "Tentacle_1/HurtArea", box(4, 1.6), position=(-2.2, 0.9))
    h["components"][1] = {"type": "Boss2CreeperBite", "_Receiver": "Boss2_Creeper/Tentacle_1/HurtArea"}
    return h


def circle(r, offset=(0, 0)):
    return {"type": "CircleCollider2D", "Radius": r, "IsTrigger": True, "Offset": list(offset)}


def box(w, h, offset=(0, 0), trigger=True):
    c = {"type": "BoxCollider2D", "Size": [w, h], "Offset": list(offset)}
    if trigger:
        c["IsTrigger"] = True
    return c


def flames(name="Burning", active=False):
    return obj(name, active=active, position=[0, BOSS_SIZE * 0.62, 0],
               comps=[sprite("art/boss/tentacle/flame_0", 6, Size=[3.6, 3.6]),
                      {"type": "Animator", "Controller": "anim/boss/flames"}])


def boss_body(name, art, controller, extra=(), burning=False):
    return obj(name, comps=[{"type": "Animator", "Controller": controller}] + list(extra), children=[
        obj("Sprite", position=[0, BOSS_SIZE / 2, 0], comps=[sprite(art, 7, Size=[BOSS_SIZE, BOSS_SIZE])]),
        flames(active=burning),
        hurt_in(name, "HurtArea", circle(1.6), position=(0, 2.1)),
    ])


T = {}
T["Boss2_Boss"] = boss_body("Boss2_Boss", "art/boss/tentacle/idle", "anim/boss/tentacle",
                            [{"type": "Boss_2"}, {"type": "EnemyBoss"}])
for i in (0, 1):
    T["Boss2_Shadow_%d" % i] = boss_body("Boss2_Shadow_%d" % i, "art/boss/tentacle/shadow_%d_idle" % i,
                                         "anim/boss/shadow_%d" % i, burning=True)

# The creeping tentacle lies along the ground behind its tip.
T["Boss2_Creeper"] = obj("Boss2_Creeper", children=[
    obj("Tentacle_1", active=False, position=[90, 0, 0], children=[
        obj("Body", position=[-7, 1.1, 0], comps=[sprite("art/boss/tentacle/tentacle_creep", 6, Size=[14, 2.6])]),
        creeper_bite(),
    ])])
# The upper one hangs from its origin, its tip 18 below; the lower one stands on its origin.
T["Boss2_Upper"] = obj("Boss2_Upper", active=False, children=[
    obj("Body", position=[0, -9, 0], comps=[sprite("art/boss/tentacle/tentacle_upper", 6, Size=[3.4, 18])]),
    hurt_in("Boss2_Upper", "HurtArea", box(1.4, 2.2), position=(0, -16.6)),
])
T["Boss2_Lower"] = obj("Boss2_Lower", active=False, children=[
    obj("Body", position=[0, 5.75, 0], comps=[sprite("art/boss/tentacle/tentacle_lower", 1, Size=[3.4, 11.5])]),
    hurt_in("Boss2_Lower", "HurtArea", box(1.4, 2.2), position=(0, 10.4)),
])

# The arena: its centre, the four drop spots (marked on the ground below them).
T["Boss2_Arena"] = obj("Boss2_Arena", children=[obj("Center", position=[VIEW_SHIFT, CENTRE_H - G + VIEW_DROP, 0])] + [
    obj("Posi_%d" % i, position=[VIEW_SHIFT + x, CENTRE_H - G + VIEW_DROP, 0], children=[
        obj("Mark", position=[0, G - CENTRE_H + 0.05, 0], comps=[sprite("art/boss/tentacle/drop_spot", 1, Size=[4.4, 1.6])])])
    for i, x in enumerate(SPOTS)])
# Side tentacles just behind the walls, standing taller than them: they rise with the set
# (to local height 20, from -20), their feet on the ground.
T["Boss2_SideSet"] = obj("Boss2_SideSet", children=[
    obj("Side_%d" % i, position=[x, -18 + 10, 0], scale=[-1 if x > 0 else 1, 1, 1],
        comps=[sprite("art/boss/tentacle/tentacle_side", -3, Size=[4, 20])])
    for i, x in enumerate([-WALL + 1.2, -WALL - 2, WALL - 1.2, WALL + 2])])


def wall(name, side):
    """A wall of blocks that rises out of the ground; she turns back on its inner side."""
    blocks = [obj("B%d" % k, position=[0, 1 + 2 * k, 0], comps=[sprite("art/boss/tentacle/arena_block", -2, Size=[2, 2])])
              for k in range(7)]
    turn = obj("Turn", position=[-1.8 * side, 2.6, 0],
               comps=[box(0.6, 3), {"type": "Send2PlayManager", "_Message": "Reverse"}])
    return obj(name, tag="Ground", position=[side * WALL, -20, 0], comps=[box(2, 14, (0, 7), trigger=False)],
               children=blocks + [turn])


T["Boss2_BlockSet"] = obj("Boss2_BlockSet", children=[wall("Wall_L", -1), wall("Wall_R", 1)])


def rect(amin, amax, pivot, size, pos):
    return {"type": "RectTransform", "AnchorMin": amin, "AnchorMax": amax, "Pivot": pivot, "SizeDelta": size,
            "AnchoredPosition": pos}


FULL = ([0, 0], [1, 1])
T["Boss2_UI"] = obj("Boss2_UI", comps=[{"type": "Canvas", "SortOrder": 5}], children=[
    obj("Taunt_Window", active=False, comps=[rect(*FULL, [0.5, 0.5], [0, 0], [0, 0]),
                                             {"type": "CanvasGroup", "Alpha": 0, "Interactable": False,
                                              "BlocksRaycasts": False}],
        children=[obj("Overlay", comps=[rect(*FULL, [0.5, 0.5], [0, 0], [0, 0]),
                                        {"type": "Image", "Sprite": "art/ui/boss/taunt_overlay", "PreserveAspect": False,
                                         "RaycastTarget": False}])]),
    obj("White_Window", active=False, comps=[rect(*FULL, [0.5, 0.5], [0, 0], [0, 0]),
                                             {"type": "Image", "Sprite": "art/ui/white_flash", "PreserveAspect": False,
                                              "Color": [1, 1, 1, 0], "RaycastTarget": False}]),
])
# A trigger that fires once: its area hides itself, since she crosses the arena's many times.
T["Boss2_Once"] = obj("Boss2_Once", comps=[{"type": "Trigger_Off", "_Target": "Boss2_Once"}], children=[
    obj("Area", comps=[box(1, 16, (0, 0)), {"type": "Send2Function", "_Event": []}])])
T["Boss2_ArenaView"] = obj("Boss2_ArenaView", comps=[{"type": "Boss2ArenaView"}])
T["Boss2_Earth"] = obj("Boss2_Earth", comps=[sprite("art/boss/tentacle/earth", -1, Size=[10.05, 16])])


def write_templates():
    for name, t in T.items():
        with open("assets/Level/%s.json" % name, "w") as f:
            json.dump(t, f, indent=1)
            f.write("\n")


# ---------------------------------------------------------------- the map

class Map:
    def __init__(self, width):
        self.w = width
        self.solid = [False] * width
        self.objects = []
        self.next_id = 1

    def ground(self, x0, x1):
        for x in range(max(0, x0), min(self.w, x1)):
            self.solid[x] = True

    def obj(self, kind, x, y, name="", props=None, w=0, h=0, visible=True):
        return place(self, kind, x, y, name, props, w, h, visible, TILE, H)

    def once(self, x, name, op, receiver="Boss_2"):
        events = [{"target": receiver, "op": op}, {"target": name, "op": "Active_Trigger"}]
        return self.obj("Level/Boss2_Once", x, G + 8, name=name, props={"Area:Send2Function._Event": events})

    def tile_data(self):
        data = []
        for r in range(H):
            for x in range(self.w):
                if r < H - 2 or not self.solid[x]:
                    data.append(0)
                    continue
                left = x > 0 and self.solid[x - 1]
                right = x + 1 < self.w and self.solid[x + 1]
                row = "ground_top" if r == H - 2 else "ground_mid"
                data.append(TILES.index(row + ("_left" if not left else "_right" if not right else "")) + 1)
        return data

    def write(self, path, props):
        doc = map_doc(self.w, H, TILE, TILES, [
            tile_layer(1, "Ground", self.w, H, self.tile_data()),
            object_layer(2, self.objects),
        ], self.next_id, props)
        # One line a tile row, as the map reads in a diff; the rest one key a line.
        data = doc["layers"][0]["data"]
        doc["layers"][0]["data"] = "@DATA@"
        text = json.dumps(doc, indent=1)
        rows = ",\n  ".join(",".join(str(v) for v in data[r * self.w:(r + 1) * self.w]) for r in range(H))
        with open(path, "w") as f:
            f.write(text.replace('"@DATA@"', "[\n  " + rows + "\n ]"))
            f.write("\n")


def coin_arc(m, x0, x1, rise):
    n = max(2, int(x1 - x0))
    for i in range(n + 1):
        t = i / n
        m.obj("Level/Coin", x0 + (x1 - x0) * t, G + 1 + 4 * rise * t * (1 - t))


def build():
    goal = CX + 70
    m = Map(goal + 80)
    # Gaps: two while the boss hovers, three in the chase, two after the taunts.
    gaps = [(90, 3), (130, 4), (160, 4), (530, 4), (575, 3)]
    x = 0
    for gx, gw in gaps:
        m.ground(x, gx)
        coin_arc(m, gx - 1, gx + gw + 1, 2.5)
        x = gx + gw
    m.ground(x, m.w)
    # Earth under the ground, not under the gaps: a gap shows the dark below.
    runs, start = [], None
    for cx in range(-20, m.w + 20):
        solid = cx < 0 or cx >= m.w or m.solid[cx]
        if solid and start is None:
            start = cx
        if not solid and start is not None:
            runs.append((start, cx))
            start = None
    runs.append((start, m.w + 20))
    for a, b in runs:
        x0 = a
        while x0 < b:
            w = min(10, b - x0)
            m.obj("Level/Boss2_Earth", x0 + w / 2, -8.0, props={"SpriteRenderer.Size": [w + 0.05, 16]})
            x0 += w

    # The entrance happens in view: eight units ahead of where she stops for it.
    boss = m.obj("Level/Boss2_Boss", 28, G, name="Boss_2", props=dict({
        "Boss_2.Tentacle_1": "Creeper/Tentacle_1",
        "Boss_2.Tentacle_2_0": "Tentacle_2_0",
        "Boss_2.Tentacle_2_1": "Tentacle_2_1",
        "Boss_2.Taunt_Window": "Boss2_UI/Taunt_Window",
        "Boss_2.White_Window": "Boss2_UI/White_Window",
        "Boss_2.Burning": "Boss_2/Burning",
        "Boss_2.Shadow_List": ["Shadow_0", "Shadow_1"],
        "Boss_2.Phase3_Center": "Phase3_Center",
        "Boss_2.Phase3_SideTentacleSet": "Phase3_SideTentacleSet",
        "Boss_2.Phase3_BlockSet": "Phase3_BlockSet",
        "Boss_2.Arena_View": "Arena_View",
    }, **{"Boss_2." + k: v for k, v in dict(FIGHT_VIEW, **ARENA_VIEW).items()}))
    m.obj("Level/Boss2_ArenaView", CX, ARENA_VIEW_H, name="Arena_View")
    m.obj("Level/Boss2_Shadow_0", CX - 10, CENTRE_H, name="Shadow_0", visible=False)
    m.obj("Level/Boss2_Shadow_1", CX + 10, CENTRE_H, name="Shadow_1", visible=False)
    m.obj("Level/Boss2_Creeper", CREEP_ROOT, G, name="Creeper")
    m.obj("Level/Boss2_Upper", 0, 50, name="Tentacle_2_0")
    m.obj("Level/Boss2_Lower", 0, -20, name="Tentacle_2_1")
    m.obj("Level/Boss2_Arena", CX - VIEW_SHIFT, G - VIEW_DROP, name="Phase3_Center")
    m.obj("Level/Boss2_SideSet", CX, -20, name="Phase3_SideTentacleSet")
    m.obj("Level/Boss2_BlockSet", CX, 0, name="Phase3_BlockSet")
    m.obj("Level/Boss2_UI", 0, 0, name="Boss2_UI")

    # The phases, in the order the fight needs them (End_Phase_2 before Active_Phase_3).
    # The siren and the warning banner first; the entrance turns the banner into the boss's.
    m.once(12, "Boss_Warning", "Trigger_Warning", receiver="Director")
    m.once(20, "Boss_Intro", "Intro_Boss")
    # A retry after the entrance starts here: the fight's music and view are remembered, and
    # the boss takes off again from the next trigger.
    m.obj("Level/CheckPoint", 22, G + 1.08, name="CheckPoint_Start")
    m.once(24, "Boss_Phase1", "Active_Boss")
    m.once(60, "Boss_Tentacle", "Active_Tentacle_1")
    # Put back after a fall in the chase, the creeping tentacle may be ahead of her: she
    # gains on it and jumps its tip.
    m.obj("Level/CheckPoint", 190, G + 1.08, name="CheckPoint_Taunts")
    m.once(200, "Boss_Phase2", "Active_Phase_2")
    m.once(485, "Boss_EndPhase2", "End_Phase_2")
    m.obj("Level/CheckPoint", 492, G + 1.08, name="CheckPoint_Gaps")
    m.obj("Level/CheckPoint", 615, G + 1.08, name="CheckPoint_Arena")
    m.once(CX - 30, "Boss_Phase3", "Active_Phase_3")
    # The goal after the arena.
    m.obj("Level/GoalTree", goal, G + 2.4, name="GoalTree")
    # A fall costs a heart and puts her back at the last checkpoint.
    m.obj("Trigger", m.w / 2, -18, w=m.w, h=2, name="Fall_Zone", props={"message": "Trigger_Fall", "receiver": "Girl"})
    return m, goal


def scene():
    objects = [
        {"template": "Level/Director", "name": "Director",
         "override": {"Play_Manager": {"_Player": "Girl", "_UI": "HUD", "_VirtualCamera": "Camera"}}},
        # The camera looks at Camera_Focus: her x, the height of the ground she last stood on.
        {"name": "Camera_Focus", "position": [4, G + 1.08, 0],
         "components": [{"type": "CameraFocus", "_Target": "Girl", "Rise": 6.3}]},
        {"template": "Level/Camera", "name": "Camera", "position": [8, 7, -15],
         # MinAspect 0: she keeps her size at every screen shape (out-of-sight threats show as badges).
         "override": {"FollowCamera": {"Follow": "Camera_Focus", "MinAspect": 0}, # The fight's wide view (115 degrees) needs a sky three times the usual size.
                      "Sky:SpriteRenderer": {"Sprite": "art/bg/stage2/sky", "Size": [38, 27]},
                      "Camera": {"Background": "#2E2450"}}},
        # She runs a little faster here than the creeping tentacle (8.9 units a second).
        {"template": "Level/Girl", "name": "Girl", "position": [4, G + 1.1, 0],
         "override": {"PlayerControl": {"maxSpeed": 8, "jump2nd_Force": 600}}},
        {"template": "Level/HUD", "name": "HUD"},
        # The creeping tentacle behind her and the boss ahead, when out of sight, show as a
        # badge at that edge (the creeper's above the jump button).
        {"name": "Mark_Creeper", "components": [sprite("art/boss/mark", 30),
                                                {"type": "BossMark", "_Target": "Creeper/Tentacle_1", "Reach": 0.3,
                                                 "Lift": 3, "Range": 20}]},
        {"name": "Mark_Boss", "components": [sprite("art/boss/mark", 30),
                                             {"type": "BossMark", "_Target": "Boss_2", "Reach": 2.3, "Lift": 2.2,
                                              "Alarm_State": "Taunt", "Range": 20, "Above": True,
                                              "Up_Sprite": "art/boss/mark_up"}]},
    ] + [
        # The shadows of the dice drops, while they are out (a drop beyond the view's edge
        # is where her run takes her next).
        {"name": "Mark_Shadow_%d" % i, "components": [sprite("art/boss/mark", 30),
                                                      {"type": "BossMark", "_Target": "Shadow_%d" % i, "Reach": 2.3,
                                                       "Lift": 2.2, "Range": 30}]}
        for i in (0, 1)]
    doc = {"comment": "The tentacle boss: its layout is assets/maps/Level_2_Boss.json (Tiled), from tools/levels/make_boss2_map.py",
           "settings": {"map": "maps/Level_2_Boss", "gravity": [0, -9.81]},
           "objects": objects}
    with open("assets/scenes/Level_2_Boss.json", "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write_templates()
    m, goal = build()
    # Medal thresholds in seconds of play (gold, silver, bronze), from measured clears.
    m.write("assets/maps/Level_2_Boss.json",
            {"goal_x": float(goal), "ClearTime_Gold": 165, "ClearTime_Silver": 180, "ClearTime_Bronze": 205})
    scene()
    print("Level_2_Boss: %d columns, %d objects, goal at x %d" % (m.w, len(m.objects), goal))
