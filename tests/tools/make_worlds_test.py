#!/usr/bin/env python3
"""The world generator: its route check rejects broken routes by stage and object, its routes follow
the course description, and --check finds files that drifted from their description."""
import contextlib
import copy
import io
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import make_worlds as mw  # noqa: E402

NEON = mw.WORLDS[0]


def child(o, path):
    for name in path.split("/"):
        o = next(c for c in o["children"] if c["name"] == name)
    return o


def comp(o, kind):
    return next(c for c in o["components"] if c["type"] == kind)


def world(stages, name="Test World"):
    return {"id": "test", "name": name, "stage_prefix": "test_", "edge": "#FFFFFFFF",
            "stage_names": [f"Test {i + 1}" for i in range(len(stages))], "stages": stages}


class RouteCheckTest(unittest.TestCase):
    """Each way of breaking a route is refused with the stage and the object it is about."""

    def setUp(self):
        self.stages = mw.build_world(NEON, check=False)
        # Neon City 3: a laser, a gap, a wall and a branch.
        self.name, self.part, _ = self.stages[2]

    def group(self, label):
        return next(g for g in child(self.part, "AreaPointGroup")["children"] if label in g["name"])

    def link_over(self, label):
        return [l for l in child(self.part, "Navigation/Links")["children"] if label in l["name"]]

    def expect(self, stage, obj, words):
        with self.assertRaises(mw.RouteError) as e:
            mw.check_routes(self.stages)
        self.assertTrue(str(e.exception).startswith(f"{stage}: {obj}: "), str(e.exception))
        self.assertIn(words, str(e.exception))

    def test_shipped_routes_pass(self):
        for w in mw.WORLDS:
            mw.check_routes(mw.build_world(w, check=False))

    def test_broken_routes(self):
        entry = "AreaPointGroup/00 Entry"
        gap_before = gap_after = left = laser = None

        def no_first():
            comp(self.part, "ParkourArea")["FirstPointGroup"] = ""
            return ".", "no first point group"

        def no_points():
            comp(gap_after, "AreaPointGroup")["Points"] = []
            return f"AreaPointGroup/{gap_after['name']}", "has no points"

        def point_over_gap():
            # Halfway across the gap, at the road's height.
            gap_after["children"][0]["position"][2] -= 9.0
            return f"AreaPointGroup/{gap_after['name']}/Point 0", "not above the road"

        def point_at_edge():
            gap_after["children"][0]["position"][0] = 5.5
            return f"AreaPointGroup/{gap_after['name']}/Point 0", "not above the road"

        def point_in_the_air():
            gap_after["children"][1]["position"][1] = 2.0
            return f"AreaPointGroup/{gap_after['name']}/Point 1", "above the road, not on it"

        def point_on_carved_laser():
            p = gap_before["children"][0]
            p["position"][2] = laser["position"][2] - gap_before["position"][2]
            return f"AreaPointGroup/{gap_before['name']}/Point 0", "inside the carved obstacle"

        def dead_end():
            comp(left, "AreaPointGroup")["NextGroups"] = []
            return "AreaPointGroup", "needs one last group (without successors), found 2"

        def loop_back():
            comp(left, "AreaPointGroup")["NextGroups"] = [f"AreaPointGroup/{left['name']}"]
            return f"AreaPointGroup/{left['name']}", "cannot reach the last group"

        def round_and_round():
            comp(self.group("Last"), "AreaPointGroup")["NextGroups"] = [entry]
            return "AreaPointGroup", "found 0"

        def unreachable():
            comp(child(self.part, entry), "AreaPointGroup")["NextGroups"] = [
                f"AreaPointGroup/{gap_before['name']}"]
            return "AreaPointGroup/01 After 00 Laser 02", "cannot be reached from the first group"

        def next_group_missing():
            comp(gap_before, "AreaPointGroup")["NextGroups"] = ["AreaPointGroup/99 Nowhere"]
            return "AreaPointGroup/99 Nowhere", "names no object"

        def link_end_in_carve():
            link = self.link_over("00 Laser 02")[0]
            comp(link, "NavMeshLink")["startPoint"][2] = laser["position"][2] - 0.5
            return f"Navigation/Links/{link['name']}", "inside the carved obstacle"

        def link_end_over_gap():
            link = self.link_over("01 Gap")[1]
            comp(link, "NavMeshLink")["endPoint"][2] -= 2.0
            return f"Navigation/Links/{link['name']}", "not above the road"

        def no_link_over_gap():
            links = child(self.part, "Navigation/Links")
            gone = {f"Navigation/Links/{l['name']}" for l in self.link_over("01 Gap")}
            links["children"] = [l for l in links["children"] if f"Navigation/Links/{l['name']}" not in gone]
            area = comp(self.part, "ParkourArea")
            area["links"] = [l for l in area["links"] if l not in gone]
            return f"AreaPointGroup/{gap_before['name']}", "no road or link leads"

        def link_the_wrong_way():
            for l in self.link_over("03 Wall"):
                c = comp(l, "NavMeshLink")
                c["startPoint"], c["endPoint"] = c["endPoint"], c["startPoint"]
            return f"AreaPointGroup/{gap_after['name']}", "no road or link leads"

        def short_surface():
            comp(child(self.part, "Navigation/Surface"), "NavMeshSurface")["size"][2] -= 10
            return "Navigation/Surface", "does not cover the stage's road"

        def no_surface():
            comp(self.part, "ParkourArea")["surfaces"] = []
            return ".", "no navigation surface"

        def untagged_point():
            del gap_after["children"][2]["tag"]
            return f"AreaPointGroup/{gap_after['name']}/Point 2", "not tagged AreaPoint"

        def suicide_over_gap():
            ref = comp(gap_after, "AreaPointGroup")["SuicidePoints"][0]
            child(self.part, ref)["position"][2] += 3.0
            return ref, "not above the road"

        cases = [no_first, no_points, point_over_gap, point_at_edge, point_in_the_air, point_on_carved_laser,
                 dead_end, loop_back, round_and_round, unreachable, next_group_missing, link_end_in_carve,
                 link_end_over_gap, no_link_over_gap, link_the_wrong_way, short_surface, no_surface,
                 untagged_point, suicide_over_gap]
        for case in cases:
            with self.subTest(case.__name__):
                self.setUp()
                gap_before, gap_after = self.group("Before 01 Gap"), self.group("After 01 Gap")
                left = self.group("Road Left")
                laser = child(self.part, "Navigation/Obstacles/00 Laser 02")
                obj, words = case()
                self.expect(self.name, obj, words)

    def test_blocked_way_into_the_next_stage(self):
        # A hole across the road at the start of Neon City 4: its entry cannot be reached from Neon City 3.
        name, part, _ = self.stages[3]
        child(part, "Navigation/Obstacles")["children"].append(
            {"name": "Block", "position": [0, 0, 1.5],
             "components": [{"type": "NavMeshObstacle", "size": [14, 2, 1], "carving": True}]})
        comp(part, "ParkourArea")["obstacles"].append("Navigation/Obstacles/Block")
        self.expect(self.name, "AreaPointGroup/08 Last", "the way to Neon City 4's entry")


