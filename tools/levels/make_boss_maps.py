#!/usr/bin/env python3
"""The cat fight of stage 1 and the two boss finish scenes (run from the repository root).

Writes assets/maps/Level_1_Boss.json (Tiled), assets/scenes/Level_1_Boss.json, the cat's
templates (assets/Level/Boss_*.json), their clips and controllers, and
assets/scenes/Level_1_BossFinish.json and Level_2_BossFinish.json. docs/levels.md explains
the fight's layout. Run it again after changing the fight; it overwrites what it wrote."""
import json, os
from levelkit import map_doc, object_layer, place, prop, sprite, tile_layer

TILE = 100
H = 16
BASE = 10            # the road's top is row 10: world y 6, ground deep enough for the widest view
ROAD = H - BASE      # 6
RIDGE = 4.0          # the bank the cat runs along in its first two phases, above the road
CAT_SCALE = 0.75
CAT_CENTRE = 1.8     # the cat's centre above its feet at that scale
SPEED = 6.0          # her running speed on flat ground, units per second
TILES = ["ground_top", "ground_top_left", "ground_top_right", "ground_mid", "ground_mid_left", "ground_mid_right"]
BANK = ["bank_" + t[len("ground_"):] for t in TILES]
# The bank is the road's ground seen further off: cooler and greyer (a dusty mauve under a
# sage top), so it never reads as her road, which stays warm orange-brown.
BANK_COLOURS = {"#C68A55": "#B9A6B8", "#A96E3E": "#A592A6", "#E0AE78": "#CFC0CE", "#7DD35F": "#8FBF9A",
                "#4FAE3A": "#6FA07E", "#B5EC8A": "#B5D9BC", "#3B2A33": "#7F6E80"}


def write_bank_tiles():
    for ground, bank in zip(TILES, BANK):
        with open("assets/art/tiles/stage1/%s.svg" % ground) as f:
            svg = f.read()
        for a, b in BANK_COLOURS.items():
            svg = svg.replace(a, b)
        what = ground[len("ground_"):].replace("_", " ")
        svg = svg.replace("<!-- stage1 ground tile: %s -->" % what,
                          "<!-- stage1 bank tile: %s (the raised bank behind the cat fight's road) -->" % what)
        with open("assets/art/tiles/stage1/%s.svg" % bank, "w") as f:
            f.write(svg)


