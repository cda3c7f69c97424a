"""The run of stage 2's later levels: how a generator lays out its ground, enemies, props and
triggers on a GroundMap, with the stage's rules for a fair run that asks more than stage 1:

- a checkpoint every `checkpoint_every` units, each on a run with 12 units of flat after it, so
  a fall never costs much more than ten seconds of play;
- an enemy stands at least 8 units into its run (her knock-back carries her 7: never back into
  the pit she just cleared) and never where she lands from a second jump, a launch or the
  gold leaf's gap; the gap after an enemy is a single jump;
- a banana only at the start of a long flat run (her rush lasts 3 s: about 45 units), a bounce
  block or a trash can 7 units into a run that goes on 16 past it;
- the level's own ideas, each preceded by a checkpoint: the dark (`Level/Darkness`), where the
  gaps stay single jumps and nothing launches her, and the beat platforms
  (`Level/BeatPlatform`) over a long pit.

Also the two templates these ideas need (write_templates)."""
import json
import os
import random

from groundmap import BASE, H, GroundMap, coin_arc, goal_stretch
from levelkit import obj, sprite

# The stage's own copies of the platform templates (stage 2's tiles), where they exist.
def stage_template(name):
    own = "Level/%s_Stage2" % name
    return own if os.path.exists(os.path.join("assets", own + ".json")) else "Level/" + name


RUN_SPEED = 6.0   # units a second: her held speed (docs/levels.md)
BEAT = {"Period": 3.0, "On_Time": 2.0, "Warn_Time": 0.45, "Ghost_Alpha": 0.28}


def write_templates(folder="assets/Level"):
    """Level/Darkness (the veil with her light) and Level/BeatPlatform."""
    # The light's picture is 34 x 24 units with her at 10 from its left, so it covers the
    # whole view at every screen shape (she runs 30 % from the view's left); the panels
    # around it only show if the view ever reaches past it (a fall far below).
    left, right, half, far = 10.0, 24.0, 12.0, 120.0
    panels = [
        ("Veil_L", [-(left + far / 2), 0, 0], [far, 2 * half]),
        ("Veil_R", [right + far / 2, 0, 0], [far, 2 * half]),
        ("Veil_T", [(right - left) / 2, half + far / 4, 0], [left + right + 2 * far, far / 2]),
        ("Veil_B", [(right - left) / 2, -(half + far / 4), 0], [left + right + 2 * far, far / 2]),
    ]
    dark = obj("Darkness", comps=[{"type": "DarkStretch", "Edge": 6, "Darkness": 0.86}], children=[
        obj("Light", position=[(right - left) / 2, 0, 0],
            comps=[sprite("art/fx/dark_light", 30, Size=[left + right, 2 * half])])] + [
        obj(n, position=p, comps=[sprite("art/fx/dark_veil", 30, Size=s)]) for n, p, s in panels])
    beat = obj("BeatPlatform", tag="Ground",
               comps=[{"type": "BoxCollider2D", "Size": [5, 0.5], "Offset": [0, 0.05]},
                      dict({"type": "BeatPlatform"}, **BEAT)],
               children=[obj(n, position=[dx, 0, 0], comps=[sprite("art/tiles/stage2/platform_" + part, 1)])
                         for n, dx, part in (("L", -2, "left"), ("M", -1, "mid"), ("M2", 0, "mid"),
                                                  ("M3", 1, "mid"), ("R", 2, "right"))])
    for t in (dark, beat):
        with open(os.path.join(folder, t["name"] + ".json"), "w") as f:
            json.dump(t, f, indent=1)
            f.write("\n")


class CourseMap(GroundMap):
    def pit_data(self):
        """As GroundMap's, but a pit wider than 14 (under the beat platforms) is walled all
        the way across, from the lower of its two edges."""
        data = super().pit_data()
        pit = data and max(data) or 0
        for x in range(self.w):
            if self.top(x) is not None or any(data[r * self.w + x] for r in range(H)):
                continue
            left = next((self.top(n) for n in range(x - 1, -1, -1) if self.top(n) is not None), None)
            right = next((self.top(n) for n in range(x + 1, self.w) if self.top(n) is not None), None)
            tops = [t for t in (left, right) if t is not None]
            if not tops or not pit:
                continue
            for r in range(H - min(tops), H):
                data[r * self.w + x] = pit
        return data


