#!/usr/bin/env python3
"""Writes the world templates, the stages' level objects and their prefabs from compact descriptions.

For each world: "Worlds/<World Name>.json" (a WorldManagerS with one StageS and CheckPointS per stage and
the static course), "Baked World/<World Name> Baked.json" (scenery) and, per stage,
"Stage Dynamic/<Stage Name> Dynamic.json" (the stage's moving and interactive parts, in the stage's own
frame: its origin is the stage's checkpoint). The prefabs the stages include ("Prefabs/Coin",
"Prefabs/Level/...", "Prefabs/Effects/...") are written too.

A stage is {"course": [segments], "objects": [objects]}. Segments are laid along +z from where the
previous one ended:
  ("run", length)             flat road
  ("ramp", length, degrees)   a straight climb (negative degrees: a descent)
  ("gap", length, drop)       nothing to ride on for `length` metres; the road goes on `drop` metres lower
  ("wall", height)            a block across the road to jump over (1 m deep)
  ("ice", length)             slippery road: the rider slides and rides faster
  ("lava", length)            a burning strip across the road: jump it
  ("glass", length)           a bridge of panes over nothing that shatter under the rider: keep moving
  ("spring_wall", height)     a wall too high to jump, with a spring across the road 6 m before it
  ("shuttle", gap, deck, gap, sweep[, arc])  a gap with a platform sliding sideways in its middle (arc:
                              along a Bezier curve dipping that many metres)
  ("ship", length)            a wide gap crossed by a ship that waits at the near edge
Every gap (and whatever has nothing beneath) gets a hole marker.

Objects name the segment they stand on by its index in the course, and a distance along it (metres):
  ("coins", seg, count[, x])           a line of coins (over a gap: along the jump's arc)
  ("laser", seg, at)                   a low laser bar across the whole road: jump it
  ("spikes", seg, at, x, width)        a spike strip on part of the road
  ("hidden_trap", seg, at, x)          a plate that springs spikes when ridden over
  ("lava_strip", seg, at, length, x, width)  burning floor on part of the road
  ("speed", seg, at[, x])              a speed pad
  ("snow", seg[, friction])            a snow flurry over the whole segment that slows the rider
  ("wind", seg, side, force)           a gust over the segment pushing toward "left", "right" or "ahead"
  ("bomb", seg, at[, force])           a spring bomb on the racing line
  ("sweeper", seg, at, width[, time, curve])  a laser block sliding across the road (curve: its path is
                              a Bezier arc bulging that many metres ahead)
  ("plates", seg, at)                  three chained plates; each lit plate switches off the laser ahead
  ("decoy", seg)                       a false floor over a gap that crumbles when ridden onto
  ("dead_pit", seg)                    an acid floor at the bottom of a gap: no revive
  ("crates", seg, at, x, delay)        crates held over the road, dropped `delay` s after the world loads
  ("booster", seg, at, id, x)          a gift point holding a booster
  ("skin", seg, at, id, x)             a gift point holding a skin
  ("restart", seg, at, side)           a restart pad on a ledge beside the road ("left"/"right")
  ("ad_button", seg, at, side)         a rewarded-ad button on a ledge beside the road
  ("spiral", seg, at, side)            a spiral sculpture beside the road
  ("no_popups", seg)                   no booster popups while the rider is over the segment

Each stage's dynamic part also carries the computer riders' route, planned from the same description:
a navigation surface over the stage's road, links over every gap, wall, lava segment and laser, carved
holes over the hazards on part of the road, point groups along the course (now and then two
alternative lines that rejoin) and the places where a rider may throw its run away. The routes are
checked before anything is written: a broken one stops the tool with a line naming the stage and the
object.

Run it again after editing; the files are rewritten whole. `--check` writes nothing: it prints each
file that differs from what the tool would write and exits with 1 when there is one.
"""
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
WIDTH = 12.0
GROUND = 8  # physics layer of everything ridden on
BOT_PAD = 11  # physics layer of the bots' boost pads; the bots' bodies (layer 10) meet nothing else

WORLDS = [
    {
        "id": "neon_city", "name": "Neon City", "stage_prefix": "neon_city_", "next": "Datas/Worlds/canyon_run",
        "stage_names": ["Neon City 1", "Neon City 2", "Neon City 3", "Neon City 4", "Neon City 5", "Neon City 6"],
        "edge": "#00E5FFFF",
        "stages": [
            # Gentle: nothing on the centre line but coins; the side lanes hold a first look at hazards.
            {"course": [("run", 40), ("ramp", 16, 12), ("run", 14), ("gap", 4, 0), ("run", 20)],
             "objects": [("coins", 0, 6), ("coins", 1, 4), ("coins", 3, 4), ("coins", 4, 5),
                         ("spiral", 0, 8, "left"), ("restart", 0, 24, "right"), ("booster", 2, 7, "high_jump", 4),
                         ("spikes", 4, 10, -4.5, 2.5), ("ad_button", 4, 12, "right")]},
            {"course": [("run", 24), ("wall", 1.2), ("run", 18), ("ramp", 18, 18), ("run", 12), ("gap", 5, 2),
                        ("run", 20)],
             "objects": [("coins", 0, 5), ("coins", 2, 5), ("coins", 3, 5), ("coins", 5, 4), ("coins", 6, 5),
                         ("crates", 0, 10, 4.8, 4), ("hidden_trap", 2, 8, -4), ("lava_strip", 4, 2, 8, -4.75, 2.5),
                         ("lava_strip", 4, 2, 8, 4.75, 2.5), ("skin", 6, 12, "neon_ninja", 4)]},
            # From here on the centre line is no longer safe.
            {"course": [("run", 28), ("gap", 6, 0), ("run", 14), ("wall", 1.6), ("run", 16), ("ramp", 20, -14),
                        ("ice", 20)],
             "objects": [("laser", 0, 12), ("coins", 1, 4), ("coins", 2, 4), ("speed", 2, 3, -3.5),
                         ("sweeper", 4, 12, 2.4), ("coins", 5, 5), ("coins", 6, 6)]},
            {"course": [("run", 16), ("ramp", 14, 20), ("gap", 7, 1), ("run", 26), ("shuttle", 4, 8, 4, 2.5),
                        ("run", 12), ("glass", 12), ("run", 14)],
             "objects": [("speed", 0, 6), ("coins", 2, 4), ("plates", 3, 6), ("coins", 4, 5), ("coins", 6, 4),
                         ("coins", 7, 4), ("booster", 7, 8, "shield", -4)]},
            {"course": [("run", 14), ("gap", 6, -1), ("run", 16), ("spring_wall", 4.5), ("run", 18),
                        ("ramp", 16, 22), ("run", 8), ("gap", 8, 3), ("run", 14), ("lava", 4), ("run", 16)],
             "objects": [("dead_pit", 1), ("wind", 2, "left", 4), ("coins", 2, 4), ("snow", 4, -3), ("coins", 4, 5),
                         ("coins", 7, 5), ("hidden_trap", 8, 6, 4), ("coins", 10, 5)]},
            # Everything at once.
            {"course": [("run", 24), ("wall", 1.6), ("run", 14), ("ship", 22), ("run", 16), ("glass", 15),
                        ("run", 14), ("gap", 10, 0), ("run", 12), ("ice", 16), ("spring_wall", 5), ("run", 22)],
             "objects": [("laser", 0, 9), ("coins", 2, 4), ("no_popups", 3), ("sweeper", 4, 12, 2.4, 2.2, 4),
                         ("no_popups", 5), ("coins", 5, 5), ("bomb", 6, 11, 18), ("coins", 7, 5),
                         ("spikes", 9, 3, -4.5, 2.5), ("spikes", 9, 6, 4.5, 2.5), ("coins", 11, 5),
                         ("booster", 11, 14, "fly", 4)]},
        ],
    },
    {
        "id": "canyon_run", "name": "Canyon Run", "stage_prefix": "canyon_run_",
        "stage_names": ["Canyon Run 1", "Canyon Run 2", "Canyon Run 3", "Canyon Run 4", "Canyon Run 5", "Canyon Run 6"],
        "edge": "#FFB03AFF",
        "stages": [
            {"course": [("run", 36), ("ramp", 18, -10), ("run", 16), ("gap", 5, 0), ("run", 22)],
             "objects": [("coins", 0, 6), ("coins", 1, 4), ("coins", 3, 4), ("coins", 4, 5),
                         ("crates", 0, 20, -4.8, 3), ("booster", 2, 8, "double_jump", -4),
                         ("ad_button", 4, 10, "left"), ("spiral", 4, 16, "right")]},
            {"course": [("run", 20), ("ramp", 16, 16), ("run", 10), ("gap", 6, 1), ("run", 14), ("wall", 1.4),
                        ("run", 18)],
             "objects": [("coins", 0, 4), ("speed", 0, 8, 3.5), ("coins", 1, 4), ("coins", 3, 4), ("coins", 4, 4),
                         ("lava_strip", 6, 4, 8, -4.75, 2.5), ("skin", 6, 12, "desert_nomad", 4), ("coins", 6, 4)]},
            {"course": [("run", 16), ("shuttle", 4, 8, 4, 2.5, 1.2), ("run", 20), ("ramp", 20, -16), ("run", 10),
                        ("wall", 1.5), ("run", 18)],
             "objects": [("coins", 0, 4), ("coins", 2, 4), ("coins", 3, 5), ("laser", 2, 12), ("snow", 6, -3),
                         ("coins", 6, 5), ("hidden_trap", 6, 12, -4)]},
            {"course": [("run", 14), ("ramp", 16, 22), ("gap", 8, 2), ("ice", 10), ("gap", 7, 0), ("run", 16)],
             "objects": [("coins", 0, 4), ("coins", 1, 4), ("dead_pit", 2), ("coins", 3, 3), ("wind", 4, "ahead", 6),
                         ("decoy", 4), ("coins", 4, 4), ("coins", 5, 5), ("booster", 5, 10, "recoil", 4)]},
            {"course": [("run", 12), ("wall", 1.6), ("run", 24), ("gap", 7, -1), ("ramp", 18, 24), ("gap", 9, 3),
                        ("run", 16), ("glass", 12), ("run", 16)],
             "objects": [("coins", 0, 3), ("plates", 2, 6), ("coins", 3, 4), ("coins", 4, 4), ("coins", 5, 4),
                         ("speed", 6, 8), ("coins", 7, 4), ("sweeper", 8, 9, 2.4)]},
            {"course": [("run", 12), ("gap", 8, 0), ("run", 10), ("wall", 1.6), ("run", 10), ("ship", 24),
                        ("run", 16), ("lava", 5), ("run", 12), ("spring_wall", 5), ("run", 12), ("ramp", 20, 26),
                        ("gap", 10, 4), ("run", 10), ("gap", 8, 0), ("run", 20)],
             "objects": [("coins", 0, 4), ("coins", 1, 4), ("no_popups", 5), ("coins", 6, 3),
                         ("sweeper", 6, 11, 2.4, 1.8), ("hidden_trap", 8, 3, -2.5), ("coins", 11, 4),
                         ("dead_pit", 12), ("spikes", 13, 5, 3.5, 3), ("coins", 13, 3), ("laser", 15, 8),
                         ("coins", 15, 5)]},
        ],
    },
]

