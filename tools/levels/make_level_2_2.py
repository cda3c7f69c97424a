#!/usr/bin/env python3
"""Level_2_2 (assets/maps/Level_2_2.json and its scene): dusk on the town walls, and
wind. Its new idea is wind in gusts (WindGust): stretches where, after a calm, a gust
pushes against her, slowing her run and shortening her jumps, seen as streaks and leaves
flying past; a banana's boost beats it. Also writes the wind's template
(assets/Level/WindGust.json). Run from the repository root; it overwrites the map and the
scene."""
import json, os
from groundmap import BASE, H, coin_arc
from levelkit import obj, sprite
from make_level_2_1 import build_first, falling_platform_template, write_level


def wind_template():
    """A wind area (its box is sized by the map's rectangle) with the streaks and leaves
    that show it: WindGust carries them round her view."""
    streaks = [obj("Streak_%d" % i, position=[0, 0, -0.2], comps=[sprite("art/fx/wind_streak", 7)]) for i in range(16)]
    leaves = [obj("Leaf_%d" % i, position=[0, 0, -0.2], scale=[1.5, 1.5, 1], comps=[sprite("art/fx/leaf", 7)])
              for i in range(12)]
    t = obj("WindGust", comps=[{"type": "BoxCollider2D", "Size": [60, 10], "IsTrigger": True},
                               {"type": "WindGust", "Push": 1.2, "Calm_Time": 1.6, "Warn_Time": 0.6, "Gust_Time": 2.0}],
            children=streaks + leaves)
    with open("assets/Level/WindGust.json", "w") as f:
        json.dump(t, f, indent=1)
        f.write("\n")


def opening(m):
    """A calm run with a slime, then the first wind over flat ground with two short trenches:
    the gust is met where a jump that falls short only drops her in (she jumps out at the far
    wall)."""
    m.ground(0, 66)
    m.dig(30, 32, BASE + 2)
    m.dig(46, 48, BASE + 2)
    # A slime on the calm run, before the wind: the stage's hopping enemy, met on open ground.
    m.obj("Level/Enemy_Jumper", 22, H - BASE + 0.7, name="First_Jumper")
    m.obj("Level/WindGust", 52, H - BASE + 4, w=44, h=10, name="Wind_First")
    coin_arc(m, 29, 33, H - BASE + 1, 2)
    coin_arc(m, 45, 49, H - BASE + 1, 2)
    return 66


FEATURES = {"falling1": 0.14, "wind1": 0.2, "lift1": 0.33, "bridge_appear": 0.4, "wind2": 0.46,
            "ambush_bats": 0.6, "falling2": 0.65, "wind3": 0.68, "bridge_vanish": 0.79, "lift2": 0.86}
THINGS = ["walker", "flyer", "jumper", "mover", "walker", "bounce", "jumper", "flyer", "walker", "mover",
          "trash", "jumper", "walker", "flyer", "mover"]
MEDALS = (78, 90, 112)

if __name__ == "__main__":
    os.makedirs("assets/maps", exist_ok=True)
    falling_platform_template()
    wind_template()
    m, goal = build_first("2_2", 227, 460, FEATURES, (0.15, 0.31, 0.47, 0.63, 0.8), THINGS, first_gap=2, leaf=0.15,
                          opening=opening)
    write_level("2_2", m, goal, MEDALS)
