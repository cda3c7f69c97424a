#!/usr/bin/env python3
"""Writes the level object templates under assets/Level/ (run from the repository root).

The templates are plain scene-format files; edit them by hand or change this script and run
it again. docs/levels.md lists what each one is for."""
import json, os
from levelkit import obj, sprite

OUT = "assets/Level"


def anim(ctrl, **kw):
    c = {"type": "Animator", "Controller": ctrl}
    c.update(kw)
    return c


# The girl and the companion run through each other: neither ever pushes or carries the other.
PARTY = 1


def box(w, h, trigger=False, offset=None, **kw):
    c = {"type": "BoxCollider2D", "Size": [w, h]}
    if trigger:
        c["IsTrigger"] = True
    if offset:
        c["Offset"] = offset
    c.update(kw)
    return c


def circle(r, trigger=False, offset=None):
    c = {"type": "CircleCollider2D", "Radius": r}
    if trigger:
        c["IsTrigger"] = True
    if offset:
        c["Offset"] = offset
    return c


def send(receiver, message):
    return {"type": "SendOnTrigger", "_Receiver": receiver, "Message": message}


T = {}

# ---- the girl and her effects ----
T["Girl"] = obj(
    "Girl", tag="Player",
    comps=[
        {"type": "Rigidbody2D", "Mass": 1, "GravityScale": 4, "LinearDrag": 0, "FreezeRotation": True},
        # Her art's feet are 1.08 below its centre; the body ends there.
        box(0.8, 1.6, offset=[0, -0.28], Friction=0, PassGroup=PARTY),
        sprite("art/girl/idle_0", 5),
        anim("anim/girl", Default="Idle"),
        {"type": "Afterimage", "TrailSize": 0},
        {"type": "PlayerControl", "JumpDust_Pos": "Girl/JumpDust",
         "JumpDust_Prefab": "Level/FX_JumpDust", "Landing_Prefab": "Level/FX_Landing"},
        {"type": "Player", "_Ctrl": "Girl"},
    ],
    children=[
        obj("JumpDust", position=[0, -1.08, 0]),
        # Out for 0.4 s after each jump (docs/player.md); the ring shows its reach.
        obj("Shout", comps=[circle(2, True), {"type": "Player_Shout", "Active_Time": 0.4, "Cool_Time": 0.3}],
            children=[obj("Ring", comps=[sprite("art/fx/shout", 6, Size=[4, 4], Color=[1, 0.95, 0.7, 0.9])])]),
        obj("Hit_Effect", comps=[{"type": "ParticleBurst"}]),
    ])
T["FX_JumpDust"] = obj("FX_JumpDust", comps=[sprite("art/fx/jump_dust", 4), anim("anim/fx/jump_dust")])
T["FX_Landing"] = obj("FX_Landing", comps=[sprite("art/fx/landing_puff_0", 4), anim("anim/fx/landing"),
                                           {"type": "Effect_Landing"}])
T["Companion"] = obj(
    "Companion",
    comps=[
        {"type": "Rigidbody2D", "Mass": 0.5, "GravityScale": 1, "LinearDrag": 0, "FreezeRotation": True},
        box(1.0, 0.8, offset=[0, -0.17], Friction=0, PassGroup=PARTY),
        sprite("art/companion/walk_0", 4),
        anim("anim/companion"),
        {"type": "Follower", "Jumpbush_Pos": "Companion/Feet", "Jumpash_Prefab": "Level/FX_JumpDust"},
        # A level sets `_Target` (the girl) to have it run alongside her.
        {"type": "CompanionTrail", "Behind": 2.5, "Far": 10},
    ],
    children=[obj("Feet", position=[0, -0.57, 0])])

# ---- pickups ----
T["Coin"] = obj("Coin", comps=[sprite("art/items/coin_0", 3), anim("anim/coin"), {"type": "Coin", "_Collder": "Coin/Pickup"}],
                children=[obj("Pickup", tag="Item", comps=[circle(0.35, True)])])
T["GoldLeaf"] = obj("GoldLeaf",
                    comps=[anim("anim/goldleaf"), {"type": "GoldLeaf"}, circle(0.5, True),
                           {"type": "Send2Function", "_Event": [{"target": "GoldLeaf", "op": "Get"}]}],
                    # The director's shine sweeps over it (SpriteGlow_CRT).
                    children=[obj("Sprite", comps=[sprite("art/items/goldleaf_idle", 3, Material="materials/SpriteGlow")])])
