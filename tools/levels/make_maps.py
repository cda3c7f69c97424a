#!/usr/bin/env python3
"""First layout of the stage 1 maps (assets/maps/Level_1_N.json), in the Tiled editor's JSON
map format. Run from the repository root. After this first pass the maps are edited in
Tiled; run this again only to start a level over (it overwrites the map)."""
import json, os, random

TILE = 100          # px per tile: one world unit, as the art is drawn (100 art px = 1 unit)
H = 16              # rows; the ground's top sits on row 12 (world y 4)
BASE = 12
TILES = ["ground_top", "ground_top_left", "ground_top_right", "ground_mid", "ground_mid_left", "ground_mid_right"]


class Map:
    def __init__(self, width):
        self.w = width
        self.cells = [[0] * width for _ in range(H)]
        self.objects = []
        self.next_id = 1

    def ground(self, x0, x1, top=BASE):
        for x in range(max(0, x0), min(self.w, x1)):
            for r in range(top, H):
                self.cells[r][x] = 1

    def obj(self, kind, x, y, name="", props=None, w=0, h=0, visible=True):
        """x, y in world units (y up); an area is centred there."""
        o = {"id": self.next_id, "name": name, "type": kind, "rotation": 0, "visible": visible,
             "x": (x - w / 2) * TILE, "y": (H - y - h / 2) * TILE, "width": w * TILE, "height": h * TILE}
        if not w:
            o["point"] = True
        if props:
            o["properties"] = [prop(k, v) for k, v in props.items()]
        self.next_id += 1
        self.objects.append(o)
        return o

    def top(self, x):
        """World y of the ground's top at column x (None over a gap)."""
        for r in range(H):
            if self.cells[r][int(x)]:
                return H - r
        return None

    def tile_data(self):
        data = []
        for r in range(H):
            for x in range(self.w):
                if not self.cells[r][x]:
                    data.append(0)
                    continue
                above = r > 0 and self.cells[r - 1][x]
                left = x > 0 and self.cells[r][x - 1]
                right = x + 1 < self.w and self.cells[r][x + 1]
                row = "ground_mid" if above else "ground_top"
                name = row + ("_left" if not left else "_right" if not right else "")
                data.append(TILES.index(name) + 1)
        return data

    def write(self, path, props):
        doc = {
            "type": "map", "version": "1.8", "tiledversion": "1.8.2", "orientation": "orthogonal",
            "renderorder": "right-down", "infinite": False, "width": self.w, "height": H,
            "tilewidth": TILE, "tileheight": TILE, "nextlayerid": 3, "nextobjectid": self.next_id,
            "properties": [prop(k, v) for k, v in props.items()],
            "tilesets": [{
                "firstgid": 1, "name": "stage1_ground", "tilewidth": TILE, "tileheight": TILE,
                "tilecount": len(TILES), "columns": 0, "margin": 0, "spacing": 0,
                "grid": {"orientation": "orthogonal", "width": 1, "height": 1},
                "tiles": [{"id": i, "image": "../art/tiles/stage1/%s.svg" % t, "imagewidth": TILE, "imageheight": TILE}
                          for i, t in enumerate(TILES)]}],
            "layers": [
                {"id": 1, "name": "Ground", "type": "tilelayer", "x": 0, "y": 0, "width": self.w, "height": H,
                 "opacity": 1, "visible": True, "data": self.tile_data()},
                {"id": 2, "name": "Objects", "type": "objectgroup", "draworder": "topdown", "x": 0, "y": 0,
                 "opacity": 1, "visible": True, "objects": self.objects},
            ],
        }
        with open(path, "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")


def prop(name, value):
    if isinstance(value, bool):
        t = "bool"
    elif isinstance(value, int):
        t = "int"
    elif isinstance(value, float):
        t = "float"
    elif isinstance(value, dict) and "object" in value:
        return {"name": name, "type": "object", "value": value["object"]}
    elif isinstance(value, (list, dict)):
        return {"name": name, "type": "string", "value": json.dumps(value)}
    else:
        t = "string"
    return {"name": name, "type": t, "value": value}


def coin_arc(m, x0, x1, y0, rise):
    n = max(2, int(x1 - x0))
    for i in range(n + 1):
        t = i / n
        m.obj("Level/Coin", x0 + (x1 - x0) * t, y0 + 4 * rise * t * (1 - t))


