"""Stage 2's level scenes (assets/scenes/Level_2_N.json): the same cast as stage 1's (director,
camera, bounds, backdrop, sky life, companion, girl, HUD) in the town at dusk, darker level by
level until 2_4 runs at night. A level's generator calls write_scene() after writing its map;
run from the repository root."""
import json

# Each level's light: the colour behind everything, the sky picture, its tint, and the tint of
# the far rooftops, the near scenery and the castle. 2_1 is the sunset of the stage's cover;
# each level after it is later in the evening.
LOOKS = {
    1: {"bg": "#8E5CA8", "sky_art": "art/bg/stage2/sky", "sky": [1, 1, 1, 1],
        "far": [1, 1, 1, 1], "near": [1, 1, 1, 1], "castle": [1, 1, 1, 1], "clouds": [1, 0.82, 0.8, 1]},
    2: {"bg": "#6E4C96", "sky_art": "art/bg/stage2/sky", "sky": [0.86, 0.78, 0.9, 1],
        "far": [0.86, 0.8, 0.92, 1], "near": [0.9, 0.84, 0.92, 1], "castle": [0.9, 0.84, 0.94, 1],
        "clouds": [0.84, 0.7, 0.8, 1]},
    3: {"bg": "#4A3E7E", "sky_art": "art/bg/stage2/sky", "sky": [0.62, 0.58, 0.8, 1],
        "far": [0.7, 0.68, 0.86, 1], "near": [0.78, 0.76, 0.9, 1], "castle": [0.74, 0.72, 0.9, 1],
        "clouds": [0.6, 0.58, 0.76, 1]},
    4: {"bg": "#262C58", "sky_art": "art/bg/stage2/sky", "sky": [0.36, 0.4, 0.66, 1],
        "far": [0.5, 0.54, 0.78, 1], "near": [0.62, 0.66, 0.86, 1], "castle": [0.56, 0.58, 0.82, 1],
        "clouds": [0.42, 0.46, 0.66, 1]},
}


def _sky_life(level, look):
    """What lives in the sky of this level, behind the play."""
    tint = look["clouds"]
    return [{"template": "Level/Clouds", "name": "Clouds",
             "override": {"CloudSystem": {"_Player": "Girl"},
                          "Big:SpriteRenderer": {"Color": tint}, "C0:SpriteRenderer": {"Color": tint},
                          "C1:SpriteRenderer": {"Color": tint}, "C2:SpriteRenderer": {"Color": tint}}}]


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
         "components": [{"type": "CameraFocus", "_Target": "Girl", "Rise": 6.3}]},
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
                      "Castle:SpriteRenderer": {"Color": look["castle"]}}},
    ]
    objects += _sky_life(level, look)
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
