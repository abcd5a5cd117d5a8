"""A screen's layout in one shape as the game loads it (src/screen/layout.h), for the scripts
that find elements on the screen: a structure file as it is, a shape's geometry file laid over
the structure it names (the canvas, board and banner it gives, and per element its rect, corner
radius and font size)."""
import json
import os


def load(path):
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    if "shape_of" not in doc:
        return doc
    with open(os.path.join(os.path.dirname(path), doc["shape_of"]), encoding="utf-8") as f:
        structure = json.load(f)
    for part in ("canvas", "board", "banner"):
        if part in doc:
            structure[part] = doc[part]
    by_name = {}

    def walk(e):
        by_name[e["name"]] = e
        for c in e.get("children", []):
            walk(c)

    walk(structure["root"])
    for name, place in doc.get("elements", {}).items():
        e = by_name[name]
        if "rect" in place:
            e["rect"] = place["rect"]
        if "radius" in place:
            e.setdefault("style", {})["radius"] = place["radius"]
        if "font_size" in place:
            e["label"]["size"] = place["font_size"]
    return structure
