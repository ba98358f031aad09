"""The game's music as notes: the start theme and one loop per world theme. Each song is a whole
number of 4/4 bars; its last bar leads back into its first, so it loops."""
import midi

NAMES = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6,
         "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}
QUALITIES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10)}
BEAT = midi.TICKS
DRUMS = 9


def key(name):
    """'C4' -> 60, 'F#5' -> 78."""
    pitch = name[:-1]
    return 12 * (int(name[-1]) + 1) + NAMES[pitch]


def chord(name, octave=3):
    root = name[:2] if len(name) > 1 and name[1] in "#b" else name[:1]
    return [12 * (octave + 1) + NAMES[root] + i for i in QUALITIES[name[len(root):]]]


def melody(track, bars, first_bar=0, velocity=88, legato=0.92):
    """bars: one string a bar of 'NOTE:beats' words ('r' rests), e.g. 'E5:1 G5:.5 r:.5 C6:2'."""
    for b, bar in enumerate(bars):
        t = (first_bar + b) * 4 * BEAT
        total = 0.0
        for word in bar.split():
            name, beats = word.split(":")
            length = round(float(beats) * BEAT)
            if name != "r":
                track.note(t, int(length * legato), key(name), velocity)
            t += length
            total += float(beats)
        assert abs(total - 4) < 1e-6, f"bar {first_bar + b + 1} has {total} beats"


def pad(track, progression, octave=3, velocity=58):
    for b, name in enumerate(progression):
        notes = chord(name, octave)
        for k in notes + [notes[0] + 12]:
            track.note(b * 4 * BEAT, 4 * BEAT - 20, k, velocity)