class RoutePlanTest(unittest.TestCase):
    """Routes are planned from the course description, so a changed course gets a fitting route."""

    def build(self, stages):
        return mw.build_world(world(stages))  # raises RouteError when the plan is broken

    def test_every_break_in_the_road_gets_links_and_a_group_on_each_side(self):
        course = [("run", 30), ("gap", 6, 1), ("run", 12), ("wall", 1.4), ("run", 14), ("lava", 4), ("run", 16),
                  ("spring_wall", 4.5), ("run", 14), ("shuttle", 4, 8, 4, 2.5), ("run", 12), ("ship", 20),
                  ("run", 14), ("ramp", 14, 20), ("gap", 7, 2), ("glass", 12), ("run", 30)]
        stages = self.build([{"course": course, "objects": [("laser", 12, 6), ("spikes", 16, 14, -4, 2.5),
                                                            ("speed", 0, 10, 3)]}])
        name, part, segs = stages[0]
        links = [l["name"] for l in child(part, "Navigation/Links")["children"]]
        groups = [g["name"] for g in child(part, "AreaPointGroup")["children"]]
        for broken in ("01 Gap", "03 Wall", "05 Lava", "07 Spring Wall", "09 Shuttle", "11 Ship", "14 Gap"):
            with self.subTest(broken):
                self.assertGreaterEqual(sum(l.startswith(broken + " Link") for l in links), 2)
                self.assertTrue(any(g.endswith("After " + broken) for g in groups), groups)
        # The laser on segment 12 is carved out and jumped.
        self.assertTrue(any("Laser" in l for l in links), links)
        bonus = {l["name"]: comp(l, "OffMeshLinkExtension")["BonusForce"]
                 for l in child(part, "Navigation/Links")["children"]}
        self.assertGreater(bonus["07 Spring Wall Link 0"], 4.5)
        self.assertGreater(bonus["11 Ship Link 0"], bonus["01 Gap Link 0"])
        # Only the last group has no successor, and somewhere the route splits into two lines.
        nexts = [comp(g, "AreaPointGroup")["NextGroups"] for g in child(part, "AreaPointGroup")["children"]]
        self.assertEqual([len(n) == 0 for n in nexts].count(True), 1)
        self.assertTrue(any(len(n) == 2 for n in nexts))

    def test_moving_and_false_floors_stay_out_of_the_mesh(self):
        stages = self.build([{"course": [("run", 20), ("shuttle", 4, 8, 4, 2.5), ("run", 14), ("gap", 7, 0),
                                         ("run", 14), ("lava", 4), ("run", 20)],
                              "objects": [("decoy", 3), ("dead_pit", 3), ("crates", 0, 8, 4.8, 3),
                                          ("speed", 4, 6)]}])
        part = stages[0][1]
        ignored = {o["name"] for o in part["children"]
                   if any(c["type"] == "NavMeshModifier" for c in o.get("components", []))}
        for what in ("Shuttle", "Crumbling Floor", "Acid Pit", "Crates", "Lava"):
            with self.subTest(what):
                self.assertTrue(any(what in n and "Reset" not in n for n in ignored), ignored)
        pad = next(o for o in part["children"] if "Speed Pad" in o["name"])
        bot_pad = next(c for c in pad["children"] if any(k["type"] == "BotBoostSpeed" for k in c["components"]))
        self.assertEqual(bot_pad["layer"], 11)  # the one layer the bots' bodies meet

    def test_groups_make_way_for_hazards_on_their_lanes(self):
        # Spikes and a hidden trap 2 m past the gap's landing, where the group after the gap would stand:
        # only the centre lane is left there, so the group moves on along the road.
        stages = self.build([{"course": [("run", 30), ("gap", 5, 0), ("run", 30)],
                              "objects": [("spikes", 2, 3.0, 3, 2.5), ("hidden_trap", 2, 3.0, -3)]}])
        part = stages[0][1]
        after = next(g for g in child(part, "AreaPointGroup")["children"] if "After 01 Gap" in g["name"])
        self.assertEqual(len(after["children"]), 3)
        landing = 35 + mw.LINK_INSET
        self.assertGreater(after["position"][2], landing + 2.0)
        self.assertLess(after["position"][2], landing + 6.0)

    def test_a_course_with_no_room_between_breaks_is_refused(self):
        with self.assertRaises(mw.RouteError) as e:
            self.build([{"course": [("run", 20), ("wall", 1.2), ("gap", 4, 0), ("run", 20)], "objects": []}])
        self.assertTrue(str(e.exception).startswith("Test 1: "), str(e.exception))


