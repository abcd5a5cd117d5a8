"""A screen's layout in one shape as the game loads it (src/screen/layout.h), for the scripts
that find elements on the screen: a structure file as it is, a shape's geometry file laid over
the structure it names (the canvas, board and banner it gives, and per element its rect, corner
radius and font size), read left to right or, with LAYOUT_RIGHT_TO_LEFT=1 in the environment (a
script that has switched the game to the Arabic interface), with its rows mirrored as the game
mirrors them (ElementTree::set_right_to_left)."""
import json
import os


def load(path):
    doc = _load(path)
    if os.environ.get("LAYOUT_RIGHT_TO_LEFT") == "1":
        mirror(doc["root"])
    return doc


def mirror(e):
    """Swaps each row (children marked with one "mirror" name) within the span it covers, in
    place; a lone member, or a row inside an element with a label, turns about the parent's
    middle. Rects are relative to the parent, so descendants move with their element."""
    children = e.get("children", [])
    rows = {}
    for c in children:
        if c.get("mirror"):
            rows.setdefault(c["mirror"], []).append(c)
    for members in rows.values():
        if len(members) == 1 or "label" in e:
            left, right = 0, (e.get("rect") or [0, 0, 0, 0])[2]
        else:
            left = min(c["rect"][0] for c in members)
            right = max(c["rect"][0] + c["rect"][2] for c in members)
        for c in members:
            r = list(c["rect"])
            r[0] = left + right - r[2] - r[0]
            c["rect"] = r
    for c in children:
        mirror(c)


def _load(path):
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
