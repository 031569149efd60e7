#!/usr/bin/env python3
"""Renders the composed music to Ogg Vorbis: content/Resources/Sounds/MUS_*.ogg.

usage: tools/music/render.py [OUTPUT_DIR] [--only NAME]

Each theme is written as MIDI three times through its loop, rendered by FluidSynth with the
General MIDI SoundFont, levelled and limited by FFmpeg, and the middle pass is cut out. The cut's
first samples are faded from the music that follows the pass's end to the pass's own beginning,
so the file's last sample runs straight into its first: the loop has no seam. Stingers are
rendered once, trimmed and faded out.
"""

import array
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compose  # noqa: E402
import midi  # noqa: E402

RATE = 44100
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFAULT_OUT = os.path.join(ROOT, "content", "Resources", "Sounds")
# Integrated loudness of the files. The music source plays at 0.6 (-4.4 dB): the menu theme is
# heard at -18 LUFS (its loud sections are held by the limiter, so it is set 1 dB over that); the
# fight themes sit 4 dB lower, about -21 under a fight (with the dip under
# heavy action), so that the blows and shots stand 3 to 5 LU above them.
MENU_LUFS = -12.6
FIGHT_LUFS = -16.6
STINGER_LUFS = -14.0
# Sample peak the limiter holds (-3.1 dBFS): the low-rate encoder rings up to 2 dB over it.
LIMIT = 0.7
OGG_QUALITY = "-1"  # about 45 kbit/s for stereo: small downloads, still clean orchestral sound
CROSSFADE = 2048  # frames


def run(args, **kw):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kw)


def fluidsynth(mid, wav):
    run(["fluidsynth", "-ni", "-q", "-C", "0", "-R", "1", "-g", "0.4", "-r", str(RATE),
         "-o", "synth.reverb.room-size=0.6", "-o", "synth.reverb.level=0.5",
         "-F", wav, SOUNDFONT, mid])


def loudness(wav, start=None, length=None):
    args = ["ffmpeg", "-hide_banner", "-nostats"]
    if start is not None:
        args += ["-ss", f"{start:.3f}", "-t", f"{length:.3f}"]
    args += ["-i", wav, "-af", "ebur128=peak=true", "-f", "null", "-"]
    out = subprocess.run(args, capture_output=True, text=True).stderr
    summary = out[out.rfind("Summary:"):]
    return float(re.search(r"I:\s+(-?[\d.]+) LUFS", summary).group(1))


def level(src, dst, gain_db):
    """Gain, then a look-ahead limiter at LIMIT: a steady level with no peak over the ceiling."""
    run(["ffmpeg", "-hide_banner", "-y", "-i", src, "-af",
         f"volume={gain_db:.2f}dB,alimiter=limit={LIMIT}:attack=5:release=80:level=false",
         "-c:a", "pcm_s16le", dst])


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getnchannels() == 2 and w.getframerate() == RATE and w.getsampwidth() == 2
        data = array.array("h")
        data.frombytes(w.readframes(w.getnframes()))
    return data


def write_wav(path, data):
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def find_period(data, guess):
    """The lag (in frames) near `guess` at which the third pass best repeats the second."""
    probe = guess + RATE * 7  # well inside the second pass
    width = 4096
    left = data[2 * probe:2 * (probe + width):2]
    best, best_lag = -math.inf, guess
    for lag in range(guess - 400, guess + 401):
        right = data[2 * (probe + lag):2 * (probe + lag + width):2]
        score = sum(a * b for a, b in zip(left, right))
        if score > best:
            best, best_lag = score, lag
    return best_lag


def quiet_starts(data, guess, count=8):
    """The quietest points of the second and a half before the pass begins, quietest first: the
    encoder's edges are least audible where the music is softest."""
    window = RATE // 100
    scored = []
    for at in range(guess - RATE * 3 // 2, guess + 1, 32):
        scored.append((sum(abs(x) for x in data[2 * at:2 * (at + window)]), at))
    chosen = []
    for _, at in sorted(scored):
        if all(abs(at - c) > RATE // 20 for c in chosen):
            chosen.append(at)
        if len(chosen) == count:
            break
    return chosen


def seamless(ogg):
    """Whether the decoded loop's wrap from its last sample to its first is a step like its
    neighbours' (the encoder's edges can add a click the cut did not have)."""
    raw = subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-i", ogg, "-f", "s16le",
                          "-ac", "2", "-"], check=True, capture_output=True).stdout
    d = array.array("h")
    d.frombytes(raw)
    frames = len(d) // 2
    for c in (0, 1):
        def step(f):
            return abs(d[((f + 1) % frames) * 2 + c] - d[f * 2 + c])
        seam = step(frames - 1)
        around = max(max(step(frames - 1 - k), step(k - 1)) for k in range(1, 257))
        if seam > around * 5 // 4:
            return False
    return True


