#pragma once
// The game's sound clips, synthesized from oscillators, envelopes, filters and seeded noise. The
// build needs no binary assets, and every build writes byte-identical files. Header-only so the
// tests can check the clips without running the generator.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace sfx {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

struct Clip {
    std::string name;
    std::vector<int16_t> samples;  // mono, kRate per second
    double seconds() const { return double(samples.size()) / kRate; }
};

inline size_t Samples(double seconds) {
    return size_t(std::lround(std::max(0.0, seconds) * kRate));
}
inline double Hz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// ---------------------------------------------------------------------------------------------
// Building blocks

// Linear congruential generator: the same noise on every machine and every run.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    float Unit() {  // [0, 1)
        state_ = state_ * 1664525u + 1013904223u;
        return float(state_ >> 8) / 16777216.0f;  // the high bits are the random ones
    }
    float operator()() { return 2 * Unit() - 1; }  // [-1, 1)

private:
    uint32_t state_;
};

// Phase accumulator, so frequency may change every sample (sweeps, vibrato) without clicks.
struct Phase {
    double value = 0;
    double Step(double freq) {
        value += freq / kRate;
        value -= std::floor(value);
        return value;
    }
};

inline float Sine(double phase) {
    return float(std::sin(2 * kPi * phase));
}
inline float Triangle(double phase) {
    return float(4 * std::abs(phase - 0.5) - 1);
}

// PolyBLEP rounds off the saw's and square's jumps so bright tones do not alias into hiss.
inline double Blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}
inline float Saw(double phase, double freq) {
    return float(2 * phase - 1 - Blep(phase, freq / kRate));
}
inline float Square(double phase, double freq) {
    double dt = freq / kRate;
    double v = phase < 0.5 ? 1 : -1;
    return float(v + Blep(phase, dt) - Blep(std::fmod(phase + 0.5, 1.0), dt));
}

// Linear rise over `attack` seconds, then an exponential fall with time constant `decay`.
inline float Strike(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return float(t / attack);
    return float(std::exp(-(t - attack) / decay));
}

// A held note: rise over `attack`, hold until `length`, then fall linearly over `release`.
inline float Held(double t, double attack, double length, double release) {
    if (t < 0 || t >= length + release) return 0;
    if (t < attack) return float(t / attack);
    if (t <= length) return 1;
    return float(1 - (t - length) / release);
}

// Exponential glide from one value to another over `time` seconds, then steady.
inline double Glide(double from, double to, double t, double time) {
    if (t >= time) return to;
    return from * std::pow(to / from, t / time);
}

struct LowPass {  // one pole: gentle dulling
    float a = 1, y = 0;
    explicit LowPass(double cutoff) { Tune(cutoff); }
    void Tune(double cutoff) { a = float(1 - std::exp(-2 * kPi * cutoff / kRate)); }
    float operator()(float x) { return y += a * (x - y); }
};

struct HighPass {
    LowPass low;
    explicit HighPass(double cutoff) : low(cutoff) {}
    float operator()(float x) { return x - low(x); }
};

