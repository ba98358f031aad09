#!/usr/bin/env python3
"""Makes every sound of the game into assets/Audio (Ogg Vorbis): the effects with sox, the music
from the notes in music.py through fluidsynth and the General MIDI sound font FluidR3_GM.

  make_audio.py            rebuild everything
  make_audio.py NAME...    rebuild some ("coin", "Music/neon_city")
  make_audio.py --report   print duration, peak and RMS of every file, and the joins of the loops
  make_audio.py --list     print the resource path of every file it makes

Needs sox (with libsox-fmt-all for Ogg Vorbis), fluidsynth and fluid-soundfont-gm (`./run sounds`
installs them). sox runs in repeatable mode (-R), so a rerun writes the same files."""
import math
import os
import shutil
import subprocess
import sys
import tempfile
import wave
from array import array

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import midi  # noqa: E402
import music  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Audio")
SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
QUALITY = "3"
SFX_PEAK_DB = -1.5  # the encoder adds a little to peaks; -1 dBFS must hold after decoding
MUSIC_RMS_DB = -17.0
MUSIC_RATE = 44100

# Each effect: sample rate, its level below the common peak (dB; quieter for the constant and the
# very frequent ones) and its layers, mixed. A layer is the sox arguments after "-n": a synth and
# its effects. "loop": seconds of a seamless loop. A loop's layer "SYNTH | EFFECTS" runs its effects
# over three copies of the synth's output and keeps the middle one, so filters and pulses are
# periodic over the loop (their state at its start is the state at its end).
EFFECTS = {
    # Three takes of one hop: a rising tone and a puff of air, a little higher or quicker each.
    "jump_1": (44100, 0, [
        "synth 0.22 sine 300-900 fade q 0.005 0.22 0.16",
        "synth 0.22 pinknoise highpass 1500 lowpass 6000 fade q 0.01 0.22 0.2 vol 0.35"]),
    "jump_2": (44100, 0, [
        "synth 0.2 sine 340-1020 fade q 0.005 0.2 0.15",
        "synth 0.2 sine 680-2040 fade q 0.005 0.2 0.15 vol 0.15",
        "synth 0.2 pinknoise highpass 1800 lowpass 7000 fade q 0.01 0.2 0.18 vol 0.35"]),
    "jump_3": (44100, 0, [
        "synth 0.26 sine 270-860 fade q 0.005 0.26 0.2",
        "synth 0.26 triangle 270-860 fade q 0.005 0.26 0.2 vol 0.25",
        "synth 0.26 pinknoise highpass 1300 lowpass 5000 fade q 0.01 0.26 0.24 vol 0.4"]),
    # Tyres meeting the ground: a low thump and a short scuff.
    "land_1": (22050, 0, [
        "synth 0.2 sine 130-45 fade q 0.002 0.2 0.18",
        "synth 0.12 brownnoise lowpass 900 fade q 0.002 0.12 0.11 vol 0.8"]),
    "land_2": (22050, 0, [
        "synth 0.24 sine 115-40 fade q 0.002 0.24 0.22",
        "synth 0.16 brownnoise lowpass 1400 fade q 0.002 0.16 0.15 vol 0.9"]),
    # A surge: a rising saw under a widening rush of air.
    "boost": (44100, 0, [
        "synth 0.7 sawtooth 110-440 lowpass 1600 fade q 0.02 0.7 0.35 vol 0.6",
        "synth 0.7 sine 220-880 fade q 0.02 0.7 0.35 vol 0.5",
        "synth 0.7 pinknoise highpass 900 fade q 0.35 0.7 0.3 vol 0.6"]),
    # A spring-loaded launch: a fast wide sweep with a wobble.
    "super_jump": (44100, 0, [
        "synth 0.55 square 180-1400 lowpass 3000 tremolo 24 40 fade q 0.005 0.55 0.3 vol 0.5",
        "synth 0.55 sine 360-2800 fade q 0.005 0.55 0.3 vol 0.6",
        "synth 0.3 pinknoise highpass 2000 fade q 0.01 0.3 0.25 vol 0.3"]),
    # The ride: tyre rumble with a rolling pulse, a low hum, a chain's whir. The game raises its
    # pitch with speed, so it is low and even.
    "cycling_loop": (22050, -6, [
        "synth 2 brownnoise | highpass 50 lowpass 260 tremolo 8 35",
        "synth 2 sine 70 sine mix 140 | vol 0.25",
        "synth 2 sine 210 | tremolo 4 50 vol 0.1",
        "synth 2 pinknoise | bandpass 1400 600 tremolo 12 60 vol 0.25"], {"loop": 2}),
    # A crash and a falling tone.
    "dead": (44100, 0, [
        "synth 0.9 sawtooth 420-55 lowpass 1800 fade q 0.005 0.9 0.7 vol 0.6",
        "synth 0.6 brownnoise lowpass 3000 fade q 0.002 0.6 0.58 vol 0.9",
        "synth 0.25 whitenoise highpass 2500 fade q 0.001 0.25 0.24 vol 0.3"]),
    # A rising major arpeggio of bells.
    "checkpoint": (44100, 0, [
        "synth 0.9 sine 1046.5 sine mix 2093 fade q 0.002 0.9 0.85",
        "synth 0.8 sine 1318.5 sine mix 2637 fade q 0.002 0.8 0.75 pad 0.09",
        "synth 0.7 sine 1568 sine mix 3136 fade q 0.002 0.7 0.65 pad 0.18",
        "synth 0.8 sine 2093 sine mix 4186 fade q 0.002 0.8 0.75 pad 0.27"]),
    # The coin: a bright two-note chime, the second a fourth above.
    "coin": (44100, -1, [
        "synth 0.08 square 987.8 lowpass 5000 fade q 0.002 0.08 0.01 vol 0.5",
        "synth 0.08 sine 987.8 fade q 0.002 0.08 0.01 vol 0.6",
        "synth 0.4 square 1318.5 lowpass 6000 fade q 0.002 0.4 0.38 vol 0.5 pad 0.075",
        "synth 0.4 sine 1318.5 sine mix 2637 fade q 0.002 0.4 0.38 vol 0.7 pad 0.075"]),
    # A pane breaking: a bright crack, then shards ringing at scattered pitches.
    "glass_break": (44100, 0, [
        "synth 0.5 whitenoise highpass 3000 fade q 0.001 0.5 0.48 vol 0.7",
        "synth 0.05 brownnoise lowpass 1200 fade q 0.001 0.05 0.04",
        "synth 0.3 sine 3520 fade q 0.001 0.3 0.29 vol 0.3 pad 0.03",
        "synth 0.35 sine 4435 fade q 0.001 0.35 0.34 vol 0.25 pad 0.07",
        "synth 0.25 sine 5274 fade q 0.001 0.25 0.24 vol 0.25 pad 0.12",
        "synth 0.3 sine 6272 fade q 0.001 0.3 0.29 vol 0.2 pad 0.16",
        "synth 0.2 sine 3951 fade q 0.001 0.2 0.19 vol 0.25 pad 0.22",
        "synth 0.25 sine 7040 fade q 0.001 0.25 0.24 vol 0.15 pad 0.27"]),
    # A boing: a tone bent up and down by a fast wobble, rising.
    "spring": (44100, 0, [
        "synth 0.6 sine 260-520 synth 0.6 sine fmod 18 fade q 0.003 0.6 0.45",
        "synth 0.12 brownnoise lowpass 700 fade q 0.001 0.12 0.1 vol 0.5"]),
    # The button click: a short tick.
    "click": (44100, -6, [
        "synth 0.035 sine 1900 fade q 0.001 0.035 0.03",
        "synth 0.01 whitenoise highpass 4000 fade q 0.0005 0.01 0.009 vol 0.4"]),
    # The shield: a shimmering chord that swells.
    "shield": (44100, 0, [
        "synth 0.9 sine 440 tremolo 14 40 fade q 0.2 0.9 0.4 vol 0.5",
        "synth 0.9 sine 659.3 tremolo 14 40 fade q 0.25 0.9 0.4 vol 0.4",
        "synth 0.9 sine 880 sine mix 1760 tremolo 14 50 fade q 0.3 0.9 0.4 vol 0.4",
        "synth 0.9 sine 220-440 fade q 0.05 0.9 0.5 vol 0.3"]),
    # A booster on offer: a friendly up-and-up "ding ding".
    "booster_offer": (44100, -1, [
        "synth 0.5 pluck 784 fade q 0.002 0.5 0.45",
        "synth 0.6 pluck 1174.7 fade q 0.002 0.6 0.55 pad 0.14",
        "synth 0.6 sine 2349 fade q 0.002 0.6 0.55 vol 0.2 pad 0.14"]),
    # The gate to the next world: a long rush and a rising chord.
    "world_gate": (44100, 0, [
        "synth 1.6 pinknoise lowpass 3000 fade q 0.6 1.6 0.8 vol 0.5",
        "synth 1.6 sine 220-440 fade q 0.3 1.6 0.8 vol 0.4",
        "synth 1.6 sine 277.2-554.4 fade q 0.4 1.6 0.8 vol 0.3",
        "synth 1.6 sine 329.6-659.3 fade q 0.5 1.6 0.8 vol 0.3",
        "synth 0.8 sine 880 sine mix 1760 fade q 0.05 0.8 0.7 vol 0.3 pad 0.8"], {"reverb": 1}),
}