# The area spans from the ground to far above any jump: she cannot pass over it.
T["CheckPoint"] = obj("CheckPoint",
                      comps=[anim("anim/checkpoint"), {"type": "CheckPoint"}, box(1.5, 16, True, [0, 5.9]),
                             send("CheckPoint", "Check_Point")],
                      # Its own shine loops over the flag (SpriteShine, a material of its own).
                      children=[obj("Sprite", comps=[sprite("art/items/checkpoint", 2, Material={
                          "shader": "Shine", "floats": {"_ShineLocation": 0, "_ShineWidth": 0.3, "_ShineIntensity": 0.6}}),
                          {"type": "SpriteShine"}])])
T["GoalTree"] = obj("GoalTree",
                    comps=[anim("anim/goaltree"), {"type": "ClearTree"}, box(1.2, 4, True, [0, -0.4]),
                           {"type": "Send2PlayManager", "_Message": "Clear"}],
                    # A rim of light turns around it (SpriteOutline_CRT): the goal reads from afar.
                    children=[obj("Sprite", comps=[sprite("art/items/goaltree", 1, Material="materials/SpriteOutline")])])

# ---- props: the picture on Sprite, the colliders on the prop ----
T["Banana"] = obj("Banana", comps=[anim("anim/banana"), {"type": "Banana"}, box(1, 1, True), send("Banana", "Active")],
                  children=[obj("Sprite", comps=[sprite("art/items/banana", 2)])])
T["BounceBlock"] = obj("BounceBlock",
                       comps=[anim("anim/bounceblock"), {"type": "BounceBlock", "_AddForce": [0, 1300], "_Time": 0.3},
                              box(1.2, 1.2, True), send("BounceBlock", "Active")],
                       children=[obj("Sprite", comps=[sprite("art/items/bounce", 2)])])
T["TrashCan"] = obj("TrashCan", comps=[anim("anim/trashcan"), {"type": "TrashCan"}, box(1.2, 1.6, True),
                                       send("TrashCan", "Active")],
                    children=[obj("Sprite", comps=[sprite("art/items/trashcan", 2)])])
# A floating platform (thin: she lands on it from above). The moving ones are kinematic
# bodies that their TweenAnimation moves by velocity, so they carry her, and her landing is
# measured against the floor's own speed: the lift goes up and down with her on it.
T["Platform"] = obj("Platform", tag="Ground",
                    comps=[box(3, 0.5, offset=[0, 0.05])],
                    children=[obj("L", position=[-1, 0, 0], comps=[sprite("art/tiles/stage1/platform_left", 1)]),
                              obj("M", position=[0, 0, 0], comps=[sprite("art/tiles/stage1/platform_mid", 1)]),
                              obj("R", position=[1, 0, 0], comps=[sprite("art/tiles/stage1/platform_right", 1)])])
T["MovingPlatform"] = obj("MovingPlatform", tag="Ground",
                          comps=[{"type": "Rigidbody2D", "BodyType": "Kinematic"}, box(3, 0.5, offset=[0, 0.05]),
                                 {"type": "TweenAnimation", "Kind": "LocalMove", "EndValue": [3, 0, 0], "Duration": 1.5,
                                  "Loops": -1, "LoopType": "Yoyo", "IsRelative": True, "AutoPlay": True}],
                          children=[obj("L", position=[-1, 0, 0], comps=[sprite("art/tiles/stage1/platform_left", 1)]),
                                    obj("M", position=[0, 0, 0], comps=[sprite("art/tiles/stage1/platform_mid", 1)]),
                                    obj("R", position=[1, 0, 0], comps=[sprite("art/tiles/stage1/platform_right", 1)])])


T["Lift"] = obj("Lift", tag="Ground",
                comps=[{"type": "Rigidbody2D", "BodyType": "Kinematic"}, box(3, 0.5, offset=[0, 0.05]),
                       {"type": "TweenAnimation", "Kind": "LocalMove", "EndValue": [0, 3, 0], "Duration": 1.6,
                        "Loops": -1, "LoopType": "Yoyo", "IsRelative": True, "AutoPlay": True, "Ease": "Linear"}],
                children=[obj("L", position=[-1, 0, 0], comps=[sprite("art/tiles/stage1/platform_left", 1)]),
                          obj("M", position=[0, 0, 0], comps=[sprite("art/tiles/stage1/platform_mid", 1)]),
                          obj("R", position=[1, 0, 0], comps=[sprite("art/tiles/stage1/platform_right", 1)])])