// Biquad band-pass with 0 dB at its centre: resonances, formants and swept noise.
struct BandPass {
    double b0 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    BandPass(double centre, double q) { Tune(centre, q); }
    void Tune(double centre, double q) {
        double w = 2 * kPi * centre / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0 = alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    float operator()(float x) {
        double y = b0 * (x - x2) - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return float(y);
    }
};

inline float Peak(const Buffer& b) {
    float p = 0;
    for (float v : b) p = std::max(p, std::abs(v));
    return p;
}

inline Buffer Normalized(Buffer b, float peak = 1) {
    float p = Peak(b);
    if (p > 0)
        for (float& v : b) v *= peak / p;
    return b;
}

// Mixes `src` into `dst` from `at` seconds on; whatever runs past the end is cut.
inline void MixIn(Buffer& dst, const Buffer& src, double at, float gain = 1) {
    size_t first = Samples(at);
    for (size_t i = 0; i < src.size() && first + i < dst.size(); ++i) dst[first + i] += gain * src[i];
}

// A decaying sine partial: the stuff of bells, coins and dings.
inline void AddPartial(Buffer& b, double at, double freq, float amp, double decay, double attack = 0.002) {
    Phase ph;
    size_t first = Samples(at), count = Samples(attack + 9 * decay);
    for (size_t i = 0; i < count && first + i < b.size(); ++i) {
        double t = double(i) / kRate;
        b[first + i] += amp * Strike(t, attack, decay) * Sine(ph.Step(freq));
    }
}

// A struck bell: a fundamental with softer, shorter-lived overtones.
inline void AddBell(Buffer& b, double at, double freq, float amp, double decay) {
    AddPartial(b, at, freq, amp, decay);
    AddPartial(b, at, freq * 2.0, amp * 0.35f, decay * 0.5);
    AddPartial(b, at, freq * 3.0, amp * 0.15f, decay * 0.3);
    AddPartial(b, at, freq * 4.2, amp * 0.08f, decay * 0.2);
}

// A small coin: metal plates ring at inharmonic ratios and die quickly.
inline void AddCoin(Buffer& b, double at, double freq, float amp) {
    AddPartial(b, at, freq, amp, 0.09, 0.0005);
    AddPartial(b, at, freq * 1.52, amp * 0.6f, 0.06, 0.0005);
    AddPartial(b, at, freq * 2.37, amp * 0.4f, 0.045, 0.0005);
    AddPartial(b, at, freq * 3.11, amp * 0.25f, 0.03, 0.0005);
}

// Karplus-Strong string: a noise burst circulating in a delay line, averaged on every pass, rings
// like a plucked string. `ring` is the time constant of its decay; `brightness` the cutoff of the
// initial burst. An all-pass stage supplies the fraction of a sample that keeps it in tune.
inline Buffer Pluck(double freq, double seconds, double ring, double brightness, uint32_t seed) {
    double period = kRate / freq;
    size_t n = size_t(period - 0.6);
    double frac = period - 0.5 - double(n), c = (1 - frac) / (1 + frac);
    float loss = float(std::exp(-1 / (freq * ring)));
    std::vector<float> line(n);
    Noise noise(seed);
    LowPass shape(brightness);
    float mean = 0;
    for (float& v : line) mean += v = shape(noise());
    mean /= float(n);
    for (float& v : line) v -= mean;  // no DC: it would thump and never die away
    Buffer out(Samples(seconds));
    float prev = 0, apIn = 0, apOut = 0;
    size_t p = 0;
    for (float& o : out) {
        float cur = line[p];
        o = cur;
        float avg = loss * 0.5f * (cur + prev);
        apOut = float(c) * (avg - apOut) + apIn;
        apIn = avg;
        line[p] = apOut;
        prev = cur;
        p = (p + 1) % n;
    }
    return out;
}

// Air rushing past: noise through a band-pass swept from one centre to another, swelling until
// `peakAt` and dying away after it. Normalized to a peak of 1.
inline Buffer Whoosh(double seconds, double fromHz, double toHz, double q, double peakAt, uint32_t seed) {
    Buffer b(Samples(seconds));
    Noise noise(seed);
    BandPass band(fromHz, q);
    double fall = (seconds - peakAt) / 3;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        band.Tune(Glide(fromHz, toHz, t, seconds), q);
        double x = t / peakAt;
        double env = t < peakAt ? x * x : std::exp(-(t - peakAt) / fall);
        b[i] = float(env) * band(noise());
    }
    return Normalized(std::move(b));
}

// A brass-like note: a saw whose filter opens with the breath, with vibrato on long notes.
inline void AddBrass(Buffer& b, double at, double length, double freq, float amp) {
    Phase ph;
    LowPass f1(1000), f2(1000);
    size_t first = Samples(at), count = Samples(length + 0.15);
    for (size_t i = 0; i < count && first + i < b.size(); ++i) {
        double t = double(i) / kRate;
        float env = Held(t, 0.025, length, 0.15);
        double vib = 1 + 0.006 * std::sin(2 * kPi * 5.5 * t) * std::clamp((t - 0.15) / 0.1, 0.0, 1.0);
        double f = freq * vib;
        double open = freq * (1.5 + 5 * env * std::exp(-t / 0.3));
        f1.Tune(open), f2.Tune(open);
        b[first + i] += amp * env * f2(f1(Saw(ph.Step(f), f)));
    }
}