def cut_loop(data, start, period):
    out = data[2 * start:2 * (start + period)]
    after = data[2 * (start + period):2 * (start + period + CROSSFADE)]
    for k in range(CROSSFADE):
        w = 0.5 - 0.5 * math.cos(math.pi * k / CROSSFADE)  # 0 -> 1
        for c in (0, 1):
            i = 2 * k + c
            out[i] = int(round(after[i] * (1 - w) + out[i] * w))
    return out


def trim_stinger(data):
    """Ends the stinger where it has faded to silence, with a short fade so it stops cleanly."""
    frames = len(data) // 2
    end = frames
    while end > 0 and max(abs(data[2 * end - 2]), abs(data[2 * end - 1])) < 40:
        end -= 1
    end = min(frames, end + RATE // 20)
    out = data[:2 * end]
    fade = min(end, RATE // 4)
    for k in range(fade):
        g = (fade - k) / fade
        for c in (0, 1):
            out[2 * (end - fade + k) + c] = int(out[2 * (end - fade + k) + c] * g)
    return out


def encode(wav, ogg):
    run(["oggenc", "-Q", "-q", OGG_QUALITY, "-o", ogg, wav])


def render_theme(song, tmp, out_dir):
    mid = os.path.join(tmp, song.name + ".mid")
    raw = os.path.join(tmp, song.name + ".raw.wav")
    lev = os.path.join(tmp, song.name + ".lev.wav")
    compose.Composer(song).write(mid, passes=3)
    fluidsynth(mid, raw)
    seconds = song.loop_seconds()
    target = MENU_LUFS if song.name == "MUS_menu" else FIGHT_LUFS
    gain = target - loudness(raw, seconds, seconds)
    level(raw, lev, gain)
    data = read_wav(lev)
    guess = round(seconds * RATE)
    period = find_period(data, guess)
    wav = os.path.join(tmp, song.name + ".wav")
    ogg = os.path.join(out_dir, song.name + ".ogg")
    for start in quiet_starts(data, guess):
        write_wav(wav, cut_loop(data, start, period))
        encode(wav, ogg)
        if seamless(ogg):
            break
    else:
        sys.exit(f"render: no seamless loop point found for {song.name}")
    print(f"{song.name}: {period / RATE:.2f} s loop ({song.bars()} bars at {song.bpm} bpm)")


def render_stinger(name, tracks, tmp, out_dir):
    mid = os.path.join(tmp, name + ".mid")
    raw = os.path.join(tmp, name + ".raw.wav")
    lev = os.path.join(tmp, name + ".lev.wav")
    midi.write(mid, tracks)
    fluidsynth(mid, raw)
    level(raw, lev, STINGER_LUFS - loudness(raw))
    wav = os.path.join(tmp, name + ".wav")
    data = trim_stinger(read_wav(lev))
    write_wav(wav, data)
    encode(wav, os.path.join(out_dir, name + ".ogg"))
    print(f"{name}: {len(data) / 2 / RATE:.2f} s")


def main(argv):
    out_dir = DEFAULT_OUT
    only = None
    args = list(argv)
    while args:
        a = args.pop(0)
        if a == "--only":
            only = args.pop(0)
        else:
            out_dir = a
    for tool in ("fluidsynth", "ffmpeg", "oggenc"):
        if not shutil.which(tool):
            sys.exit(f"render: {tool} is missing (scripts/install-deps installs it)")
    if not os.path.exists(SOUNDFONT):
        sys.exit(f"render: {SOUNDFONT} is missing (Debian's fluid-soundfont-gm)")
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for song in compose.SONGS:
            if only in (None, song.name):
                render_theme(song, tmp, out_dir)
        for name, tracks in compose.STINGERS.items():
            if only in (None, name):
                render_stinger(name, tracks, tmp, out_dir)


if __name__ == "__main__":
    main(sys.argv[1:])