FLOAT = ["-e", "floating-point", "-b", "32"]  # between steps: no dither, no clipping
MUSIC = ["main_theme", "neon_city", "canyon_run"]


def sox(*args):
    subprocess.run(["sox", "-R", "-V1", *args], check=True)


def make_effect(name, tmp):
    rate, level, layers, *rest = EFFECTS[name]
    opts = rest[0] if rest else {}
    files = []
    for i, layer in enumerate(layers):
        f = os.path.join(tmp, f"{name}_{i}.wav")
        synth, _, effects = layer.partition("|")
        if "loop" in opts:
            raw = os.path.join(tmp, f"{name}_{i}_raw.wav")
            sox("-n", "-r", str(rate), "-c", "1", *FLOAT, raw, *synth.split())
            n = round(opts["loop"] * rate)
            sox(raw, raw, raw, *FLOAT, f, *effects.split(), "trim", f"{n}s", f"{n}s")
        else:
            sox("-n", "-r", str(rate), "-c", "1", *FLOAT, f, *layer.split())
        files.append(f)
    mixed = os.path.join(tmp, name + "_mix.wav")
    if len(files) > 1:
        sox("-m", *[a for f in files for a in ("-v", "1", f)], *FLOAT, mixed)
    else:
        shutil.copy(files[0], mixed)
    if "loop" in opts:
        # Any turn of a periodic sound is the same loop: start where the level around the join is
        # even, so the 20 ms either side of it match.
        _, ch, data = read_wav(mixed)
        frames = len(data) // ch
        turn = min(range(0, frames, rate // 100),
                   key=lambda f: abs(cut(data, ch, f, rate)[0] - cut(data, ch, f, rate)[1]))
        turned = os.path.join(tmp, name + "_turned.wav")
        sox(mixed, mixed, *FLOAT, turned, "trim", f"{turn}s", f"{frames}s")
        mixed = turned
    chain = []
    if opts.get("reverb"):
        end = samples_of(mixed)[1] / rate + 0.6  # room for the reverb to ring out, then a fade
        chain += ["reverb", "40", "50", "70", "pad", "0", "0.6", "fade", "q", "0", f"{end:.3f}", "0.6"]
    chain += ["gain", "-n", str(SFX_PEAK_DB), "gain", str(level)]
    out = os.path.join(OUT, name + ".ogg")
    sox(mixed, "-C", QUALITY, out, *chain)
    # The encoder can lift the peaks of bright sounds over the limit: lower by what it added.
    for _ in range(3):
        over = peak_db(out) - (SFX_PEAK_DB + 0.3)
        if over <= 0:
            break
        chain[-1] = f"{float(chain[-1]) - over - 0.2:.2f}"
        sox(mixed, "-C", QUALITY, out, *chain)
    if "loop" in opts:
        length = round(opts["loop"] * rate)
        got = samples_of(out)[1]
        assert got == length, f"{name}: {got} samples, not a {length}-sample loop"


def make_music(name, tmp):
    bpm, bars, tracks = music.SONGS[name]()
    tail_beats = 8  # the reverb and the last notes ring on; rendered and folded into the start
    end = (bars * 4 + tail_beats) * midi.TICKS
    mid, raw = os.path.join(tmp, name + ".mid"), os.path.join(tmp, name + "_raw.wav")
    midi.write(mid, bpm, tracks, end)
    subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.5", "-O", "float", "-r", str(MUSIC_RATE),
                    "-F", raw, SOUND_FONT, mid], check=True, stderr=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL)
    length, rest = divmod(bars * 4 * 60 * MUSIC_RATE, bpm)
    assert rest == 0, f"{name}: {bars} bars at {bpm} BPM do not end on a whole sample"
    body, tail, loop = (os.path.join(tmp, f"{name}_{p}.wav") for p in ("body", "tail", "loop"))
    sox(raw, *FLOAT, body, "trim", "0", f"{length}s")
    sox(raw, *FLOAT, tail, "trim", f"{length}s")
    sox("-m", "-v", "1", body, "-v", "1", tail, *FLOAT, loop)
    # Level and limiter run over two copies and keep the second, so the limiter enters the loop
    # in the state it leaves it: the join stays seamless.
    gain = MUSIC_RMS_DB - rms_db(loop)
    out = os.path.join(OUT, "Music", name + ".ogg")
    sox(loop, loop, "-C", QUALITY, out, "highpass", "25", "gain", f"{gain:.2f}",
        "compand", "0.003,0.2", "6:-40,-40,-8,-8,0,-3.5", "0", "-90", "0",
        "trim", f"{length}s", f"{length}s")
    got = samples_of(out)[1]
    assert got == length, f"{name}: {got} samples, not {length}"


