#!/usr/bin/env python3
"""Writes the world templates from compact course descriptions.

For each world: "Worlds/<World Name>.json" (a WorldManagerS with one StageS and CheckPointS per stage and
the static course), "Baked World/<World Name> Baked.json" (scenery) and, per stage,
"Stage Dynamic/<Stage Name> Dynamic.json" (the stage's moving and interactive parts).

A stage is a list of segments laid along +z from where the previous one ended:
  ("run", length)            flat road
  ("ramp", length, degrees)  a straight climb (negative degrees: a descent)
  ("gap", length, drop)      nothing to ride on for `length` metres; the road goes on `drop` metres lower
  ("wall", height)           a block across the road to jump over (1 m deep)
Run it again after editing; the files are rewritten whole.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
WIDTH = 12.0
GROUND = 8  # physics layer of everything ridden on

WORLDS = [
    {
        "id": "neon_city", "name": "Neon City", "stage_prefix": "neon_city_", "next": "Datas/Worlds/canyon_run",
        "stage_names": ["Neon City 1", "Neon City 2", "Neon City 3", "Neon City 4", "Neon City 5", "Neon City 6"],
        "edge": "#00E5FFFF",
        "stages": [
            [("run", 40), ("ramp", 16, 12), ("run", 14), ("gap", 4, 0), ("run", 20)],
            [("run", 24), ("wall", 1.2), ("run", 18), ("ramp", 18, 18), ("run", 12), ("gap", 5, 2), ("run", 20)],
            [("run", 18), ("gap", 6, 0), ("run", 14), ("wall", 1.6), ("run", 16), ("ramp", 20, -14), ("run", 20)],
            [("run", 16), ("ramp", 14, 20), ("gap", 7, 1), ("run", 12), ("wall", 1.8), ("run", 12), ("gap", 6, 0),
             ("run", 18)],
            [("run", 14), ("gap", 7, -1), ("run", 10), ("ramp", 16, 22), ("run", 8), ("gap", 8, 3), ("run", 14),
             ("wall", 2.0), ("run", 18)],
            [("run", 12), ("wall", 1.6), ("run", 10), ("gap", 8, 0), ("ramp", 18, 24), ("run", 8), ("gap", 9, 4),
             ("run", 10), ("wall", 2.2), ("run", 20)],
        ],
    },
    {
        "id": "canyon_run", "name": "Canyon Run", "stage_prefix": "canyon_run_",
        "stage_names": ["Canyon Run 1", "Canyon Run 2", "Canyon Run 3", "Canyon Run 4", "Canyon Run 5", "Canyon Run 6"],
        "edge": "#FFB03AFF",
        "stages": [
            [("run", 36), ("ramp", 18, -10), ("run", 16), ("gap", 5, 0), ("run", 22)],
            [("run", 20), ("ramp", 16, 16), ("run", 10), ("gap", 6, 1), ("run", 14), ("wall", 1.4), ("run", 18)],
            [("run", 16), ("gap", 7, 0), ("run", 12), ("ramp", 20, -16), ("run", 10), ("wall", 1.8), ("run", 18)],
            [("run", 14), ("ramp", 16, 22), ("gap", 8, 2), ("run", 10), ("gap", 7, 0), ("run", 16)],
            [("run", 12), ("wall", 2.0), ("run", 10), ("gap", 8, -1), ("ramp", 18, 24), ("gap", 9, 3), ("run", 16)],
            [("run", 12), ("gap", 8, 0), ("run", 8), ("wall", 2.2), ("run", 8), ("ramp", 20, 26), ("gap", 10, 4),
             ("run", 10), ("gap", 8, 0), ("run", 20)],
        ],
    },
]


def r(v):
    return round(v, 3)


def slab(name, material, edge, center, size, pitch=0.0):
    """A ridden box: collider on the object, its look as children (road and two glowing edges)."""
    sx, sy, sz = size
    o = {"name": name, "layer": GROUND, "position": [r(c) for c in center],
         "components": [{"type": "BoxCollider", "size": [sx, sy, sz]}],
         "children": [
             {"name": "Look", "scale": [sx, sy, sz], "components": [
                 {"type": "MeshFilter", "primitive": "Box"},
                 {"type": "MeshRenderer", "material": material, "isStatic": True}]},
             {"name": "Edge Left", "position": [r(-sx / 2 + 0.1), r(sy / 2 + 0.02), 0], "scale": [0.2, 0.06, sz],
              "components": [{"type": "MeshFilter", "primitive": "Box"},
                             {"type": "MeshRenderer", "material": "Materials/Glow", "color": edge,
                              "isStatic": True, "castShadows": False}]},
             {"name": "Edge Right", "position": [r(sx / 2 - 0.1), r(sy / 2 + 0.02), 0], "scale": [0.2, 0.06, sz],
              "components": [{"type": "MeshFilter", "primitive": "Box"},
                             {"type": "MeshRenderer", "material": "Materials/Glow", "color": edge,
                              "isStatic": True, "castShadows": False}]}]}
    if pitch:
        o["rotation"] = [r(-pitch), 0, 0]
    return o


def mark(name, colour):
    """A glowing bar across the road with two posts: one look of a checkpoint."""
    def box(n, pos, scale):
        return {"name": n, "position": pos, "scale": scale,
                "components": [{"type": "MeshFilter", "primitive": "Box"},
                               {"type": "MeshRenderer", "material": "Materials/Glow", "color": colour,
                                "castShadows": False}]}
    return {"name": name, "children": [box("Bar", [0, 0.01, 0], [WIDTH, 0.04, 0.6]),
                                       box("Post Left", [-WIDTH / 2 + 0.3, 1.5, 0], [0.3, 3, 0.3]),
                                       box("Post Right", [WIDTH / 2 - 0.3, 1.5, 0], [0.3, 3, 0.3]),
                                       box("Top", [0, 3, 0], [WIDTH - 0.3, 0.3, 0.3])]}


def gate(z, y, next_world, edge):
    """The gate at the end of a world: open to the next world, or closed and marked."""
    comps = [{"type": "BoxCollider", "isTrigger": True, "size": [WIDTH, 6, 1], "center": [0, 3, 0]},
             {"type": "StageGateS", "nameText": "Finish/Gate/Name", "lockObject": "Finish/Gate/Lock"}]
    if next_world:
        comps[1]["NextWorld"] = next_world
    return {"name": "Gate", "position": [0, r(y), r(z)], "components": comps, "children": [
        {"name": "Name", "position": [0, 7, 0], "components": [
            {"type": "TextLabel", "fontSize": 1.2, "color": edge, "billboard": False}]},
        {"name": "Frame", "position": [0, 6.2, 0], "scale": [WIDTH, 0.4, 0.6], "components": [
            {"type": "MeshFilter", "primitive": "Box"},
            {"type": "MeshRenderer", "material": "Materials/Glow", "color": edge}]},
        {"name": "Lock", "layer": GROUND, "position": [0, 3, 0],
         "components": [{"type": "BoxCollider", "size": [WIDTH, 6, 0.5]}],
         "children": [{"name": "Look", "scale": [WIDTH, 6, 0.5], "components": [
             {"type": "MeshFilter", "primitive": "Box"},
             {"type": "MeshRenderer", "material": "Materials/Course Wall"}]}]}]}


def build_stage(segments, z, y, edge):
    """Pieces of one stage starting at (z, y); returns them and where the road ends."""
    pieces = []
    for i, seg in enumerate(segments):
        kind = seg[0]
        name = f"{i:02d} {kind.capitalize()}"
        if kind == "run":
            length = seg[1]
            pieces.append(slab(name, "Materials/Course Ground", edge, (0, y - 0.5, z + length / 2), (WIDTH, 1, length)))
            z += length
        elif kind == "ramp":
            length, deg = seg[1], seg[2]
            a = math.radians(deg)
            # The top face runs from (z, y) to the far end; the box's centre sits half a metre below it.
            cz = z + length / 2 * math.cos(a) + 0.5 * math.sin(a)
            cy = y + length / 2 * math.sin(a) - 0.5 * math.cos(a)
            pieces.append(slab(name, "Materials/Course Ramp", edge, (0, cy, cz), (WIDTH, 1, length), deg))
            z += length * math.cos(a)
            y += length * math.sin(a)
        elif kind == "gap":
            z += seg[1]
            y -= seg[2]
        elif kind == "wall":
            h = seg[1]
            pieces.append(slab(name, "Materials/Course Wall", edge, (0, y + h / 2, z + 0.5), (WIDTH, h, 1)))
        else:
            raise ValueError(f"unknown segment {seg!r}")
    return pieces, z, y


def write(path, data):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def build_world(w):
    z, y = 0.0, 0.0
    children, stage_refs, checkpoint_refs = [], [], []
    for i, segments in enumerate(w["stages"]):
        sid = w["stage_prefix"] + str(i + 1)
        sname = f"Stage {i + 1}"
        base = f"{sname}/CheckPoint"
        start = {"name": "CheckPoint", "position": [0, r(y), r(z)],
                 "components": [{"type": "BoxCollider", "isTrigger": True, "size": [WIDTH, 4, 1],
                                 "center": [0, 2, 0.5]},
                                {"type": "CheckPointS", "Stage": "Datas/Stages/" + sid,
                                 "StartPoint": f"{base}/StartPoint", "main": f"{base}/Main",
                                 "unlockedGroup": f"{base}/Main/Unlocked", "lockedGroup": f"{base}/Main/Locked"}],
                 "children": [{"name": "StartPoint", "position": [0, 0.05, 1.5]},
                              {"name": "Main", "position": [0, 0, 0.5], "children": [
                                  mark("Unlocked", "#3CFF8CFF"), mark("Locked", "#FF4A5AFF")]}]}
        pieces, z, y = build_stage(segments, z, y, w["edge"])
        children.append({"name": sname,
                         "components": [{"type": "StageS", "Data": "Datas/Stages/" + sid,
                                         "CheckPoint": f"{sname}/CheckPoint"}],
                         "children": [start, {"name": "Course", "children": pieces}]})
        stage_refs.append(sname)
        checkpoint_refs.append(f"{sname}/CheckPoint")
        write(f"Stage Dynamic/{w['stage_names'][i]} Dynamic", {"name": w["stage_names"][i] + " Dynamic"})
    # A last stretch of road up to the gate.
    children.append({"name": "Finish", "children": [
        slab("Road", "Materials/Course Ground", w["edge"], (0, y - 0.5, z + 6), (WIDTH, 1, 12)),
        gate(z + 10, y, w.get("next"), w["edge"])]})
    world = {"name": w["name"],
             "components": [{"type": "WorldManagerS", "world": "Datas/Worlds/" + w["id"],
                             "stages": stage_refs, "checkPoints": checkpoint_refs}],
             "children": children}
    write("Worlds/" + w["name"], world)
    # Towers along both sides for the whole length of the world.
    towers = []
    for k in range(int(z // 24) + 2):
        for side in (-1, 1):
            h = 14 + (k * 7 % 11) * 2
            towers.append({"name": f"Tower {k} {'L' if side < 0 else 'R'}",
                           "position": [side * (WIDTH / 2 + 10 + (k % 3) * 4), r(h / 2 - 6), r(k * 24.0)],
                           "scale": [8, h, 8],
                           "components": [{"type": "MeshFilter", "primitive": "Box"},
                                          {"type": "MeshRenderer", "material": "Materials/Course Tower",
                                           "isStatic": True}]})
    write(f"Baked World/{w['name']} Baked", {"name": w["name"] + " Baked", "children": towers})


for world in WORLDS:
    build_world(world)
