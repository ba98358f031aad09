#!/usr/bin/env python3
"""Sound content: every sound path named by an asset or by the code is a file in assets/, every
sound the generator makes is committed, and each is Ogg Vorbis."""
import glob
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
# A quoted resource path under Audio/, in C++ or in JSON; a mixer group field adds ":<group>".
QUOTED = re.compile(r'"(Audio/[^"\\:]+)(?::[^"\\]*)?"')


def references(root):
    """(where, resource path) for every quoted "Audio/..." in assets/**/*.json, src/ and app/."""
    found = []
    files = glob.glob(os.path.join(root, "assets", "**", "*.json"), recursive=True)
    for folder in ("src", "app"):
        for ext in ("cpp", "h"):
            files += glob.glob(os.path.join(root, folder, "**", "*." + ext), recursive=True)
    for f in sorted(files):
        with open(f, encoding="utf-8") as fh:
            for line_no, line in enumerate(fh, 1):
                for m in QUOTED.finditer(line):
                    found.append((f"{os.path.relpath(f, root)}:{line_no}", m.group(1)))
    return found


def file_of(root, path):
    """The file a resource path loads: a clip (.ogg or .wav) or a data asset (.json)."""
    for ext in (".ogg", ".wav", ".json"):
        f = os.path.join(root, "assets", path + ext)
        if os.path.isfile(f):
            return f
    return None


def missing(root):
    return [(where, path) for where, path in references(root) if not file_of(root, path)]


def is_ogg_vorbis(path):
    with open(path, "rb") as f:
        head = f.read(64)
    return head.startswith(b"OggS") and b"\x01vorbis" in head


class AudioContentTest(unittest.TestCase):
    def test_every_named_sound_is_a_file(self):
        refs = references(ROOT)
        # The scan sees the game's clips wherever they are named (a config, a prefab, the code).
        for path in ("Audio/coin", "Audio/cycling_loop", "Audio/Music/main_theme"):
            self.assertIn(path, {p for _, p in refs})
        self.assertEqual([], missing(ROOT))

    def test_every_generated_sound_is_committed_as_ogg_vorbis(self):
        tool = os.path.join(ROOT, "tools", "audio", "make_audio.py")
        listed = subprocess.run([sys.executable, tool, "--list"], check=True, capture_output=True,
                                text=True).stdout.split()
        self.assertIn("Audio/Music/neon_city", listed)
        for path in listed:
            with self.subTest(path=path):
                f = file_of(ROOT, path)
                self.assertIsNotNone(f, f"{path} is made by make_audio.py but not in assets/")
                self.assertTrue(f.endswith(".ogg") and is_ogg_vorbis(f), f"{f} is not Ogg Vorbis")

    def test_the_scan_reports_a_missing_sound_where_it_is_named(self):
        cases = [
            # (file, its text, what is reported missing)
            ("assets/Prefabs/A.json", '{"sound": "Audio/gone"}', ["Audio/gone"]),
            ("assets/Prefabs/B.json", '{"out": "Audio/NoMixer:Sfx"}', ["Audio/NoMixer"]),
            ("src/game/x.cpp", 'Play("Audio/Music/none");', ["Audio/Music/none"]),
            ("assets/Prefabs/C.json", '{"sound": "Audio/here"}', []),
            ("app/y.h", '// "Audio/here" and "Textures/grid"', []),
        ]
        for name, text, expected in cases:
            with self.subTest(file=name), tempfile.TemporaryDirectory() as root:
                os.makedirs(os.path.join(root, "assets", "Audio"))
                open(os.path.join(root, "assets", "Audio", "here.ogg"), "wb").close()
                f = os.path.join(root, name)
                os.makedirs(os.path.dirname(f), exist_ok=True)
                with open(f, "w", encoding="utf-8") as fh:
                    fh.write(text + "\n")
                self.assertEqual([(name + ":1", p) for p in expected], missing(root))


if __name__ == "__main__":
    unittest.main()