# ---- enemies: one per motion kind ----
def enemy(name, kind, comps, body=None, extra_children=()):
    extra_children = list(extra_children)
    c = [sprite("art/enemy/%s/idle_0" % kind, 3), anim("anim/enemy/%s" % kind),
         {"type": "Enemy", "Attck_Effect": name + "/Attck_Effect"}]
    if body:
        c += body
    c += comps
    return obj(name, tag="Enemy", comps=c, children=[
        obj("Attck_Effect", active=False, position=[-0.6, 0, 0], comps=[sprite("art/enemy/attack_effect", 4)]),
        # Touching the body hurts her; the shout reaches the enemy through the same relay.
        obj("HitArea", tag="Enemy", comps=[circle(0.6, True, [0, -0.2]), send(name, "Attack")]),
        # The tell: it looks up as she comes within reach of a jump. Untagged, so the shout
        # does not reach the enemy through it.
        obj("Sense", comps=[circle(4.5, True), send(name, "Detect")]),
    ] + extra_children)


T["Enemy_Walker"] = enemy("Enemy_Walker", "mushroom", [{"type": "Move2D", "_Speed": 2, "IsCliffTurn": True}])
T["Enemy_Jumper"] = enemy("Enemy_Jumper", "slime",
                          [{"type": "EnemyControl", "Speed": [-1, 0], "Speed_Max": [2, 0], "JumpForce": [0, 300]}],
                          body=[{"type": "Rigidbody2D", "Mass": 1, "GravityScale": 3, "FreezeRotation": True},
                                circle(0.5, False, [0, -0.2])],
                          # The slime hops at her when it is within her shout's reach (2): its hop
                          # is the moment a jump defeats it.
                          extra_children=[obj("JumpSense", comps=[circle(2, True), send("Enemy_Jumper", "Jump")])])
# A hovering bat swings 2 units up: placed 3.6 to 4 over the ground, it meets a jumper (her
# head rises 6.8 over the ground), never an idle girl (1.9), and stays under the HUD's top strip.
T["Enemy_Flyer"] = enemy("Enemy_Flyer", "bat",
                         [{"type": "TweenAnimation", "Kind": "LocalMove", "EndValue": [0, 2, 0], "Duration": 1.2,
                           "Loops": -1, "LoopType": "Yoyo", "IsRelative": True, "AutoPlay": True}])
# The ambush bats: a hovering bat that flies off (is removed) a while after it comes out.
T["Enemy_Flyer_Brief"] = enemy("Enemy_Flyer_Brief", "bat",
                               [{"type": "TweenAnimation", "Kind": "LocalMove", "EndValue": [0, 2, 0], "Duration": 1.2,
                                 "Loops": -1, "LoopType": "Yoyo", "IsRelative": True, "AutoPlay": True},
                                {"type": "AfterDestroy", "Delay": 15}])
# Placed hidden and shown as she nears; gone 6 s after it came out (it has flown past her).
T["Enemy_Mover"] = enemy("Enemy_Mover", "bat", [{"type": "Move", "X_Speed": -0.05}, {"type": "AfterDestroy", "Delay": 6}])

# ---- groups a trigger opens or closes (placed from a map as one object) ----
MARKER = "art/fx/particle_dot"  # what a designer sees of an area in the editor; off in play


def plank(name, x, y=0):
    """A 3-unit floating plank tagged Ground at (x, y) of its group."""
    return obj(name, tag="Ground", position=[x, y, 0], comps=[box(3, 0.5, offset=[0, 0.05])],
               children=[obj("L", position=[-1, 0, 0], comps=[sprite("art/tiles/stage1/platform_left", 1)]),
                         obj("M", position=[0, 0, 0], comps=[sprite("art/tiles/stage1/platform_mid", 1)]),
                         obj("R", position=[1, 0, 0], comps=[sprite("art/tiles/stage1/platform_right", 1)])])