// ---------------------------------------------------------------------------------------------
// Effects: one function per clip.

// A soft, short click: a tiny falling blip with a breath of muffled noise.
inline Buffer ButtonClick() {
    Buffer b(Samples(0.06));
    Noise noise(0xC11C);
    LowPass soften(2500);
    Phase ph;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        float blip = Sine(ph.Step(Glide(1500, 800, t, 0.02))) * Strike(t, 0.0005, 0.009);
        float tap = soften(noise()) * Strike(t, 0.0002, 0.0025);
        b[i] = 0.8f * blip + 1.2f * tap;
    }
    return b;
}

// "Wah, wah, wah, waaah": four falling semitones, the filter opening with each note, the last one
// sagging with a tired vibrato.
inline Buffer GameOver() {
    Buffer b(Samples(1.25));
    const double notes[] = {392.0, 370.0, 349.2, 329.6};
    for (int k = 0; k < 4; ++k) {
        bool last = k == 3;
        double length = last ? 0.36 : 0.22, release = last ? 0.08 : 0.05;
        Phase saw, sub;
        LowPass f1(800), f2(800);
        size_t first = Samples(0.27 * k), count = Samples(length + release);
        for (size_t i = 0; i < count && first + i < b.size(); ++i) {
            double t = double(i) / kRate;
            float env = Held(t, 0.03, length, release);
            double f = notes[k];
            if (last)
                f *= (1 + 0.012 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.15)) *
                     Glide(1, 0.97, t, length + release);
            double open = 350 + 1500 * env * std::exp(-t / (last ? 0.5 : 0.2));
            f1.Tune(open), f2.Tune(open);
            float v = f2(f1(Saw(saw.Step(f), f))) + 0.4f * Triangle(sub.Step(f * 0.5));
            b[first + i] += env * v;
        }
    }
    return b;
}

// Creaking wood and a tightening string: irregular friction clicks ring two resonances of the
// bow's limbs while a faint string tone rises with the tension.
inline Buffer DrawBow() {
    const double length = 0.42;
    Buffer b(Samples(length));
    Noise noise(0xB0B0);
    BandPass woodLow(900, 7), woodHigh(2100, 5);
    LowPass rub(1500);
    Phase string;
    double nextClick = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        float impulse = 0;
        if (t >= nextClick) {
            impulse = 0.6f + 0.4f * noise.Unit();
            double rate = 35 + 60 * t / length;  // the creaks crowd together as the pull grows
            nextClick += (0.6 + 0.8 * noise.Unit()) / rate;
        }
        float creak = 6 * woodLow(impulse) + 4 * woodHigh(impulse);
        float hum = 0.1f * Triangle(string.Step(Glide(110, 170, t, length)));
        float friction = 0.15f * rub(noise());
        b[i] = Held(t, 0.04, length - 0.07, 0.07) * (creak + hum + friction);
    }
    return b;
}

// The string's deep twang with a falling "thwung", then a long falling rush of air.
inline Buffer FireArrow() {
    Buffer b(Samples(0.55));
    MixIn(b, Pluck(98, 0.5, 0.09, 3000, 0xA770), 0, 0.9f);
    Phase ph;
    for (size_t i = 0; i < Samples(0.3); ++i) {
        double t = double(i) / kRate;
        b[i] += 0.5f * Sine(ph.Step(Glide(200, 95, t, 0.06))) * Strike(t, 0.001, 0.06);
    }
    MixIn(b, Whoosh(0.45, 2600, 600, 1.2, 0.1, 0xF11E), 0.03, 0.45f);
    return b;
}

// A higher, tighter twang with the limbs' rattle, then a short whistling "fwip".
inline Buffer FireArrow2() {
    Buffer b(Samples(0.5));
    Buffer twang = Pluck(147, 0.4, 0.07, 5000, 0xA771);
    for (size_t i = 0; i < twang.size(); ++i) {
        double t = double(i) / kRate;
        twang[i] *= float(1 - 0.35 * (0.5 + 0.5 * std::sin(2 * kPi * 32 * t)) * std::exp(-t / 0.15));
    }
    MixIn(b, twang, 0, 0.9f);
    MixIn(b, Whoosh(0.32, 900, 3400, 4, 0.09, 0xF11F), 0.02, 0.4f);
    return b;
}