def drums(track, bars, pattern, fills=None):
    """pattern: {drum key: (beats of the bar, velocity)}; fills: {bar index: extra pattern}."""
    for b in range(bars):
        for k, (beats, vel) in list(pattern.items()) + list((fills or {}).get(b, {}).items()):
            for beat in beats:
                track.note(b * 4 * BEAT + round(beat * BEAT), BEAT // 4, k, vel)


def main_theme():
    """Bright and open: the start screen. C major, 120 BPM, 16 bars (32 s)."""
    prog = "C G Am F C G F G Am F C G Am F Dm G".split()
    piano = midi.Track(0, "piano").program(0)
    for b, name in enumerate(prog):
        for beat, vel in ((0, 84), (1.5, 70), (3, 76)):
            for k in chord(name, 4):
                piano.note(b * 4 * BEAT + round(beat * BEAT), BEAT - 40, k, vel)
    strings = midi.Track(1, "strings").program(48)
    pad(strings, prog, 3, 50)
    bass = midi.Track(2, "bass").program(33)
    for b, name in enumerate(prog):
        root = chord(name, 2)[0]
        for e in range(8):
            bass.note(b * 4 * BEAT + e * BEAT // 2, BEAT // 2 - 30, root + (12 if e == 7 else 0),
                      92 if e % 2 == 0 else 76)
    flute = midi.Track(3, "flute").program(73)
    melody(flute, [
        "E5:1 G5:.5 C6:.5 B5:1 G5:1", "D5:1 G5:.5 B5:.5 A5:1 G5:1",
        "C5:1 E5:.5 A5:.5 G5:1 E5:1", "F5:1.5 E5:.5 D5:1 C5:1",
        "E5:1 G5:.5 C6:.5 D6:1 C6:1", "B5:1 D6:.5 B5:.5 G5:2",
        "A5:1 G5:.5 F5:.5 E5:1 D5:1", "D5:.5 E5:.5 F5:.5 G5:.5 B5:1 r:1"], 0, 84)
    brass = midi.Track(4, "brass").program(61)
    melody(brass, [
        "A4:1.5 C5:.5 E5:1 A5:1", "A5:1.5 G5:.5 F5:1 C5:1",
        "G5:1.5 E5:.5 C5:1 G5:1", "G5:1 F5:.5 E5:.5 D5:2",
        "A4:1.5 C5:.5 E5:1 A5:1", "C6:1.5 A5:.5 F5:1 A5:1",
        "F5:1 E5:.5 D5:.5 A5:1 F5:1", "G5:1 B5:1 D6:1 r:1"], 8, 80)
    kit = midi.Track(DRUMS, "drums").program(0)
    drums(kit, 16, {36: ((0, 2), 100), 38: ((1, 3), 90), 42: ((0, .5, 1, 1.5, 2, 2.5, 3, 3.5), 60)},
          {0: {49: ((0,), 90)}, 8: {49: ((0,), 90)}, 7: {38: ((3.5,), 70)}, 15: {38: ((3.25, 3.5, 3.75), 75)}})
    return 120, 16, [piano, strings, bass, flute, brass, kit]


def neon_city():
    """Synth and electronic: A minor, 128 BPM, 16 bars (30 s)."""
    prog = "Am F C G Am F C G F G Em Am F G Am E".split()
    bass = midi.Track(0, "synth bass").program(38)
    for b, name in enumerate(prog):
        root = chord(name, 2)[0]
        for e in range(8):
            bass.note(b * 4 * BEAT + e * BEAT // 2, BEAT // 2 - 40, root + (12 if e % 2 else 0),
                      100 if e % 2 == 0 else 80)
    warm = midi.Track(1, "pad").program(89)
    pad(warm, prog, 3, 52)
    arp = midi.Track(2, "arp").program(81)
    for b, name in enumerate(prog):
        c = chord(name, 4)
        order = [c[0], c[1], c[2], c[0] + 12, c[2], c[1]]
        for s in range(16):
            arp.note(b * 4 * BEAT + s * BEAT // 4, BEAT // 4 - 25, order[s % len(order)],
                     62 if s % 4 == 0 else 46)
    lead = midi.Track(3, "lead").program(80)
    melody(lead, [
        "C6:.75 A5:.75 F5:.5 G5:1 A5:1", "B5:.75 G5:.75 D5:.5 E5:1 G5:1",
        "B5:.75 G5:.75 E5:.5 G5:.5 A5:.5 B5:1", "C6:1.5 B5:.5 A5:2",
        "C6:.75 A5:.75 F5:.5 A5:1 C6:1", "D6:.75 B5:.75 G5:.5 B5:1 D6:1",
        "E6:1 C6:.5 A5:.5 E5:1 A5:1", "G#5:1 B5:1 E6:1.5 r:.5"], 8, 78, 0.85)
    kit = midi.Track(DRUMS, "drums").program(25)
    hats = (.5, 1.5, 2.5, 3.5)
    drums(kit, 16, {36: ((0, 1, 2, 3), 105), 39: ((1, 3), 85), 42: (hats, 64)},
          {b: {46: ((3.5,), 70)} for b in range(1, 16, 2)} | {0: {49: ((0,), 85)}, 8: {49: ((0,), 85)}})
    return 128, 16, [bass, warm, arp, lead, kit]


def canyon_run():
    """Western and desert: E minor, 100 BPM, a galloping 16 bars (38.4 s)."""
    prog = "Em Em Am Em D C B7 Em Em Am D G C Am B7 B7".split()
    guitar = midi.Track(0, "guitar").program(25)
    bass = midi.Track(1, "bass").program(32)
    for b, name in enumerate(prog):
        c = chord(name, 3)
        t = b * 4 * BEAT
        for beat in (1, 3, 1.5, 3.5):
            for i, k in enumerate(c + [c[0] + 12]):  # a strum: low to high
                guitar.note(t + round(beat * BEAT) + 12 * i, BEAT // 2 - 30, k,
                            78 if beat in (1, 3) else 60)
        low = chord(name, 2)
        guitar.note(t, BEAT - 40, low[0] + 12, 84)
        guitar.note(t + 2 * BEAT, BEAT - 40, low[2], 80)
        bass.note(t, BEAT * 2 - 60, low[0], 96)
        bass.note(t + 2 * BEAT, BEAT * 2 - 60, low[2] - 12 if low[2] - 12 >= low[0] else low[2], 88)
    harmonica = midi.Track(2, "harmonica").program(22)
    melody(harmonica, [
        "E5:2 B4:1 E5:.5 F#5:.5", "G5:1.5 F#5:.5 E5:1 B4:1",
        "A4:1 C5:1 E5:1.5 D5:.5", "E5:3 r:1",
        "F#5:1 A5:1 F#5:.5 E5:.5 D5:1", "E5:1 G5:1 E5:.5 D5:.5 C5:1",
        "D#5:1 F#5:1 A5:1 F#5:1", "E5:2 B4:1 r:1"], 0, 82)
    trumpet = midi.Track(3, "trumpet").program(56)
    melody(trumpet, [
        "B4:.5 E5:.5 G5:1 F#5:.5 E5:.5 B4:1", "A4:.5 C5:.5 E5:1 D5:.5 C5:.5 A4:1",
        "D5:.5 F#5:.5 A5:1 G5:.5 F#5:.5 D5:1", "G5:1.5 F#5:.5 G5:1 B5:1",
        "C6:1.5 B5:.5 A5:1 G5:1", "A5:1.5 G5:.5 E5:1 C5:1",
        "B4:1 D#5:1 F#5:1 A5:1", "B5:2 A5:.5 F#5:.5 D#5:1"], 8, 80)
    kit = midi.Track(DRUMS, "drums").program(0)
    gallop = tuple(b + o for b in range(4) for o in (0, .5, .75))
    drums(kit, 16, {36: ((0, 2), 92), 37: ((1, 3), 80), 70: (gallop, 58)},
          {7: {45: ((3, 3.5), 80)}, 15: {45: ((2.5, 3), 80), 43: ((3.5,), 84)}})
    return 100, 16, [guitar, bass, harmonica, trumpet, kit]


SONGS = {"main_theme": main_theme, "neon_city": neon_city, "canyon_run": canyon_run}
