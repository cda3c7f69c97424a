#!/usr/bin/env python3
"""First layout of the stage 1 maps (assets/maps/Level_1_N.json), in the Tiled editor's JSON
map format. Run from the repository root. After this first pass the maps are edited in
Tiled; run this again only to start a level over (it overwrites the map)."""
import json, os, random
from groundmap import BASE, H, TILES, GroundMap, coin_arc, goal_stretch


class Map(GroundMap):
    """The stage 1 ground map, whose trenches also get the pits' shadowed back wall: from the
    lower rim's top down to the trench's floor, so a trench reads as a hole in the ground
    rather than a window onto the hills behind."""

    def pit_data(self):
        data = super().pit_data()
        pit = TILES.index("pit_wall") + 1
        for x in range(1, self.w - 1):
            floor = self.top(x)
            rims = [self.top(n) for n in (x - 1, x + 1)]
            if floor is None or None in rims:
                continue
            # A trench column: the nearest ground of another height on each side (within a
            # trench's widest, 5) is higher.
            left = next((self.top(n) for n in range(x - 1, max(-1, x - 6), -1) if self.top(n) != floor), None)
            right = next((self.top(n) for n in range(x + 1, min(self.w, x + 6)) if self.top(n) != floor), None)
            if left is None or right is None or left <= floor or right <= floor:
                continue
            for r in range(H - min(left, right), H - floor):
                data[r * self.w + x] = pit
        return data


FIRST_GAP = {1: 2, 2: 5, 3: 3, 4: 3}
# What each level brings of its own, and where (a fraction of its length): 1_2 coins that
# show as she comes, 1_3 a bridge that appears over a wide gap and a lift, 1_4 a plank that
# gives way, bats that come out and a stretch seen as an old arcade screen.
FEATURES = {
    2: {"coin_reveal": 0.4},
    3: {"bridge_appear": 0.45, "lift": 0.6, "coin_reveal": 0.75},
    4: {"bridge_vanish": 0.3, "ambush_bats": 0.55, "arcade": 0.68, "bridge_appear": 0.8},
}


def opening(m, level):
    """Each level's first stretch, where a new player learns what it asks. Returns where the
    run goes on."""
    if level == 1:
        # A low block: a missed jump only stops her against it, and any tap gets her over.
        m.ground(0, 40)
        m.ground(14, 16, BASE - 1)
        coin_arc(m, 12, 18, H - BASE + 2, 2)
        # A trench: a miss drops her in, and she jumps out at its far wall.
        m.dig(24, 27, BASE + 2)
        coin_arc(m, 22, 29, H - BASE + 1, 2.5)
        # A lone walker on the flat, far enough past the trench that its knock-back leaves her
        # on the flat: it looks up as she comes near, a jump beside it defeats it.
        m.obj("Level/Enemy_Walker", 44, H - BASE + 0.7, name="First_Walker")
        m.ground(40, 56)
        return 56
    if level == 2:
        # The second jump: a step up, then a gap that only a second jump clears.
        m.ground(0, 20)
        m.ground(20, 30, BASE - 1)
        return 30
    if level == 3:
        # Wet ground runs longer before the first gap: the rain is the news here.
        m.ground(0, 26)
        return 26
    # Level 4: straight into a row of short gaps; the first two have a floor to land on, so
    # the rhythm is learnt before a miss costs a heart.
    m.ground(0, 16)
    m.ground(16, 19, BASE + 2)
    m.ground(19, 25)
    m.ground(25, 28, BASE + 2)
    m.ground(28, 34)
    return 34