def build(level, seed):
    """Level 1..4: longer, wider gaps, more enemies and props, each harder than the last."""
    rnd = random.Random(seed)
    length = 200 + 50 * level
    m = Map(length + 110)
    x = 0
    m.ground(0, 22)
    x = 22
    checkpoints = [int(length * 0.35), int(length * 0.7)]
    cp_names = iter(["CheckPoint_A", "CheckPoint_B"])
    leaf_at = int(length * (0.5 + 0.05 * level))
    leaf_done = False
    shown = 0
    top = BASE
    # Every level has each enemy motion kind and each prop at least once, in its own order.
    must = ["walker", "mover", "jumper", "flyer", "banana", "bounce", "trash"]
    rnd.shuffle(must)
    placed_cp = set()
    while x < length:
        # A gap: up to 3 for a first jump early on, wider ones ask for the second jump.
        widest = 3 + min(level, 3)  # 6 tiles is the most a second jump clears with room to spare
        gap = rnd.randint(2, min(widest, 3 if x < 60 else widest))
        if any(abs(x - c) < 14 for c in checkpoints):
            gap = 2
        gy = H - top
        coin_arc(m, x - 1, x + gap + 1, gy + 1, 2.5 if gap < 5 else 4)
        if not leaf_done and x >= leaf_at:
            # High over the gap: only the top of a second jump reaches it.
            m.obj("Level/GoldLeaf", x + gap / 2, gy + 7.2, name="GoldLeaf")
            leaf_done = True
        x += gap
        # A step up or down now and then (never more than 2: one jump climbs it).
        if level >= 2 and rnd.random() < 0.3:
            top = max(BASE - 2, min(BASE + 1, top + rnd.choice([-2, -1, 1])))
        run = rnd.randint(10, 16)
        m.ground(x, x + run, top)
        gy = H - top
        mid = x + run // 2
        for c in checkpoints:
            # On the first run that reaches it, never over a gap.
            if c not in placed_cp and c < x + run - 2:
                placed_cp.add(c)
                m.obj("Level/CheckPoint", max(c, x + 2), gy + 1.08, name=next(cp_names))
        r = rnd.random()
        thing = None
        fits = [k for k in must if run >= (14 if k == "bounce" else 10)]
        if x > 30 and fits:
            thing = fits[-1]
            must.remove(thing)
        elif x > 30 and run >= 12:
            kinds = ["walker", "mover", "banana", "bounce", "trash", "jumper", "flyer", "coins"]
            thing = kinds[rnd.randrange(min(len(kinds), 4 + level))] if r < 0.4 + 0.12 * level else None
        if thing == "walker":
            m.obj("Level/Enemy_Walker", mid + 2, gy + 0.7)
        elif thing == "mover":
            m.obj("Level/Enemy_Mover", x + run - 2, gy + 0.9)
        elif thing == "jumper":
            m.obj("Level/Enemy_Jumper", mid + 2, gy + 0.7)
        elif thing == "flyer":
            m.obj("Level/Enemy_Flyer", mid, gy + 6.5)
        elif thing == "banana":
            m.obj("Level/Banana", x + 3, gy + 0.5)
        elif thing == "bounce" and run >= 14:
            # Her bounce carries her about 9 units: the run must go on past that.
            m.obj("Level/BounceBlock", x + 2, gy + 0.6)
            coin_arc(m, x + 3, x + 10, gy + 4, 3)
        elif thing == "trash":
            m.obj("Level/TrashCan", x + 3, gy + 0.8)
        elif thing == "coins":
            for i in range(5):
                m.obj("Level/Coin", mid - 2 + i, gy + 1)
        # Hidden walkers that a trigger shows as she comes near.
        if shown < level and run >= 12 and thing in (None, "walker", "jumper", "coins", "trash") and x > 40:
            shown += 1
            name = "Ambush_%d" % shown
            lift = "Lift_%d" % shown
            m.obj("Level/Enemy_Walker", x + run - 2, gy + 0.7, name=name, visible=False)
            m.obj("Level/MovingPlatform", mid, gy + 4, name=lift, visible=False)
            m.obj("Level/Trigger_Show", x + 1, gy + 3, w=1, h=6,
                  props={"Send_ActiveObject._ObjectList": [name, lift]})
        # A floating platform with coins above the run.
        if rnd.random() < 0.25:
            m.obj("Level/Platform", mid, gy + 3.5)
            for i in range(3):
                m.obj("Level/Coin", mid - 1 + i, gy + 4.5)
        x += run
    # The goal: a last flat stretch and the tree.
    # Ground runs well past the tree: after a clear she runs on for three seconds.
    m.ground(x, x + 70, top)
    gy = H - top
    m.obj("Level/GoalTree", x + 10, gy + 2.4, name="GoalTree")
    m.obj("Level/Companion", x + 14, gy + 0.6, name="Companion")
    m.obj("Trigger", x + 6, gy + 3, w=1, h=6, name="Companion_Cheer",
          props={"message": "Jump", "receiver": {"object": m.objects[-1]["id"]}, "arg": 1.0})
    # Camera: the view widens for the middle of the run and settles back near the goal.
    m.obj("Level/Trigger_Camera", length * 0.3, 8, w=1, h=16, name="Camera_Wide",
          props={"Trigger_Camera.Camera_FoV": 66.0, "Trigger_Camera.Screen_X": 0.28})
    m.obj("Level/Trigger_Camera", x, 8, w=1, h=16, name="Camera_Goal",
          props={"Trigger_Camera.Camera_FoV": 60.0, "Trigger_Camera.Screen_X": 0.4})
    # A warning shake before the widest stretch.
    m.obj("Trigger", length * 0.6, 8, w=1, h=16, name="Shake", props={"message": "Shake_Camera", "receiver": "Director", "arg": 0.5})
    # Below the whole map: a fall ends the run as three hits would.
    m.obj("Trigger", m.w / 2, -4, w=m.w, h=2, name="Fall_Zone",
          props={"message": "Hit_Damage", "receiver": "Director", "arg": 3})
    if not leaf_done:
        m.obj("Level/GoldLeaf", x + 4, gy + 5, name="GoldLeaf")
    return m, x + 10