class CheckModeTest(unittest.TestCase):
    def run_tool(self, *args):
        err = io.StringIO()
        with contextlib.redirect_stderr(err):
            code = mw.main(list(args))
        return code, err.getvalue()

    def test_check_lists_each_file_that_drifted(self):
        with tempfile.TemporaryDirectory() as root:
            self.assertEqual(self.run_tool("--assets", root), (0, ""))
            self.assertEqual(self.run_tool("--check", "--assets", root), (0, ""))
            edited = os.path.join(root, "Stage Dynamic", "Canyon Run 2 Dynamic.json")
            with open(edited, encoding="utf-8") as f:
                data = json.load(f)
            data["children"][0]["position"][0] += 1
            with open(edited, "w", encoding="utf-8") as f:
                json.dump(data, f, indent=1, ensure_ascii=False)
                f.write("\n")
            os.remove(os.path.join(root, "Worlds", "Neon City.json"))
            code, err = self.run_tool("--check", "--assets", root)
            self.assertEqual(code, 1)
            lines = err.splitlines()
            self.assertEqual(len(lines), 2, err)
            self.assertIn("Canyon Run 2 Dynamic.json", err)
            self.assertIn(os.path.join("Worlds", "Neon City.json"), err)

    def test_broken_route_writes_nothing(self):
        with tempfile.TemporaryDirectory() as root:
            saved = copy.deepcopy(NEON["stages"][0]["course"])
            NEON["stages"][0]["course"][1:1] = [("wall", 1.2), ("gap", 4, 0)]
            try:
                code, err = self.run_tool("--assets", root)
            finally:
                NEON["stages"][0]["course"][:] = saved
            self.assertEqual(code, 1)
            self.assertIn("broken route: Neon City 1: ", err)
            self.assertEqual(os.listdir(root), [])


class NamePoolTest(unittest.TestCase):
    def test_names_are_many_short_and_distinct(self):
        path = os.path.join(mw.ROOT, "Datas", "Bots", "NameDatas.json")
        with open(path, encoding="utf-8") as f:
            pool = json.load(f)
        self.assertEqual(pool["type"], "NameDatas")
        names = pool["Names"]
        self.assertGreaterEqual(len(names), 100)
        self.assertEqual(len(set(names)), len(names), [n for n in names if names.count(n) > 1])
        for n in names:
            self.assertTrue(0 < len(n) <= 16 and n == n.strip(), repr(n))


if __name__ == "__main__":
    unittest.main()