def build(level, seed):
    """Level 1..4: longer, wider gaps, more enemies and props, each harder than the last."""
    rnd = random.Random(seed)
    # Level 1_3 is a little shorter than the rule: its gold time is the tightest of the four.
    length = {1: 250, 2: 300, 3: 335, 4: 400}[level]
    m = Map(length + 110)
    x = opening(m, level)
    # A checkpoint every 50 units from a little past the opening: a fall never costs more
    # than about eight seconds of running again.
    checkpoints = list(range(x + 20, length - 25, 50))
    cp_names = iter("CheckPoint_" + chr(ord("A") + i) for i in range(len(checkpoints)))
    # Which gaps have a floor 2 down (a miss drops her into a trench she jumps out of, as in
    # 1_1's opening): every gap up to 5 before the first checkpoint (1_2's first second-jump
    # gap too: a new idea is tried where a miss costs nothing), and a share of the single-jump
    # gaps after it, falling level by level. Drawn apart from the layout's own numbers.
    trench_share = {1: 0.7, 2: 0.5, 3: 0.4, 4: 0.3}[level]
    trench_rnd = random.Random(seed * 7 + 1)
    after_cp = False
    leaf_at = int(length * (0.5 + 0.05 * level))
    leaf_done = False
    shown = 0
    top = BASE
    # Each enemy motion kind and each prop at least once, in its own order, as far as the runs
    # allow (the generator says which did not fit: Level_1_1, the teaching level, has room for
    # its walkers and a hovering bat only).
    must = ["walker", "mover", "jumper", "flyer", "banana", "bounce", "trash"]
    rnd.shuffle(must)
    placed_cp = set()
    first = True
    done_features = set()
    after_enemy = False
    after_launch = False
    divers = 0
    top = BASE - 1 if level == 2 else BASE
    while x < length:
        # A gap: up to 3 for a first jump early on, wider ones ask for the second jump.
        widest = 3 + min(level, 3)  # 6 tiles is the most a second jump clears with room to spare
        gap = rnd.randint(2, min(widest, 3 if x < 60 else widest))
        if first:
            # The first gap of each level: narrow in 1_1 (it shows the jump), a second-jump
            # gap in 1_2 (its new idea).
            gap = FIRST_GAP[level]
            first = False
        if after_cp:
            # The first gap after a checkpoint is a single jump: a put-back is not a test.
            gap = min(gap, 3)
        if after_enemy:
            # Right after an enemy's stretch the gap is a single jump: one idea at a time.
            gap = min(gap, 3)
        gy = H - top
        # The level's own idea, once, where the run reaches its place (FEATURES).
        feature = None
        for name, at in FEATURES.get(level, {}).items():
            if name not in done_features and x >= length * at and not after_enemy:
                feature = name
                done_features.add(name)
                break
        if feature == "bridge_appear":
            gap = 6
            m.obj("Level/Bridge_Appear", x - 3, gy, name="Bridge_Appear")
        elif feature == "bridge_vanish":
            gap = 6
            m.obj("Level/Bridge_Vanish", x + 3, gy - 0.3, name="Bridge_Vanish")
        elif feature == "lift":
            # A lift on the run after this gap, flush with the ground at its lowest and 3 up at
            # its highest, with coins over its top: ride it up, or run under it.
            m.obj("Level/Lift", x + gap + 5, gy - 0.3, name="Lift")
            for i in range(3):
                m.obj("Level/Coin", x + gap + 4 + i, gy + 4.6)
        elif feature == "arcade":
            # A short stretch seen as an old arcade screen: pixelated from here to 24 on.
            m.obj("Trigger", x + gap + 2, gy + 4, w=1, h=16, name="Arcade_On",
                  props={"message": "Active_Effect", "receiver": "Camera", "arg": True})
            m.obj("Trigger", x + gap + 26, gy + 4, w=1, h=16, name="Arcade_Off",
                  props={"message": "Active_Effect", "receiver": "Camera", "arg": False})
        elif feature == "ambush_bats":
            m.obj("Level/Ambush_Bats", x - 4, gy, name="Ambush_Bats")
        elif feature == "coin_reveal":
            reveal = m.obj("Level/Coin_Reveal", x + gap + 1, gy, name="Coin_Reveal")
            # Well past them: the coins she left go, so the way back (a fall) is tidy.
            m.obj("Level/Trigger_HideTarget", x + gap + 30, gy, name="Coin_Tidy",
                  props={"Trigger_HideTargetChildren._Target": {"object": reveal["id"]}})
        if feature not in ("bridge_appear", "bridge_vanish"):
            coin_arc(m, x - 1, x + gap + 1, gy + 1, 2.5 if gap < 5 else 4)
        bats_here = feature == "ambush_bats"
        leaf_here = False
        if not leaf_done and x >= leaf_at:
            # High over the gap: only the top of a second jump reaches it.
            m.obj("Level/GoldLeaf", x + gap / 2, gy + 7.2, name="GoldLeaf")
            leaf_done = True
            leaf_here = True
        if feature is None and not leaf_here and (
                (x < checkpoints[0] and gap <= 5) or (gap <= 3 and trench_rnd.random() < trench_share)):
            m.ground(x, x + gap, top + 2)
        x += gap
        # A step up or down now and then (never more than 2: one jump climbs it).
        if level >= 2 and rnd.random() < 0.3:
            top = max(BASE - 2, min(BASE + 1, top + rnd.choice([-2, -1, 1])))
        run = rnd.randint(10, 16)
        cp_here = any(c not in placed_cp and c < x + run - 2 for c in checkpoints)
        if cp_here:
            # Near the run's start, with 12 units of ground ahead: put back there, she has time
            # to see the next gap coming.
            run = max(run, 14)
        m.ground(x, x + run, top)
        gy = H - top
        mid = x + run // 2
        for c in checkpoints:
            if c not in placed_cp and c < x + run - 2:
                placed_cp.add(c)
                m.obj("Level/CheckPoint", x + 2, gy + 1.08, name=next(cp_names))
        after_cp = cp_here
        r = rnd.random()
        thing = None
        # No enemy where she lands from a second jump, a launch or the gold leaf's gap (she could
        # not shout it away), nor on a checkpoint's run (a restart there would put her beside it).
        landing = gap >= 4 or after_launch or cp_here or leaf_here
        ground_enemies = ("walker", "jumper", "mover")
        # No banana before the first checkpoint: its dash is a surprise a new player should
        # not pay for with a walk from the start. No launch where she lands from a gap (below).
        early = x < checkpoints[0]
        # Nor a launch on a checkpoint's run: put back there, she would be thrown unasked.
        launches = ("banana", "bounce", "trash")
        fits = [k for k in must if not (landing and k in ground_enemies) and not (early and k == "banana")
                and not (cp_here and k in launches)]
        if bats_here:
            # The bats are the run's one idea.
            fits = []
        if x > 30 and fits:
            thing = fits[-1]
            must.remove(thing)
        elif x > 30 and run >= 12:
            kinds = ["walker", "mover", "banana", "bounce", "trash", "jumper", "flyer", "coins"]
            thing = kinds[rnd.randrange(min(len(kinds), 4 + level))] if r < 0.4 + 0.12 * level else None
            if (landing and thing in ground_enemies) or (early and thing == "banana") or (cp_here and thing in launches):
                thing = None
        if bats_here:
            thing = None
        # Room for what the run carries. An enemy stands at least 9 on, so a hit's knock-back
        # (about 7 back) lands her on this run, never in the gap before it. A banana's dash
        # carries her about 37 units in its first 2 s: the run goes on that far. A bounce
        # stands 7 on (past where a jump lands) and she comes down about 8 past it.
        need = {"walker": 14, "jumper": 14, "mover": 12, "banana": 44, "bounce": 24, "trash": 20}.get(thing, 0)
        if run < need:
            m.ground(x + run, x + need, top)
            run = need
            mid = x + run // 2
        after_enemy = thing in ground_enemies
        after_launch = thing in ("bounce", "trash", "banana")
        if thing == "walker":
            m.obj("Level/Enemy_Walker", max(mid + 2, x + 9), gy + 0.7)
        elif thing == "mover":
            # A diving bat comes out as she nears (14 units off) and flies at her over this run,
            # so it never crosses other ground on its way; it is gone 6 s after.
            divers += 1
            diver = "Diver_%d" % divers
            m.obj("Level/Enemy_Mover", x + run - 2, gy + 0.9, name=diver, visible=False)
            m.obj("Level/Trigger_Show", x + run - 16, gy + 3, w=1, h=10,
                  props={"Send_ActiveObject._ObjectList": [diver]})
        elif thing == "jumper":
            m.obj("Level/Enemy_Jumper", max(mid + 2, x + 9), gy + 0.7)
        elif thing == "flyer":
            # Low enough to meet a jumper, under the HUD's top strip at the top of its swing.
            m.obj("Level/Enemy_Flyer", mid, gy + 3.6)
        elif thing == "banana":
            m.obj("Level/Banana", x + 3, gy + 0.5)
            # A line of coins along the dash: the long flat after it pays out at speed.
            for i in range(9):
                m.obj("Level/Coin", x + 9 + 3 * i, gy + 1)
        elif thing == "bounce":
            m.obj("Level/BounceBlock", x + 7, gy + 0.6)
            coin_arc(m, x + 8, x + 15, gy + 4, 3)
        elif thing == "trash":
            m.obj("Level/TrashCan", x + 6, gy + 0.8)
        elif thing == "coins":
            for i in range(5):
                m.obj("Level/Coin", mid - 2 + i, gy + 1)
        # Hidden walkers that a trigger shows as she comes near.
        if shown < level and run >= 12 and thing in (None, "coins") and x > 40 and not landing:
            shown += 1
            name = "Ambush_%d" % shown
            lift = "Lift_%d" % shown
            m.obj("Level/Enemy_Walker", x + run - 2, gy + 0.7, name=name, visible=False)
            m.obj("Level/MovingPlatform", mid, gy + 4, name=lift, visible=False)
            m.obj("Level/Trigger_Show", x + 1, gy + 3, w=1, h=6,
                  props={"Send_ActiveObject._ObjectList": [name, lift]})
            after_enemy = True
        # A floating platform with coins above the run.
        if rnd.random() < 0.25:
            m.obj("Level/Platform", mid, gy + 3.5)
            for i in range(3):
                m.obj("Level/Coin", mid - 1 + i, gy + 4.5)
        x += run
    if must:
        print("Level_1_%d: no room for %s" % (level, ", ".join(must)))
    # The goal: a last flat stretch and the tree.
    gy = goal_stretch(m, x, top, length)
    if not leaf_done:
        m.obj("Level/GoldLeaf", x + 4, gy + 5, name="GoldLeaf")
    # The ambush bats hover 3.6 and 4 over the area's ground (13 and 17 on): over the highest
    # ground under them, so a step up there never brings one down to an idle girl's head.
    for o in m.objects:
        if o["type"] == "Level/Ambush_Bats":
            at = o["x"] / 100
            tops = [t for t in (m.top(at + d) for d in range(11, 20)) if t is not None]
            if tops:
                o["y"] = (H - max(tops)) * 100
    return m, x + 10