def scene(level):
    """The level's scene: the director, the camera, the HUD, the girl and the scenery; the
    layout comes from its map."""
    objects = [
        {"template": "Level/Director", "name": "Director",
         "override": {"Play_Manager": {"_Player": "Girl", "_UI": "HUD", "_VirtualCamera": "Camera"}}},
        {"template": "Level/Camera", "name": "Camera", "position": [8, 7, -15],
         "override": {"FollowCamera": {"Follow": "Girl"}}},
        {"template": "Level/Backdrop_Stage1", "name": "Backdrop"},
        {"template": "Level/Clouds", "name": "Clouds", "override": {"CloudSystem": {"_Player": "Girl"}}},
        # Her feel on this level: a second jump that clearly takes her higher (docs/levels.md).
        {"template": "Level/Girl", "name": "Girl", "position": [4, 5.1, 0],
         "override": {"PlayerControl": {"jump2nd_Force": 600}}},
        {"template": "Level/HUD", "name": "HUD"},
    ]
    if level == 3:
        objects[1]["children"] = [{"template": "Level/Rain", "name": "Rain", "comment": "rain over the whole run"}]
    doc = {"comment": "Stage 1, level %d: its layout is assets/maps/Level_1_%d.json (Tiled)" % (level, level),
           "settings": {"map": "maps/Level_1_%d" % level, "gravity": [0, -9.81]},
           "objects": objects}
    with open("assets/scenes/Level_1_%d.json" % level, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


os.makedirs("assets/maps", exist_ok=True)
seeds = {1: 11, 2: 23, 3: 37, 4: 41}
# Medal thresholds in seconds of play (gold, silver, bronze): the level button's values.
medals = {1: (38, 46, 60), 2: (52, 62, 78), 3: (51, 61, 80), 4: (64, 75, 95)}
for level, seed in seeds.items():
    m, goal = build(level, seed)
    gold, silver, bronze = medals[level]
    m.write("assets/maps/Level_1_%d.json" % level,
            {"goal_x": float(goal), "ClearTime_Gold": gold, "ClearTime_Silver": silver, "ClearTime_Bronze": bronze})
    scene(level)
    print("Level_1_%d: %d columns, %d objects, goal at x %d" % (level, m.w, len(m.objects), goal))
