#!/usr/bin/env python3
"""Level_2_3 (assets/maps/Level_2_3.json and its scene), run from the repository root: stage
2's night deepens, and half-way a stretch of the castle grounds lies in the dark, lit only
by the light the girl carries (Level/Darkness). Before it, a plank that gives way and a lift;
after it, bats that come out and a bridge that appears. It overwrites the map."""
from stage2_course import Course, write_templates
from stage2_scene import write_scene

PLAN = {
    "length": 430, "seed": 2304, "widest": 6, "first_gap": 3, "checkpoint_every": 55,
    "enemy_rate": 0.95, "run_min": 9, "run_max": 14, "ambushes": 3, "steps": 0.4, "leaf": 0.3,
    "features": [("coin_reveal", 0.18), ("bridge_vanish", 0.28), ("lift", 0.4), ("dark", 0.5),
                 ("ambush_bats", 0.74), ("bridge_appear", 0.84)],
    "dark_length": 72,
}
# Medal times in seconds of play (gold, silver, bronze), from the recorded clear: the menu's
# generator (tools/frontend/make_menu_scenes.py) copies them onto the level button.
MEDALS = (75, 87, 108)

write_templates()
m, goal = Course(PLAN).build()
gold, silver, bronze = MEDALS
m.write("assets/maps/Level_2_3.json",
        {"goal_x": float(goal), "ClearTime_Gold": gold, "ClearTime_Silver": silver, "ClearTime_Bronze": bronze})
write_scene(3, m.w)
print("Level_2_3: %d columns, %d objects, goal at x %d" % (m.w, len(m.objects), goal))