// A hard, bright impact: a cracking slap over a short thump, and a ringing ding on top so the
// player hears the bonus.
inline Buffer Headshot() {
    Buffer b(Samples(0.85));
    Noise noise(0x4EAD);
    BandPass crack(1800, 0.9);
    Phase thump;
    for (size_t i = 0; i < Samples(0.3); ++i) {
        double t = double(i) / kRate;
        float slap = 3 * crack(noise()) * Strike(t, 0.0005, 0.018);
        float body = Sine(thump.Step(Glide(200, 70, t, 0.06))) * Strike(t, 0.001, 0.05);
        b[i] += slap + 0.9f * body;
    }
    AddPartial(b, 0.012, 1760, 0.5f, 0.35);
    AddPartial(b, 0.012, 1760 * 2.01, 0.22f, 0.2);
    AddPartial(b, 0.012, 1760 * 2.76, 0.12f, 0.1);
    AddPartial(b, 0.012, 1760 * 5.4, 0.05f, 0.04);
    return b;
}

// The arrow biting into a body: a low, soft thud with a short muffled knock and no ring.
inline Buffer EnemyHit() {
    Buffer b(Samples(0.3));
    Noise noise(0x0417);
    LowPass m1(500), m2(500);
    Phase thud, knock;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        float low = Sine(thud.Step(Glide(120, 48, t, 0.08))) * Strike(t, 0.002, 0.07);
        float wood = Sine(knock.Step(320)) * Strike(t, 0.001, 0.018);
        float dust = 4 * m2(m1(noise())) * Strike(t, 0.001, 0.02);
        b[i] = low + 0.35f * wood + 0.5f * dust;
    }
    return b;
}

// A falling "ugh": a rough voice-like buzz through vowel formants slides down, then the body
// lands with a heavy thump.
inline Buffer EnemyKilled() {
    Buffer b(Samples(0.85));
    Noise noise(0xDEAD);
    BandPass f1(650, 5), f2(1080, 6), f3(2450, 8);
    Phase glottis;
    const double voice = 0.4;
    for (size_t i = 0; i < Samples(voice); ++i) {
        double t = double(i) / kRate;
        double f = Glide(175, 85, t, voice) * (1 + 0.02 * noise());
        float source = Saw(glottis.Step(f), f) + 0.3f * noise();
        float vowel = f1(source) + 0.7f * f2(source) + 0.25f * f3(source);
        b[i] += 3 * vowel * Held(t, 0.02, voice - 0.12, 0.12);
    }
    LowPass muffle(400);
    Phase thump;
    size_t land = Samples(0.46);
    for (size_t i = 0; i < Samples(0.38); ++i) {
        double t = double(i) / kRate;
        float low = Sine(thump.Step(Glide(95, 40, t, 0.1))) * Strike(t, 0.002, 0.09);
        float dust = 3 * muffle(noise()) * Strike(t, 0.001, 0.03);
        b[land + i] += 0.9f * low + 0.5f * dust;
    }
    return b;
}

// A shimmer: count short high partials drawn from seed, each starting within over seconds of from,
// pitched within spread Hz above lowest, as loud as loud plus up to louder, and fading in decay.
struct Sparkles {
    uint32_t seed;
    int count;
    double from, over;
    float lowest, spread, loud, louder;  // worked in floats: the clips' bytes depend on it
    double decay;
};
inline void AddSparkles(Buffer& b, const Sparkles& s) {
    Noise pick(s.seed);
    for (int k = 0; k < s.count; ++k) {
        double at = s.from + s.over * pick.Unit(), freq = s.lowest + s.spread * pick.Unit();
        AddPartial(b, at, freq, s.loud + s.louder * pick.Unit(), s.decay);
    }
}