# A bridge that appears as she comes: place it 3 units before a 6-wide gap, at the ground's
# top. Its "Switch" child (the marker) holds the area that opens the group (Trigger_v2).
T["Bridge_Appear"] = obj("Bridge_Appear", comps=[{"type": "Trigger_v2", "_RDR": "Bridge_Appear/Switch"}], children=[
    obj("Switch", comps=[sprite(MARKER, 0), box(1, 16, True, [0, 7]), send("Bridge_Appear", "Active_Trigger")]),
    plank("Plank", 6, -0.3),
])
# A plank that gives way: 0.8 s after she steps on it, its group hides (Trigger_Off, reached
# by a delayed message of WaitAndSend2Trigger). Place it over the middle of a 5 or 6-wide gap.
T["Bridge_Vanish"] = obj("Bridge_Vanish", comps=[
    {"type": "Trigger_Off", "_Target": "Bridge_Vanish/Planks", "_RDR": "Bridge_Vanish/Step"}, {"type": "WaitAnim"}],
    children=[
        obj("Planks", children=[plank("Plank", 0, 0)]),
        obj("Step", comps=[sprite(MARKER, 0), box(3, 1, True, [0, 0.8]),
                           {"type": "WaitAndSend2Trigger", "_Receiver": "Bridge_Vanish", "_Message": "Active_Trigger",
                            "_Wait": 0.8}]),
    ])
# Bats that come out as she runs in (Trigger_HideAfterActiveChildren hides them at the start);
# each flies off 15 s after it came out (AfterDestroy).
T["Ambush_Bats"] = obj("Ambush_Bats", comps=[sprite(MARKER, 0), box(1, 16, True, [0, 7]),
                                             {"type": "Trigger_HideAfterActiveChildren"}], children=[
    {"template": "Level/Enemy_Flyer_Brief", "name": "Bat_A", "position": [13, 3.6, 0]},
    {"template": "Level/Enemy_Flyer_Brief", "name": "Bat_B", "position": [17, 4, 0]},
])
# Coins that show as she reaches them (Trigger_ActiveChildren; they start hidden), and the
# area that later clears the ones she left (Trigger_HideTargetChildren, `_Target` the group).
T["Coin_Reveal"] = obj("Coin_Reveal", comps=[sprite(MARKER, 0), box(1, 16, True, [0, 7]), {"type": "Trigger_ActiveChildren"}],
                       children=[{"template": "Level/Coin", "name": "Coin_%d" % i, "active": False,
                                  "position": [3 + i, 1 + 0.8 * (i % 2), 0]} for i in range(6)])
T["Trigger_HideTarget"] = obj("Trigger_HideTarget", comps=[sprite(MARKER, 0), box(1, 16, True, [0, 7]),
                                                           {"type": "Trigger_HideTargetChildren"}])

# ---- trigger areas ----
T["Trigger_Camera"] = obj("Trigger_Camera", comps=[box(1, 10, True), {"type": "Trigger_Camera"}])
T["Trigger_Show"] = obj("Trigger_Show", comps=[box(1, 10, True), {"type": "Send_ActiveObject", "_ObjectList": []}])

# ---- scenery ----
# Clouds stand on her plane (depth 0, drawn behind by their order): a cloud recycled 25
# units ahead or behind her is then outside the view at every screen shape up to 19.5:9,
# even with the wide view of 50 degrees, so none appears or vanishes in sight. (Deeper, the
# view there is wider than 25 units ahead of her.)
T["Clouds"] = obj("Clouds", position=[0, 0, 0],
                  comps=[{"type": "CloudSystem", "Cloud_Big": "Clouds/Big",
                          "Cloud_List": ["Clouds/C0", "Clouds/C1", "Clouds/C2"],
                          "CloudSprite_List": ["art/bg/clouds/cloud_0", "art/bg/clouds/cloud_1"],
                          "Cloud_Y_Value": [6, 11]}],
                  children=[obj("Big", position=[20, 10, 0], comps=[sprite("art/bg/clouds/cloud_2", -25), {"type": "Move", "X_Speed": -0.01}]),
                            obj("C0", position=[5, 8, 0], comps=[sprite("art/bg/clouds/cloud_0", -24), {"type": "Move", "X_Speed": -0.02}]),
                            obj("C1", position=[15, 9, 0], comps=[sprite("art/bg/clouds/cloud_1", -24), {"type": "Move", "X_Speed": -0.015}]),
                            obj("C2", position=[28, 7, 0], comps=[sprite("art/bg/clouds/cloud_0", -24), {"type": "Move", "X_Speed": -0.02}])])
