#!/usr/bin/env python3
"""Level_2_1 (assets/maps/Level_2_1.json and its scene): sunset over the town, stage 2's first level.
Its new idea is the falling platform: planks over the pits that shake as she lands on them
and drop soon after, so she keeps moving. Also writes the falling platform's template
(assets/Level/FallingPlatform.json). Run from the repository root; run it again to start
the level over (it overwrites the map and the scene).

The stage 2 levels share `build` below: Level_2_2 (make_level_2_2.py) lays out its run with
its own features."""
import json, os, random
from groundmap import BASE, H, TILE as TILE_PX, TILES, GroundMap, coin_arc, goal_stretch
from levelkit import obj, sprite
from stage2_scene import write_scene

STAGE = "stage2"
PLANKS = ("L", "M", "R")


class StageMap(GroundMap):
    """Stage 2's ground map: its pits are wider than any of stage 1 (up to 21 under falling
    planks), so each pit's back wall starts from the lower of its two edges however far apart
    they are, not only near them; and a trench below the street has one too."""

    def pit_data(self):
        data = [0] * (H * self.w)
        pit = TILES.index("pit_wall") + 1
        for x in range(self.w):
            if self.top(x) is not None:
                continue
            left = next((self.top(n) for n in range(x - 1, -1, -1) if self.top(n) is not None), None)
            right = next((self.top(n) for n in range(x + 1, self.w) if self.top(n) is not None), None)
            tops = [t for t in (left, right) if t is not None]
            if not tops:
                continue
            for r in range(H - min(tops), H):
                data[r * self.w + x] = pit
        # A trench dug below the street (y 4) has the same back wall down to its floor, or the
        # sky would show under the houses that stand on the street's line.
        for x in range(self.w):
            t = self.top(x)
            if t is not None and t < H - BASE:
                for r in range(BASE, H - t):
                    data[r * self.w + x] = pit
        return data


def falling_platform_template():
    """A 3-unit plank on a kinematic body: it shakes as she lands, then drops (FallingPlatform).
    Its pictures hang under `Sprite`, which shakes while the body holds."""
    planks = [obj(n, position=[dx, 0, 0], comps=[sprite("art/tiles/%s/platform_%s" % (STAGE, part), 1,
                                                        Color=[1, 0.86, 0.74, 1])])
              for n, dx, part in zip(PLANKS, (-1, 0, 1), ("left", "mid", "right"))]
    # A crack down its middle tells it apart from a plank that holds.
    crack = obj("Crack", position=[0, 0.02, 0], comps=[sprite("art/tiles/%s/platform_crack" % STAGE, 2)])
    t = obj("FallingPlatform", tag="Ground",
            comps=[{"type": "Rigidbody2D", "BodyType": "Kinematic"},
                   {"type": "BoxCollider2D", "Size": [3, 0.5], "Offset": [0, 0.05]},
                   {"type": "FallingPlatform", "_Sprite": "FallingPlatform/Sprite"}],
            children=[obj("Sprite", children=planks + [crack])])
    with open("assets/Level/FallingPlatform.json", "w") as f:
        json.dump(t, f, indent=1)
        f.write("\n")


def place(m, kind, x, y, **kw):
    """A platform-like template in the stage's own tiles: its stage 2 copy."""
    return m.obj(kind + "_Stage2", x, y, **kw)


# Features whose pit she crosses on something else than the ground: where she comes down
# from them is a landing (no enemy on the ground there).
WIDE = ("falling", "falling_step", "lift", "bridge_appear", "bridge_vanish")


# The highest a pickup stands: above it the HUD's top row (hearts, timer) covers it while the
# view is at its lowest, as it is over the street.
PICKUP_TOP = 10.4


def arc(m, x0, x1, y0, rise):
    """`coin_arc`, kept under the HUD's row."""
    coin_arc(m, x0, x1, y0, max(0.3, min(rise, PICKUP_TOP - y0)))


def falling_chain(m, x, gy, count, gap=3):
    """`count` falling planks over one pit, `gap` apart, each flush with the ground's top.
    A plank and a gap make 6 units, one jump's length: she lands on each plank where she
    took off from the last, so the chain is a steady beat of a jump a second, and no plank
    holds her longer than its shake. Returns the pit's width."""
    px = x + gap
    for _ in range(count):
        m.obj("Level/FallingPlatform", px + 1.5, gy - 0.3)
        px += 3 + gap
    return px - x