// A quick rising major arpeggio of glassy bells with high sparkles around it.
inline Buffer PowerUpCollect() {
    Buffer b(Samples(0.7));
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0, 2637.0};
    for (int k = 0; k < 5; ++k) {
        AddPartial(b, 0.05 * k, notes[k], 0.5f, 0.16);
        AddPartial(b, 0.05 * k, notes[k] * 2, 0.15f, 0.06);
    }
    AddSparkles(b, {0x5A4C, 16, 0.02, 0.45, 3500, 4000, 0.08f, 0.06f, 0.03});
    return b;
}

// Coins dropping on a counter, then the register: a short "cha" of noise and its bell, "ching".
inline Buffer Shop() {
    Buffer b(Samples(1.0));
    Noise noise(0xC014);
    for (double at : {0.0, 0.055, 0.1, 0.17, 0.215}) {
        double jitter = 0.01 * noise.Unit(), freq = 2300 + 1200 * noise.Unit();
        AddCoin(b, at + jitter, freq, 0.5f + 0.3f * noise.Unit());
    }
    HighPass hiss(3000);
    size_t cha = Samples(0.27);
    for (size_t i = 0; i < Samples(0.08); ++i)
        b[cha + i] += 0.5f * hiss(noise()) * Strike(double(i) / kRate, 0.003, 0.02);
    AddBell(b, 0.3, 1318.5, 0.45f, 0.35);
    AddBell(b, 0.3, 1975.5, 0.3f, 0.3);
    return b;
}

// A celebratory bell run landing on a ringing major chord, with a warm low bell and sparkles.
inline Buffer DailyCollect() {
    Buffer b(Samples(1.6));
    const double run[] = {784.0, 1046.5, 1318.5, 1568.0};
    for (int k = 0; k < 4; ++k) AddBell(b, 0.085 * k, run[k], 0.45f, 0.4);
    for (double f : {1046.5, 1318.5, 1568.0, 2093.0}) AddBell(b, 0.38, f, 0.28f, 0.45);
    AddBell(b, 0.38, 523.25, 0.3f, 0.5);
    AddSparkles(b, {0xDA11, 20, 0.38, 0.6, 4000, 4000, 0.05f, 0.05f, 0.04});
    return b;
}

// A flat, low "nuh-uh": two buzzy notes, the second lower and longer.
inline Buffer NoEnoughCoins() {
    Buffer b(Samples(0.46));
    struct Part {
        double at, length, freq;
    };
    for (Part p : {Part{0, 0.13, 155.6}, Part{0.18, 0.2, 116.5}}) {
        Phase a, c;
        LowPass d1(1400), d2(1400);
        size_t first = Samples(p.at);
        for (size_t i = 0; i < Samples(p.length + 0.04) && first + i < b.size(); ++i) {
            double t = double(i) / kRate, f2 = p.freq * 1.007;
            float buzz = Square(a.Step(p.freq), p.freq) + 0.7f * Saw(c.Step(f2), f2);
            b[first + i] += Held(t, 0.008, p.length, 0.04) * d2(d1(buzz));
        }
    }
    return b;
}

// The panel swishing in: noise swept upwards that swells and stops short as the panel lands.
inline Buffer DailyRewardInPanel() {
    return Whoosh(0.4, 300, 3500, 1.4, 0.3, 0x5715);
}

// A plastic peg flicking past the pointer: one very short, bright tick.
inline Buffer SpinTick() {
    Buffer b(Samples(0.045));
    Noise noise(0x5917);
    BandPass ring(3200, 4);
    Phase high, low;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        float burst = noise() * Strike(t, 0.0002, 0.0015);
        b[i] = 4 * ring(burst) + 0.5f * Sine(high.Step(1900)) * Strike(t, 0.0003, 0.006) +
               0.25f * Sine(low.Step(600)) * Strike(t, 0.0005, 0.01);
    }
    return b;
}

