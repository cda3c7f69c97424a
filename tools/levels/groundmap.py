"""A ground map for the run levels: solid cells row by row (row 0 at the top, as Tiled counts),
the objects placed on it, and how it is written as a Tiled map with its tile and pit layers.
Each stage draws the same tile names from its own folder (assets/art/tiles/<stage>/)."""
import json
from levelkit import map_doc, object_layer, place, prop, tile_layer

TILE = 100          # px per tile: one world unit, as the art is drawn (100 art px = 1 unit)
H = 16              # rows; the ground's top sits on row 12 (world y 4)
BASE = 12
TILES = ["ground_top", "ground_top_left", "ground_top_right", "ground_mid", "ground_mid_left", "ground_mid_right",
         "pit_wall"]


class GroundMap:
    def __init__(self, width, stage="stage1"):
        self.w = width
        self.stage = stage
        self.cells = [[0] * width for _ in range(H)]
        self.objects = []
        self.next_id = 1

    def ground(self, x0, x1, top=BASE):
        for x in range(max(0, x0), min(self.w, x1)):
            for r in range(top, H):
                self.cells[r][x] = 1

    def obj(self, kind, x, y, name="", props=None, w=0, h=0, visible=True):
        """x, y in world units (y up); an area is centred there."""
        return place(self, kind, x, y, name, props, w, h, visible, TILE, H)

    def dig(self, x0, x1, top):
        """Lowers the ground of columns x0..x1-1 to `top` (a trench with a floor)."""
        for x in range(x0, x1):
            for r in range(H):
                self.cells[r][x] = 1 if r >= top else 0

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
                if self.cells[r][x] == 2:
                    data.append(0)
                    continue
                name = row + ("_left" if not left else "_right" if not right else "")
                data.append(TILES.index(name) + 1)
        return data

    def pit_data(self):
        """The back wall of every pit: dark soil from the lower neighbour's top down to
        the view's bottom, so a gap reads as a hole in the ground, not a hole in the world."""
        data = [0] * (H * self.w)
        pit = TILES.index("pit_wall") + 1
        for x in range(self.w):
            if self.top(x) is not None:
                continue
            tops = [self.top(n) for n in (x - 1, x + 1, x - 2, x + 2, x - 3, x + 3, x - 4, x + 4, x - 5, x + 5, x - 6, x + 6, x - 7, x + 7)
                    if 0 <= n < self.w and self.top(n) is not None]
            if not tops:
                continue
            row0 = H - min(tops)
            for r in range(row0, H):
                data[r * self.w + x] = pit
        return data

    def write(self, path, props):
        doc = map_doc(self.w, H, TILE, TILES, [
            tile_layer(3, "Pits", self.w, H, self.pit_data(), [prop("collide", False), prop("SortingOrder", -2)]),
            tile_layer(1, "Ground", self.w, H, self.tile_data()),
            object_layer(2, self.objects),
        ], self.next_id, props, stage=self.stage)
        with open(path, "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")


def coin_arc(m, x0, x1, y0, rise):
    n = max(2, int(x1 - x0))
    for i in range(n + 1):
        t = i / n
        m.obj("Level/Coin", x0 + (x1 - x0) * t, y0 + 4 * rise * t * (1 - t))


def goal_stretch(m, x, top, length, wide_at=0.3, shake=True):
    """The end of a run level from column x: flat ground running well past the tree (after a
    clear she runs on for three seconds), the tree, the companion's cheer, the camera widening
    at `wide_at` of the run and settling back near the goal, a warning shake before the
    widest stretch, and the fall zone under the whole map. Returns the ground's y there."""
    m.ground(x, x + 70, top)
    gy = H - top
    m.obj("Level/GoalTree", x + 10, gy + 2.4, name="GoalTree")
    m.obj("Trigger", x + 6, gy + 3, w=1, h=6, name="Companion_Cheer",
          props={"message": "Jump", "receiver": "Companion", "arg": 1.0})
    m.obj("Level/Trigger_Camera", length * wide_at, 8, w=1, h=16, name="Camera_Wide",
          props={"Trigger_Camera.Camera_FoV": 50.0, "Trigger_Camera.Screen_X": 0.28})
    m.obj("Level/Trigger_Camera", x, 8, w=1, h=16, name="Camera_Goal",
          props={"Trigger_Camera.Camera_FoV": 45.6, "Trigger_Camera.Screen_X": 0.4})
    if shake:
        m.obj("Trigger", length * 0.6, 8, w=1, h=16, name="Shake",
              props={"message": "Shake_Camera", "receiver": "Director", "arg": 0.5})
    # A fall costs one heart and puts her back at the last checkpoint.
    m.obj("Trigger", m.w / 2, -4, w=m.w, h=2, name="Fall_Zone", props={"message": "Trigger_Fall", "receiver": "Girl"})
    return gy
