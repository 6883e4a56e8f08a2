#!/usr/bin/env python3
"""Synthesises the game's sound set into assets/audio/ as mono 16-bit 22050 Hz WAV files.

Everything is generated from sines, noise and envelopes with a fixed seed, so running the tool again
writes the same bytes. Loops (the music, the engines) are built so their end runs into their start
without a click: periodic parts use frequencies that fit the loop length, noise tails wrap around.

    python3 tools/make_sounds.py [output folder]
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2.0 * math.pi


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def env_exp(n, decay):
    """Exponential decay: `decay` is the time constant in seconds."""
    return [math.exp(-i / (decay * RATE)) for i in range(n)]


def adsr(n, attack, release):
    out = []
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    for i in range(n):
        g = 1.0
        if i < a:
            g = i / a
        if i > n - r:
            g = min(g, max(0.0, (n - i) / r))
        out.append(g)
    return out


def tone(freq, seconds, shape="sine", start_phase=0.0, freq_end=None, harmonics=None):
    """A tone whose frequency glides from `freq` to `freq_end` (exponentially)."""
    n = int(round(seconds * RATE))
    out = []
    phase = start_phase
    f_end = freq if freq_end is None else freq_end
    for i in range(n):
        t = i / max(1, n - 1)
        f = freq * (f_end / freq) ** t
        phase += TAU * f / RATE
        if shape == "sine":
            v = math.sin(phase)
        elif shape == "square":
            v = sum(math.sin(phase * k) / k for k in (1, 3, 5, 7)) * 0.9
        elif shape == "saw":
            v = sum(math.sin(phase * k) / k for k in range(1, 9)) * 0.6
        elif shape == "custom":
            v = sum(a * math.sin(phase * k) for k, a in harmonics)
        else:
            raise ValueError(shape)
        out.append(v)
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(round(seconds * RATE)))]


def lowpass(samples, cutoff, passes=1):
    """One-pole low-pass; `cutoff` in Hz may be a number or a function of the sample index."""
    out = list(samples)
    for _ in range(passes):
        y = 0.0
        for i, x in enumerate(out):
            c = cutoff(i) if callable(cutoff) else cutoff
            a = 1.0 - math.exp(-TAU * c / RATE)
            y += a * (x - y)
            out[i] = y
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [x - l for x, l in zip(samples, low)]


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def scale(a, g):
    return [x * g for x in a]


def mix_into(dest, src, at_seconds=0.0, gain=1.0, wrap=False):
    start = int(round(at_seconds * RATE))
    n = len(dest)
    for i, v in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dest[j] += v * gain


def normalise(samples, peak=0.8):
    top = max(1e-9, max(abs(x) for x in samples))
    return [x * peak / top for x in samples]


def fade_edges(samples, seconds=0.004):
    n = min(len(samples) // 2, int(seconds * RATE))
    out = list(samples)
    for i in range(n):
        g = i / n
        out[i] *= g
        out[-1 - i] *= g
    return out


def note_freq(name):
    names = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}
    octave = int(name[-1])
    semitone = names[name[:-1]]
    midi = 12 * (octave + 1) + semitone
    return 440.0 * 2 ** ((midi - 69) / 12)


# ---------------------------------------------------------------- one-shot effects

def button_sound(rng):
    n = int(0.09 * RATE)
    click = mul(tone(1500, 0.09, freq_end=900), env_exp(n, 0.018))
    tick = mul(highpass(noise(0.09, rng), 3000), env_exp(n, 0.004))
    return normalise(fade_edges([a + 0.4 * b for a, b in zip(click, tick)], 0.001), 0.6)


def level_up(rng):
    out = silence(1.1)
    notes = ["C5", "E5", "G5", "C6"]
    for k, name in enumerate(notes):
        length = 0.16 if k < 3 else 0.6
        n = int(length * RATE)
        body = mul(tone(note_freq(name), length, "square"), mul(adsr(n, 0.005, 0.05), env_exp(n, 0.25 if k == 3 else 0.12)))
        shine = mul(tone(note_freq(name) * 2, length), env_exp(n, 0.08))
        mix_into(out, [a + 0.3 * b for a, b in zip(body, shine)], 0.12 * k)
    return normalise(fade_edges(lowpass(out, 6000)), 0.8)


def level_fail(rng):
    out = silence(1.8)
    notes = ["G4", "F#4", "F4", "E4"]
    for k, name in enumerate(notes):
        length = 0.32 if k < 3 else 0.9
        n = int(length * RATE)
        f = note_freq(name)
        vib = [f * (1.0 + 0.012 * math.sin(TAU * 5.5 * i / RATE)) for i in range(n)]
        phase = 0.0
        body = []
        for i in range(n):
            phase += TAU * vib[i] / RATE
            body.append(sum(math.sin(phase * h) / h for h in range(1, 7)))
        body = mul(body, adsr(n, 0.01, 0.12))
        mix_into(out, body, 0.3 * k)
    return normalise(lowpass(out, 2500, 2), 0.8)


def punch(rng, low, high, length):
    n = int(length * RATE)
    thump = mul(tone(low * 2.0, length, freq_end=low), env_exp(n, 0.05))
    smack = mul(lowpass(noise(length, rng), high), env_exp(n, 0.02))
    return normalise(fade_edges([0.9 * a + 0.8 * b for a, b in zip(thump, smack)]), 0.85)


def kick(rng):
    n = int(0.3 * RATE)
    thump = mul(tone(110, 0.3, freq_end=38), env_exp(n, 0.09))
    body = mul(lowpass(noise(0.3, rng), 900), env_exp(n, 0.035))
    whoosh = mul(lowpass(noise(0.3, rng), 2400), mul(adsr(n, 0.02, 0.1), env_exp(n, 0.05)))
    return normalise(fade_edges([a + 0.7 * b + 0.25 * c for a, b, c in zip(thump, body, whoosh)]), 0.9)


def shot(rng):
    length = 0.32
    n = int(length * RATE)
    crack = mul(lowpass(noise(length, rng), lambda i: 7000 * math.exp(-i / (0.05 * RATE)) + 400), env_exp(n, 0.04))
    zap = mul(tone(1400, length, freq_end=300), env_exp(n, 0.03))
    return normalise(fade_edges([a + 0.35 * b for a, b in zip(crack, zap)]), 0.85)


def rocket(rng):
    length = 1.1
    n = int(length * RATE)
    ignite = mul(lowpass(noise(length, rng), 1200), env_exp(n, 0.06))
    roar_env = [min(1.0, i / (0.08 * RATE)) * math.exp(-i / (0.5 * RATE)) for i in range(n)]
    roar = mul(lowpass(noise(length, rng), lambda i: 500 + 2500 * (1 - i / n), 2), roar_env)
    whistle = mul(tone(600, length, freq_end=1800), scale(roar_env, 0.15))
    return normalise(fade_edges([0.8 * a + b * 1.6 + c for a, b, c in zip(ignite, roar, whistle)]), 0.85)


def explosion(rng, length=1.8):
    n = int(length * RATE)
    blast = mul(lowpass(noise(length, rng), lambda i: 3000 * math.exp(-i / (0.15 * RATE)) + 150, 2), env_exp(n, 0.45))
    rumble = mul(tone(60, length, freq_end=30), env_exp(n, 0.6))
    crackle = [0.0] * n
    for _ in range(40):
        at = int(rng.uniform(0.0, 0.8) * RATE)
        for i in range(int(0.01 * RATE)):
            if at + i < n:
                crackle[at + i] += rng.uniform(-1, 1) * math.exp(-i / (0.002 * RATE)) * math.exp(-at / (0.4 * RATE))
    return normalise(fade_edges([2.5 * a + 0.6 * b + 0.5 * c for a, b, c in zip(blast, rumble, crackle)]), 0.9)


def robot_voice(rng, base, syllables, length):
    n = int(length * RATE)
    out = [0.0] * n
    phase = 0.0
    ring_phase = 0.0
    ring = rng.uniform(30, 70)
    bounds = sorted(rng.uniform(0.05, length - 0.1) for _ in range(syllables - 1))
    starts = [0.0] + bounds
    pitches = [base * rng.choice([1.0, 1.125, 1.25, 0.9, 1.5]) for _ in starts]
    for i in range(n):
        t = i / RATE
        k = max(j for j, s in enumerate(starts) if s <= t)
        f = pitches[k] * (1.0 + 0.05 * math.sin(TAU * 7 * t))
        phase += TAU * f / RATE
        ring_phase += TAU * ring / RATE
        saw = sum(math.sin(phase * h) / h for h in range(1, 12))
        seg_end = starts[k + 1] if k + 1 < len(starts) else length
        seg_t = (t - starts[k]) / max(1e-3, seg_end - starts[k])
        gate = math.sin(math.pi * min(1.0, seg_t)) ** 0.6
        out[i] = saw * (0.6 + 0.4 * math.sin(ring_phase)) * gate
    # Two formant-like bands give the buzz a mouth.
    voiced = [a + b for a, b in zip(lowpass(highpass(out, 500), 1100), scale(lowpass(highpass(out, 1800), 2600), 0.6))]
    crushed = [round(v * 12) / 12 for v in normalise(voiced, 1.0)]  # a little bit-crush for the metal
    return normalise(fade_edges(crushed), 0.75)


def robot_hurt(rng):
    length = 0.4
    n = int(length * RATE)
    buzz = mul(tone(320, length, "saw", freq_end=140), env_exp(n, 0.15))
    return normalise(fade_edges(lowpass([round(v * 8) / 8 for v in buzz], 3000)), 0.8)


def robot_death(rng):
    length = 1.4
    n = int(length * RATE)
    buzz = mul(tone(260, length, "saw", freq_end=45), [1.0 - i / n for i in range(n)])
    wobble = [1.0 + 0.5 * math.sin(TAU * 11 * i / RATE) for i in range(n)]
    sparks = mul(highpass(noise(length, rng), 2500), env_exp(n, 0.2))
    body = [round(b * w * 6) / 6 + 0.3 * s for b, w, s in zip(buzz, wobble, sparks)]
    return normalise(fade_edges(lowpass(body, 3500)), 0.8)


def transform(rng):
    length = 1.0
    n = int(length * RATE)
    sweep = mul(tone(200, length, "square", freq_end=1600), adsr(n, 0.05, 0.3))
    shimmer = mul(tone(2400, length, freq_end=3600), [0.5 + 0.5 * math.sin(TAU * 16 * i / RATE) for i in range(n)])
    air = mul(lowpass(noise(length, rng), lambda i: 300 + 4000 * i / n), adsr(n, 0.1, 0.3))
    return normalise(fade_edges([0.5 * a + 0.15 * b * c + 0.6 * d for a, b, c, d in zip(sweep, shimmer, adsr(n, 0.3, 0.3), air)]), 0.8)


# ---------------------------------------------------------------- loops

def periodic_noise(length, rng, cutoff):
    """Filtered noise that loops: the filter runs over the loop twice, the second pass is kept."""
    raw = noise(length, rng)
    twice = lowpass(raw + raw, cutoff, 2)
    return twice[len(raw):]


def engine_loop(rng, fundamental, length, rattle, noise_cut, whine=None):
    # Whole-number cycles per loop keep the end joined to the start.
    n = int(round(length * RATE))
    f0 = round(fundamental * length) / length
    firing = round(fundamental / 2 * length) / length
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        hum = sum(math.sin(TAU * f0 * h * t) / h ** 1.3 for h in range(1, 10))
        pulse = 0.6 + 0.4 * math.sin(TAU * firing * t)
        out[i] = hum * pulse
    grit = periodic_noise(length, rng, noise_cut)
    out = [a + rattle * b * 4 for a, b in zip(out, grit)]
    if whine:
        wf = round(whine * length) / length
        out = [a + 0.25 * math.sin(TAU * wf * i / RATE) for i, a in enumerate(out)]
    return normalise(out, 0.7)


def jet_loop(rng, length):
    n = int(round(length * RATE))
    roar = periodic_noise(length, rng, 1800)
    hiss = highpass(periodic_noise(length, rng, 9000), 3000)
    wf = round(1320 * length) / length
    whine = [0.12 * math.sin(TAU * wf * i / RATE) + 0.05 * math.sin(TAU * 2 * wf * i / RATE) for i in range(n)]
    return normalise([4 * a + 2 * b + c for a, b, c in zip(roar, hiss, whine)], 0.7)


def boost_loop(rng, length):
    # The afterburner: a loud rushing band over the engine with a slow swell, joined end to start.
    n = int(round(length * RATE))
    rush = highpass(periodic_noise(length, rng, 5000), 800)
    rumble = periodic_noise(length, rng, 300)
    swell = [0.75 + 0.25 * math.sin(TAU * (2 / length) * i / RATE) for i in range(n)]
    return normalise([(3 * a + 5 * b) * w for a, b, w in zip(rush, rumble, swell)], 0.75)


def music(rng):
    """A 12-second loop at 120 beats per minute: bass, chord pad, arpeggio lead, kick and hats."""
    bpm = 120
    beat = 60.0 / bpm
    bars = 6
    length = bars * 4 * beat
    out = [0.0] * int(round(length * RATE))
    progression = [("A2", ["A3", "C4", "E4"]), ("F2", ["F3", "A3", "C4"]), ("C3", ["C4", "E4", "G4"]),
                   ("G2", ["G3", "B3", "D4"]), ("A2", ["A3", "C4", "E4"]), ("E2", ["E3", "G#3", "B3"])]
    for bar, (bass, chord) in enumerate(progression):
        t0 = bar * 4 * beat
        # Bass: eighth notes with a little octave jump on the off-beats.
        for k in range(8):
            f = note_freq(bass) * (2 if k % 4 == 3 else 1)
            n = int(beat / 2 * RATE)
            b = mul(tone(f, beat / 2, "saw"), mul(adsr(n, 0.005, 0.04), env_exp(n, 0.18)))
            mix_into(out, lowpass(b, 700), t0 + k * beat / 2, 0.45, wrap=True)
        # Pad: the whole bar, slowly swelling.
        n = int(4 * beat * RATE)
        for name in chord:
            p = mul(tone(note_freq(name), 4 * beat, "custom", harmonics=[(1, 1.0), (2, 0.3), (3, 0.1)]), adsr(n, 0.3, 0.4))
            mix_into(out, p, t0, 0.12, wrap=True)
        # Lead: a sixteenth-note arpeggio an octave up in the second half of the loop.
        if bar >= 2:
            order = [0, 1, 2, 1]
            for k in range(16):
                name = chord[order[k % 4]]
                f = note_freq(name) * 2
                n = int(beat / 4 * RATE)
                a = mul(tone(f, beat / 4, "square"), mul(adsr(n, 0.003, 0.03), env_exp(n, 0.07)))
                mix_into(out, lowpass(a, 3500), t0 + k * beat / 4, 0.12, wrap=True)
        # Drums: kick on the beats, hats on the off-beats, a snare-ish noise on 2 and 4.
        for k in range(4):
            n = int(0.25 * RATE)
            kk = mul(tone(120, 0.25, freq_end=45), env_exp(n, 0.06))
            mix_into(out, kk, t0 + k * beat, 0.55, wrap=True)
            hn = int(0.05 * RATE)
            hat = mul(highpass(noise(0.05, rng), 6000), env_exp(hn, 0.012))
            mix_into(out, hat, t0 + k * beat + beat / 2, 0.25, wrap=True)
            if k % 2 == 1:
                sn = int(0.18 * RATE)
                snare = mul(lowpass(highpass(noise(0.18, rng), 900), 5000), env_exp(sn, 0.05))
                mix_into(out, snare, t0 + k * beat, 0.35, wrap=True)
    return normalise(out, 0.75)


# ---------------------------------------------------------------- output

def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


SOUNDS = {
    "ButtonSound": button_sound,
    "LevelUp": level_up,
    "LevelFail": level_fail,
    "RightPunch": lambda rng: punch(rng, 95, 1800, 0.2),
    "LeftPunch": lambda rng: punch(rng, 120, 2200, 0.18),
    "Kick": kick,
    "Shot": shot,
    "Rocket": rocket,
    "Explosion": explosion,
    "SmallExplosion": lambda rng: explosion(rng, 0.9),
    "CarEngine": lambda rng: engine_loop(rng, 55, 1.0, 0.15, 900),
    "TankEngine": lambda rng: engine_loop(rng, 32, 1.0, 0.45, 500),
    "JetEngine": lambda rng: jet_loop(rng, 1.5),
    "RobotVoice1": lambda rng: robot_voice(rng, 110, 3, 0.7),
    "RobotVoice2": lambda rng: robot_voice(rng, 82, 4, 0.9),
    "RobotVoice3": lambda rng: robot_voice(rng, 140, 2, 0.55),
    "RobotHurt": robot_hurt,
    "RobotDeath": robot_death,
    "Transform": transform,
    "Music": music,
    "Boost": lambda rng: boost_loop(rng, 1.0),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "audio")
    os.makedirs(out_dir, exist_ok=True)
    total = 0
    for index, (name, make) in enumerate(SOUNDS.items()):
        samples = make(random.Random(1000 + index))
        path = os.path.join(out_dir, name + ".wav")
        write_wav(path, samples)
        size = os.path.getsize(path)
        total += size
        print(f"{name:14s} {len(samples) / RATE:6.2f} s {size / 1024:7.1f} KiB")
    print(f"total {total / 1024:.1f} KiB in {os.path.normpath(out_dir)}")


if __name__ == "__main__":
    main()