// A short brass flourish up a major chord to a held top note over its harmony, with a splash.
inline Buffer SpinDone() {
    Buffer b(Samples(1.05));
    AddBrass(b, 0.0, 0.1, 392.0, 0.5f);
    AddBrass(b, 0.12, 0.1, 523.25, 0.5f);
    AddBrass(b, 0.24, 0.1, 659.25, 0.5f);
    AddBrass(b, 0.36, 0.5, 783.99, 0.55f);
    AddBrass(b, 0.36, 0.5, 523.25, 0.25f);
    AddBrass(b, 0.36, 0.5, 659.25, 0.25f);
    Noise noise(0x5D0E);
    HighPass shimmer(5000);
    size_t splash = Samples(0.36);
    for (size_t i = 0; i < Samples(0.6); ++i)
        b[splash + i] += 0.12f * shimmer(noise()) * Strike(double(i) / kRate, 0.002, 0.2);
    return b;
}

// A clock's escapement: a hard metallic tick over a faint wooden body.
inline Buffer TimerTick() {
    Buffer b(Samples(0.07));
    Noise noise(0x071C);
    BandPass metal(4600, 12), body(1150, 5);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        float burst = noise() * Strike(t, 0.0001, 0.0008);
        b[i] = 10 * metal(burst) + 5 * body(burst);
    }
    return b;
}

// One small coin dropping onto the pile as a counter steps: short and bright enough to repeat
// eighteen times a second without blurring.
inline Buffer CounterTick() {
    Buffer b(Samples(0.06));
    AddCoin(b, 0.0, 2900, 0.6f);
    AddPartial(b, 0.0, 5200, 0.12f, 0.012, 0.0003);
    return b;
}

// The counter arriving: a quick rising sweep of three bells up a major triad, a shimmer over it.
inline Buffer CounterSwell() {
    Buffer b(Samples(0.55));
    const double notes[] = {1046.5, 1318.5, 1568.0};
    for (int k = 0; k < 3; ++k) AddBell(b, 0.045 * k, notes[k], 0.36f + 0.06f * k, 0.16 + 0.06 * k);
    AddSparkles(b, {0xC0A7, 8, 0.1, 0.25, 4500, 3000, 0.04f, 0.03f, 0.03});
    return b;
}

// ---------------------------------------------------------------------------------------------
// Music: eight bars in D Dorian at 100 beats a minute, a recorder tune over a lute, a soft pad, a
// plucked bass and a frame drum. Every note is written modulo the loop's length, so the tails of
// the last bar ring on into the first and the loop has no seam.