# Booster gift points wear their booster's colour.
BOOSTER_COLOURS = {"fly": "#5AB8FFFF", "high_jump": "#3CFF8CFF", "double_jump": "#FFE03AFF",
                   "recoil": "#FF8A3AFF", "shield": "#6FE3FFFF"}
RED = "#FF2A3AFF"
EFFECTS = {"burst": "Prefabs/Effects/Checkpoint Burst", "shards": "Prefabs/Effects/Glass Shards",
           "puff": "Prefabs/Effects/Crumble Puff", "blast": "Prefabs/Effects/Bomb Blast",
           "sparks": "Prefabs/Effects/Trap Sparks"}


def r(v):
    return round(v, 3)


def vec(v):
    return [r(c) for c in v]


def shape(name, primitive, pos, scale, material, color=None, rot=None, shadows=True, static=False):
    """A look only: a primitive drawn with a material, no collider."""
    renderer = {"type": "MeshRenderer", "material": material}
    if color:
        renderer["color"] = color
    if static:
        renderer["isStatic"] = True
    if not shadows:
        renderer["castShadows"] = False
    o = {"name": name, "position": vec(pos), "scale": vec(scale),
         "components": [{"type": "MeshFilter", "primitive": primitive}, renderer]}
    if rot:
        o["rotation"] = vec(rot)
    return o


def glow(name, primitive, pos, scale, color, rot=None):
    return shape(name, primitive, pos, scale, "Materials/Glow", color, rot, shadows=False)


def box_collider(size, center=(0, 0, 0), trigger=False):
    c = {"type": "BoxCollider", "size": vec(size)}
    if any(center):
        c["center"] = vec(center)
    if trigger:
        c["isTrigger"] = True
    return c


def slab(name, material, edge, center, size, pitch=0.0, static=True):
    """A ridden box: collider on the object, its look as children (road and two glowing edges)."""
    sx, sy, sz = size
    def look(n, pos, scale, mat, colour=None, shadows=True):
        renderer = {"type": "MeshRenderer", "material": mat}
        if colour:
            renderer["color"] = colour
        if static:
            renderer["isStatic"] = True
        if not shadows:
            renderer["castShadows"] = False
        o = {"name": n, "position": pos, "scale": scale,
             "components": [{"type": "MeshFilter", "primitive": "Box"}, renderer]}
        if not any(pos):
            del o["position"]
        return o
    o = {"name": name, "layer": GROUND, "position": [r(c) for c in center],
         "components": [{"type": "BoxCollider", "size": [sx, sy, sz]}],
         "children": [
             look("Look", [0, 0, 0], [sx, sy, sz], material),
             look("Edge Left", [r(-sx / 2 + 0.1), r(sy / 2 + 0.02), 0], [0.2, 0.06, sz], "Materials/Glow", edge,
                  False),
             look("Edge Right", [r(sx / 2 - 0.1), r(sy / 2 + 0.02), 0], [0.2, 0.06, sz], "Materials/Glow", edge,
                  False)]}
    if pitch:
        o["rotation"] = [r(-pitch), 0, 0]
    return o


def mark(name, colour):
    """A glowing bar across the road under an arch high enough for the follow camera: one look of a checkpoint."""
    def box(n, pos, scale):
        return {"name": n, "position": pos, "scale": scale,
                "components": [{"type": "MeshFilter", "primitive": "Box"},
                               {"type": "MeshRenderer", "material": "Materials/Glow", "color": colour,
                                "castShadows": False}]}
    return {"name": name, "children": [box("Bar", [0, 0.01, 0], [WIDTH, 0.04, 0.6]),
                                       box("Post Left", [-WIDTH / 2 + 0.3, 2.75, 0], [0.3, 5.5, 0.3]),
                                       box("Post Right", [WIDTH / 2 - 0.3, 2.75, 0], [0.3, 5.5, 0.3]),
                                       box("Top", [0, 5.5, 0], [WIDTH - 0.3, 0.3, 0.3])]}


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


# The bots' navigation: agents 0.4 m in radius on a mesh built from the ground colliders (layer 8).
AGENT_RADIUS = 0.4
LANES = (-3.0, 0.0, 3.0)
# Route points and link ends stay this far inside the road from every edge, so the built mesh holds them.
EDGE_MARGIN = 1.0
# Link ends lie this far before and after a break in the road.
LINK_INSET = 1.5
# Carved holes reach a little past the hazard's own footprint.
CARVE_PAD = 0.3
# Route points and link ends float this far above the road.
ROAD_LIFT = 0.05
# A crashing bot starts up to 2 m before its point, 1 m before the wall: this runs it into the wall.
CRASH_DISTANCE = 1.5


def nav_ignored():
    """Keeps an object's colliders out of the bots' mesh (moving decks, false floors, lava to jump)."""
    return {"type": "NavMeshModifier", "ignoreFromBuild": True}


class Crossing:
    """Where the road is broken for a bot (a gap, a wall, lava, a laser): links lead from `near` to `far`."""

    def __init__(self, name, near, far, bonus, suicides):
        self.name, self.near, self.far, self.bonus = name.replace("/", " "), near, far, bonus
        # (type, z, crash distance): where a bot may end its run before the break, on two lanes.
        self.suicides = suicides


class Carve:
    """A box (world frame, centre and size) bots ride around."""

    def __init__(self, name, centre, size):
        self.name, self.centre, self.size = name.replace("/", " "), tuple(centre), tuple(size)


# ---------------------------------------------------------------------------------------------------
# Where each segment lies


class Seg:
    """One segment of a stage: from (z0, y0) to (z1, y1), `length` metres along its surface."""

    def __init__(self, index, kind, z0, y0, z1, y1, length, pitch=0.0):
        self.index, self.kind = index, kind
        self.z0, self.y0, self.z1, self.y1 = z0, y0, z1, y1
        self.length, self.pitch = length, pitch

    def at(self, s, x=0.0, h=0.0):
        """The point `s` metres along the segment, `h` above its surface, on lane x."""
        a = math.radians(self.pitch)
        if self.kind in ("gap", "shuttle", "ship"):
            t = s / self.length if self.length else 0
            return (x, self.y0 + (self.y1 - self.y0) * t + h, self.z0 + s)
        return (x, self.y0 + s * math.sin(a) + h, self.z0 + s * math.cos(a))

    def tilt(self):
        return [r(-self.pitch), 0, 0] if self.pitch else None


def hole_marker(name, seg):
    """Reports a fall into the gap; the fall itself ends below."""
    low = min(seg.y0, seg.y1)
    return {"name": name, "position": vec((0, low - 3, (seg.z0 + seg.z1) / 2)),
            "components": [box_collider((WIDTH + 4, 3, max(seg.z1 - seg.z0, 1))), {"type": "HoleCheckS"}]}


def fix_trigger(o):
    o["components"][0]["isTrigger"] = True
    return o