T["Backdrop_Stage1"] = obj("Backdrop_Stage1", children=[
    # The castle keeps its height (BG_FollowX) whatever its parent does.
    obj("Castle", position=[40, 5, 30], scale=[2, 2, 1], comps=[sprite("art/bg/stage1/castle", -30),
                                                                {"type": "BG_FollowX", "Init_Pos": [40, 5, 30]}]),
    # The far hills and the near trees stand on the ground line, behind it.
    # The far hills rise a little with her (BG_Behind): a bounce shows more of them.
    obj("Far", position=[0, 3.5, 16], scale=[2, 2, 1], comps=[{"type": "BG_Creator", "Obj_List": [
        "Level/BG_Far"], "BG_Parent": "Backdrop_Stage1/Far", "BG_Length": 12, "Span": -0.02},
        {"type": "BG_Behind", "xY": 0.69}]),
    obj("Near", position=[0, 4.6, 6], comps=[{"type": "BG_Creator", "Obj_List": [
        "Level/BG_Near_0", "Level/BG_Near_1", "Level/BG_Near_2"], "BG_Parent": "Backdrop_Stage1/Near", "BG_Length": 30, "Span": 6}]),
])
# The hills' foot goes on down in their own green: when the view rises over a bounce, or the
# hills sink with her into a pit (BG_Behind), no edge with sky under it comes into sight.
T["BG_Far"] = obj("BG_Far", comps=[sprite("art/bg/stage1/far", -20)],
                  children=[obj("Base", position=[0, -5.4, 0], comps=[sprite("art/bg/stage1/far_base", -20, Size=[16, 6])])])
for i in range(3):
    T["BG_Near_%d" % i] = obj("BG_Near_%d" % i, comps=[sprite("art/bg/stage1/near_%d" % i, -10)])
# Rain rides with the camera (put the copy under the scene's camera). Its sheets slide
# sideways at 12 units/s; RainLoop moves a sheet that has left the view back to the front.
T["Rain"] = obj("Rain", position=[0, 0, 14], comps=[{"type": "RainLoop", "Span": 96}], children=[
    obj("Sheet_%d" % i, position=[i * 8 - 48, 0, 0], comps=[sprite("art/bg/rain/streaks", 20, Color=[1, 1, 1, 0.55]), {"type": "Rain"}])
    for i in range(12)])


# ---- camera, director, HUD ----
# A 45.6 degree view at 15 units shows 12.6 units of height: the girl (1.6 tall) is about
# an eighth of the screen. The view keeps inside the scene's Camera_Bounds (CameraConfinerBG):
# its bottom edge is the ground's bottom, so a pit shows its walls and reads as a fall.
T["Camera"] = obj("Camera", position=[0, 3, -15],
                  comps=[{"type": "Camera", "FieldOfView": 45.6, "Background": "#9FD8F5"},
                         # MinAspect: a screen narrower than 16:9 (a 4:3 tablet) sees as far ahead.
                         {"type": "FollowCamera", "ScreenX": 0.3, "ScreenY": 0.6, "FieldOfView": 45.6,
                          "MinAspect": 1.7778, "XDamping": 0, "YDamping": 0.5},
                         {"type": "CameraConfiner"}, {"type": "CameraConfinerLink"}, {"type": "CameraMove"},
                         # Off until a level's trigger switches it on (Level_1_4's arcade stretch).
                         {"type": "PixelateImageEffect", "enabled": False, "material": "materials/Pixelate",
                          "pixelDensity": 320}],
                  # The sky rides with the camera: it is the farthest layer and never ends.
                  children=[obj("Sky", position=[0, 0, 75], scale=[14, 9, 1], comps=[sprite("art/bg/stage1/sky", -40)])])
T["Director"] = obj("Director", comps=[{"type": "Play_Manager", "SpriteGlow_Mat": "materials/SpriteGlow",
                                        "SpriteOutline_Mat": "materials/SpriteOutline"}])


def rect(amin, amax, pivot, size, pos):
    return {"type": "RectTransform", "AnchorMin": amin, "AnchorMax": amax, "Pivot": pivot, "SizeDelta": size,
            "AnchoredPosition": pos}


def img(path, **kw):
    c = {"type": "Image", "Sprite": path, "PreserveAspect": True}
    c.update(kw)
    return c


def text(s, size=40, align="MiddleCenter", **kw):
    c = {"type": "Text", "Text": s, "FontSize": size, "Alignment": align, "RaycastTarget": False}
    c.update(kw)
    return c


def button(op, target="HUD", arg=None):
    ev = {"target": target, "op": op}
    if arg is not None:
        ev["arg"] = arg
    return {"type": "Button", "OnClick": [ev]}