namespace music {

constexpr double kBeat = 0.6;
constexpr double kLoopSeconds = 8 * 4 * kBeat;  // 19.2 s

struct Note {
    int midi;
    double beats;
};
struct Bar {
    int chord[3];
    int root;
    std::vector<Note> tune;
};

inline const std::vector<Bar>& Score() {
    static const std::vector<Bar> bars = {
        {{50, 53, 57}, 38, {{69, 1}, {74, 1}, {72, .5}, {69, .5}, {67, .5}, {69, .5}}},  // Dm
        {{48, 52, 55}, 36, {{67, 1}, {64, 1}, {67, .5}, {69, .5}, {72, 1}}},             // C
        {{47, 50, 55}, 43, {{71, 1.5}, {69, .5}, {67, 1}, {62, 1}}},                     // G
        {{50, 53, 57}, 38, {{65, 1}, {64, .5}, {65, .5}, {62, 2}}},                      // Dm
        {{48, 53, 57}, 41, {{69, 1}, {72, 1}, {77, .5}, {76, .5}, {74, 1}}},             // F
        {{48, 52, 55}, 36, {{76, 1}, {72, 1}, {67, .5}, {69, .5}, {72, 1}}},             // C
        {{47, 50, 55}, 43, {{74, 1.5}, {72, .5}, {71, 1}, {67, 1}}},                     // G
        {{52, 57, 60}, 45, {{69, 1}, {67, .5}, {64, .5}, {69, 2}}},                      // Am
    };
    return bars;
}

// Adds `v` at sample `i` of the loop, wrapping past its end to its start.
inline void Put(Buffer& loop, size_t i, float v) {
    loop[i % loop.size()] += v;
}

// Breathy and pure: a sine with a little of its second and third harmonic, vibrato that grows
// as the note is held, and a touch of air.
inline void Recorder(Buffer& loop, double at, double length, double freq, float amp, Noise& noise) {
    Phase ph;
    LowPass breath(2500);
    size_t first = Samples(at);
    for (size_t i = 0; i < Samples(length + 0.08); ++i) {
        double t = double(i) / kRate;
        double f = freq * (1 + 0.004 * std::sin(2 * kPi * 5 * t) * std::clamp((t - 0.2) / 0.3, 0.0, 1.0));
        double p = ph.Step(f);
        float tone = Sine(p) + 0.18f * Sine(2 * p) + 0.08f * Sine(3 * p) + 0.15f * breath(noise());
        Put(loop, first + i, amp * Held(t, 0.03, length, 0.08) * tone);
    }
}

inline void Lute(Buffer& loop, double at, double freq, float amp, uint32_t seed) {
    Buffer s = Pluck(freq, 0.9, 0.35, 2500, seed);
    size_t first = Samples(at);
    for (size_t i = 0; i < s.size(); ++i) Put(loop, first + i, amp * s[i]);
}

// Two slightly detuned triangles through a low-pass: a soft bowed pad that swells in and out.
inline void Pad(Buffer& loop, double at, double length, double freq, float amp) {
    Phase a, b;
    LowPass soft(1200);
    size_t first = Samples(at);
    for (size_t i = 0; i < Samples(length + 0.8); ++i) {
        double t = double(i) / kRate;
        float v = Triangle(a.Step(freq * 1.0023)) + Triangle(b.Step(freq / 1.0023));
        Put(loop, first + i, amp * Held(t, 0.6, length, 0.8) * soft(v));
    }
}

inline void Bass(Buffer& loop, double at, double length, double freq, float amp) {
    Phase ph;
    size_t first = Samples(at);
    for (size_t i = 0; i < Samples(length + 0.05); ++i) {
        double t = double(i) / kRate;
        double p = ph.Step(freq);
        float env = Strike(t, 0.008, 0.6) * Held(t, 0, length, 0.05);
        Put(loop, first + i, amp * env * (Sine(p) + 0.25f * Triangle(p)));
    }
}

inline void FrameDrum(Buffer& loop, double at, float amp, Noise& noise) {
    Phase ph;
    LowPass skin(700);
    size_t first = Samples(at);
    for (size_t i = 0; i < Samples(0.5); ++i) {
        double t = double(i) / kRate;
        float v = Sine(ph.Step(Glide(85, 55, t, 0.1))) * Strike(t, 0.002, 0.14) +
                  2 * skin(noise()) * Strike(t, 0.001, 0.02);
        Put(loop, first + i, amp * v);
    }
}

inline void Jingle(Buffer& loop, double at, float amp, Noise& noise) {
    HighPass bright(6000);
    size_t first = Samples(at);
    for (size_t i = 0; i < Samples(0.25); ++i)
        Put(loop, first + i, amp * bright(noise()) * Strike(double(i) / kRate, 0.003, 0.05));
}

}  // namespace music

inline Buffer Music() {
    using namespace music;
    Buffer loop(Samples(kLoopSeconds));
    Noise noise(0x5EED);
    const int arpeggio[8] = {0, 1, 2, 1, 0, 1, 2, 1};
    double barStart = 0;
    uint32_t seed = 1;
    for (const Bar& bar : Score()) {
        double at = barStart;
        for (const Note& n : bar.tune) {
            if (n.midi) Recorder(loop, at, n.beats * kBeat * 0.92, Hz(n.midi), 0.28f, noise);
            at += n.beats * kBeat;
        }
        for (int k = 0; k < 8; ++k)
            Lute(loop, barStart + k * kBeat / 2, Hz(bar.chord[arpeggio[k]] + 12), 0.12f, seed++);
        for (int m : bar.chord) Pad(loop, barStart, 4 * kBeat, Hz(m), 0.05f);
        Bass(loop, barStart, 2 * kBeat - 0.05, Hz(bar.root), 0.3f);
        Bass(loop, barStart + 2 * kBeat, kBeat - 0.05, Hz(bar.root + 7), 0.25f);
        Bass(loop, barStart + 3 * kBeat, kBeat - 0.05, Hz(bar.root), 0.25f);
        FrameDrum(loop, barStart, 0.3f, noise);
        FrameDrum(loop, barStart + 2 * kBeat, 0.2f, noise);
        Jingle(loop, barStart + kBeat, 0.05f, noise);
        Jingle(loop, barStart + 3 * kBeat, 0.05f, noise);
        Jingle(loop, barStart + 3.5 * kBeat, 0.03f, noise);
        barStart += 4 * kBeat;
    }
    return loop;
}