class StageBuilder:
    """Lays out one stage: static pieces for the world template, interactive ones for its dynamic part."""

    def __init__(self, z, y, edge):
        self.z, self.y, self.edge = z, y, edge
        self.start = (z, y)
        self.pieces, self.dynamic, self.segs = [], [], []
        # What the route planner needs: where the road is broken, what to ride around, side ledges.
        self.crossings, self.carves, self.ledges = [], [], []

    def name(self, seg_index, what):
        return f"{seg_index:02d} {what} {len(self.dynamic):02d}"

    def add(self, obj):
        self.dynamic.append(obj)
        return obj

    # -- segments ---------------------------------------------------------------------------------

    def build(self, segments):
        for i, seg in enumerate(segments):
            kind = seg[0]
            handler = getattr(self, "seg_" + kind, None)
            if not handler:
                raise ValueError(f"unknown segment {seg!r}")
            handler(i, *seg[1:])

    def flat(self, i, kind, length):
        s = Seg(i, kind, self.z, self.y, self.z + length, self.y, length)
        self.segs.append(s)
        self.z += length
        return s

    def seg_run(self, i, length):
        self.pieces.append(slab(f"{i:02d} Run", "Materials/Course Ground", self.edge,
                                (0, self.y - 0.5, self.z + length / 2), (WIDTH, 1, length)))
        self.flat(i, "run", length)

    def seg_ramp(self, i, length, deg):
        a = math.radians(deg)
        # The top face runs from (z, y) to the far end; the box's centre sits half a metre below it.
        cz = self.z + length / 2 * math.cos(a) + 0.5 * math.sin(a)
        cy = self.y + length / 2 * math.sin(a) - 0.5 * math.cos(a)
        self.pieces.append(slab(f"{i:02d} Ramp", "Materials/Course Ramp", self.edge, (0, cy, cz), (WIDTH, 1, length),
                                deg))
        z1, y1 = self.z + length * math.cos(a), self.y + length * math.sin(a)
        self.segs.append(Seg(i, "ramp", self.z, self.y, z1, y1, length, deg))
        self.z, self.y = z1, y1

    def seg_gap(self, i, length, drop):
        s = Seg(i, "gap", self.z, self.y, self.z + length, self.y - drop, length)
        self.segs.append(s)
        self.z, self.y = s.z1, s.y1
        self.add(hole_marker(f"{i:02d} Hole", s))
        self.gap_crossing(s, "Gap")

    def gap_crossing(self, s, what):
        # Long jumps get a higher arc, so the rider clears the far edge with room to spare.
        self.crossings.append(Crossing(f"{s.index:02d} {what}", s.z0 - LINK_INSET, s.z1 + LINK_INSET,
                                       r(0.15 * (s.z1 - s.z0)), [("Fall", s.z0 - 0.8, 0.5)]))

    def seg_wall(self, i, height, run_up=2.0):
        self.pieces.append(slab(f"{i:02d} Wall", "Materials/Course Wall", self.edge,
                                (0, self.y + height / 2, self.z + 0.5), (WIDTH, height, 1)))
        self.segs.append(Seg(i, "wall", self.z, self.y, self.z, self.y, 0))
        # Centred on the wall, so the top of the arc is over it.
        self.crossings.append(Crossing(f"{i:02d} Wall", self.z - run_up, self.z + 1 + run_up, height,
                                       [("Crash", self.z - 1.0, CRASH_DISTANCE)]))

    def seg_ice(self, i, length):
        s = self.flat(i, "ice", length)
        o = slab(f"{i:02d} Ice", "Materials/Ice", "#E6FBFFFF", (0, s.y0 - 0.5, s.z0 + length / 2), (WIDTH, 1, length))
        o["components"].append({"type": "IceGround", "friction": 0.05, "inertiaForce": 1.5, "speed": 4})
        self.add(o)

    def seg_lava(self, i, length):
        s = self.flat(i, "lava", length)
        o = slab(f"{i:02d} Lava", "Materials/Hazard", RED, (0, s.y0 - 0.5, s.z0 + length / 2), (WIDTH, 1, length))
        # Bots jump it: the link is the only way across.
        o["components"] += [{"type": "TrapGroundS"}, nav_ignored()]
        self.add(o)
        self.crossings.append(Crossing(f"{i:02d} Lava", s.z0 - LINK_INSET, s.z1 + LINK_INSET, 0.3, []))

    def seg_glass(self, i, length, pane=3.0):
        s = self.flat(i, "glass", length)
        count = max(1, round(length / pane))
        pane = length / count
        bridge = {"name": f"{i:02d} Glass Bridge", "position": vec((0, s.y0, s.z0)), "children": []}
        for k in range(count):
            pane_name = f"Pane {k}"
            bridge["children"].append({
                "name": pane_name, "layer": GROUND, "position": vec((0, -0.15, pane * (k + 0.5))),
                "components": [box_collider((WIDTH, 0.3, pane - 0.06)),
                               {"type": "GlassS", "_renderer": f"{bridge['name']}/{pane_name}/Look",
                                "brokenGlass": EFFECTS["shards"], "breakSound": "Audio/glass_break"}],
                "children": [shape("Look", "Box", (0, 0, 0), (WIDTH, 0.3, pane - 0.06), "Materials/Glass",
                                   shadows=False),
                             glow("Frame", "Box", (0, 0.16, pane / 2 - 0.05), (WIDTH, 0.04, 0.08), "#BFF4FFFF")]})
        self.add(bridge)
        self.add(hole_marker(f"{i:02d} Hole", s))

    def seg_spring_wall(self, i, height):
        self.seg_wall(i, height, run_up=2.5)
        self.crossings[-1].name = f"{i:02d} Spring Wall"
        self.crossings[-1].bonus = r(height + 1.5)
        self.add(spring(f"{i:02d} Spring", (0, self.y, self.z - 6), 20, WIDTH - 0.4))

    def seg_shuttle(self, i, gap_in, deck, gap_out, sweep, arc=0.0):
        length = gap_in + deck + gap_out
        s = Seg(i, "shuttle", self.z, self.y, self.z + length, self.y, length)
        self.segs.append(s)
        o = shuttle(f"{i:02d} Shuttle", (0, self.y, self.z + gap_in + deck / 2), deck, sweep, arc)
        # The deck moves: bots jump from edge to edge instead.
        o["components"] = [nav_ignored()]
        self.add(o)
        self.gap_crossing(s, "Shuttle")
        # Waiting again with its guide for whoever rides up next.
        self.add({"name": f"{i:02d} Shuttle Reset", "position": vec((0, self.y + 1, self.z - 3)),
                  "components": [box_collider((WIDTH, 2, 1), trigger=True),
                                 {"type": "TransportReseterS",
                                  "transporter": f"{i:02d} Shuttle/Platform/Zone"}]})
        self.add(hole_marker(f"{i:02d} Hole", s))
        self.z += length

    def seg_ship(self, i, length):
        s = Seg(i, "ship", self.z, self.y, self.z + length, self.y, length)
        self.segs.append(s)
        o = ship(f"{i:02d} Ship", s)
        o["components"] = [nav_ignored()]
        self.add(o)
        self.gap_crossing(s, "Ship")
        self.add({"name": f"{i:02d} Ship Reset", "position": vec((0, self.y + 1, self.z - 4)),
                  "components": [box_collider((WIDTH, 2, 1), trigger=True),
                                 {"type": "TransportReseterS", "transporter": f"{i:02d} Ship/Vessel"}]})
        self.add(hole_marker(f"{i:02d} Hole", s))
        self.z += length

    # -- objects ----------------------------------------------------------------------------------

    def place(self, objects):
        for obj in objects:
            kind = obj[0]
            handler = getattr(self, "obj_" + kind, None)
            if not handler:
                raise ValueError(f"unknown object {obj!r}")
            seg = self.segs[obj[1]]
            handler(seg, *obj[2:])

    def obj_coins(self, seg, count, x=0.0):
        group = {"name": self.name(seg.index, "Coins"), "children": []}
        for k in range(count):
            t = (k + 0.5) / count
            if seg.kind in ("gap", "shuttle", "ship"):
                # Along the arc of a jump from edge to edge.
                p = seg.at(t * seg.length, x, 1.0 + 4 * 1.6 * t * (1 - t))
            else:
                p = seg.at(t * seg.length, x, 1.0)
            group["children"].append({"name": f"Coin {k}", "template": "Prefabs/Coin", "position": vec(p)})
        self.add(group)

    def obj_laser(self, seg, at):
        name = self.name(seg.index, "Laser")
        self.add(laser(name, seg.at(at), WIDTH, seg.tilt()))
        self.laser_crossing(name, seg.at(at))

    def laser_crossing(self, name, p):
        """Bots jump a laser as riders do: a strip under it is carved out and short links lead over it."""
        z = p[2]
        self.carves.append(Carve(name, (0, p[1], z), (WIDTH + 2, 2, 1.2)))
        self.crossings.append(Crossing(name, z - LINK_INSET, z + LINK_INSET, 0.5, [("Crash", z - 1.0, 1.2)]))

    def obj_spikes(self, seg, at, x, width):
        name = self.name(seg.index, "Spikes")
        self.add(spikes(name, seg.at(at, x), width, 2.0, seg.tilt()))
        self.carve(name, seg, at, x, width, 2.0)

    def carve(self, name, seg, at, x, width, length):
        """A hole in the bots' road over a hazard on part of it; high enough to cover a slope."""
        p = seg.at(at, x)
        a = math.radians(seg.pitch)
        size = (width + 2 * CARVE_PAD, 2 + length * abs(math.sin(a)), length * math.cos(a) + 2 * CARVE_PAD)
        self.carves.append(Carve(name, p, size))

    def obj_hidden_trap(self, seg, at, x):
        name = self.name(seg.index, "Hidden Trap")
        o = {"name": name, "position": vec(seg.at(at, x)),
             "components": [box_collider((2.4, 0.8, 2.4), (0, 0.4, 0), trigger=True),
                            {"type": "HiddenTrapS", "isActive": True, "effect": f"{name}/Spikes"}],
             "children": [shape("Plate", "Box", (0, 0.015, 0), (2.6, 0.03, 2.6), "Materials/Course Pillar"),
                          glow("Seam", "Box", (0, 0.035, 0), (2.2, 0.01, 0.06), "#FF5A6A80"),
                          spikes_look("Spikes", 2.2, 2.2)]}
        if seg.tilt():
            o["rotation"] = seg.tilt()
        self.add(o)
        self.carve(name, seg, at, x, 2.6, 2.6)

    def obj_lava_strip(self, seg, at, length, x, width):
        p = seg.at(at + length / 2, x)
        o = {"name": self.name(seg.index, "Lava Strip"), "layer": GROUND,
             "position": vec((p[0], p[1] - 0.47, p[2])),
             "components": [box_collider((width, 1, length)), {"type": "TrapGroundS"}],
             "children": [shape("Look", "Box", (0, 0, 0), (width, 1, length), "Materials/Hazard")]}
        if seg.tilt():
            o["rotation"] = seg.tilt()
        self.add(o)
        self.carve(o["name"], seg, at + length / 2, x, width, length)

    def obj_speed(self, seg, at, x=0.0):
        o = {"name": self.name(seg.index, "Speed Pad"), "position": vec(seg.at(at, x)),
             "components": [box_collider((3, 1.2, 3), (0, 0.6, 0), trigger=True),
                            {"type": "SpeedBoost", "boostMax": True}],
             # The bots' own pad: the only thing on the layer that the bots' bodies meet.
             "children": [{"name": "Bot Pad", "layer": BOT_PAD,
                           "components": [box_collider((3, 1.2, 3), (0, 0.6, 0), trigger=True),
                                          {"type": "BotBoostSpeed"}]},
                          shape("Pad", "Box", (0, 0.02, 0), (3, 0.04, 3), "Materials/Course Pillar")]
             + [chevron(f"Chevron {k}", (0, 0.05, -0.8 + 0.8 * k), "#3AF0FFFF") for k in range(3)]}
        if seg.tilt():
            o["rotation"] = seg.tilt()
        self.add(o)

    def obj_snow(self, seg, friction=-3):
        length = seg.length
        p = seg.at(length / 2)
        self.add({"name": self.name(seg.index, "Snow"), "position": vec(p),
                  "components": [box_collider((WIDTH, 4, length), (0, 2, 0), trigger=True),
                                 {"type": "SnowZone", "friction": friction}],
                  "children": [shape("Cover", "Box", (0, 0.02, 0), (WIDTH - 0.5, 0.02, length), "Materials/Snow",
                                     shadows=False),
                               shape("Haze", "Box", (0, 2, 0), (WIDTH, 4, length), "Materials/Zone", "#F4FBFF30",
                                     shadows=False),
                               {"name": "Flurry", "position": [0, 5, 0], "rotation": [90, 0, 0], "components": [
                                   {"type": "ParticleSystem", "maxParticles": 400, "rateOverTime": 70,
                                    "startLifetime": {"min": 1.2, "max": 2}, "startSpeed": {"min": 2, "max": 3.5},
                                    "startSize": {"min": 0.12, "max": 0.22}, "startColor": "#FFFFFFFF",
                                    "startColor2": "#D8F0FFC0", "shapeAngle": 20,
                                    "shapeRadius": r(max(WIDTH, length) / 2), "simulationSpace": "World"}]}]})

    def obj_wind(self, seg, side, force):
        yaw = {"left": -90, "right": 90, "ahead": 0}[side]
        length = seg.length
        # In the zone's own axes: forward (its local z) is the push.
        size = (WIDTH, 4, length) if yaw == 0 else (length, 4, WIDTH)
        reach = size[2] / 2
        self.add({"name": self.name(seg.index, "Wind"), "position": vec(seg.at(length / 2)), "rotation": [0, yaw, 0],
                  "components": [box_collider(size, (0, 2, 0), trigger=True),
                                 {"type": "EnvironmentForceS", "constForce": force}],
                  "children": [shape("Haze", "Box", (0, 2, 0), size, "Materials/Zone", "#9AF0FF22", shadows=False)]
                  + [chevron(f"Arrow {k}", (size[0] * (k - 1) / 3, 0.05, 0), "#9AF0FFFF", 1.6) for k in range(3)]
                  + [{"name": "Gust", "position": [0, 1.5, r(-reach)], "components": [
                      {"type": "ParticleSystem", "maxParticles": 300, "rateOverTime": 60,
                       "startLifetime": {"min": 0.6, "max": 1.0}, "startSpeed": {"min": 10, "max": 14},
                       "startSize": {"min": 0.08, "max": 0.14}, "startColor": "#E8FFFFFF",
                       "startColor2": "#9AF0FF80", "shapeAngle": 4, "shapeRadius": r(size[0] / 2),
                       "simulationSpace": "Local"}]}]})

    def obj_bomb(self, seg, at, force=17):
        o = {"name": self.name(seg.index, "Bomb"), "position": vec(seg.at(at, 0, 0.9)),
             "components": [{"type": "SphereCollider", "radius": 1.1, "isTrigger": True},
                            {"type": "SpringBombS", "force": force, "sound": "Audio/spring",
                             "explosionTemplate": EFFECTS["blast"]}],
             "children": [shape("Shell", "Sphere", (0, 0, 0), (1.6, 1.6, 1.6), "Materials/Rubber"),
                          glow("Band", "Cylinder", (0, 0, 0), (1.7, 0.2, 1.7), RED),
                          glow("Fuse", "Capsule", (0, 0.95, 0), (0.15, 0.5, 0.15), "#FFE03AFF"),
                          {"name": "Spark", "position": [0, 1.25, 0], "rotation": [-90, 0, 0], "components": [
                              {"type": "ParticleSystem", "maxParticles": 60, "rateOverTime": 30,
                               "startLifetime": {"min": 0.2, "max": 0.4}, "startSpeed": {"min": 1, "max": 2},
                               "startSize": {"min": 0.06, "max": 0.12}, "startColor": "#FFE03AFF",
                               "startColor2": "#FF5A2AFF", "shapeAngle": 40}]}]}
        self.add(o)
        # It sits on the racing line; bots ride around it rather than through it.
        self.carve(o["name"], seg, at, 0, 2.2, 2.2)

    def obj_sweeper(self, seg, at, width, time=2.4, curve=0.0):
        name = self.name(seg.index, "Sweeper")
        p = seg.at(at)
        reach = WIDTH / 2 - width / 2 - 0.3
        if curve:
            controls = [(-reach, 0.45, 0), (-reach / 2, 0.45, curve), (reach / 2, 0.45, curve), (reach, 0.45, 0)]
            points = bezier(controls, 7)
        else:
            points = [(-reach, 0.45, 0), (reach, 0.45, 0)]
        path = {"name": "Path", "children": [{"name": f"P{k}", "position": vec(q)} for k, q in enumerate(points)]}
        mover = {"name": "Block", "position": vec(points[0]),
                 "components": [box_collider((width, 0.6, 0.6), trigger=True),
                                {"type": "TrapS", "effect": EFFECTS["sparks"], "spawnEffectAtPlayer": True},
                                {"type": "MoveObjectS", "points": [f"{name}/Path/P{k}" for k in range(len(points))],
                                 "pointParent": f"{name}/Path", "timeMove": time}],
                 "children": [glow("Beam", "Box", (0, 0, 0), (width, 0.16, 0.16), RED),
                              shape("Glow", "Box", (0, 0, 0), (width, 0.6, 0.6), "Materials/Trap", "#FF6A7AFF")]}
        o = {"name": name, "position": vec(p), "children": [path, mover]}
        if curve:
            path["children"] += [{"name": f"C{k}", "position": vec(q)} for k, q in enumerate(controls)]
            path["components"] = [{"type": "BizierPointCreator", "pointParents": f"{name}/Path",
                                   "controlPoints": [f"{name}/Path/C{k}" for k in range(4)], "numOfPoint": 7,
                                   "pointTag": "SweeperPoint"}]
            # The rails it runs along, so the curve reads.
            for k in range(len(points) - 1):
                a, b = points[k], points[k + 1]
                mid = ((a[0] + b[0]) / 2, 0.03, (a[2] + b[2]) / 2)
                yaw = math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
                seg_len = math.dist((a[0], a[2]), (b[0], b[2]))
                o["children"].append(glow(f"Rail {k}", "Box", mid, (0.12, 0.03, seg_len), "#FF5A6AFF", [0, yaw, 0]))
        self.add(o)

    def obj_plates(self, seg, at):
        """Lit plate k switches off laser k ahead of it and lights plate k + 1; the last plate ends the chain."""
        name = self.name(seg.index, "Plates")
        o = {"name": name, "position": vec(seg.at(at)), "children": []}
        for k in range(3):
            plate = f"Plate {k}"
            comp = {"type": "DisableObjectGroundS", "effect": f"{name}/{plate}/Lit", "defaultActive": k == 0}
            if k < 2:
                comp["target"] = f"{name}/Laser {k}"
                comp["nextGround"] = f"{name}/Plate {k + 1}"
            o["children"].append({"name": plate, "position": [0, 0, 8 * k],
                                  "components": [box_collider((3, 1.2, 3), (0, 0.6, 0), trigger=True), comp],
                                  "children": [shape("Base", "Box", (0, 0.02, 0), (3, 0.04, 3),
                                                     "Materials/Course Pillar"),
                                               glow("Lit", "Cylinder", (0, 0.06, 0), (2.4, 0.03, 2.4), "#3CFF8CFF")]})
            if k < 2:
                o["children"].append(laser(f"Laser {k}", (0, 0, 8 * k + 4), WIDTH))
                p = seg.at(at)
                self.laser_crossing(f"{name}/Laser {k}", (0, p[1], p[2] + 8 * k + 4))
        self.add(o)

    def obj_decoy(self, seg):
        """Looks like a bridge over the gap; riding onto it crumbles it."""
        length = seg.length
        p = seg.at(length / 2)
        self.add({"name": self.name(seg.index, "Crumbling Floor"), "layer": GROUND,
                  "position": vec((0, max(seg.y0, seg.y1) - 0.25, p[2])),
                  "components": [box_collider((WIDTH, 0.5, length - 0.2)),
                                 box_collider((WIDTH, 0.8, length - 0.2), (0, 0.6, 0), trigger=True),
                                 {"type": "DisapearGroundS", "disapearEffect": EFFECTS["puff"]}, nav_ignored()],
                  "children": [shape("Look", "Box", (0, 0, 0), (WIDTH, 0.5, length - 0.2), "Materials/Crumble")]
                  + [glow(f"Crack {k}", "Box", (WIDTH * (k - 1.5) / 4, 0.26, 0), (0.08, 0.01, length * 0.8),
                          "#C080FFFF", [0, 18 * (1 if k % 2 else -1), 0]) for k in range(4)]})

    def obj_dead_pit(self, seg):
        low = min(seg.y0, seg.y1)
        length = seg.z1 - seg.z0
        self.add({"name": self.name(seg.index, "Acid Pit"), "layer": GROUND,
                  "position": vec((0, low - 6.5, (seg.z0 + seg.z1) / 2)),
                  "components": [box_collider((WIDTH + 4, 1, length + 2)), {"type": "DeadGroundS"}, nav_ignored()],
                  "children": [shape("Look", "Box", (0, 0, 0), (WIDTH + 4, 1, length + 2), "Materials/Acid")]})

    def obj_crates(self, seg, at, x, delay):
        name = self.name(seg.index, "Crates")
        p = seg.at(at, x)
        crates, bodies = [], []
        for k in range(4):
            cname = f"Crate {k}"
            crates.append({"name": cname, "layer": GROUND,
                           "position": vec((0, 5.2 + (k // 2) * 1.05, (k % 2) * 1.1 - 0.55)),
                           "components": [{"type": "Rigidbody", "mass": 25, "useGravity": True, "isKinematic": True},
                                          box_collider((1, 1, 1))],
                           "children": [shape("Look", "Box", (0, 0, 0), (1, 1, 1), "Materials/Crate")]})
            bodies.append(f"{name}/{cname}")
        side = 1 if x > 0 else -1
        # Bots ride around where the crates come down, never on the falling bodies.
        self.carve(name, seg, at, x, 1.0, 2.1)
        self.add({"name": name, "position": vec(p),
                  "components": [{"type": "KinematicGroup", "kinematicBodies": bodies, "timeActive": delay},
                                 nav_ignored()],
                  "children": crates + [
                      shape("Boom", "Box", (-side * 0.4, 7.4, 0), (3.2, 0.3, 0.3), "Materials/Metal"),
                      shape("Mast", "Box", (side * 1.3, 3.7, 0), (0.3, 7.7, 0.3), "Materials/Metal"),
                      glow("Warning", "Box", (0, 0.02, 0), (1.8, 0.02, 2.8), "#FFB03A80")]})

    def gift(self, seg, at, x, what, template, overrides):
        self.add({"name": self.name(seg.index, what), "template": template, "position": vec(seg.at(at, x)),
                  "overrides": overrides})

    def obj_booster(self, seg, at, booster, x):
        colour = BOOSTER_COLOURS.get(booster, "#FFFFFFFF")
        self.gift(seg, at, x, "Booster Point", "Prefabs/Level/Booster Point",
                  {".": {"GetBoosterPointS": {"booster": "Datas/Boosters/" + booster}},
                   "Icon": {"MeshRenderer": {"color": colour}}, "Ring": {"MeshRenderer": {"color": colour}}})

    def obj_skin(self, seg, at, skin, x):
        self.gift(seg, at, x, "Skin Point", "Prefabs/Level/Skin Point",
                  {".": {"GetSkinPointS": {"shopData": "Datas/Skins/" + skin}}})

    def ledge(self, seg, at, side, what, extra_components, children, size=(4.5, 1, 6)):
        """A small platform off the road's edge, flush with it, holding something optional."""
        sx = 1 if side == "right" else -1
        p = seg.at(at, sx * (WIDTH / 2 + size[0] / 2))
        name = self.name(seg.index, what)
        self.ledges.append((p[2] - size[2] / 2, p[2] + size[2] / 2))
        o = slab(name, "Materials/Course Ledge", self.edge, (p[0], p[1] - 0.5, p[2]), size, static=False)
        o["children"].append({"name": "Pad", "position": [0, 0.5, 0], "components": extra_components,
                              "children": children})
        self.add(o)
        return name

    def obj_restart(self, seg, at, side):
        self.ledge(seg, at, side, "Restart Ledge",
                   [box_collider((2.6, 1.6, 2.6), (0, 0.8, 0), trigger=True), {"type": "RestartTriggerS"}],
                   [glow("Ring", "Cylinder", (0, 0.03, 0), (2.6, 0.04, 2.6), "#B46CFFFF"),
                    shape("Core", "Cylinder", (0, 0.06, 0), (2.0, 0.04, 2.0), "Materials/Course Pillar"),
                    label("Label", (0, 2.2, 0), "RESTART", "#D2A8FFFF")])

    def obj_ad_button(self, seg, at, side):
        name = self.name(seg.index, "Ad Button Ledge")
        self.ledge(seg, at, side, "Ad Button Ledge",
                   [box_collider((2.6, 2, 2.6), (0, 1, 0), trigger=True),
                    {"type": "WatchAdsTriggerS", "button": f"{name}/Pad/Cap", "startPos": [0, 0.75, 0],
                     "clickPos": [0, 0.5, 0], "timeDo": 0.2}],
                   [shape("Pedestal", "Cylinder", (0, 0.3, 0), (2.0, 0.6, 2.0), "Materials/Metal"),
                    glow("Cap", "Cylinder", (0, 0.75, 0), (1.5, 0.3, 1.5), "#3CFF8CFF"),
                    label("Label", (0, 2.4, 0), "FREE GIFT", "#3CFF8CFF")])

    def obj_spiral(self, seg, at, side):
        sx = 1 if side == "right" else -1
        p = seg.at(at, sx * (WIDTH / 2 + 3.5))
        step_height, step_angle, count = 0.7, 24, 16
        steps = []
        for k in range(count):
            # Where SpiralSortS.Sort would put them.
            steps.append({"name": f"Step {k}", "position": [0, r(step_height * k), 0], "rotation": [0, step_angle * k, 0],
                          "children": [glow("Tread", "Box", (1.3, 0, 0), (2.6, 0.18, 0.7),
                                            self.edge if k % 2 else "#FF4AD0FF")]})
        self.add({"name": self.name(seg.index, "Spiral"), "position": vec(p), "children": [
            shape("Column", "Cylinder", (0, count * step_height / 2, 0), (0.8, count * step_height, 0.8),
                  "Materials/Course Pillar"),
            {"name": "Steps", "components": [{"type": "SpiralSortS", "stepHeight": step_height,
                                               "stepAngle": step_angle}], "children": steps}]})

    def obj_no_popups(self, seg):
        length = max(seg.z1 - seg.z0, 1)
        self.add({"name": self.name(seg.index, "No Popups"),
                  "position": vec((0, (seg.y0 + seg.y1) / 2 + 1, (seg.z0 + seg.z1) / 2)),
                  "components": [box_collider((WIDTH + 4, 8, length), trigger=True), {"type": "BlockPopupAreaS"}]})


# ---------------------------------------------------------------------------------------------------
# The bots' routes

RIDDEN = ("run", "ramp", "ice", "glass")


def subtract(spans, cuts):
    """The parts of the spans [a, b] that no cut (a, b) covers."""
    out = []
    for a, b in spans:
        pieces = [(a, b)]
        for c0, c1 in cuts:
            pieces = [q for p0, p1 in pieces for q in ((p0, min(p1, c0)), (max(p0, c1), p1)) if q[1] - q[0] > 1e-6]
        out += pieces
    return out


def blocks_road(centre, size):
    """A carved box across the whole road: nothing is left to ride beside it."""
    half = WIDTH / 2 - AGENT_RADIUS
    return centre[0] - size[0] / 2 <= -half and centre[0] + size[0] / 2 >= half


def in_box(p, centre, size, pad):
    return all(abs(p[k] - centre[k]) < size[k] / 2 + pad for k in range(3))


class Road:
    """The road as bots ride it, in the world frame: gaps and lava are holes, walls cut it, and so does a
    carved box across its whole width (`carves`: (centre, size) pairs)."""

    def __init__(self, segs, carves=()):
        self.ridden = sorted((s for s in segs if s.kind in RIDDEN), key=lambda s: s.z0)
        spans = []
        for s in self.ridden:
            if spans and s.z0 <= spans[-1][1] + 1e-6:
                spans[-1][1] = max(spans[-1][1], s.z1)
            else:
                spans.append([s.z0, s.z1])
        walls = [(s.z0, s.z0 + 1) for s in segs if s.kind == "wall"]
        self.spans = subtract(spans, walls)
        self.islands = subtract(self.spans, [(c[2] - s[2] / 2 - AGENT_RADIUS, c[2] + s[2] / 2 + AGENT_RADIUS)
                                             for c, s in carves if blocks_road(c, s)])

    def height(self, z):
        for s in self.ridden:
            if s.z0 - 1e-6 <= z <= s.z1 + 1e-6:
                return s.y0 + (s.y1 - s.y0) * ((z - s.z0) / (s.z1 - s.z0) if s.z1 > s.z0 else 0)
        return None

    def inside(self, x, z, margin):
        """The road's height under (x, z) when that is at least `margin` from every edge; None otherwise."""
        if abs(x) > WIDTH / 2 - margin + 1e-6:
            return None
        if not any(a + margin - 1e-6 <= z <= b - margin + 1e-6 for a, b in self.spans):
            return None
        return self.height(z)

    def island(self, z):
        """Which stretch of road a bot at z can ride around on without a link; None off the road."""
        for k, (a, b) in enumerate(self.islands):
            if a <= z <= b:
                return k
        return None


def plan_route(b):
    """The bots' route over the stage `b` has laid out: the root's ParkourArea and the children it names."""
    z0, y0 = b.start
    road = Road(b.segs)
    carves = b.carves

    def local(x, z, lift=ROAD_LIFT):
        return vec((x, road.height(z) + lift - y0, z - z0))

    def clear(x, z, margin=EDGE_MARGIN):
        # A little farther from carved holes than the check asks, so no point sits on a hole's rim.
        h = road.inside(x, z, margin)
        return h is not None and not any(in_box((x, h, z), c.centre, c.size, AGENT_RADIUS + 0.3) for c in carves)

    def lanes(wanted, zs, margin=EDGE_MARGIN):
        """The lanes nearest to `wanted` that are clear at every z of `zs` and 1.5 m apart."""
        out = []
        for x in wanted:
            for dx in (0, 0.5, -0.5, 1.0, -1.0, 1.5, -1.5):
                if all(clear(x + dx, z, margin) for z in zs) and all(abs(x + dx - o) >= 1.5 for o in out):
                    out.append(x + dx)
                    break
        return out

    crossings = sorted(b.crossings, key=lambda c: c.near)
    for a, c in zip(crossings, crossings[1:]):
        if c.near - a.far < 2:
            raise ValueError(f"{a.name} and {c.name} leave no road between them for the bots")
    bounds = [z0] + [v for c in crossings for v in (c.near, c.far)] + [b.z]

    # Stations along the course; each is one group, or two alternative groups (a left and a right line).
    levels = []  # (z, label, [(name suffix, lanes wanted)], lowest z, highest z)
    single = [("", LANES)]
    branch = [(" Left", (-4.0, -2.0)), (" Right", (2.0, 4.0))]
    for k in range(len(crossings) + 1):
        lo, hi = bounds[2 * k], bounds[2 * k + 1]
        first, last = k == 0, k == len(crossings)
        s0, s1 = lo + (4 if first else 2), hi - (4 if last else 3)
        head = "Entry" if first else "After " + crossings[k - 1].name
        tail = "Last" if last else "Before " + crossings[k].name
        room = (lo + 1, hi - 1)
        if s1 - s0 < 6:
            if first and last:
                levels += [(s0, head, single, *room), (max(s1, s0 + 1), tail, single, *room)]
            elif first or last:
                levels.append((s0 if first else s1, head if first else tail, single, *room))
            else:
                levels.append((min(max((s0 + s1) / 2, lo + 1.5), hi - 1.5), head, single, *room))
            continue
        levels.append((s0, head, single, *room))
        mids = int((s1 - s0) // 14) - 1
        for j in range(mids):
            z = s0 + (s1 - s0) * (j + 1) / (mids + 1)
            levels.append((z, "Road", branch if j % 2 == 0 else single, *room))
        levels.append((s1, tail, single, *room))
    # Every stage offers a second line somewhere: the longest stretch between two plain groups splits.
    if not any(len(lv[2]) > 1 for lv in levels):
        pairs = [(levels[j + 1][0] - levels[j][0], j) for j in range(len(levels) - 1)
                 if not any(a.near < levels[j + 1][0] and a.far > levels[j][0] for a in crossings)]
        span, j = max(pairs, default=(0, 0))
        if span >= 10:
            levels.insert(j + 1, ((levels[j][0] + levels[j + 1][0]) / 2, "Road", branch, *levels[j][3:]))

    # A group on a hazard moves along the road (at most 3 m, keeping its order) to where its lanes are clear.
    groups = []  # per level: [(object name, [x])]
    n = 0
    for k, (z, label, kinds, z_lo, z_hi) in enumerate(levels):
        if k:
            z_lo = max(z_lo, levels[k - 1][0] + 2)
        if k + 1 < len(levels):
            z_hi = min(z_hi, levels[k + 1][0] - 2)
        best = None
        for dz in (0, 1, -1, 2, -2, 3, -3):
            if z_lo <= z + dz <= z_hi:
                found = [lanes(wanted, [z + dz]) for _, wanted in kinds]
                score = sum(min(len(xs), 2) + len(xs) for xs in found)
                if best is None or score > best[0]:
                    best = (score, z + dz, found)
        if best is None or any(len(xs) < 2 for xs in best[2]):
            raise ValueError(f"no room for the route group {label} near z {z:.1f}")
        levels[k] = (best[1], label, kinds, z_lo, z_hi)
        row = []
        for (suffix, _), xs in zip(kinds, best[2]):
            row.append((f"{n:02d} {label}{suffix}", xs))
            n += 1
        groups.append(row)

    # Suicide points: before each break in the road, and now and then off the side of a long stretch.
    suicides = []  # (name, type, x, z, distance)
    for c in crossings:
        for kind, z, distance in c.suicides:
            for x in lanes((-2.0, 2.0), [z], 0.5):
                side = "Left" if x < 0 else "Right"
                suicides.append((f"{len(suicides):02d} {kind} {c.name} {side}", kind, x, z, distance))
    side = -1
    for (za, *_), (zb, *_) in zip(levels, levels[1:]):
        z = (za + zb) / 2
        if zb - za < 12 or any(c.near < zb and c.far > za for c in crossings):
            continue
        if any(l0 - 5 < z < l1 + 5 for l0, l1 in b.ledges):
            continue
        x = side * (WIDTH / 2 - EDGE_MARGIN)
        if clear(x, z):
            suicides.append((f"{len(suicides):02d} Fall {'Left' if x < 0 else 'Right'} Edge", "Fall", x, z, 0.5))
            side = -side
    listed = {name: [] for row in groups for name, _ in row}
    for name, _, _, z, _ in suicides:
        k = next((k for k in range(1, len(levels)) if levels[k - 1][0] < z < levels[k][0]), None)
        if k is None:
            raise ValueError(f"the suicide point {name} lies beyond the route's groups")
        for g, _ in groups[k]:
            listed[g].append(f"SuicidePoints/{name}")

    group_objects = []
    for k, row in enumerate(groups):
        z = levels[k][0]
        nexts = [f"AreaPointGroup/{g}" for g, _ in groups[k + 1]] if k + 1 < len(groups) else []
        for g, xs in row:
            group_objects.append({
                "name": g, "position": local(0, z),
                "components": [{"type": "AreaPointGroup",
                                "Points": [f"AreaPointGroup/{g}/Point {i}" for i in range(len(xs))],
                                "NextGroups": nexts, "SuicidePoints": listed[g]}],
                "children": [{"name": f"Point {i}", "tag": "AreaPoint", "position": [r(x), 0, 0]}
                             for i, x in enumerate(xs)]})
    suicide_objects = [{"name": name, "position": local(x, z),
                        "components": [{"type": "BotSuicidePoint", "SuicideType": kind, "CrashDistance": distance}]}
                       for name, kind, x, z, distance in suicides]

    links = []
    for c in crossings:
        for k, x in enumerate(lanes(LANES, [c.near, c.far])):
            links.append({"name": f"{c.name} Link {k}", "components": [
                {"type": "NavMeshLink", "startPoint": local(x, c.near), "endPoint": local(x, c.far), "width": 1.0,
                 "bidirectional": False, "area": 0},
                {"type": "OffMeshLinkExtension", "BonusForce": c.bonus}]})
    obstacles = [{"name": c.name, "position": vec((c.centre[0], c.centre[1] - y0, c.centre[2] - z0)),
                  "components": [{"type": "NavMeshObstacle", "size": vec(c.size), "carving": True}]}
                 for c in carves]
    heights = [s.y0 for s in b.segs] + [s.y1 for s in b.segs]
    low, high = min(heights) - 3, max(heights) + 8
    length = b.z - z0
    surface = {"name": "Surface", "components": [
        {"type": "NavMeshSurface", "area": 0, "layerMask": [GROUND],
         "center": vec((0, (low + high) / 2 - y0, length / 2)), "size": vec((WIDTH, high - low, length))}]}
    navigation = {"name": "Navigation", "children": [
        surface, {"name": "Links", "children": links}, {"name": "Obstacles", "children": obstacles}]}
    area = {"type": "ParkourArea", "alwayActive": False, "FirstPointGroup": f"AreaPointGroup/{groups[0][0][0]}",
            "links": [f"Navigation/Links/{o['name']}" for o in links],
            "obstacles": [f"Navigation/Obstacles/{o['name']}" for o in obstacles],
            "surfaces": ["Navigation/Surface"], "Skip": False}
    return area, [{"name": "AreaPointGroup", "children": group_objects},
                  {"name": "SuicidePoints", "children": suicide_objects}, navigation]


class RouteError(ValueError):
    """A broken route: the message names the stage and the object."""


def fmt(p):
    return "(" + ", ".join(f"{c:.2f}" for c in p) + ")"


class RouteCheck:
    """Reads the route back from a stage's dynamic part as the game would, and tests it against the road."""

    def __init__(self, stage, part, road):
        self.stage, self.part, self.road = stage, part, road
        self.origin = tuple(part.get("position", [0, 0, 0]))
        self.objects = {".": part}
        self.index(part, "")

    def fail(self, path, what):
        raise RouteError(f"{self.stage}: {path}: {what}")

    def index(self, o, prefix):
        seen = set()
        for child in o.get("children", []):
            path = prefix + child["name"]
            if child["name"] in seen:
                self.fail(path, "two objects of that name: references to it are ambiguous")
            seen.add(child["name"])
            self.objects[path] = child
            self.index(child, path + "/")

    def component(self, path, kind, what):
        o = self.objects.get(path)
        if o is None:
            self.fail(path, f"{what} names no object")
        c = next((c for c in o.get("components", []) if c["type"] == kind), None)
        if c is None:
            self.fail(path, f"{what} has no {kind}")
        return c

    def position(self, path, offset=(0, 0, 0)):
        """World position of a point given in the local frame of the object at `path`."""
        p = [self.origin[k] + offset[k] for k in range(3)]
        parts = path.split("/")
        for k in range(len(parts)):
            o = self.objects.get("/".join(parts[:k + 1]))
            if o is None:
                self.fail(path, "names no object")
            if o.get("rotation") or o.get("scale"):
                self.fail("/".join(parts[:k + 1]), "is turned or scaled; route objects are placed by position only")
            for j, v in enumerate(o.get("position", [0, 0, 0])):
                p[j] += v
        return tuple(p)

    def on_road(self, path, p, margin, what):
        h = self.road.inside(p[0], p[2], margin)
        if h is None:
            self.fail(path, f"{what} {fmt(p)} is not above the road of the stage (at least {margin} m inside it)")
        if not 0 <= p[1] - h <= 0.5:
            self.fail(path, f"{what} {fmt(p)} is {p[1] - h:.2f} m above the road, not on it")
        for o, centre, size in self.obstacles:
            if in_box(p, centre, size, AGENT_RADIUS):
                self.fail(path, f"{what} {fmt(p)} lies inside the carved obstacle {o}")

    def run(self):
        root = self.part
        area = next((c for c in root.get("components", []) if c["type"] == "ParkourArea"), None)
        if area is None:
            self.fail(".", "the root has no ParkourArea")
        self.obstacles = []
        for ref in area.get("obstacles", []):
            c = self.component(ref, "NavMeshObstacle", "the obstacle")
            self.obstacles.append((ref, self.position(ref, c.get("center", [0, 0, 0])), tuple(c["size"])))
        surfaces = area.get("surfaces", [])
        if not surfaces:
            self.fail(".", "the area has no navigation surface")
        zs = [s.z0 for s in self.road.ridden] + [s.z1 for s in self.road.ridden]
        ys = [s.y0 for s in self.road.ridden] + [s.y1 for s in self.road.ridden]
        for ref in surfaces:
            c = self.component(ref, "NavMeshSurface", "the surface")
            centre, size = self.position(ref, c.get("center", [0, 0, 0])), c["size"]
            if GROUND not in c.get("layerMask", []):
                self.fail(ref, "the surface does not collect the ground layer")
            lo = [centre[k] - size[k] / 2 for k in range(3)]
            hi = [centre[k] + size[k] / 2 for k in range(3)]
            if (abs(lo[2] - min(zs)) > 0.01 or abs(hi[2] - max(zs)) > 0.01 or lo[0] > -WIDTH / 2 + 0.01
                    or hi[0] < WIDTH / 2 - 0.01 or lo[1] > min(ys) - 1 or hi[1] < max(ys) + 1):
                self.fail(ref, f"the surface's volume {fmt(lo)} … {fmt(hi)} does not cover the stage's road")
        self.links = []
        for ref in area.get("links", []):
            c = self.component(ref, "NavMeshLink", "the link")
            ends = self.position(ref, c["startPoint"]), self.position(ref, c["endPoint"])
            for end, p in zip(("start", "end"), ends):
                self.on_road(ref, p, EDGE_MARGIN, f"the link's {end}")
            self.links.append((ref, ends[0], ends[1], bool(c.get("bidirectional", False))))

        first = area.get("FirstPointGroup")
        if not first:
            self.fail(".", "the area has no first point group")
        self.component(first, "AreaPointGroup", "the first point group")
        holder = self.objects.get("AreaPointGroup")
        if holder is None:
            self.fail("AreaPointGroup", "the area has no object holding its groups")
        self.groups = {}  # path -> (points, next groups, suicide points)
        for g in holder.get("children", []):
            path = "AreaPointGroup/" + g["name"]
            c = self.component(path, "AreaPointGroup", "the group")
            if not c.get("Points"):
                self.fail(path, "the group has no points")
            points = []
            for ref in c["Points"]:
                if ref not in self.objects:
                    self.fail(path, f"the point {ref} names no object")
                if self.objects[ref].get("tag") != "AreaPoint":
                    self.fail(ref, "the point is not tagged AreaPoint")
                p = self.position(ref)
                self.on_road(ref, p, EDGE_MARGIN, "the point")
                points.append(p)
            for ref in c.get("NextGroups", []):
                if not ref.startswith("AreaPointGroup/"):
                    self.fail(path, f"the next group {ref} is not one of the area's groups")
                self.component(ref, "AreaPointGroup", f"the next group {ref} of {path}")
            suicides = []
            for ref in c.get("SuicidePoints", []):
                s = self.component(ref, "BotSuicidePoint", "the suicide point")
                if s.get("SuicideType") not in ("Fall", "Crash"):
                    self.fail(ref, f"unknown suicide type {s.get('SuicideType')!r}")
                if s["SuicideType"] == "Crash" and not s.get("CrashDistance", 0) > 0:
                    self.fail(ref, "a crash needs a distance above 0")
                p = self.position(ref)
                self.on_road(ref, p, AGENT_RADIUS + 0.1, "the suicide point")
                suicides.append((ref, p))
            self.groups[path] = (points, list(c.get("NextGroups", [])), suicides)
        if first not in self.groups:
            self.fail(first, "the first point group is not under AreaPointGroup")

        # The graph: every group is reached from the first one and leads to the one last group.
        reached, todo = {first}, [first]
        while todo:
            for n in self.groups[todo.pop()][1]:
                if n not in reached:
                    reached.add(n)
                    todo.append(n)
        for path in self.groups:
            if path not in reached:
                self.fail(path, "the group cannot be reached from the first group")
        ends = [p for p, g in self.groups.items() if not g[1]]
        if len(ends) != 1:
            self.fail("AreaPointGroup", f"the area needs one last group (without successors), found {len(ends)}"
                      + (": " + ", ".join(ends) if ends else ""))
        self.last = ends[0]
        leads = {self.last}
        changed = True
        while changed:
            changed = False
            for path, g in self.groups.items():
                if path not in leads and any(n in leads for n in g[1]):
                    leads.add(path)
                    changed = True
        for path in self.groups:
            if path not in leads:
                self.fail(path, f"the group cannot reach the last group {self.last}")
        self.first = first
        return self


def check_world(road, checks):
    """Between groups the bots ride along the road or take a link: every step of every route must be
    possible that way, and so must the step from each stage's last group to the next stage's entry."""
    links = [(c, ref, a, b, bidi) for c in checks for ref, a, b, bidi in c.links]
    edges = {}
    for _, ref, a, b, bidi in links:
        ia, ib = road.island(a[2]), road.island(b[2])
        edges.setdefault(ia, set()).add(ib)
        if bidi:
            edges.setdefault(ib, set()).add(ia)

    def reaches(a, b):
        seen, todo = {a}, [a]
        while todo:
            k = todo.pop()
            if k == b:
                return True
            for n in edges.get(k, ()):
                if n not in seen:
                    seen.add(n)
                    todo.append(n)
        return False

    def step(check, path, frm, to, what):
        for p in frm:
            for q in to:
                if not reaches(road.island(p[2]), road.island(q[2])):
                    check.fail(path, f"{what}: no road or link leads from {fmt(p)} to {fmt(q)}")

    for k, c in enumerate(checks):
        for path, (points, nexts, suicides) in c.groups.items():
            for n in nexts:
                step(c, path, points, c.groups[n][0], f"the way to {n}")
        for path, (points, _, suicides) in c.groups.items():
            before = [q for g in c.groups.values() if path in g[1] for q in g[0]]
            for ref, p in suicides:
                if before and not any(reaches(road.island(q[2]), road.island(p[2])) for q in before):
                    c.fail(ref, f"the suicide point of {path} cannot be reached from the groups before it")
        if k + 1 < len(checks):
            nxt = checks[k + 1]
            step(c, c.last, c.groups[c.last][0], nxt.groups[nxt.first][0], f"the way to {nxt.stage}'s entry")


# ---------------------------------------------------------------------------------------------------
# Level object builders shared by segments and objects


def label(name, pos, text, colour):
    return {"name": name, "position": vec(pos), "components": [
        {"type": "TextLabel", "text": text, "fontSize": 0.6, "color": colour, "billboard": True}]}


def chevron(name, pos, colour, size=1.0):
    """A flat arrow pointing along +z."""
    return {"name": name, "position": vec(pos), "children": [
        glow("Left", "Box", (-0.35 * size, 0, 0), (0.9 * size, 0.02, 0.18 * size), colour, [0, -40, 0]),
        glow("Right", "Box", (0.35 * size, 0, 0), (0.9 * size, 0.02, 0.18 * size), colour, [0, 40, 0])]}


def spikes_look(name, width, depth):
    """Rows of red diamonds half sunk into the road."""
    children = []
    nx, nz = max(1, int(width / 0.55)), max(1, int(depth / 0.7))
    for i in range(nx):
        for k in range(nz):
            x = -width / 2 + (i + 0.5) * width / nx
            z = -depth / 2 + (k + 0.5) * depth / nz
            children.append(shape(f"Spike {i} {k}", "Box", (x, 0.05, z), (0.32, 0.32, 0.32), "Materials/Trap",
                                  rot=[45, 0, 45]))
    return {"name": name, "children": children}


def laser(name, pos, width, rot=None):
    """A glowing bar at knee height between two posts: it kills a rider who does not jump it."""
    o = {"name": name, "position": vec(pos),
         "components": [box_collider((width, 0.6, 0.5), (0, 0.45, 0), trigger=True),
                        {"type": "TrapS", "effect": EFFECTS["sparks"], "spawnEffectAtPlayer": True}],
         "children": [glow("Beam", "Box", (0, 0.45, 0), (width, 0.1, 0.1), RED),
                      shape("Beam Glow", "Box", (0, 0.45, 0), (width, 0.35, 0.35), "Materials/Zone", "#FF2A3A50",
                            shadows=False),
                      shape("Post Left", "Box", (-width / 2 - 0.15, 0.6, 0), (0.3, 1.2, 0.3), "Materials/Metal"),
                      shape("Post Right", "Box", (width / 2 + 0.15, 0.6, 0), (0.3, 1.2, 0.3), "Materials/Metal"),
                      glow("Warning", "Box", (0, 0.015, -2.5), (width, 0.02, 0.3), "#FF2A3A90")]}
    if rot:
        o["rotation"] = rot
    return o


def spikes(name, pos, width, depth, rot=None):
    o = {"name": name, "position": vec(pos),
         "components": [box_collider((width, 0.7, depth), (0, 0.35, 0), trigger=True),
                        {"type": "TrapS", "effect": EFFECTS["sparks"], "spawnEffectAtPlayer": True}],
         "children": [shape("Base", "Box", (0, 0.015, 0), (width, 0.03, depth), "Materials/Course Pillar"),
                      spikes_look("Spikes", width - 0.2, depth - 0.2)]}
    if rot:
        o["rotation"] = rot
    return o


def spring(name, pos, force, width):
    """A bright pad across the road that throws the rider up."""
    return {"name": name, "position": vec(pos),
            "components": [box_collider((width, 1.0, 2.2), (0, 0.5, 0), trigger=True),
                           {"type": "SpringS", "force": force, "sound": "Audio/spring"},
                           # Pops up as it throws; the rider is gone before the pad settles.
                           {"type": "SpringAnimation", "scaleUp": [1, 1.6, 1]}],
            "children": [shape("Base", "Box", (0, 0.04, 0), (width, 0.08, 2.2), "Materials/Course Pillar"),
                         shape("Coil", "Box", (0, 0.14, 0), (width - 0.4, 0.12, 1.6), "Materials/Spring"),
                         glow("Top", "Box", (0, 0.22, 0), (width - 0.2, 0.04, 2.0), "#E6FF3AFF")]
            + [chevron(f"Arrow {k}", (-width / 3 + k * width / 3, 0.25, 0), "#FFFFFFFF") for k in range(3)]}


def bezier(controls, count):
    p0, p1, p2, p3 = controls
    out = []
    for k in range(count):
        t = k / (count - 1)
        u = 1 - t
        out.append(tuple(u ** 3 * p0[i] + 3 * t * u * u * p1[i] + 3 * t * t * u * p2[i] + t ** 3 * p3[i]
                         for i in range(3)))
    return out


def shuttle(name, centre, deck, sweep, arc):
    """A platform sliding across the road in the middle of a gap; riding on, the rider is carried."""
    if arc:
        controls = [(-sweep, 0, 0), (-sweep / 3, -arc * 4 / 3, 0), (sweep / 3, -arc * 4 / 3, 0), (sweep, 0, 0)]
        points = bezier(controls, 9)
    else:
        points = [(-sweep, 0, 0), (sweep, 0, 0)]
    route = {"name": "Route", "children": [{"name": f"P{k}", "position": vec(q)} for k, q in enumerate(points)]}
    if arc:
        route["children"] += [{"name": f"C{k}", "position": vec(q)} for k, q in enumerate(controls)]
        route["components"] = [{"type": "BizierRouteS", "controlPoints": [f"{name}/Route/C{k}" for k in range(4)],
                                "pointParents": f"{name}/Route", "numOfPoint": 9, "pointTag": "ShuttlePoint"}]
    platform = {"name": "Platform", "position": vec(points[0]),
                "components": [{"type": "MoveObjectS", "points": [f"{name}/Route/P{k}" for k in range(len(points))],
                                "pointParent": f"{name}/Route", "timeMove": 2.5}],
                "children": [
                    {"name": "Deck", "layer": GROUND, "position": [0, -0.5, 0],
                     "components": [box_collider((6, 1, deck))],
                     "children": [shape("Look", "Box", (0, 0, 0), (6, 1, deck), "Materials/Course Ledge",
                                        "#FFE07AFF")]},
                    {"name": "Zone", "position": [0, 1.2, 0],
                     "components": [box_collider((6, 2.4, deck), trigger=True), {"type": "MovingZoneS"},
                                    {"type": "TransporterS", "guide": f"{name}/Platform/Guide"}]},
                    {"name": "Guide", "position": [0, 2.6, 0], "children": [
                        {"name": "Bob", "components": [{"type": "YoYoAnimation", "distance": 0.5, "timeDo": 0.6}],
                         "children": [glow("Arrow", "Box", (0, 0, 0), (0.6, 0.6, 0.6), "#FFE03AFF", [45, 0, 45])]}]}]}
    return {"name": name, "position": vec(centre), "children": [route, platform]}


def ship(name, seg):
    """A ship that waits at the near edge of a wide gap and sails across once the rider is aboard."""
    deck, beam = 10.0, 8.0
    y, z0, z1 = seg.y0, seg.z0, seg.z1
    berth, far = (0, y, z0 + deck / 2), (0, y, z1 - deck / 2)
    rel = lambda p: vec((p[0], p[1] - y, p[2] - z0))
    hull = [
        {"name": "Deck", "layer": GROUND, "position": [0, -0.5, 0], "components": [box_collider((beam, 1, deck))],
         "children": [shape("Look", "Box", (0, 0, 0), (beam, 1, deck), "Materials/Hull")]},
        {"name": "Bow Rail", "layer": GROUND, "position": [0, 0.45, deck / 2 - 0.25],
         "components": [box_collider((beam, 0.9, 0.5))],
         "children": [glow("Look", "Box", (0, 0, 0), (beam, 0.9, 0.5), "#FFB03AFF")]},
        {"name": "Rail Left", "layer": GROUND, "position": [-beam / 2 + 0.15, 0.35, 0],
         "components": [box_collider((0.3, 0.7, deck))],
         "children": [shape("Look", "Box", (0, 0, 0), (0.3, 0.7, deck), "Materials/Metal")]},
        {"name": "Rail Right", "layer": GROUND, "position": [beam / 2 - 0.15, 0.35, 0],
         "components": [box_collider((0.3, 0.7, deck))],
         "children": [shape("Look", "Box", (0, 0, 0), (0.3, 0.7, deck), "Materials/Metal")]},
        {"name": "Zone", "position": [0, 1.2, 0],
         "components": [box_collider((beam, 2.4, deck), trigger=True), {"type": "MovingZoneS"}]},
        {"name": "Guide", "position": [0, 3.2, 0], "children": [
            {"name": "Bob", "components": [{"type": "YoYoAnimation", "distance": 0.5, "timeDo": 0.6}],
             "children": [glow("Arrow", "Box", (0, 0, 0), (0.7, 0.7, 0.7), "#FFB03AFF", [45, 0, 45])]}]}]
    vessel = {"name": "Vessel", "position": rel(berth),
              "components": [box_collider((beam, 2.4, deck), (0, 1.2, 0), trigger=True),
                             {"type": "ShipS", "guide": f"{name}/Vessel/Guide", "speed": 7, "rotationSpeed": 3,
                              "movePointParent": f"{name}/Route",
                              "movePoints": [f"{name}/Route/Berth", f"{name}/Route/Landing"]}],
              "children": hull}
    route = {"name": "Route", "children": [{"name": "Berth", "position": rel(berth)},
                                           {"name": "Landing", "position": rel(far)}]}
    return {"name": name, "position": vec((0, y, z0)), "children": [route, vessel]}


# ---------------------------------------------------------------------------------------------------
# Prefabs


def effect(name, colours, count, speed, size, lifetime, gravity=0.0, angle=180, life=1.5):
    """A pooled one-shot burst."""
    return {"name": name, "components": [
        {"type": "RecyclableObject", "isAutoRecycle": True, "timeAutoRecycle": life},
        {"type": "ParticleSystem", "looping": False, "playOnAwake": True, "duration": 0.2, "maxParticles": count,
         "rateOverTime": 0, "bursts": [{"time": 0, "count": count}], "startLifetime": lifetime,
         "startSpeed": speed, "startSize": size, "startColor": colours[0], "startColor2": colours[1],
         "gravityModifier": gravity, "shapeAngle": angle, "shapeRadius": 0.4, "simulationSpace": "World"}]}


def write_prefabs():
    write("Prefabs/Coin", {"name": "Coin", "components": [
        {"type": "SphereCollider", "radius": 0.6, "isTrigger": True},
        {"type": "CoinS", "rewardValue": 1, "collectSound": "Audio/coin"}],
        # The looks turn on a child of their own: the trigger stays put.
        "children": [{"name": "Spin", "components": [{"type": "SpinningAnim", "spinY": True, "timeDo": 1.6}],
                      "children": [shape("Face", "Cylinder", (0, 0, 0), (0.7, 0.09, 0.7), "Materials/Coin",
                                         rot=[90, 0, 0]),
                                   shape("Rim", "Cylinder", (0, 0, 0), (0.5, 0.1, 0.5), "Materials/Glow", "#FFF2A0FF",
                                         [90, 0, 0], shadows=False)]}]})
    gift_look = [shape("Base", "Cylinder", (0, 0.1, 0), (2.2, 0.2, 2.2), "Materials/Metal", static=True),
                 shape("Ring", "Cylinder", (0, 0.22, 0), (2.0, 0.04, 2.0), "Materials/Glow", "#FFFFFFFF",
                       shadows=False, static=True)]
    write("Prefabs/Level/Booster Point", {
        "name": "Booster Point",
        "components": [{"type": "SphereCollider", "radius": 1.3, "center": [0, 1.2, 0], "isTrigger": True},
                       {"type": "GetBoosterPointS", "main": ".", "modelParent": "Icon"}],
        "children": gift_look + [
            {"name": "Icon", "position": [0, 1.3, 0],
             "components": [{"type": "MeshFilter", "primitive": "Capsule"},
                            {"type": "MeshRenderer", "material": "Materials/Glow", "castShadows": False},
                            {"type": "YoYoAnimation", "distance": 0.3, "timeDo": 0.8}],
             "scale": [0.7, 1.1, 0.7]}]})
    write("Prefabs/Level/Skin Point", {
        "name": "Skin Point",
        "components": [{"type": "SphereCollider", "radius": 1.3, "center": [0, 1.2, 0], "isTrigger": True},
                       {"type": "GetSkinPointS", "main": ".", "modelParent": "Model"}],
        "children": [shape("Base", "Cylinder", (0, 0.1, 0), (2.2, 0.2, 2.2), "Materials/Metal", static=True),
                     shape("Ring", "Cylinder", (0, 0.22, 0), (2.0, 0.04, 2.0), "Materials/Glow", "#FF4AD0FF",
                           shadows=False, static=True),
                     {"name": "Model", "position": [0, 0.25, 0], "rotation": [0, 180, 0],
                      "components": [{"type": "SpinningAnim", "spinY": True, "timeDo": 4}]},
                     label("Label", (0, 2.8, 0), "NEW SKIN", "#FF8AE0FF")]})
    write(EFFECTS["burst"], effect("Checkpoint Burst", ("#3CFF8CFF", "#FFFFFFFF"), 60, {"min": 4, "max": 9},
                                   {"min": 0.15, "max": 0.35}, {"min": 0.6, "max": 1.2}, 0.6, 70))
    write(EFFECTS["shards"], effect("Glass Shards", ("#BFF4FFFF", "#FFFFFF80"), 50, {"min": 2, "max": 6},
                                    {"min": 0.1, "max": 0.3}, {"min": 0.6, "max": 1.0}, 1.5))
    write(EFFECTS["puff"], effect("Crumble Puff", ("#B46CFFC0", "#6A4A8A80"), 40, {"min": 1, "max": 3},
                                  {"min": 0.3, "max": 0.6}, {"min": 0.5, "max": 0.9}, 0.3))
    write(EFFECTS["blast"], effect("Bomb Blast", ("#FFE03AFF", "#FF3A1AFF"), 80, {"min": 5, "max": 12},
                                   {"min": 0.2, "max": 0.5}, {"min": 0.3, "max": 0.7}, 0.4))
    write(EFFECTS["sparks"], effect("Trap Sparks", ("#FF2A3AFF", "#FFD0A0FF"), 40, {"min": 3, "max": 7},
                                    {"min": 0.08, "max": 0.18}, {"min": 0.3, "max": 0.6}, 1.0))


# ---------------------------------------------------------------------------------------------------
# Worlds


# Everything the tool writes, by resource path, as the text of its file; written (or compared) at the end.
OUTPUT = {}


def write(path, data):
    OUTPUT[path] = json.dumps(data, indent=1, ensure_ascii=False) + "\n"


# Objects that move, fade or scale keep their own draw calls; everything else joins the static batches.
MOVING = {"MoveObjectS", "ShipS", "Rigidbody", "SpringAnimation", "YoYoAnimation", "SpinningAnim"}


def batch_statics(obj):
    types = [c["type"] for c in obj.get("components", [])]
    if MOVING.intersection(types):
        return
    for c in obj.get("components", []):
        if c["type"] == "MeshRenderer":
            c["isStatic"] = True
    for child in obj.get("children", []):
        # A pane's own look fades out; its frame does not.
        if "GlassS" in types and child["name"] == "Look":
            continue
        batch_statics(child)


def to_stage_frame(obj, start):
    """Top-level dynamic objects are built in world coordinates; the dynamic part's origin is the stage start."""
    z0, y0 = start
    x, y, z = obj.get("position", [0, 0, 0])
    obj["position"] = vec((x, y - y0, z - z0))
    return obj


def check_routes(stages):
    """Raises RouteError for the first broken route of a world's stages: (name, dynamic part, segments)."""
    checks = [RouteCheck(name, part, Road(segs)).run() for name, part, segs in stages]
    world_segs = [s for _, _, segs in stages for s in segs]
    check_world(Road(world_segs, [(c, s) for k in checks for _, c, s in k.obstacles]), checks)


def build_world(w, check=True):
    """Writes a world's files; returns its stages as (name, dynamic part, segments)."""
    z, y = 0.0, 0.0
    children, stage_refs, checkpoint_refs = [], [], []
    stages = []
    for i, stage in enumerate(w["stages"]):
        sid = w["stage_prefix"] + str(i + 1)
        sname = f"Stage {i + 1}"
        base = f"{sname}/CheckPoint"
        start = {"name": "CheckPoint", "position": [0, r(y), r(z)],
                 "components": [{"type": "BoxCollider", "isTrigger": True, "size": [WIDTH, 4, 1],
                                 "center": [0, 2, 0.5]},
                                {"type": "CheckPointS", "Stage": "Datas/Stages/" + sid,
                                 "particle": EFFECTS["burst"], "reachAudio": "Audio/checkpoint",
                                 "StartPoint": f"{base}/StartPoint", "main": f"{base}/Main",
                                 "unlockedGroup": f"{base}/Main/Unlocked", "lockedGroup": f"{base}/Main/Locked"}],
                 "children": [{"name": "StartPoint", "position": [0, 0.05, 1.5]},
                              {"name": "Main", "position": [0, 0, 0.5], "children": [
                                  mark("Unlocked", "#3CFF8CFF"), mark("Locked", "#FF4A5AFF")]}]}
        builder = StageBuilder(z, y, w["edge"])
        builder.build(stage["course"])
        builder.place(stage.get("objects", []))
        z, y = builder.z, builder.y
        children.append({"name": sname,
                         "components": [{"type": "StageS", "Data": "Datas/Stages/" + sid,
                                         "CheckPoint": f"{sname}/CheckPoint"}],
                         "children": [start, {"name": "Course", "children": builder.pieces}]})
        stage_refs.append(sname)
        checkpoint_refs.append(f"{sname}/CheckPoint")
        sz, sy = builder.start
        for o in builder.dynamic:
            batch_statics(o)
        try:
            area, route = plan_route(builder)
        except ValueError as e:
            raise RouteError(f"{w['stage_names'][i]}: {e}") from None
        part = {"name": w["stage_names"][i] + " Dynamic", "position": [0, r(sy), r(sz)],
                "components": [area],
                "children": [to_stage_frame(o, builder.start) for o in builder.dynamic] + route}
        write(f"Stage Dynamic/{w['stage_names'][i]} Dynamic", part)
        stages.append((w["stage_names"][i], part, builder.segs))
    if check:
        check_routes(stages)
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
    return stages


def generate():
    """Every file of the worlds, validated; raises RouteError for a broken route."""
    OUTPUT.clear()
    write_prefabs()
    for world in WORLDS:
        build_world(world)
    return dict(OUTPUT)


def differences(files, root):
    """The resource paths whose file under `root` is missing or holds other text."""
    out = []
    for path, text in sorted(files.items()):
        full = os.path.join(root, path + ".json")
        try:
            with open(full, encoding="utf-8") as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            out.append(path)
    return out


def main(argv):
    import argparse
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="write nothing; list the files that differ from what would be written")
    parser.add_argument("--assets", default=ROOT, help="the asset folder (default: the repository's)")
    args = parser.parse_args(argv)
    try:
        files = generate()
    except RouteError as e:
        print(f"make_worlds: broken route: {e}", file=sys.stderr)
        return 1
    if args.check:
        stale = differences(files, args.assets)
        for path in stale:
            print(f"make_worlds: {os.path.join(args.assets, path)}.json differs from its description "
                  "(run tools/make_worlds.py)", file=sys.stderr)
        return 1 if stale else 0
    for path, text in files.items():
        full = os.path.join(args.assets, path + ".json")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