def build(level, seed, length, features, checkpoints, things, first_gap=3, widest=6, leaf=0.58, opening=None):
    """A stage 2 run of `length` units: gaps, steps, enemies and props by a seeded roll, the
    level's `features` (name -> where, as a share of the length) where the run reaches them,
    a checkpoint at each share of `checkpoints`, and the enemies and props of `things` in
    their order on the runs they fit. `opening(m)` lays the first stretch and
    returns where the run goes on."""
    rnd = random.Random(seed)
    m = StageMap(length + 110, stage=STAGE)
    x = opening(m) if opening else 0
    if not opening:
        m.ground(0, 24)
        x = 24
    cps = [int(length * c) for c in checkpoints]
    cp_names = iter("CheckPoint_" + c for c in "ABCDEFGH")
    placed_cp = set()
    leaf_at = int(length * leaf)
    leaf_done = False
    shown = 0
    top = BASE
    queue = list(things)
    placed_kinds = set()
    first = True
    done = set()
    after_enemy = after_launch = False
    divers = 0
    pending_banana = False
    fall_count = 0
    wind_until = -1
    winds = 0
    while x < length:
        # Mostly short pits: the level's features are where it asks most.
        gap = min(rnd.choice([2, 2, 3, 3, 3, 4, 5, widest]), 3 if x < 50 else widest)
        if first:
            gap, first = first_gap, False
        near_cp = any(-4 < c - x < 14 for c in cps if c not in placed_cp)
        if near_cp:
            gap = 2
        if after_launch:
            # A banana or a launch carries her fast and far: the next pit is a short one.
            gap = 2
        if after_enemy or x < wind_until:
            # Right after an enemy's stretch a plain pit is a single jump (a feature's pit is
            # crossed on its planks, bridge or lift). In the wind a pit is a single jump in
            # the calm; a gust asks for the second.
            gap = min(gap, 3)
        gy = H - top
        feature = None
        for name, at in features.items():
            if name not in done and x >= length * at and not after_launch and not near_cp:
                feature = name
                done.add(name)
                break
        kind = feature.rstrip("0123456789") if feature else None
        if kind == "falling":
            # Planks that give way over a pit: two at first, three later on.
            fall_count += 1
            gap = falling_chain(m, x, gy, 2 if fall_count == 1 else 3)
        elif kind == "falling_step":
            # A plank a step up over the pit: she lands on it and must jump again at once.
            m.obj("Level/FallingPlatform", x + 3.5, gy + 1.7)
            gap = 7
        elif kind == "bridge_appear":
            gap = 6
            place(m, "Level/Bridge_Appear", x - 3, gy, name="Bridge_Appear")
        elif kind == "bridge_vanish":
            gap = 6
            place(m, "Level/Bridge_Vanish", x + 3, gy - 0.3, name="Bridge_Vanish")
        elif kind == "lift":
            # A lift in a wide pit: it rises from flush with the ground to 3 up and back; the
            # far side is a step up that she reaches from its top (or with the second jump).
            gap = 7
            place(m, "Level/Lift", x + 3.5, gy - 0.3, name="Lift_%d" % (len([d for d in done if d.startswith("lift")])))
            for i in range(3):
                m.obj("Level/Coin", x + 2.5 + i, min(gy + 4.6, PICKUP_TOP))
        elif kind == "wind":
            # Wind over the next 60 units, from a unit under the ground up past any jump. The
            # second and later stretches have a banana in them: it beats the gusts.
            winds += 1
            span = 60
            m.obj("Level/WindGust", x + span / 2, gy + 4, w=span, h=10, name="Wind_%d" % winds)
            wind_until = x + span
            if winds >= 2:
                pending_banana = True
        elif kind == "ambush_bats":
            m.obj("Level/Ambush_Bats", x - 4, gy, name="Ambush_Bats")
        elif kind == "coin_reveal":
            reveal = m.obj("Level/Coin_Reveal", x + gap + 1, gy, name="Coin_Reveal")
            m.obj("Level/Trigger_HideTarget", x + gap + 30, gy, name="Coin_Tidy",
                  props={"Trigger_HideTargetChildren._Target": {"object": reveal["id"]}})
        if kind not in ("bridge_appear", "bridge_vanish", "falling", "lift", "falling_step"):
            arc(m, x - 1, x + gap + 1, gy + 1, 2.5 if gap < 5 else 4)
        # The gold leaf over a pit at the street's level: only there is it in view (the view
        # does not rise for the top of a jump) and still out of a first jump's reach.
        if not leaf_done and x >= leaf_at and kind is None and gy == H - BASE:
            m.obj("Level/GoldLeaf", x + gap / 2, gy + 7.2, name="GoldLeaf")
            leaf_done = True
        x += gap
        if kind == "lift" and top > BASE - 2:
            top -= 1
        elif rnd.random() < 0.3 and kind is None:
            # Never below the street's own level (y 4): the town's houses stand on that line.
            top = max(BASE - 2, min(BASE, top + rnd.choice([-2, -1, 1])))
        run = rnd.randint(9, 14)
        m.ground(x, x + run, top)
        gy = H - top
        mid = x + run // 2
        cp_here = False
        for c in cps:
            if c not in placed_cp and c < x + run - 2:
                placed_cp.add(c)
                cp_here = True
                m.obj("Level/CheckPoint", max(c, x + 2), gy + 1.08, name=next(cp_names))
                break
        thing = None
        landing = gap >= 4 or after_launch or cp_here or kind in WIDE
        ground_enemies = ("walker", "jumper", "mover")

        def fits(k):
            if k in ("bounce", "trash") and run < 14:  # her launch comes down on this run
                return False
            # No enemy on the ground where she lands from a wide pit, a feature or a launch (she
            # could not shout it away), nor on a checkpoint's run (a restart beside it): walkers
            # and slimes pace their whole run, diving bats fly at her over it.
            return not (k in ground_enemies and landing)
        if after_launch:
            thing = None  # where a launch lands her, nothing but the ground
        elif pending_banana and not cp_here and x < wind_until - 20:
            thing, pending_banana = "banana", False
        elif x > 30 and queue:
            # The level's enemies and props in their order; one that does not fit this run
            # lets the next that does go first.
            for i, k in enumerate(queue):
                if fits(k):
                    thing = queue.pop(i)
                    break
        after_enemy = thing in ground_enemies
        placed_kinds.add(thing)
        after_launch = thing in ("bounce", "trash", "banana")
        at = mid + 2
        if thing == "walker":
            m.obj("Level/Enemy_Walker", at, gy + 0.7)
        elif thing == "mover":
            divers += 1
            diver = "Diver_%d" % divers
            m.obj("Level/Enemy_Mover", x + run - 2, gy + 0.9, name=diver, visible=False)
            m.obj("Level/Trigger_Show", x + run - 16, gy + 3, w=1, h=10,
                  props={"Send_ActiveObject._ObjectList": [diver]})
        elif thing == "jumper":
            m.obj("Level/Enemy_Jumper", at, gy + 0.7)
        elif thing == "flyer":
            m.obj("Level/Enemy_Flyer", mid, gy + 3.6)
        elif thing == "banana":
            # Her boost carries her some 40 units in its 3 s: flat ground all the way, with a
            # line of coins to sweep up, so a banana never throws her into a pit.
            m.obj("Level/Banana", x + 3, gy + 0.5)
            m.ground(x + run, x + run + 32, top)
            for i in range(0, 30, 2):
                m.obj("Level/Coin", x + 8 + i, gy + 1)
            run += 32
        elif thing == "bounce" and run >= 14:
            m.obj("Level/BounceBlock", x + 2, gy + 0.6)
            arc(m, x + 3, x + 10, min(gy + 4, PICKUP_TOP - 0.5), 3)
        elif thing == "trash":
            m.obj("Level/TrashCan", x + 2, gy + 0.8)
        elif thing == "coins":
            for i in range(5):
                m.obj("Level/Coin", mid - 2 + i, gy + 1)
        if shown < 4 and run >= 12 and thing in (None, "coins") and x > 40 and not landing:
            shown += 1
            name = "Ambush_%d" % shown
            lift = "Ambush_Lift_%d" % shown
            m.obj("Level/Enemy_Walker", x + run - 2, gy + 0.7, name=name, visible=False)
            place(m, "Level/MovingPlatform", mid, gy + 4, name=lift, visible=False)
            m.obj("Level/Trigger_Show", x + 1, gy + 3, w=1, h=6,
                  props={"Send_ActiveObject._ObjectList": [name, lift]})
        if rnd.random() < 0.2 and thing not in ("flyer", "bounce"):
            place(m, "Level/Platform", mid, gy + 3.5)
            for i in range(3 if gy + 4.5 <= PICKUP_TOP else 0):
                m.obj("Level/Coin", mid - 1 + i, gy + 4.5)
        x += run
    spare_runs_before_wide_pits(m)
    missing = [f for f in features if f not in done]
    # Every kind at least once; a few of the last may find no run that fits.
    assert not missing and set(queue) <= placed_kinds and len(queue) <= 3, "not placed: %s %s" % (missing, queue)
    gy = goal_stretch(m, x, top, length, shake=False)
    if not leaf_done:
        m.obj("Level/GoldLeaf", x + 4, gy + 5, name="GoldLeaf")
    return m, x + 10