// ---------------------------------------------------------------------------------------------
// The clip list, quantizing and the WAV file format

struct Recipe {
    const char* name;
    Buffer (*make)();
    float peak;  // of full scale: effects sit a little under it, the music well under
    bool loops;
};

inline const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> list = {
        {"buttonClickSound", ButtonClick, 0.5f, false},
        {"gameOverSound", GameOver, 0.8f, false},
        {"drawBowSound", DrawBow, 0.6f, false},
        {"fireArrowSound", FireArrow, 0.85f, false},
        {"fireArrowSound2", FireArrow2, 0.85f, false},
        {"headshotSound", Headshot, 0.9f, false},
        {"enemyHitSound", EnemyHit, 0.85f, false},
        {"enemyKilledSound", EnemyKilled, 0.85f, false},
        {"powerUpCollect", PowerUpCollect, 0.75f, false},
        {"shopSound", Shop, 0.75f, false},
        {"dailyCollectSound", DailyCollect, 0.75f, false},
        {"noEnoughCoinsSound", NoEnoughCoins, 0.7f, false},
        {"dailyRewardInPanel", DailyRewardInPanel, 0.7f, false},
        {"spinSound", SpinTick, 0.6f, false},
        {"spinDoneSound", SpinDone, 0.8f, false},
        {"timerTickSound", TimerTick, 0.6f, false},
        {"counterTickSound", CounterTick, 0.45f, false},
        {"counterSwellSound", CounterSwell, 0.65f, false},
        {"music", Music, 0.5f, true},
    };
    return list;
}

// Scales to `peak`, fades out the end of a one-shot so a ringing tail never stops on a step, and
// rounds to 16 bits.
inline Clip Finish(const Recipe& r, Buffer b) {
    b = Normalized(std::move(b), r.peak);
    if (!r.loops) {
        size_t fade = std::min(Samples(0.03), b.size() / 5);
        for (size_t i = 0; i < fade; ++i) b[b.size() - 1 - i] *= float(i) / float(fade);
    }
    Clip c{r.name, {}};
    c.samples.reserve(b.size());
    for (float v : b) c.samples.push_back(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767)));
    return c;
}

inline Clip Synthesize(const Recipe& r) {
    return Finish(r, r.make());
}

inline std::vector<Clip> SynthesizeAll() {
    std::vector<Clip> out;
    for (const Recipe& r : Recipes()) out.push_back(Synthesize(r));
    return out;
}

// A canonical 44-byte-header PCM WAV: 16-bit, mono, kRate.
inline std::vector<unsigned char> EncodeWav(const Clip& c) {
    uint32_t data = uint32_t(c.samples.size() * 2);
    std::vector<unsigned char> w;
    w.reserve(44 + data);
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](uint16_t v) { w.push_back(v & 0xff), w.push_back(v >> 8); };
    auto tag = [&](const char* s) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<unsigned char>(s[i]));
    };
    tag("RIFF"), u32(36 + data), tag("WAVE");
    tag("fmt "), u32(16), u16(1), u16(1), u32(kRate), u32(kRate * 2), u16(2), u16(16);
    tag("data"), u32(data);
    for (int16_t s : c.samples) u16(uint16_t(s));
    return w;
}

// Writes beside the target and renames over it, so a reader never sees half a file.
inline bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<unsigned char>& bytes,
                                std::string& error) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        if (!out) {
            error = "cannot write " + tmp.string();
            std::error_code ignored;
            std::filesystem::remove(tmp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = "cannot rename " + tmp.string() + ": " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

// Synthesizes every clip into `dir` as "<name>.wav". False (with the reason) on the first failure.
inline bool WriteAll(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    for (const Recipe& r : Recipes())
        if (!WriteFileAtomically(dir / (std::string(r.name) + ".wav"), EncodeWav(Synthesize(r)), error))
            return false;
    return true;
}

}  // namespace sfx
