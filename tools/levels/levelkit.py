"""What the level generators share: Tiled custom properties and the template JSON pieces."""
import json


def prop(name, value):
    """A Tiled custom property of the value's own type; {"object": id} refers to a map object,
    and lists and other dicts travel as JSON text."""
    if isinstance(value, bool):
        t = "bool"
    elif isinstance(value, int):
        t = "int"
    elif isinstance(value, float):
        t = "float"
    elif isinstance(value, dict) and "object" in value:
        return {"name": name, "type": "object", "value": value["object"]}
    elif isinstance(value, (list, dict)):
        return {"name": name, "type": "string", "value": json.dumps(value)}
    else:
        t = "string"
    return {"name": name, "type": t, "value": value}


def obj(name, comps=(), children=(), **extra):
    """A template or scene object: its name, extra fields, components and children."""
    o = {"name": name}
    o.update(extra)
    if comps:
        o["components"] = list(comps)
    if children:
        o["children"] = list(children)
    return o


def sprite(path, order=0, **kw):
    c = {"type": "SpriteRenderer", "Sprite": path, "SortingOrder": order}
    c.update(kw)
    return c


def tile_layer(layer_id, name, width, height, data, properties=None):
    """A Tiled tile layer of `data` (tile ids, 0 for none, row by row)."""
    layer = {"id": layer_id, "name": name, "type": "tilelayer", "x": 0, "y": 0, "width": width, "height": height,
             "opacity": 1, "visible": True, "data": data}
    if properties is not None:
        layer["properties"] = properties
    return layer


def object_layer(layer_id, objects):
    return {"id": layer_id, "name": "Objects", "type": "objectgroup", "draworder": "topdown", "x": 0, "y": 0,
            "opacity": 1, "visible": True, "objects": objects}


def map_doc(width, height, tile, tiles, layers, next_object_id, props, stage="stage1"):
    """A Tiled JSON map: one tileset of a stage's tile pictures (`tiles`, ids from 1 in that
    order), `tile` pixels a tile, the layers given and the map's custom properties."""
    return {
        "type": "map", "version": "1.8", "tiledversion": "1.8.2", "orientation": "orthogonal",
        "renderorder": "right-down", "infinite": False, "width": width, "height": height,
        "tilewidth": tile, "tileheight": tile, "nextlayerid": len(layers) + 1, "nextobjectid": next_object_id,
        "properties": [prop(k, v) for k, v in props.items()],
        "tilesets": [{
            "firstgid": 1, "name": stage + "_ground", "tilewidth": tile, "tileheight": tile,
            "tilecount": len(tiles), "columns": 0, "margin": 0, "spacing": 0,
            "grid": {"orientation": "orthogonal", "width": 1, "height": 1},
            "tiles": [{"id": i, "image": "../art/tiles/%s/%s.svg" % (stage, t), "imagewidth": tile, "imageheight": tile}
                      for i, t in enumerate(tiles)]}],
        "layers": layers,
    }


def place(m, kind, x, y, name="", props=None, w=0, h=0, visible=True, tile=100, height=16):
    """Adds a Tiled object to map `m` (its `objects` and `next_id`) at x, y in world units, y up,
    on a map `height` tiles tall: a point, or an area of w x h centred there. Returns it."""
    o = {"id": m.next_id, "name": name, "type": kind, "rotation": 0, "visible": visible,
         "x": (x - w / 2) * tile, "y": (height - y - h / 2) * tile, "width": w * tile, "height": h * tile}
    if not w:
        o["point"] = True
    if props:
        o["properties"] = [prop(k, v) for k, v in props.items()]
    m.next_id += 1
    m.objects.append(o)
    return o