def dump(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


class Map:
    def __init__(self, width):
        self.w = width
        self.road = [[0] * width for _ in range(H)]
        self.bank = [[0] * width for _ in range(H)]
        self.objects = []
        self.next_id = 1

    def ground(self, cells, x0, x1, top):
        for x in range(max(0, x0), min(self.w, x1)):
            for r in range(top, H):
                cells[r][x] = 1

    def obj(self, kind, x, y, name="", props=None, w=0, h=0):
        return place(self, kind, x, y, name, props, w, h, True, TILE, H)

    def trigger(self, x, name, message, receiver="", arg=None):
        props = {"message": message}
        if receiver:
            props["receiver"] = receiver
        if arg is not None:
            props["arg"] = arg
        return self.obj("Trigger", x, H / 2, name=name, props=props, w=1, h=H)

    @staticmethod
    def tile_data(cells, w, names=TILES, first=1):
        data = []
        for r in range(H):
            for x in range(w):
                if not cells[r][x]:
                    data.append(0)
                    continue
                above = r > 0 and cells[r - 1][x]
                left = x > 0 and cells[r][x - 1]
                right = x + 1 < w and cells[r][x + 1]
                row = "ground_mid" if above else "ground_top"
                name = row + ("_left" if not left else "_right" if not right else "")
                data.append(TILES.index(name) + first)
        return data

    def write(self, path, props):
        layer = lambda i, name, cells, first, extra: tile_layer(
            i, name, self.w, H, self.tile_data(cells, self.w, first=first), extra)
        doc = map_doc(self.w, H, TILE, TILES + BANK, [
            # The bank behind the road: drawn behind everything, nothing stands on it but the cat.
            layer(1, "Bank", self.bank, len(TILES) + 1, [prop("collide", False), prop("SortingOrder", -2)]),
            layer(2, "Ground", self.road, 1, []),
            object_layer(3, self.objects),
        ], self.next_id, props)
        dump(path, doc)


# ---------------- templates ----------------

def kitten_template(name, art, ctrl, radius, feet, speed, tell):
    return {
        "name": name,
        "components": [
            sprite(art, 4),
            {"type": "Animator", "Controller": ctrl},
            {"type": "Enemy", "Attck_Effect": name + "/Spark"},
            {"type": "BossKitten", "Run_Speed": speed, "Tell_Distance": tell, "Feet": feet},
        ],
        "children": [
            {"name": "Spark", "active": False, "position": [-0.5, feet + 0.2, 0],
             "components": [sprite("art/enemy/attack_effect", 5)]},
            {"name": "HitArea", "tag": "Enemy",
             "components": [{"type": "CircleCollider2D", "Radius": radius, "IsTrigger": True},
                            {"type": "SendOnTrigger", "_Receiver": name, "Message": "Attack"}]},
        ],
    }


TEMPLATES = {
    "Boss_Cat": {
        "name": "Boss_Cat",
        "scale": [CAT_SCALE, CAT_SCALE, 1],
        "components": [
            sprite("art/boss/cat/idle_0", 2),
            {"type": "Animator", "Controller": "anim/boss/cat"},
            {"type": "BossCat", "Cat_Prefab": "Level/Boss_Kitten", "RideBuCatBaby_Prefab": "Level/Boss_RideBaby"},
            {"type": "EnemyBoss"},
        ],
        "children": [
            # Untagged: the shout passes it by; its touch costs a heart, once a pass.
            {"name": "HurtArea",
             "components": [{"type": "CircleCollider2D", "Radius": 1.6, "IsTrigger": True},
                            {"type": "SendOnTrigger", "_Receiver": "Boss_Cat/HurtArea", "Message": "Attack"},
                            {"type": "Animator", "Controller": "anim/boss/cat_hurt"},
                            {"type": "Enemy"}]},
        ],
    },
    "Boss_Kitten": kitten_template("Boss_Kitten", "art/boss/cat/kitten_0", "anim/boss/kitten", 0.45, 0.6, 5.0, 12.0),
    "Boss_RideBaby": kitten_template("Boss_RideBaby", "art/boss/cat/ridebaby_0", "anim/boss/ridebaby", 0.6, 1.0, 6.5, 14.0),
}


def kitten_clips(folder, frames):
    a, b = frames

    def keys(alpha=None, scale=None, spark=False):
        # Every clip sets what any other one moves, so no state leaves a trace in the next.
        return [{"property": "alpha", "keys": alpha or [{"time": 0, "value": 1}]},
                {"property": "scale", "keys": scale or [{"time": 0, "value": [1, 1]}]},
                {"path": "Spark", "property": "active", "keys": [{"time": 0, "value": spark}]}]
    clips = {
        "sit": {"loop": True, "length": 1, "frames": [{"time": 0, "sprite": a}], "tracks": keys()},
        # The tell: it rears up with a spark for one second.
        "tell": {"length": 1.0, "frames": [{"time": 0, "sprite": b}],
                 "tracks": keys(scale=[{"time": 0, "value": [1, 1]}, {"time": 0.15, "value": [0.9, 1.25]},
                                       {"time": 0.5, "value": [1, 1.15]}, {"time": 0.75, "value": [0.9, 1.25]},
                                       {"time": 1.0, "value": [1, 1]}], spark=True)},
        "run": {"loop": True, "fps": 10, "frames": [a, b], "tracks": keys()},
        # One touch and it is spent: it costs her one heart, never two.
        "attack": {"length": 0.3, "next": "Die", "frames": [{"time": 0, "sprite": b}],
                   "tracks": keys(scale=[{"time": 0, "value": [1.3, 1.3]}, {"time": 0.3, "value": [1, 1]}])},
        "die": {"length": 0.5, "frames": [{"time": 0, "sprite": b}],
                "tracks": keys(alpha=[{"time": 0, "value": 1}, {"time": 0.5, "value": 0}],
                               scale=[{"time": 0, "value": [1, 1]}, {"time": 0.5, "value": [0.6, 0.3]}]),
                "events": [{"time": 0.5, "op": "Destroy"}]},
    }
    for n, c in clips.items():
        dump("assets/anim/boss/%s/%s.json" % (folder, n), c)
    dump("assets/anim/boss/%s.controller.json" % folder, {
        "default": "Idle",
        "states": [{"name": "Idle", "clip": "anim/boss/%s/sit" % folder},
                   {"name": "Detect", "clip": "anim/boss/%s/tell" % folder},
                   {"name": "Run", "clip": "anim/boss/%s/run" % folder},
                   {"name": "Attack", "clip": "anim/boss/%s/attack" % folder},
                   {"name": "Die", "clip": "anim/boss/%s/die" % folder}]})


def write_assets():
    for name, t in TEMPLATES.items():
        dump("assets/Level/%s.json" % name, t)
    kitten_clips("kitten", ("art/boss/cat/kitten_0", "art/boss/cat/kitten_1"))
    kitten_clips("ridebaby", ("art/boss/cat/ridebaby_0", "art/boss/cat/ridebaby_1"))
    # The cat's hurt area: after a touch it rests a second, so one pass costs one heart.
    dump("assets/anim/boss/cat_hurt/idle.json", {"loop": True, "length": 1})
    dump("assets/anim/boss/cat_hurt/attack.json", {"length": 1, "events": [{"time": 1, "op": "Idle"}]})
    dump("assets/anim/boss/cat_hurt.controller.json", {
        "default": "Idle",
        "states": [{"name": "Idle", "clip": "anim/boss/cat_hurt/idle"},
                   {"name": "Attack", "clip": "anim/boss/cat_hurt/attack"}]})


# ---------------- the fight ----------------

def build():
    """x in world units along the road. Returns the map, the cats and the goal's x."""
    # Phase lengths in seconds of running.
    m = Map(1000)
    top = BASE
    cats = []
    x = 0

    def road(x0, x1):
        m.ground(m.road, x0, x1, top)

    def bank(x0, x1):
        m.ground(m.bank, x0, x1, top - int(RIDGE))

    # The approach: a few gaps to warm up on, before the cat shows.
    road(0, 18)
    road(21, 32)
    road(35, 44)
    coin = lambda cx, cy: m.obj("Level/Coin", cx, cy)
    for cx in (19, 20, 33, 34):
        coin(cx + 0.5, ROAD + 2.5)
    x = 44

    # Phase 1. She stops at the intro; the cat waits on its bank ahead.
    intro = 52
    road(44, 400)
    bank(intro + 8, 360)
    m.trigger(intro - 10, "Warning", "Trigger_Warning", "Boss")
    m.trigger(intro, "Boss_Intro", "Intro_Boss", "Boss")
    cats.append(("Cat_1", intro + 12, RIDGE))  # in view while she stops and glares
    act1 = intro + 2
    m.trigger(act1, "Phase1_Start", "Active_Boss", "Boss_Field/Cat_1")
    hold1 = act1 + SPEED * 12
    m.trigger(hold1, "Phase1_Hold", "Hold_Boss", "Boss_Field/Cat_1")
    # A roll lasts at most 4.5 s: the first kitten comes once any roll is over.
    k = hold1 + SPEED * 5
    for i in range(2):
        m.trigger(k + i * SPEED * 4.5, "Phase1_Kitten_%d" % i, "Drop_Kitten", "Boss_Field/Cat_1")
    out1 = k + SPEED * 10
    m.trigger(out1, "Phase1_Out", "Out_Boss", "Boss_Field/Cat_1")

    # Phase 2, after a checkpoint.
    cp_a = out1 + SPEED * 5
    m.obj("Level/CheckPoint", cp_a, ROAD + 1.08, name="CheckPoint_A")
    act2 = cp_a + 8
    cats.append(("Cat_2", act2 + 30, RIDGE))
    m.trigger(act2, "Phase2_Start", "Active_Boss_2", "Boss_Field/Cat_2")
    # The cat is held from the start of this phase (no draws): its attacks come on cues too,
    # so something comes at her every three to five seconds and never two things at once.
    # An attack (leap, spin, four rolls over her) takes 9 s and a drop cue waits for it to
    # end; a kitten rears up about 2.5 s after its drop, the two of a pair 4.5 s apart.
    cues = [(0.5, "Attack_Boss"), (8, "Drop_Kitten"), (14, "Drop_RideBaby"),
            (18.5, "Attack_Boss"), (26, "Drop_Kitten"), (32, "Drop_RideBaby")]
    for i, (t, op) in enumerate(cues):
        m.trigger(act2 + SPEED * t, "Phase2_Cue_%d" % i, op, "Boss_Field/Cat_2")
    out2 = act2 + SPEED * 37
    m.trigger(out2, "Phase2_Out", "Out_Boss", "Boss_Field/Cat_2")

    # Phase 3: the cat comes down to the road. Its sequence is fixed and takes 38.5 s.
    cp_b = out2 + SPEED * 5
    m.obj("Level/CheckPoint", cp_b, ROAD + 1.08, name="CheckPoint_B")
    # The banners run while she runs on; the director's state goes back to play after them.
    warn = cp_b + 6
    m.trigger(warn, "Phase3_Warning", "Trigger_Warning", "Boss")
    m.trigger(warn + SPEED * 2, "Phase3_BossIn", "Trigger_BossIn", "Boss")
    m.trigger(warn + SPEED * 9, "Phase3_Play", "Trigger_Play")
    act3 = warn + SPEED * 9.5
    cats.append(("Cat_3", act3 + 36, 0.0))
    m.trigger(act3, "Phase3_Start", "Active_Boss_3", "Boss_Field/Cat_3")
    out3 = act3 + SPEED * 39
    m.trigger(out3, "Phase3_Out", "Out_Boss", "Boss_Field/Cat_3")
    goal = int(out3 + SPEED * 4)
    road(400, goal + 70)
    bank(360, 360)  # the bank ends where phase 2 does
    m.obj("Level/GoalTree", goal + 10, ROAD + 2.4, name="GoalTree")
    m.obj("Level/GoldLeaf", cp_b - 10, ROAD + 6.5, name="GoldLeaf")
    # Below the whole map: a fall costs one heart and puts her back at the last checkpoint.
    m.obj("Trigger", (goal + 80) / 2, -4, w=goal + 80, h=2, name="Fall_Zone",
          props={"message": "Trigger_Fall", "receiver": "Girl"})
    m.w = goal + 80
    for rows in (m.road, m.bank):
        for r in rows:
            del r[m.w:]
    # The bank runs under both ridge phases.
    for r in m.bank:
        for c in range(m.w):
            r[c] = 0
    m.ground(m.bank, intro + 8, int(out2 + 40), top - int(RIDGE))
    return m, cats, goal + 10


# What a cat in the fight is doing: its badge shows only then (not while it waits its turn).
CAT_MOVES = ["Run_CRT", "BackJump_CRT", "Attack_CRT", "ChulsanJump_CRT", "AttackAfterHide_CRT", "Attack_3_CRT"]

DEEP = 6  # soil below the map's bottom, so the wide view keeps her above the jump button


def deep_ground(m):
    """Plain soil under each stretch of road, down to DEEP below the map (none under a pit)."""
    pieces, x = [], 0
    while x < m.w:
        if not m.road[H - 1][x]:
            x += 1
            continue
        x0 = x
        while x < m.w and m.road[H - 1][x]:
            x += 1
        # The white picture is 1.6 x 0.9 units; tinted the colour of the tiles' soil.
        pieces.append({"name": "Soil_%d" % x0, "position": [(x0 + x) / 2, -DEEP / 2, 0],
                       "scale": [(x - x0) / 1.6, DEEP / 0.9, 1],
                       "components": [sprite("art/ui/white_flash", 0, Color="#C68A55FF")]})
    return {"name": "Deep_Ground", "children": pieces}


def scene(cats, width, deep):
    field = {"name": "Boss_Field", "position": [0, ROAD + CAT_CENTRE, 0],
             "comment": "the cats' space: local y 0 is a cat standing on the road",
             "children": [{"template": "Level/Boss_Cat", "name": n, "position": [x, y, 0],
                           "override": {"BossCat": dict({"Spawn_On_Cue": True}, **({"Hold": True} if n == "Cat_2" else {}))}}
                          for n, x, y in cats]}
    objects = [
        {"template": "Level/Director", "name": "Director",
         "override": {"Play_Manager": {"_Player": "Girl", "_UI": "HUD", "_VirtualCamera": "Camera"}}},
        # The fight is framed wide (field of view 100): a sky that fills that view too.
        # The camera looks at Camera_Focus: her x, the height of the ground she last stood on.
        {"name": "Camera_Focus", "position": [4, ROAD + 1.08, 0],
         "components": [{"type": "CameraFocus", "_Target": "Girl", "Rise": 6.3}]},
        {"template": "Level/Camera", "name": "Camera", "position": [8, ROAD + 3, -15],
         # The fight keeps her size at every screen shape (a 4:3 screen shows less ahead; a cat
         # out of sight shows as its badge), rather than the run levels' same reach ahead.
         "override": {"FollowCamera": {"Follow": "Camera_Focus", "MinAspect": 0}},
         "children": [{"name": "Wide_Sky", "position": [0, 0, 74], "scale": [30, 19, 1],
                       "components": [sprite("art/bg/stage1/sky", -39)]}]},
        deep,
        # What the camera may show: from the soil's bottom up, the map's width.
        {"name": "Camera_Bounds", "components": [
            {"type": "PolygonCollider2D", "enabled": False, "IsTrigger": True,
             "Points": [[0, -DEEP], [width, -DEEP], [width, 60], [0, 60]]},
            {"type": "CameraConfinerBG"}]},
        # The backdrop is laid out for a road at height 4, and long enough for the whole fight.
        {"template": "Level/Backdrop_Stage1", "name": "Backdrop", "position": [0, ROAD - 4, 0],
         "override": {"Far:BG_Creator": {"BG_Length": 3 + width // 30}, "Near:BG_Creator": {"BG_Length": 4 + width // 11}}},
        {"template": "Level/Clouds", "name": "Clouds", "override": {"CloudSystem": {"_Player": "Girl"}}},
        {"template": "Level/Girl", "name": "Girl", "position": [4, ROAD + 1.1, 0],
         "override": {"PlayerControl": {"jump2nd_Force": 600}}},
        {"template": "Level/HUD", "name": "HUD"},
        # The fight's view: close enough that she is about a tenth of the screen's height,
        # with her just right of the jump button and the road ahead in view for the tells.
        {"name": "Boss", "components": [{"type": "Boss_1", "Fight_FieldOfView": 56, "Fight_ScreenX": 0.22}]},
        field,
    ] + [
        # A cat out of sight ahead (or behind) shows as a badge at that edge, throbbing while
        # it attacks: the close view keeps her readable and the badge keeps the roll's tell.
        {"name": "Mark_" + n, "position": [0, 0, 0],
         "components": [sprite("art/boss/mark", 30), {"type": "BossMark", "_Target": "Boss_Field/" + n, "Reach": 1.8,
                                                      "Alarm_State": "Spin", "Range": 30,
                                                      "While": CAT_MOVES}]}
        for n, _, _ in cats]
    dump("assets/scenes/Level_1_Boss.json", {
        "comment": "Stage 1's boss: the cat. Its layout is assets/maps/Level_1_Boss.json (Tiled), written by tools/levels/make_boss_maps.py",
        "settings": {"map": "maps/Level_1_Boss", "gravity": [0, -9.81]},
        "objects": objects})


# ---------------- finish scenes ----------------

def O(name, comps=None, children=None, active=True, **kw):
    o = {"name": name}
    if not active:
        o["active"] = False
    o.update(kw)
    o["components"] = comps or []
    if children:
        o["children"] = children
    return o


STRETCH = {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]}


def finish_scene(stage):
    def img(sprite, ray=False, color=None):
        c = {"type": "Image", "Sprite": sprite}
        if color:
            c["Color"] = color
        if not ray:
            c["RaycastTarget"] = False
        return c
    window = O("Finish_Window", [
        STRETCH, img("", True, "#FFFFFF00"),
        {"type": "Animator", "Controller": "anim/finish/stage%d" % stage},
        {"type": "BossFinish_Window", "_BossFinish": "BossFinish"},
        # The whole picture is the tap area.
        {"type": "Button", "Transition": "None", "OnClick": [{"target": "BossFinish", "op": "Click"}]},
    ], [
        O("BG", [STRETCH, img("art/finish/stage%d_bg" % stage)]),
        O("Picture", [STRETCH, img("art/finish/stage%d_ready" % stage)]),
        O("Prompt", [{"type": "RectTransform", "AnchorMin": [1, 0], "AnchorMax": [1, 0], "Pivot": [1, 0],
                      "SizeDelta": [440, 320], "AnchoredPosition": [-60, 40]}, img("art/finish/kick_prompt")], active=False),
        O("Flash", [STRETCH, img("art/ui/white_flash")], active=False),
    ])
    skip = O("Skip_Btn", [{"type": "RectTransform", "AnchorMin": [1, 1], "AnchorMax": [1, 1], "Pivot": [1, 1],
                           "SizeDelta": [240, 100], "AnchoredPosition": [-30, -30]},
                          {"type": "Image", "Sprite": "art/ui/buttons/skip", "Color": "#FFFFFFCC"},
                          {"type": "Button", "OnClick": [{"target": "BossFinish", "op": "Click_Skip"}]}])
    dump("assets/scenes/Level_%d_BossFinish.json" % stage, {
        "comment": "After stage %d's boss: tap to kick, tap again for the menu. Written by tools/levels/make_boss_maps.py" % stage,
        "objects": [
            O("BossFinish", [{"type": "BossFinish_Manager", "_Ani": "Canvas/Finish_Window", "Skip_Btn": "Canvas/Skip_Btn"}]),
            O("Canvas", [{"type": "Canvas"}], [window, skip]),
        ]})


if __name__ == "__main__":
    write_bank_tiles()
    write_assets()
    m, cats, goal = build()
    # Medal thresholds in seconds of play (gold, silver, bronze), from measured clears.
    m.write("assets/maps/Level_1_Boss.json",
            {"goal_x": float(goal), "ClearTime_Gold": 129, "ClearTime_Silver": 133, "ClearTime_Bronze": 145})
    scene(cats, m.w, deep_ground(m))
    finish_scene(1)
    finish_scene(2)
    print("Level_1_Boss: %d columns, %d objects, goal at x %d" % (m.w, len(m.objects), goal))
