"""Stage 2's level scenes (assets/scenes/Level_2_N.json): the same cast as stage 1's (director,
camera, bounds, backdrop, sky life, companion, girl, HUD) in the town at dusk, darker level by
level until 2_4 runs at night. A level's generator calls write_scene() after writing its map;
run from the repository root."""
import json

# Each level's light, later in the evening level by level: the colour behind everything,
# the sky picture and its tint, the tint of the ground (the map's tiles), of the far rooftops,
# the near houses, the castle and the clouds, and what lives in the air. 2_1 is the sunset
# of the stage's cover; 2_4 runs under the moon.
DUSK, NIGHT = "art/bg/stage2/sky", "art/bg/stage2/sky_night"
LOOKS = {
    1: {"bg": "#8E5CA8", "sky_art": DUSK, "sky": [1, 1, 1, 1], "ground": [1, 0.96, 0.94, 1],
        "far": [1, 1, 1, 1], "near": [1, 1, 1, 1], "castle": [1, 1, 1, 1], "clouds": [1, 0.84, 0.8, 1],
        "air": ["Leaves"]},
    2: {"bg": "#6E4C96", "sky_art": DUSK, "sky": [0.8, 0.72, 0.88, 1], "ground": [0.9, 0.84, 0.9, 1],
        "far": [0.84, 0.78, 0.92, 1], "near": [0.88, 0.82, 0.92, 1], "castle": [0.86, 0.8, 0.94, 1],
        "clouds": [0.8, 0.66, 0.78, 1], "air": ["Leaves", "Fireflies"]},
    3: {"bg": "#3A3470", "sky_art": NIGHT, "sky": [0.9, 0.86, 1, 1], "ground": [0.8, 0.76, 0.9, 1],
        "far": [0.7, 0.66, 0.88, 1], "near": [0.78, 0.74, 0.9, 1], "castle": [0.72, 0.7, 0.9, 1],
        "clouds": [0.56, 0.54, 0.74, 1], "air": ["Mist", "Fireflies"]},
    4: {"bg": "#1E2250", "sky_art": NIGHT, "sky": [1, 1, 1, 1], "ground": [0.68, 0.68, 0.88, 1],
        "far": [0.54, 0.56, 0.8, 1], "near": [0.66, 0.68, 0.88, 1], "castle": [0.6, 0.6, 0.86, 1],
        "clouds": [0.4, 0.44, 0.64, 1], "air": ["Mist", "Fireflies"], "stars": True},
}


def _light(name, targets, color):
    return {"name": name, "components": [{"type": "StageLight", "Targets": targets, "Color": color}]}


def _lights(look):
    """The hour's light on the scenery; the play keeps its own colours."""
    return {"name": "Stage_Light", "children": [
        _light("Light_Ground", ["Ground", "Pits"], look["ground"]),
        _light("Light_Far", ["Backdrop/Far"], look["far"]),
        _light("Light_Near", ["Backdrop/Near"], look["near"]),
        _light("Light_Castle", ["Backdrop/Castle"], look["castle"]),
        _light("Light_Clouds", ["Clouds"], look["clouds"]),
    ]}


def _sky_life(look):
    """The clouds, and what lives in the air of this level, behind the play."""
    objects = [{"template": "Level/Clouds", "name": "Clouds", "override": {"CloudSystem": {"_Player": "Girl"}}}]
    for kind in look["air"]:
        override = {"AmbientMotes": {"_Follow": "Camera"}}
        if kind in ("Fireflies", "Mist"):
            override["BG_FollowGround"] = {"_Focus": "Camera_Focus"}
        objects.append({"template": "Level/" + kind, "name": kind, "override": override})
    return objects


def scene_doc(level, width, extra=()):
    """The scene document of Level_2_<level> for a map `width` columns wide."""
    if level not in LOOKS:
        raise ValueError("stage 2 has levels 1 to 4, not %r" % (level,))
    if width <= 0:
        raise ValueError("a map is at least one column wide, not %r" % (width,))
    look = LOOKS[level]
    objects = [
        {"template": "Level/Director", "name": "Director",
         "override": {"Play_Manager": {"_Player": "Girl", "_UI": "HUD", "_VirtualCamera": "Camera"}}},
        # The camera looks at Camera_Focus: her x, the height of the ground she last stood on.
        {"name": "Camera_Focus", "position": [4, 5.08, 0],
         "components": [{"type": "CameraFocus", "_Target": "Girl", "Rise": 5.3}]},
        {"template": "Level/Camera", "name": "Camera", "position": [8, 7, -15],
         "override": {"FollowCamera": {"Follow": "Camera_Focus"}, "Camera": {"Background": look["bg"]},
                      "Sky:SpriteRenderer": {"Sprite": look["sky_art"], "Color": look["sky"]}}},
        # What the camera may show: from the ground's bottom (y 0) up, from the map's left edge
        # to its right. The outline's collider takes no part in play.
        {"name": "Camera_Bounds", "components": [
            {"type": "PolygonCollider2D", "enabled": False, "IsTrigger": True,
             "Points": [[0, 0], [width, 0], [width, 40], [0, 40]]},
            {"type": "CameraConfinerBG"}]},
        {"template": "Level/Backdrop_Stage2", "name": "Backdrop",
         "override": {"Far:BG_Creator": {"BG_Length": 3 + width // 30}, "Near:BG_Creator": {"BG_Length": 4 + width // 11},
                      "Near:BG_FollowGround": {"_Focus": "Camera_Focus"}}},
    ]
    if look.get("stars"):
        # Stars ride with the camera just in front of the sky picture.
        objects[2]["children"] = [{"template": "Level/Stars", "name": "Stars", "position": [0, 0, 74]}]
    objects += _sky_life(look)
    objects.append(_lights(look))
    objects += [
        # The companion runs alongside her: CompanionTrail sets its pace and its jumps.
        {"template": "Level/Companion", "name": "Companion", "position": [1.5, 4.6, 0],
         "override": {"CompanionTrail": {"_Target": "Girl"}}},
        # Her feel is stage 1's: a second jump that clearly takes her higher (docs/levels.md).
        {"template": "Level/Girl", "name": "Girl", "position": [4, 5.1, 0],
         "override": {"PlayerControl": {"jump2nd_Force": 600}}},
        {"template": "Level/HUD", "name": "HUD"},
    ]
    objects += list(extra)
    return {"comment": "Stage 2, level %d: its layout is assets/maps/Level_2_%d.json (Tiled)" % (level, level),
            "settings": {"map": "maps/Level_2_%d" % level, "gravity": [0, -9.81]},
            "objects": objects}


def write_scene(level, width, extra=()):
    """Writes assets/scenes/Level_2_<level>.json for the map maps/Level_2_<level> (`width`
    columns), with `extra` scene objects (the level's own overlays) after the common cast."""
    doc = scene_doc(level, width, extra)
    path = "assets/scenes/Level_2_%d.json" % level
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    return path