def runs_of(m):
    """The map's runs of ground: (first column, column after the last, pit before, pit after)."""
    out, x = [], 0
    while x < m.w:
        if m.top(x) is None:
            x += 1
            continue
        start = x
        while x < m.w and m.top(x) is not None:
            x += 1
        before = 0
        while start - before - 1 >= 0 and m.top(start - before - 1) is None:
            before += 1
        after = 0
        while x + after < m.w and m.top(x + after) is None:
            after += 1
        out.append((start, x, before, after))
    return out


def spare_runs_before_wide_pits(m):
    """Moves the walkers and slimes off every run shorter than 16 that ends at a pit of 5 or
    more (planks, a lift, a bridge, a second jump): they pace their whole run, so she may meet
    one at the edge, and the jump that shouts it away would still be in the air where she must
    take off for the pit. Each goes to the next run that is free: ending at a single jump's
    pit, reached over one, 10 long or more, with nothing on it. (A diving bat comes out as she
    nears and meets her well before the edge.)"""
    runs = runs_of(m)
    busy = set()
    for o in m.objects:
        if o["type"] in ("Trigger", "Level/Trigger_Camera", "Level/Trigger_HideTarget", "Level/Coin",
                         "Level/Platform_Stage2"):
            continue
        x = (o["x"] + o["width"] / 2) / TILE_PX
        for i, (a, b, _, _) in enumerate(runs):
            if a <= x < b:
                busy.add(i)
    for o in m.objects:
        if o["type"] not in ("Level/Enemy_Walker", "Level/Enemy_Jumper") or not o["visible"]:
            continue
        x = o["x"] / TILE_PX
        here = next((i for i, r in enumerate(runs) if r[0] <= x < r[1]), None)
        if here is None:
            continue
        a, b, _, after = runs[here]
        if after < 5 or b - a >= 16:
            continue
        for j in range(here + 1, len(runs)):
            a2, b2, before2, after2 = runs[j]
            if j not in busy and b2 - a2 >= 10 and before2 <= 3 and 0 < after2 <= 3:
                o["x"] = ((a2 + b2) // 2 + 2) * TILE_PX
                o["y"] = (H - m.top(a2) - 0.7) * TILE_PX
                busy.add(j)
                break
        else:
            o["type"] = None  # no run can take it
    m.objects = [o for o in m.objects if o["type"]]


def build_first(level, seed, *args, **kw):
    """`build` from `seed` on, with the first seed whose roll fits every feature and every
    enemy and prop in (the same seed gives the same level)."""
    for s in range(seed, seed + 200):
        try:
            return build(level, s, *args, **kw)
        except AssertionError:
            continue
    raise SystemExit("Level_%s: no seed from %d fits every part" % (level, seed))


def write_level(level, m, goal, medals, extra=()):
    gold, silver, bronze = medals
    m.write("assets/maps/Level_%s.json" % level,
            {"goal_x": float(goal), "ClearTime_Gold": gold, "ClearTime_Silver": silver, "ClearTime_Bronze": bronze})
    write_scene(int(level.split("_")[1]), m.w, list(extra))
    print("Level_%s: %d columns, %d objects, goal at x %d" % (level, m.w, len(m.objects), goal))


def opening(m):
    """Dusk falls: a short flat run, then the first falling plank over a trench with a floor,
    so a slow first try only drops her into it (she jumps out at its far wall), then a walker."""
    m.ground(0, 22)
    m.dig(22, 30, BASE + 2)
    m.obj("Level/FallingPlatform", 26, H - BASE - 0.3, name="First_Plank")
    coin_arc(m, 21, 31, H - BASE + 1, 2.5)
    m.ground(30, 44)
    # A lone walker on the flat after it: the level's first, with room before the next pit.
    m.obj("Level/Enemy_Walker", 38, H - BASE + 0.7, name="First_Walker")
    return 44


# Where the level's own parts stand (a share of its length).
FEATURES = {"falling1": 0.12, "lift1": 0.22, "coin_reveal": 0.3, "falling2": 0.38, "bridge_vanish": 0.47,
            "ambush_bats": 0.55, "falling3": 0.62, "falling_step1": 0.7, "bridge_appear": 0.78,
            "falling4": 0.86}
# Every enemy kind and prop, in the order she meets them: walkers, slimes, diving and
# hovering bats, bananas, bounce blocks, trash cans.
THINGS = ["walker", "jumper", "flyer", "mover", "walker", "banana", "jumper", "flyer", "bounce", "walker",
          "mover", "jumper", "trash", "walker", "flyer", "jumper"]
# Medal times in seconds of play (gold, silver, bronze): a few seconds over the recorded clear.
MEDALS = (80, 92, 115)

if __name__ == "__main__":
    os.makedirs("assets/maps", exist_ok=True)
    falling_platform_template()
    m, goal = build_first("2_1", 212, 460, FEATURES, (0.16, 0.33, 0.5, 0.67, 0.84), THINGS, opening=opening)
    write_level("2_1", m, goal, MEDALS)
