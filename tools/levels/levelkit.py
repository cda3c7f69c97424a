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