def read_wav(path):
    """Decodes any file sox reads into (rate, channels, interleaved floats)."""
    with tempfile.TemporaryDirectory() as d:
        w = os.path.join(d, "x.wav")
        sox(path, "-b", "16", "-e", "signed-integer", w)
        with wave.open(w) as f:
            rate, ch, n = f.getframerate(), f.getnchannels(), f.getnframes()
            a = array("h")
            a.frombytes(f.readframes(n))
    if sys.byteorder == "big":
        a.byteswap()
    return rate, ch, [s / 32768.0 for s in a]


def samples_of(path):
    rate, ch, data = read_wav(path)
    return rate, len(data) // ch


def db(x):
    return 20 * math.log10(max(x, 1e-9))


def peak_db(path):
    return db(max(abs(s) for s in read_wav(path)[2]))


def rms_db(path):
    _, _, data = read_wav(path)
    return db(math.sqrt(sum(s * s for s in data) / max(1, len(data))))


def report(paths):
    """Duration, peak and RMS of each file; for loops, the level of the last and first 20 ms and the
    step across the join beside the largest step near it (a click is a step far above them)."""
    print(f"{'file':32} {'s':>6} {'kHz':>5} {'ch':>2} {'peak dB':>8} {'RMS dB':>7} {'KiB':>5}")
    total = 0
    for path in paths:
        rate, ch, data = read_wav(path)
        frames = len(data) // ch
        peak = max(abs(s) for s in data)
        rms = math.sqrt(sum(s * s for s in data) / len(data))
        size = os.path.getsize(path)
        total += size
        rel = os.path.relpath(path, OUT)
        print(f"{rel:32} {frames / rate:6.2f} {rate / 1000:5.2f} {ch:2} {db(peak):8.2f} {db(rms):7.2f}"
              f" {size / 1024:5.0f}")
        if rel.startswith("Music/") or "loop" in rel:
            # Inside the loop, at its bar lines (music) or every quarter second, for comparison.
            every = frames // music.SONGS[rel[6:-4]]()[1] if rel.startswith("Music/") else rate // 4
            inner = [cut(data, ch, i, rate) for i in range(every, frames - every // 2, every)]
            j = cut(data, ch, 0, rate)
            print(f"{'':32} join: last 20 ms {j[0]:.1f} dB, first {j[1]:.1f} dB (inside: median "
                  f"difference {sorted(abs(a - b) for a, b, _ in inner)[len(inner) // 2]:.1f} dB); "
                  f"step {j[2]:.2f} of the largest near it (inside at most "
                  f"{max(x[2] for x in inner):.2f})")
    print(f"total {total / 1024:.0f} KiB")


def cut(data, ch, frame, rate):
    """Around a frame of a loop (wrapping): the level of the 20 ms before and after it, and the
    sample step across it over the largest step in those 40 ms."""
    w = int(0.02 * rate)
    frames = len(data) // ch
    idx = [(frame + k) % frames for k in range(-w, w)]
    before = [data[i * ch + c] for i in idx[:w] for c in range(ch)]
    after = [data[i * ch + c] for i in idx[w:] for c in range(ch)]
    steps = [max(abs(data[b * ch + c] - data[a * ch + c]) for c in range(ch))
             for a, b in zip(idx, idx[1:])]
    level = [db(math.sqrt(sum(s * s for s in x) / len(x))) for x in (before, after)]
    return level[0], level[1], steps[w - 1] / max(1e-9, max(steps))


def outputs():
    return [n for n in EFFECTS] + ["Music/" + n for n in MUSIC]


def main(argv):
    if "--list" in argv:
        print("\n".join("Audio/" + n for n in outputs()))
        return 0
    if "--report" in argv:
        report([os.path.join(OUT, n + ".ogg") for n in outputs()])
        return 0
    missing = [t for t in ("sox", "fluidsynth") if not shutil.which(t)]
    if missing or not os.path.exists(SOUND_FONT):
        print("make_audio: needs " + ", ".join(missing + ([SOUND_FONT] if not os.path.exists(SOUND_FONT)
              else [])) + " (./run sounds installs them)", file=sys.stderr)
        return 1
    wanted = argv or outputs()
    unknown = [n for n in wanted if n not in outputs()]
    if unknown:
        print("make_audio: no sound named " + ", ".join(unknown), file=sys.stderr)
        return 2
    os.makedirs(os.path.join(OUT, "Music"), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for n in wanted:
            print("Audio/" + n)
            if n.startswith("Music/"):
                make_music(n[len("Music/"):], tmp)
            else:
                make_effect(n, tmp)
    report([os.path.join(OUT, n + ".ogg") for n in wanted])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