CENTER = [0.5, 0.5]
FULL = ([0, 0], [1, 1])
CB = "HUD/ClearBox"
hud_children = [
    obj("Top", comps=[rect([0, 1], [1, 1], [0.5, 1], [0, 140], [0, 0]), {"type": "CanvasGroup"}], children=[
        obj("TimePanel", comps=[rect([0.5, 1], [0.5, 1], [0.5, 1], [340, 90], [0, -20]), img("art/hud/time_panel", RaycastTarget=False)]),
        obj("TimeText", comps=[rect([0.5, 1], [0.5, 1], [0.5, 1], [300, 80], [0, -25]), text("00:00:00", 44, Bold=True, Color="#3B2A33")]),
        obj("BestPanel", comps=[rect([1, 1], [1, 1], [1, 1], [340, 90], [-30, -20]), img("art/hud/best_panel", RaycastTarget=False)]),
        obj("BestText", comps=[rect([1, 1], [1, 1], [1, 1], [160, 64], [-50, -33]), text("??:??:??", 32, Color="#3B2A33")]),
        obj("LeafMark", comps=[rect([0, 1], [0, 1], [0, 1], [110, 110], [330, -10]), img("art/hud/goldleaf_empty", RaycastTarget=False),
                               anim("anim/hud/goldleaf")]),
        obj("Lives", comps=[rect([0, 1], [0, 1], [0, 1], [300, 90], [30, -20]),
                            {"type": "HP_Manager",
                             "HP_OnSprite_List": ["art/hud/life_idle_0", "art/hud/life_idle_1", "art/hud/life_idle_2"],
                             "HP_OffSprite_List": ["art/hud/life_off_0", "art/hud/life_off_1"]}],
            children=[obj("Life_%d" % i, comps=[rect([0, 0.5], [0, 0.5], [0, 0.5], [90, 90], [i * 95, 0]),
                                                img("art/hud/life_idle_0", RaycastTarget=False),
                                                {"type": "HP", "_HP": "HUD/Top/Lives"}]) for i in range(3)]),
        # The coins of this run, under the lives.
        # On the menu's coin plate (its own coin drawn at the left), so the count reads over
        # any sky, the night's too.
        obj("CoinPanel", comps=[rect([0, 1], [0, 1], [0, 1], [200, 54], [30, -116]),
                                img("art/menu/coin_panel", RaycastTarget=False)], children=[
            obj("Coin_Text", comps=[rect([0, 0.5], [0, 0.5], [0, 0.5], [120, 48], [68, 2]),
                                    text("0", 34, "MiddleLeft", Bold=True, Color="#3B2A33")]),
        ]),
        obj("Pause_Btn", comps=[rect([1, 1], [1, 1], [1, 1], [120, 120], [-390, -10]), img("art/hud/pause_button"),
                                button("Active_Menu", arg=True)]),
    ]),
    # Bottom left, over ground she has already passed: the ground ahead stays in view.
  obj("JumpBtn", active=False, comps=[rect([0, 0], [0, 0], [0, 0], [240, 240], [40, 40]), img("art/hud/jump_button"),
                                         {"type": "Button", "OnPress": [{"target": "HUD", "op": "Click_Jump"}],
                                          "PressedScale": 0.92}]),
    # "Ready..." while she stands at the start, "Go!" as she runs: dark words on the HUD's own
    # opaque panel, readable on any sky; under the windows, so a pause menu covers it.
    obj("StartCue", comps=[rect(CENTER, CENTER, CENTER, [620, 150], [0, 120]),
                           {"type": "StartCue", "_Text": "HUD/StartCue/Text", "_Panel": "HUD/StartCue/Panel"}],
        children=[obj("Panel", comps=[rect(*FULL, CENTER, [0, 0], [0, 0]),
                                      img("art/hud/cue_panel", PreserveAspect=False, RaycastTarget=False)]),
                  obj("Text", comps=[rect(*FULL, CENTER, [0, 0], [0, 0]),
                                     text("Ready...", 96, Bold=True, Color="#3B2A33")])]),
    # "TAP TO JUMP" over the jump button while she stands stopped (JumpHint): at the first
    # wall of a level, or whenever a player waits with the clock running.
    # Narrow enough to leave the girl (30 % across) clear at every screen shape.
    obj("JumpHint", comps=[rect([0, 0], [0, 0], [0, 0], [380, 100], [30, 300]),
                           {"type": "JumpHint", "_Hint": "HUD/JumpHint/Hint"}],
        children=[obj("Hint", comps=[rect(*FULL, [0.1, 0], [0, 0], [0, 0])], children=[
            obj("Panel", comps=[rect(*FULL, CENTER, [0, 0], [0, 0]),
                                img("art/hud/cue_panel", PreserveAspect=False, RaycastTarget=False)]),
            obj("Text", comps=[rect(*FULL, CENTER, [0, 0], [0, 0]),
                               text("TAP TO JUMP", 52, Bold=True, Color="#3B2A33")]),
            obj("Arrow", comps=[rect([0, 0], [0, 0], [0.5, 1], [70, 50], [130, 0]),
                                img("art/hud/hint_arrow", RaycastTarget=False)])])]),
    # A soft flash, a third as bright as white: it marks a hit without strobing the screen.
    obj("Blink", active=False, comps=[rect(*FULL, CENTER, [0, 0], [0, 0]), img("art/ui/white_flash", PreserveAspect=False,
                                                                            RaycastTarget=False, Color="#FFFFFF55")]),
    obj("GameOver", active=False, comps=[rect(*FULL, CENTER, [0, 0], [0, 0]), {"type": "CanvasGroup"}], children=[
        obj("Dim", comps=[rect(*FULL, CENTER, [0, 0], [0, 0]), img("art/ui/dim", PreserveAspect=False)]),
        obj("Window", comps=[rect(CENTER, CENTER, CENTER, [760, 520], [0, 40]), img("art/ui/gameover/window", RaycastTarget=False)]),
        obj("Retry_Btn", comps=[rect(CENTER, CENTER, CENTER, [220, 120], [-140, -170]), img("art/ui/buttons/retry"), button("Click_Re")]),
        obj("Main_Btn", comps=[rect(CENTER, CENTER, CENTER, [220, 120], [140, -170]), img("art/ui/buttons/home"), button("Click_Main")]),
    ]),
    # The clear window: a dim over the level and the OK button, under the sliding panel
    # (ClearBox) that holds everything the reveal shows, on the places its art draws for them:
    # the time in the bar, the medals in their three slots (bronze, silver, gold from the left)
    # with their times under them, the leaf in the corner slot, NEW! at the end of the bar.
    obj("ClearWindow", active=False,
        comps=[rect(*FULL, CENTER, [0, 0], [0, 0]),
               {"type": "StageInfo", "GoldLeaf_BG": CB + "/GoldLeaf_BG", "GoldLeaf": CB + "/GoldLeaf",
                "Clear_Gold": CB + "/Clear_Gold", "Clear_Silver": CB + "/Clear_Silver",
                "Clear_Bronze": CB + "/Clear_Bronze", "ClearTime_Text": CB + "/ClearTime_Text",
                "ClearTime_Gold": CB + "/ClearTime_Gold", "ClearTime_Silver": CB + "/ClearTime_Silver",
                "ClearTime_Bronze": CB + "/ClearTime_Bronze"}],
        children=[
            obj("Dim", comps=[rect(*FULL, CENTER, [400, 400], [0, 0]), img("art/ui/dim", PreserveAspect=False)]),
            obj("Clear_Btn", active=False, comps=[rect(CENTER, CENTER, CENTER, [240, 120], [0, -330]), img("art/ui/buttons/ok"),
                                                   button("Click_Clear")]),
            obj("ClearCoin_Set", active=False, comps=[rect(CENTER, CENTER, CENTER, [220, 80], [-290, -330]),
                                                       img("art/menu/coin_panel", PreserveAspect=False, RaycastTarget=False)], children=[
                obj("Icon", comps=[rect([0, 0.5], [0, 0.5], [0, 0.5], [64, 64], [8, 0]), img("art/menu/icons/coin", RaycastTarget=False)]),
                obj("Count", comps=[rect([0, 0.5], [0, 0.5], [0, 0.5], [130, 64], [84, 0]),
                                    text("0", 44, "MiddleLeft", Bold=True, Color="#3B2A33")]),
            ]),
        ]),
    obj("ClearBox", comps=[rect(CENTER, CENTER, CENTER, [900, 640], [0, 1000]), img("art/ui/clear/window", RaycastTarget=False)],
        children=[
            obj("GoldLeaf_BG", comps=[rect(CENTER, CENTER, CENTER, [96, 96], [332, 196]), img("art/ui/clear/leaf_slot", RaycastTarget=False)]),
            obj("GoldLeaf", active=False, comps=[rect(CENTER, CENTER, CENTER, [96, 96], [332, 196]), img("art/ui/clear/leaf", RaycastTarget=False)]),
            obj("Clear_Bronze", active=False, comps=[rect(CENTER, CENTER, CENTER, [124, 124], [-205, 78]), img("art/ui/clear/mark_bronze", RaycastTarget=False)]),
            obj("Clear_Silver", active=False, comps=[rect(CENTER, CENTER, CENTER, [124, 124], [0, 78]), img("art/ui/clear/mark_silver", RaycastTarget=False)]),
            obj("Clear_Gold", active=False, comps=[rect(CENTER, CENTER, CENTER, [124, 124], [205, 78]), img("art/ui/clear/mark_gold", RaycastTarget=False)]),
            obj("ClearTime_Bronze", comps=[rect(CENTER, CENTER, CENTER, [170, 40], [-205, -26]), text("", 30, Color="#7A5A44")]),
            obj("ClearTime_Silver", comps=[rect(CENTER, CENTER, CENTER, [170, 40], [0, -26]), text("", 30, Color="#7A5A44")]),
            obj("ClearTime_Gold", comps=[rect(CENTER, CENTER, CENTER, [170, 40], [205, -26]), text("", 30, Color="#7A5A44")]),
            obj("ClearTime_Text", comps=[rect(CENTER, CENTER, CENTER, [420, 80], [10, -115]), text("", 60, Bold=True, Color="#3B2A33")]),
            obj("New_TEXT", active=False, comps=[rect(CENTER, CENTER, CENTER, [150, 84], [345, -110]), img("art/ui/clear/new_record", RaycastTarget=False)]),
        ]),
    # The pause menu: a dim over the level, and the window hanging from the top edge, whose
    # slide of -700 brings it to the middle of the screen.
    obj("Menu_Dim", active=False, comps=[rect(*FULL, CENTER, [0, 0], [0, 0]), img("art/ui/dim", PreserveAspect=False)]),
    obj("Menu", active=False, comps=[rect([0.5, 1], [0.5, 1], [0.5, 0], [760, 520], [0, 0]), img("art/ui/pause/window")], children=[
        obj("Resume_Btn", comps=[rect(CENTER, CENTER, CENTER, [190, 104], [-200, -60]), img("art/ui/buttons/resume"), button("Active_Menu", arg=False)]),
        obj("Retry_Btn", comps=[rect(CENTER, CENTER, CENTER, [190, 104], [0, -60]), img("art/ui/buttons/retry"), button("Click_Re")]),
        obj("Main_Btn", comps=[rect(CENTER, CENTER, CENTER, [190, 104], [200, -60]), img("art/ui/buttons/home"), button("Click_Main")]),
    ]),
    obj("Warning", active=False, comps=[rect(*FULL, CENTER, [0, 0], [0, 0])], children=[
        obj("Warning_Box", active=False, comps=[rect(CENTER, CENTER, CENTER, [800, 240], [0, 0]), img("art/ui/boss/warning_box", RaycastTarget=False)]),
        obj("Boss_Box", active=False, comps=[rect(CENTER, CENTER, CENTER, [800, 240], [0, 0]), img("art/ui/boss/boss_box", RaycastTarget=False)]),
    ]),
]
T["HUD"] = obj("HUD", comps=[
    {"type": "Canvas", "SortOrder": 10},
    {"type": "PlayUI_Manager", "Jump_Btn": "HUD/JumpBtn", "Blink_Screen": "HUD/Blink", "Time_Text": "HUD/Top/TimeText",
     "TimeBest_Text": "HUD/Top/BestText", "GoldLeaf": "HUD/Top/LeafMark", "GameOver_Window": "HUD/GameOver",
     "Clear_Window": "HUD/ClearWindow", "Clear_Box": "HUD/ClearBox", "Menu_Window": "HUD/Menu",
     "Warning_Window": "HUD/Warning", "Top_Set": "HUD/Top", "Coin_Text": "HUD/Top/CoinPanel/Coin_Text",
     "ClearCoin_Text": "HUD/ClearWindow/ClearCoin_Set/Count"},
    {"type": "JumpKey"}], children=hud_children)

os.makedirs(OUT, exist_ok=True)
for name, t in T.items():
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(t, f, indent=1)
        f.write("\n")
print(len(T), "templates")
