#!/usr/bin/env python3
"""Writes the stage templates and their materials under assets/Resources.

Each location has three stages laid out along +Z from the Fighter's start:
a tiled floor, walls, and props in the location's colours. Run it again after
changing a look; the files it writes are ordinary templates and can be edited
by hand afterwards.
"""
import json
import os
import random

ROOT = os.path.join(os.path.dirname(__file__), "..", "Resources")

LOOKS = {
    "Classic": {"floor": ["#D9C7A3", "#CBB68F"], "wall": "#8D6E63", "prop": ["#E07B39", "#C0392B", "#5D9CEC"],
                "accent": "#F4D03F", "tree": "#4CAF50"},
    "City": {"floor": ["#7F8C8D", "#95A5A6"], "wall": "#546E7A", "prop": ["#F1C40F", "#E74C3C", "#3498DB"],
             "accent": "#ECF0F1", "tree": "#2E7D32"},
    "Beach": {"floor": ["#F7DFA5", "#EFD08A"], "wall": "#C8A165", "prop": ["#FF7043", "#29B6F6", "#FFCA28"],
              "accent": "#FFFFFF", "tree": "#43A047"},
    "Moon": {"floor": ["#9EA7B3", "#8B95A2"], "wall": "#5C6672", "prop": ["#B0BEC5", "#7E57C2", "#26C6DA"],
             "accent": "#E0E0E0", "tree": "#90A4AE"},
    "Volcano": {"floor": ["#4E3B36", "#5D4740"], "wall": "#3E2723", "prop": ["#FF7043", "#FFA000", "#8D6E63"],
                "accent": "#FF5722", "tree": "#6D4C41"},
}


def material(path, color, gloss=0.2):
    full = os.path.join(ROOT, "Materials", "Stages", path + ".mat")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump({"shader": "Standard", "properties": {"_Color": color, "_Glossiness": gloss}}, f, indent=1)
        f.write("\n")
    return "Materials/Stages/" + path


def obj(name, mesh, mat, pos, rot=(0, 0, 0), scale=(1, 1, 1), children=None):
    o = {"name": name,
         "transform": {"localPosition": [round(v, 3) for v in pos], "localRotation": [round(v, 2) for v in rot],
                       "localScale": [round(v, 3) for v in scale]},
         "components": [{"type": "MeshRenderer", "mesh": "Meshes/" + mesh, "materials": [mat]}]}
    if children:
        o["children"] = children
    return o


def group(name, children, pos=(0, 0, 0)):
    return {"name": name, "transform": {"localPosition": list(pos)}, "children": children}


def stage(location, number):
    look = LOOKS[location]
    rng = random.Random(f"{location}-{number}")
    mats = {
        "floorA": material(f"{location}FloorA", look["floor"][0]),
        "floorB": material(f"{location}FloorB", look["floor"][1]),
        "wall": material(f"{location}Wall", look["wall"], 0.1),
        "accent": material(f"{location}Accent", look["accent"], 0.5),
        "tree": material(f"{location}Tree", look["tree"], 0.1),
    }
    props = [material(f"{location}Prop{i}", c, 0.35) for i, c in enumerate(look["prop"])]

    # Floor: 6 × 20 tiles of 2 m, checkered, from z = -6 to z = 34.
    tiles = []
    for row in range(20):
        for col in range(6):
            mat = mats["floorA"] if (row + col) % 2 == 0 else mats["floorB"]
            tiles.append(obj(f"Tile_{row}_{col}", "RoundedBox", mat,
                             (-5 + col * 2, -0.25, -6 + row * 2 + 1), scale=(1.96, 0.5, 1.96)))

    walls = []
    for side in (-1, 1):
        for k in range(10):
            walls.append(obj(f"Wall_{'L' if side < 0 else 'R'}{k}", "RoundedBox", mats["wall"],
                             (side * 6.6, 0.6, -5 + k * 4), scale=(0.8, 1.2 + (k % 3) * 0.35, 3.8)))

    clutter = []
    for k in range(16):
        z = 4 + k * 1.8 + rng.uniform(-0.4, 0.4)
        x = rng.choice([-1, 1]) * rng.uniform(2.6, 4.6)
        kind = rng.random()
        mat = rng.choice(props)
        if kind < 0.4:
            size = rng.uniform(0.7, 1.1)
            clutter.append(obj(f"Crate_{k}", "RoundedBox", mat, (x, size / 2, z), (0, rng.uniform(0, 90), 0),
                               (size, size, size)))
        elif kind < 0.7:
            clutter.append(obj(f"Barrel_{k}", "Cylinder", mat, (x, 0.55, z), scale=(0.7, 0.55, 0.7)))
        else:
            clutter.append(obj(f"Post_{k}", "Cylinder", mats["accent"], (x, 1.0, z), scale=(0.25, 1.0, 0.25),
                               children=[obj("Top", "Sphere", mat, (0, 1.1, 0), scale=(1.6, 0.3, 1.6))]))

    scenery = []
    for k in range(12):
        side = -1 if k % 2 == 0 else 1
        z = -2 + k * 3.2
        x = side * rng.uniform(8.0, 11.0)
        h = rng.uniform(1.6, 3.0)
        scenery.append(obj(f"Tree_{k}", "Cone", mats["tree"], (x, h / 2, z), scale=(1.4, h, 1.4),
                           children=[obj("Trunk", "Cylinder", mats["wall"], (0, -0.55, 0), scale=(0.18, 0.1, 0.18))]))

    # A gate marks the end of the route.
    gate = group("Gate", [
        obj("PillarL", "RoundedBox", mats["accent"], (-3.5, 1.6, 0), scale=(0.6, 3.2, 0.6)),
        obj("PillarR", "RoundedBox", mats["accent"], (3.5, 1.6, 0), scale=(0.6, 3.2, 0.6)),
        obj("Beam", "RoundedBox", props[0], (0, 3.4, 0), scale=(7.8, 0.5, 0.7)),
    ], pos=(0, 0, 32))

    return {
        "name": f"{location}_{number}",
        "components": [{"type": "Stage"}],
        "children": [group("Floor", tiles), group("Walls", walls), group("Props", clutter),
                     group("Scenery", scenery), gate],
    }


def main():
    for location in LOOKS:
        for number in (1, 2, 3):
            doc = stage(location, number)
            path = os.path.join(ROOT, "Stages", f"{location}_{number}.prefab")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(f"// Stage {number} of the {location} pack (written by assets/tools/make_stages.py).\n")
                json.dump(doc, f, indent=1)
                f.write("\n")


if __name__ == "__main__":
    main()