class Course:
    """One level's run. `plan` keys: length, seed, widest (gap), first_gap, checkpoint_every,
    enemy_rate, ambushes, steps (chance of a step up or down), features ([(name, fraction of the
    length)]: bridge_appear, bridge_vanish, ambush_bats, coin_reveal, lift, dark, beat, arcade),
    dark_length, beat_platforms ([count, ...] per beat stretch)."""

    def __init__(self, plan):
        self.s = plan
        self.rnd = random.Random(plan["seed"])
        self.m = CourseMap(plan["length"] + 110, stage="stage2")
        self.cp = 0
        self.next_cp = plan["checkpoint_every"]
        self.last_cp = 0
        self.diver = 0
        self.dark_until = -1
        self.beats = 0

    # ---- pieces ----
    def checkpoint(self, x, gy):
        name = "CheckPoint_" + "ABCDEFGHIJ"[self.cp]
        self.cp += 1
        self.m.obj("Level/CheckPoint", x, gy + 1.08, name=name)
        self.next_cp = x + self.s["checkpoint_every"]
        self.last_cp = x
        return name

    def enemy(self, kind, x, gy, run_end):
        m = self.m
        if kind == "walker":
            m.obj("Level/Enemy_Walker", x, gy + 0.7)
        elif kind == "jumper":
            m.obj("Level/Enemy_Jumper", x, gy + 0.7)
        elif kind == "flyer":
            m.obj("Level/Enemy_Flyer", x, gy + 3.6)
        elif kind == "mover":
            # Comes out as she nears and flies at her over its own run (gone 6 s after).
            self.diver += 1
            diver = "Diver_%d" % self.diver
            m.obj("Level/Enemy_Mover", run_end - 2, gy + 0.9, name=diver, visible=False)
            m.obj("Level/Trigger_Show", run_end - 16, gy + 3, w=1, h=10,
                  props={"Send_ActiveObject._ObjectList": [diver]})

    def beat_stretch(self, x, top, count):
        """A checkpoint, a clean run to the beat's start, then `count` beat platforms over one
        pit, 5 wide and 3 apart: a jump from one lands her 1.5 into the next, with a third of a
        second to run before the next take-off, so she goes from platform to platform a jump
        every 1.33 s; in the later stretches up or down a unit at a time. Returns where the run goes on and the ground's
        top there."""
        m, rnd = self.m, self.rnd
        gy = H - top
        self.beats += 1
        # The run: 4 to the checkpoint, 24 clean to the beat's start and the last edge.
        m.ground(x, x + 32, top)
        if x + 4 - self.last_cp > 25:
            self.checkpoint(x + 4, gy)
        start = x + 8
        for i in range(3):
            m.obj("Level/Coin", start + 2 + 2 * i, gy + 1)
        px, y = x + 32, gy     # the edge she leaves from and its floor's top
        for i in range(count):
            left = px + 3
            centre = left + 2.5
            y_next = y if i == 0 or self.beats == 1 else max(gy - 1, min(gy + 1, y + rnd.choice([-1, 0, 1])))
            # It lights as she takes off for it (her take-off is about 1.5 before the edge she
            # leaves), counted from her crossing of `start` at her held speed.
            delay = (px - 2.5 - start) / RUN_SPEED
            m.obj("Level/BeatPlatform", centre, y_next - 0.3, name="Beat_%d_%d" % (self.beats, i + 1),
                  props={"BeatPlatform.Start_X": float(start), "BeatPlatform.Delay": round(delay, 3)})
            m.obj("Level/Coin", centre + 0.5, y_next + 1.5)
            px, y = left + 5, y_next
        # Ground again 2 past the last, at its height, flat for 16: no enemy where she lands.
        top = H - int(round(y))
        m.ground(px + 2, px + 18, top)
        return px + 18, top

    # ---- the whole run ----
    def build(self):
        s, m, rnd = self.s, self.m, self.rnd
        length = s["length"]
        top = BASE
        m.ground(0, 24)
        # The opening: a flat start, a step, then the level's first gap.
        m.ground(14, 24, BASE - 1)
        coin_arc(m, 12, 17, H - BASE + 1.5, 2)
        x, top = 24, BASE - 1
        must = ["walker", "mover", "jumper", "flyer", "banana", "bounce", "trash"]
        rnd.shuffle(must)
        features = sorted(s["features"], key=lambda f: f[1])
        leaf_at = int(length * s.get("leaf", 0.5))
        leaf_done = False
        first = True
        after_enemy = after_launch = False
        shown = 0
        beat_counts = list(s.get("beat_platforms", []))
        while x < length:
            gy = H - top
            dark = x < self.dark_until
            feature = None
            # The next idea, once its place is reached: never in the dark or just after a launch,
            # and a bridge (a wide gap) never right after an enemy.
            if features and x >= length * features[0][1] and not (after_launch or dark) and \
                    not (after_enemy and features[0][0].startswith("bridge")):
                feature = features.pop(0)[0]
            if feature == "beat":
                x, top = self.beat_stretch(x, top, beat_counts.pop(0))
                after_enemy = after_launch = False
                continue
            # Mostly single jumps, one in three or so a second jump.
            widest = 4 if dark else s["widest"] if x >= 50 else 3
            gap = rnd.choice([g for g in (2, 3, 3, 4, 4, 5, 5, 6) if g <= widest])
            if first:
                gap, first = s["first_gap"], False
            if after_enemy:
                gap = min(gap, 4)
            if x + 14 > self.next_cp:
                gap = min(gap, 3)
            if feature == "dark":
                # The dark starts on the checkpoint's run after this gap and lasts dark_length.
                gap = 2
                self.dark_until = x + 2 + s["dark_length"]
                m.obj("Level/Darkness", x + 2, gy + 3, name="Darkness",
                      props={"DarkStretch.From_X": float(x + 6), "DarkStretch.To_X": float(self.dark_until)})
                if x + 4 - self.last_cp > 25:
                    self.next_cp = min(self.next_cp, x + 3)
            elif feature == "bridge_appear":
                gap = 6
                m.obj(stage_template("Bridge_Appear"), x - 3, gy, name="Bridge_Appear")
            elif feature == "bridge_vanish":
                # A stepping plank in the middle of an 8-wide pit, giving way 0.8 s after she
                # lands: jump on, jump off (2.5 of pit each side).
                gap = 8
                m.obj(stage_template("Bridge_Vanish"), x + 4, gy - 0.3, name="Bridge_Vanish")
            elif feature == "ambush_bats":
                m.obj("Level/Ambush_Bats", x - 4, gy, name="Ambush_Bats")
            elif feature == "coin_reveal":
                reveal = m.obj("Level/Coin_Reveal", x + gap + 1, gy, name="Coin_Reveal")
                m.obj("Level/Trigger_HideTarget", x + gap + 30, gy, name="Coin_Tidy",
                      props={"Trigger_HideTargetChildren._Target": {"object": reveal["id"]}})
            elif feature == "lift":
                # Flush with the ground at its lowest, 4 up at its highest, coins over it.
                m.obj(stage_template("Lift"), x + gap + 6, gy - 0.3, name="Lift",
                      props={"TweenAnimation.EndValue": "[0, 4, 0]", "TweenAnimation.Duration": 2.0})
                for i in range(3):
                    m.obj("Level/Coin", x + gap + 5 + i, gy + 5.6)
            elif feature == "arcade":
                m.obj("Trigger", x + gap + 2, gy + 4, w=1, h=16, name="Arcade_On",
                      props={"message": "Active_Effect", "receiver": "Camera", "arg": True})
                m.obj("Trigger", x + gap + 26, gy + 4, w=1, h=16, name="Arcade_Off",
                      props={"message": "Active_Effect", "receiver": "Camera", "arg": False})
            if feature not in ("bridge_appear", "bridge_vanish"):
                coin_arc(m, x - 1, x + gap + 1, gy + 1, 2.5 if gap < 5 else 4)
            leaf_gap = False
            if not leaf_done and x >= leaf_at and not feature and not dark:
                m.obj("Level/GoldLeaf", x + gap / 2, gy + 7.2, name="GoldLeaf")
                leaf_done = leaf_gap = True
            landing = gap >= 5 or after_launch or leaf_gap
            x += gap
            if rnd.random() < s["steps"] and not dark and not feature:
                top = max(BASE - 2, min(BASE + 1, top + rnd.choice([-2, -1, 1])))
            gy = H - top
            run = rnd.randint(s.get("run_min", 10), s.get("run_max", 15))
            cp_here = False
            if x + 2 >= self.next_cp:
                run = max(run, 14)
                cp_here = True
                self.checkpoint(x + 2, gy)
            # What stands on this run.
            thing = None
            enemies = ("walker", "jumper", "mover")
            launches = ("banana", "bounce", "trash")
            fits = [k for k in must if not (k in launches and (dark or cp_here)) and
                    not (k == "banana" and x < 100) and
                    not (landing and k in enemies) and not ((cp_here or dark) and k == "mover")]
            if feature:
                # A feature's run has nothing else on it, and room after it.
                run = max(run, 16)
            elif x > 30 and fits:
                # The enemies first, in the second half the props (fewer runs can take them:
                # none in the dark or at a checkpoint).
                preferred = launches if x > length * 0.45 else enemies
                thing = next((k for k in fits if k in preferred), fits[-1])
                must.remove(thing)
            elif x > 30 and rnd.random() < s["enemy_rate"]:
                pool = ["walker", "jumper", "mover", "flyer", "walker", "jumper"]
                if not dark and not cp_here:
                    pool += ["bounce", "trash", "coins"]
                thing = rnd.choice(pool)
                if landing and thing in enemies:
                    # Where she lands only a bat hovering overhead.
                    thing = "flyer"
                if (cp_here or dark) and thing == "mover":
                    # A diving bat comes too fast to read in the dark or at a restart.
                    thing = "walker"
            if thing == "banana":
                run = max(run, 48)
            elif thing in ("bounce", "trash"):
                run = max(run, 24)
            elif thing in enemies:
                # On a checkpoint's run it stands 12 past the checkpoint: a restart there
                # gives her two seconds and its tell before she meets it.
                run = max(run, 20 if cp_here else 12)
            m.ground(x, x + run, top)
            if thing in ("walker", "jumper"):
                self.enemy(thing, x + (14 if cp_here else max(8, run // 2 + 2)), gy, x + run)
                if run >= 14 and not dark and rnd.random() < s["enemy_rate"]:
                    # A bat over the run's far end: a jump there must come early or late.
                    self.enemy("flyer", x + run - 3, gy, x + run)
            elif thing == "mover":
                self.enemy(thing, 0, gy, x + run)
            elif thing == "flyer":
                self.enemy(thing, x + run // 2, gy, x + run)
            elif thing == "banana":
                m.obj("Level/Banana", x + 3, gy + 0.5)
                for i in range(12):
                    m.obj("Level/Coin", x + 8 + 3 * i, gy + 1)
            elif thing == "bounce":
                m.obj("Level/BounceBlock", x + 7, gy + 0.6)
                coin_arc(m, x + 8, x + 15, gy + 4, 3)
            elif thing == "trash":
                m.obj("Level/TrashCan", x + 7, gy + 0.8)
            elif thing == "coins":
                for i in range(5):
                    m.obj("Level/Coin", x + run // 2 - 2 + i, gy + 1)
            if not cp_here and x + run - 14 - self.last_cp > 60 and thing in (None, "banana", "coins", "flyer") \
                    and not feature:
                # A long run (a banana's) past the cadence: its checkpoint goes 14 before its end.
                self.checkpoint(x + run - 14, gy)
                cp_here = True
            # Hidden walkers a trigger shows as she comes near, with a platform over them.
            if shown < s["ambushes"] and run >= 12 and thing in (None, "coins", "flyer") and x > 40 and not landing \
                    and not cp_here:
                shown += 1
                name, lift = "Ambush_%d" % shown, "Ambush_Lift_%d" % shown
                m.obj("Level/Enemy_Walker", x + run - 2, gy + 0.7, name=name, visible=False)
                m.obj(stage_template("MovingPlatform"), x + run // 2, gy + 4, name=lift, visible=False)
                m.obj("Level/Trigger_Show", x + 1, gy + 3, w=1, h=6,
                      props={"Send_ActiveObject._ObjectList": [name, lift]})
                thing = "walker"
            if thing is None and not feature and rnd.random() < 0.25:
                m.obj(stage_template("Platform"), x + run // 2, gy + 3.5)
                for i in range(3):
                    m.obj("Level/Coin", x + run // 2 - 1 + i, gy + 4.5)
            after_enemy = thing in enemies or thing == "walker"
            after_launch = thing in launches
            x += run
        # The goal: a last flat stretch and the tree; the ground runs on past it.
        gy = goal_stretch(m, x, top, length, wide_at=0.25)
        if not leaf_done:
            m.obj("Level/GoldLeaf", x + 4, gy + 5, name="GoldLeaf")
        assert not must, "left out: %s" % must
        assert not features, "no room for: %s" % features
        return m, x + 10
