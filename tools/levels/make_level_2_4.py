#!/usr/bin/env python3
"""Level_2_4 (assets/maps/Level_2_4.json and its scene), run from the repository root: the
last run of stage 2, to the castle gate. Its own idea is the beat: twice, a long pit is
crossed on platforms that hold her only on their beat (Level/BeatPlatform), each lighting as
she takes off for it, the first four in a row level, the second six up and down. It keeps
everything the stage has asked before: a stretch in the dark, a plank that gives way, a lift,
bats that come out and a bridge that appears. It overwrites the map."""
from stage2_course import Course, write_templates
from stage2_scene import write_scene

PLAN = {
    "length": 490, "seed": 2411, "widest": 6, "first_gap": 3, "checkpoint_every": 55,
    "enemy_rate": 1.0, "run_min": 9, "run_max": 14, "ambushes": 4, "steps": 0.45, "leaf": 0.45,
    "features": [("bridge_appear", 0.1), ("beat", 0.18), ("lift", 0.3), ("dark", 0.38), ("beat", 0.55),
                 ("ambush_bats", 0.7), ("bridge_vanish", 0.8)],
    "dark_length": 40, "beat_platforms": [4, 6],
}
MEDALS = (91, 104, 128)

write_templates()
m, goal = Course(PLAN).build()
gold, silver, bronze = MEDALS
m.write("assets/maps/Level_2_4.json",
        {"goal_x": float(goal), "ClearTime_Gold": gold, "ClearTime_Silver": silver, "ClearTime_Bronze": bronze})
write_scene(4, m.w)
print("Level_2_4: %d columns, %d objects, goal at x %d" % (m.w, len(m.objects), goal))