# Each level's light: sky colour behind everything, the sky picture's tint, and the tint of
# the far and near backdrops (morning, afternoon, rain under grey cloud, dusk).
LOOKS = {
    1: {"sky": [1, 1, 1, 1], "far": [1, 1, 1, 1], "near": [1, 1, 1, 1]},
    2: {"sky": [1, 0.96, 0.86, 1], "far": [1, 0.95, 0.85, 1], "near": [1, 0.97, 0.9, 1]},
    3: {"sky": [0.5, 0.54, 0.62, 1], "far": [0.66, 0.7, 0.78, 1], "near": [0.74, 0.78, 0.84, 1]},
    4: {"sky": [1, 0.7, 0.6, 1], "far": [0.86, 0.66, 0.7, 1], "near": [0.9, 0.74, 0.72, 1]},
}
# The sky picture's top colour (art/bg/stage1/sky). The camera's background is that colour
# under the level's tint, so where the taller view of a 4:3 screen reaches past the picture's
# top edge the sky simply goes on.
SKY_TOP = (0x5B, 0xB8, 0xF0)
for look in LOOKS.values():
    look["bg"] = "#%02X%02X%02X" % tuple(round(c * t) for c, t in zip(SKY_TOP, look["sky"]))


def scene(level, width):
    """The level's scene: the director, the camera, the HUD, the girl and the scenery; the
    layout comes from its map."""
    look = LOOKS[level]
    objects = [
        {"template": "Level/Director", "name": "Director",
         "override": {"Play_Manager": {"_Player": "Girl", "_UI": "HUD", "_VirtualCamera": "Camera"}}},
        # The camera looks at Camera_Focus: her x, the height of the ground she last stood on.
        {"name": "Camera_Focus", "position": [4, 5.08, 0],
         "components": [{"type": "CameraFocus", "_Target": "Girl", "Rise": 5.3}]},
        {"template": "Level/Camera", "name": "Camera", "position": [8, 7, -15],
         "override": {"FollowCamera": {"Follow": "Camera_Focus"}, "Camera": {"Background": look["bg"]},
                      "Sky:SpriteRenderer": {"Color": look["sky"]}}},
        # What the camera may show: from the ground's bottom (y 0) up, from the map's left edge
        # to its right. The outline's collider takes no part in play.
        {"name": "Camera_Bounds", "components": [
            {"type": "PolygonCollider2D", "enabled": False, "IsTrigger": True,
             "Points": [[0, 0], [width, 0], [width, 40], [0, 40]]},
            {"type": "CameraConfinerBG"}]},
        {"template": "Level/Backdrop_Stage1", "name": "Backdrop",
         "override": {"Far:BG_Creator": {"BG_Length": 3 + width // 30}, "Near:BG_Creator": {"BG_Length": 4 + width // 11}}},
        {"template": "Level/Clouds", "name": "Clouds", "override": {"CloudSystem": {"_Player": "Girl"}}},
        # The companion runs alongside her: CompanionTrail sets its pace and its jumps.
        {"template": "Level/Companion", "name": "Companion", "position": [1.5, 4.6, 0],
         "override": {"CompanionTrail": {"_Target": "Girl"}}},
        # Her feel on this level: a second jump that clearly takes her higher (docs/levels.md).
        {"template": "Level/Girl", "name": "Girl", "position": [4, 5.1, 0],
         "override": {"PlayerControl": {"jump2nd_Force": 600}}},
        {"template": "Level/HUD", "name": "HUD"},
    ]
    # The hour's light on the backdrop: the far hills and the near scenery take the level's
    # tints once their pieces are made (StageLight); the play keeps its own colours.
    for layer in ("far", "near"):
        if look[layer] != [1, 1, 1, 1]:
            objects.append({"name": "Light_" + layer.capitalize(), "components": [
                {"type": "StageLight", "Targets": ["Backdrop/" + layer.capitalize()], "Color": look[layer]}]})
    if level == 3:
        camera = next(o for o in objects if o.get("name") == "Camera")
        camera["children"] = [{"template": "Level/Rain", "name": "Rain", "comment": "rain over the whole run"}]
    doc = {"comment": "Stage 1, level %d: its layout is assets/maps/Level_1_%d.json (Tiled)" % (level, level),
           "settings": {"map": "maps/Level_1_%d" % level, "gravity": [0, -9.81]},
           "objects": objects}
    with open("assets/scenes/Level_1_%d.json" % level, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


os.makedirs("assets/maps", exist_ok=True)
seeds = {1: 11, 2: 29, 3: 37, 4: 41}
# Medal times in seconds of play (gold, silver, bronze). They live here, in the maps; the menu's
# generator (tools/frontend/make_menu_scenes.py) copies them onto the level buttons. Level_1_1
# gives its teaching stretch (the block, the trench, the first walker) a few seconds more.
MEDALS = {1: (42, 50, 65), 2: (52, 62, 78), 3: (57, 68, 88), 4: (69, 80, 100)}
for level, seed in seeds.items():
    m, goal = build(level, seed)
    gold, silver, bronze = MEDALS[level]
    m.write("assets/maps/Level_1_%d.json" % level,
            {"goal_x": float(goal), "ClearTime_Gold": gold, "ClearTime_Silver": silver, "ClearTime_Bronze": bronze})
    scene(level, m.w)
    print("Level_1_%d: %d columns, %d objects, goal at x %d" % (level, m.w, len(m.objects), goal))
