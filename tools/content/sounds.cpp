/*
 * Synthesises the game's sound effects from arithmetic and writes them as mono 16-bit WAV files,
 * with no recorded samples. GenerateSounds walks the sound numbers; for each, RenderSound seeds a
 * generator, Render picks a recipe, and Finish cleans and levels the result before EncodeWav16
 * packs it. Recipes are built from generators such as Gunshot or Voice, which return float buffers
 * that Mix overlays. The layers of one sound share a single Rng, so the order in which they draw
 * from it is part of the result: reordering calls changes the audio, while rerunning unchanged
 * code repeats the same random sequence.
 */
#include "content/sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "audio/audionames.h"

namespace content {

namespace {

constexpr double kPi = 3.14159265358979323846;
// A double, so that expressions such as i / kRate divide in floating point instead of truncating
// to whole seconds.
constexpr double kRate = kSoundRate;

using Buffer = std::vector<float>;

// Truncation keeps the time of the last sample below `seconds`, so the generators' progress u = t
// / length stays under 1 and the fractional powers of (1 - u) get no negative base.
int Frames(double seconds) { return static_cast<int>(seconds * kRate); }

// Deterministic noise: each effect seeds its own generator.
struct Rng {
  // Must not be zero: the xorshift steps below map zero to itself, and the noise would be a
  // constant.
  std::uint32_t state;
  // Spreads small neighbouring seeds across the 32 bits. The arithmetic wraps, and because the
  // multiplier is odd, different seeds give different states.
  explicit Rng(std::uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {}
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // The top 24 bits divided by 2^24, so 0 can occur but 1 cannot. Tests such as Uni() < 0.004
  // therefore succeed with a probability of about 0.004.
  double Uni() { return (Next() >> 8) / 16777216.0; }  // 0 to 1
  double Bi() { return Uni() * 2.0 - 1.0; }            // -1 to 1
};

// A state-variable filter (trapezoidal form), stable while its cutoff moves.
struct Filter {
  // The two integrator memories carried from sample to sample. Each signal needs its own Filter,
  // run once per sample; sharing one between signals, or calling two of the wrappers in the same
  // sample, would advance this state twice.
  double ic1 = 0, ic2 = 0;
  double low = 0, band = 0, high = 0;
  void Run(double x, double cutoff, double q) {
    // The tangent below grows without bound as the cutoff nears half the sample rate, so the
    // ceiling of 0.45 keeps g at about 6.3. The clamp also lets callers pass swept or wandering
    // cutoffs without checking them.
    cutoff = std::clamp(cutoff, 20.0, kRate * 0.45);
    const double g = std::tan(kPi * cutoff / kRate);
    // Damping is the inverse of the resonance, so q must not be zero. The band output has a gain
    // of q at its centre: a q of 5 makes a tone at the cutoff five times larger, which is why
    // callers pair narrow bands with small gains.
    const double k = 1.0 / q;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    // Trapezoidal update: the new memory is twice the output minus the old memory. It has to
    // follow the v1 and v2 calculations, which read the old values.
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    low = v2;
    band = v1;
    // What remains of the input once the damped band and the low part are taken out, so high + k *
    // band + low equals x.
    high = x - k * v1 - v2;
  }
  // The comma runs the filter first, then returns the chosen output of that same step.
  double Lowpass(double x, double cutoff, double q = 0.707) { return Run(x, cutoff, q), low; }
  double Bandpass(double x, double cutoff, double q) { return Run(x, cutoff, q), band; }
  double Highpass(double x, double cutoff, double q = 0.707) { return Run(x, cutoff, q), high; }
};

// Exponential glide from a to b as u goes from 0 to 1.
double Glide(double a, double b, double u) { return a * std::pow(b / a, std::clamp(u, 0.0, 1.0)); }
// Equal steps instead of Glide's equal ratios: halfway from 100 to 400 this gives 250 where Glide
// gives 200. It also accepts zero or a change of sign, which Glide's division and power do not.
double Lerp(double a, double b, double u) { return a + (b - a) * std::clamp(u, 0.0, 1.0); }
// Rises linearly over `attack` seconds, then decays with time constant `decay`.
double Env(double t, double attack, double decay) {
  // Both branches give 1 at t == attack, so there is no jump at the peak. One `decay` later the
  // level is about 0.37.
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}
// Soft saturation scaled so that an input of 1 comes out as 1 whatever the amount, while quieter
// parts are lifted: with amount 2.5, 0.5 becomes about 0.86. The amount must not be zero, since it
// would make the divisor zero.
double Drive(double x, double amount) { return std::tanh(x * amount) / std::tanh(amount); }

// Adds src into dst starting at `at` seconds, scaled.
void Mix(Buffer& dst, const Buffer& src, double at = 0.0, double gain = 1.0) {
  const int start = Frames(at);
  // Grows the destination when the layer runs past its end, so a recipe may end on a layer longer
  // than its first sound. Samples sum without limiting here; Finish brings the level down later.
  if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[start + i] += static_cast<float>(src[i] * gain);
}

// ---- The building blocks ----

// A gunshot: a noise blast whose brightness falls fast, a crack on top and a thump below.
Buffer Gunshot(Rng& rng, double length, double brightness, double thumpHz, double decay, double drive) {
  // One noise value per sample feeds both the dull body and the high crack, so they stay
  // correlated. The crack decays in 12 ms and the thump in 50 ms, while the caller's `decay` sets
  // how long the body lasts.
  Buffer out(Frames(length));
  Filter blast, crack;
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = i / kRate;
    const double n = rng.Bi();
    const double body = blast.Lowpass(n, Glide(brightness, 250.0, t / length), 0.9) * Env(t, 0.001, decay);
    const double snap = crack.Highpass(n, 2500.0) * Env(t, 0.0005, 0.012);
    // Phase is accumulated rather than computed as frequency times time, so the sweep cannot cause
    // jumps in the wave. For a thumpHz of 60 the pitch falls from 150 to 36 Hz in the first 0.15
    // s, then Glide's clamp holds it there.
    phase += 2 * kPi * Glide(thumpHz * 2.5, thumpHz * 0.6, t / 0.15) / kRate;
    const double thump = std::sin(phase) * Env(t, 0.001, 0.05);
    out[i] = static_cast<float>(Drive(body * 1.4 + snap * 0.7 + thump * 0.9, drive));
  }
  return out;
}

// An explosion: a long roar that darkens, a sub-bass rumble and scattered crackles.
Buffer Explosion(Rng& rng, double length, double rumbleHz, double brightness) {
  Buffer out(Frames(length));
  Filter roar, crackle, rumbleNoise;
  double phase = 0, wobble = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = i / kRate;
    const double u = t / length;
    const double n = rng.Bi();
    // The exponential alone would still be audible at the end; the 1 - u * u factor hardly touches
    // the start and brings the roar down to zero.
    const double env = Env(t, 0.004, length * 0.28) * (1.0 - u * u);
    const double body = roar.Lowpass(n, Glide(brightness, 120.0, u), 1.1) * env;
    // A leaky random walk: each step adds a little noise and loses a thousandth of the value, so
    // the rumble's pitch drifts without running away.
    wobble += (rng.Bi() * 0.02 - wobble * 0.001);
    phase += 2 * kPi * rumbleHz * (1.0 + wobble) * Glide(1.6, 0.7, u) / kRate;
    const double rumble =
        (std::sin(phase) * 0.7 + rumbleNoise.Lowpass(n, 90.0) * 2.0) * Env(t, 0.01, length * 0.35);
    // A crackle is a single-sample impulse that sets the band filter below ringing. The odds start
    // at 0.004 per sample and fall to zero by the end. The second random draw happens only on a
    // hit, so changing the odds shifts all the noise that follows.
    const double spark = rng.Uni() < 0.004 * (1.0 - u) ? rng.Bi() * 3.0 : 0.0;
    const double crack = crackle.Bandpass(spark, 1800.0, 2.0) * (1.0 - u);
    out[i] = static_cast<float>(Drive(body * 2.2 + rumble * 0.9 + crack, 1.8));
  }
  return out;
}

// Filtered noise swept from f0 to f1: whooshes, launches, swings, steam.
Buffer Whoosh(Rng& rng, double length, double f0, double f1, double q, double attackShare) {
  Buffer out(Frames(length));
  Filter f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Progress is measured in samples here, so the envelope fits the buffer exactly. With an
    // attackShare of 0.15 the level peaks at 15% of the length, and halfway through the remainder
    // it is 0.5^1.5, about 0.35.
    const double u = static_cast<double>(i) / out.size();
    const double env =
        u < attackShare ? u / attackShare : std::pow(1.0 - (u - attackShare) / (1.0 - attackShare), 1.5);
    out[i] = static_cast<float>(f.Bandpass(rng.Bi(), Glide(f0, f1, u), q) * env * 2.0);
  }
  return out;
}

// A frequency-modulated tone with a pitch sweep: energy weapons, teleports, magic.
Buffer Zap(Rng& rng, double length, double f0, double f1, double ratio, double depth, double noise,
           double decay) {
  Buffer out(Frames(length));
  Filter hiss;
  double carrier = 0, modulator = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = i / kRate;
    const double u = t / length;
    const double f = Glide(f0, f1, u);
    modulator += 2 * kPi * f * ratio / kRate;
    // The modulator swings the carrier's frequency by `depth` times f on either side: a depth of 4
    // ranges from -3f to 5f, and the negative part simply runs the phase backwards. Scaling by f
    // keeps the timbre steady while the pitch sweeps.
    carrier += 2 * kPi * f / kRate + depth * std::sin(modulator) * 2 * kPi * f / kRate;
    // The second factor stays at 1 until the last eighth of the length, then ramps to zero, so a
    // long decay is not cut off abruptly.
    const double env = Env(t, 0.003, decay) * std::min(1.0, (1.0 - u) * 8.0);
    const double h = hiss.Bandpass(rng.Bi(), f * 3.0, 1.5) * noise;
    out[i] = static_cast<float>((std::sin(carrier) + h) * env);
  }
  return out;
}

// A vowel's first three formants.
struct Vowel {
  // Centre frequencies in Hz for a normal-sized throat; Voice multiplies them by VoiceSpec::size.
  double f1, f2, f3;
};
constexpr Vowel kA{800, 1150, 2900};
constexpr Vowel kO{450, 800, 2830};
constexpr Vowel kU{325, 700, 2530};
constexpr Vowel kE{400, 1700, 2600};
constexpr Vowel kI{300, 2100, 2900};

// A creature's voice: a buzzing source with a pitch contour, shaped by moving formants, with
// growl (amplitude flutter), rasp (breath noise) and grit (saturation).
struct VoiceSpec {
  // Field order matters: Render fills this struct from positional lists. vibrato comes last with a
  // default so that those lists can leave it out. Lengths are in seconds and pitches in Hz, which
  // must be above zero for Glide.
  double length;
  double pitchStart, pitchPeak, pitchEnd;
  double peakAt;  // 0 to 1: where the pitch peaks
  Vowel from, to;
  double size;   // formant scale: below 1 for big creatures
  double growl;  // flutter depth, 0 to 1
  double growlHz;
  double rasp;  // breath noise, 0 to 1
  double grit;  // saturation drive
  double vibrato = 0.0;
};

// Source and filter synthesis: a pitched buzz and a stream of noise each pass through three band
// filters that move from one vowel to the other, then are blended, shaped in level, smoothed and
// saturated.
Buffer Voice(Rng& rng, const VoiceSpec& v) {
  Buffer out(Frames(v.length));
  std::array<Filter, 3> formant;
  std::array<Filter, 3> breath;
  Filter tilt, smooth;
  double phase = 0, jitter = 0, flutterPhase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = i / kRate;
    const double u = t / v.length;
    double pitch = u < v.peakAt ? Glide(v.pitchStart, v.pitchPeak, u / v.peakAt)
                                : Glide(v.pitchPeak, v.pitchEnd, (u - v.peakAt) / (1.0 - v.peakAt));
    // A slow leaky random drift around zero that keeps the pitch from sounding mechanical. The
    // next line adds a regular 5.5 Hz vibrato to it.
    jitter += rng.Bi() * 0.004 - jitter * 0.002;
    pitch *= 1.0 + jitter + v.vibrato * std::sin(2 * kPi * 5.5 * t);
    // Phase is counted in cycles, not radians, and wrapped to 0 to 1 because the sawtooth below is
    // built straight from it.
    phase += pitch / kRate;
    phase -= std::floor(phase);
    // A glottal-like pulse: a sawtooth with a sharp closing edge, darkened as a throat would.
    const double source = tilt.Lowpass((2.0 * phase - 1.0) + (phase < 0.3 ? 0.6 : -0.25), 1800.0);
    const double noise = rng.Bi();
    const double f[3] = {Lerp(v.from.f1, v.to.f1, u) * v.size, Lerp(v.from.f2, v.to.f2, u) * v.size,
                         Lerp(v.from.f3, v.to.f3, u) * v.size};
    // Offsets the filters' own gain, which grows with their q. The voiced bands have a q of 5, 7
    // and 9, so after weighting their peaks are 5, 3.5 and 1.8, and the lowest formant stays
    // dominant.
    const double gain[3] = {1.0, 0.5, 0.2};
    double voiced = 0, breathy = 0;
    for (int k = 0; k < 3; ++k) {
      voiced += formant[k].Bandpass(source, f[k], 5.0 + 2.0 * k) * gain[k];
      // A lower q than the voiced path, so the breath is a broad hiss coloured by the vowel rather
      // than a whistle at each formant.
      breathy += breath[k].Bandpass(noise, f[k], 2.5) * gain[k];
    }
    flutterPhase += 2 * kPi * v.growlHz * (1.0 + rng.Bi() * 0.3) / kRate;
    // Swings between 1 - growl and 1: a growl of 0.7 dips the level to 0.3. Above 1 the factor
    // would go negative and flip the wave, hence the cap in CreatureCall. The random term in the
    // flutter's speed keeps it rough.
    const double flutter = 1.0 - v.growl * (0.5 + 0.5 * std::sin(flutterPhase));
    const double attack = std::min(1.0, t / 0.03);
    // The release covers the last 40% of the sound: at u = 0.8 the level is 0.5^1.2, about 0.44.
    const double release = u > 0.6 ? std::pow((1.0 - u) / 0.4, 1.2) : 1.0;
    // Rasp trades voice for breath. At 0.55 the voiced part drops to 0.78 of its level and the
    // breath enters at about 0.19.
    const double x = (voiced * (1.0 - v.rasp * 0.4) + breathy * v.rasp * 0.35) * flutter * attack * release;
    out[i] = static_cast<float>(smooth.Lowpass(x, 5000.0 * v.size));
  }
  // Saturate at a known level so grit means the same for every voice.
  float top = 0;
  for (float s : out) top = std::max(top, std::abs(s));
  // Skipped for pure silence, where there is no peak to divide by. The 1.0 base keeps the drive
  // above zero even with no grit; a grit of 5 gives a drive of 3.
  if (top > 0)
    for (float& s : out) s = static_cast<float>(Drive(s / top, 1.0 + v.grit * 0.4));
  return out;
}

// Bell-like notes made of decaying partials: pick-ups and chimes.
Buffer Chime(const std::vector<double>& notes, double step, double ring,
             const std::vector<double>& partials) {
  // Room for every note's start plus four ring times of tail. Two notes with a step of 0.05 and a
  // ring of 0.06 make 0.1 + 0.24 = 0.34 s.
  Buffer out(Frames(step * notes.size() + ring * 4));
  for (std::size_t n = 0; n < notes.size(); ++n) {
    const int start = Frames(step * n);
    // Each note sounds from its start to the end of the buffer, so the notes overlap and add
    // instead of cutting one another off.
    for (int i = 0; start + i < static_cast<int>(out.size()); ++i) {
      const double t = i / kRate;
      double s = 0;
      // Higher partials are quieter and die sooner: the third has a third of the first one's level
      // and decays three times as fast. Multiples off the whole numbers, such as 3.01 or 4.2, give
      // the sound its metallic edge.
      for (std::size_t p = 0; p < partials.size(); ++p)
        s += std::sin(2 * kPi * notes[n] * partials[p] * t) * std::exp(-t * (1.0 + p) / ring) / (1.0 + p);
      // A 2 ms rise takes the edge off each note's onset.
      out[start + i] += static_cast<float>(s * std::min(1.0, t / 0.002));
    }
  }
  return out;
}

// A metallic click: a noise tick ringing at two resonances.
Buffer Click(Rng& rng, double length, double ringHz, double ringQ) {
  Buffer out(Frames(length));
  Filter a, b;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = i / kRate;
    // Only the strike is noise, and it dies within milliseconds; the metallic tail is the two
    // filters ringing on. A higher ringQ or a lower ringHz makes that tail longer.
    const double tick = rng.Bi() * Env(t, 0.0003, 0.004);
    out[i] = static_cast<float>(
        (a.Bandpass(tick, ringHz, ringQ) + b.Bandpass(tick, ringHz * 1.57, ringQ) * 0.6) * 3.0 + tick * 0.4);
  }
  return out;
}

// A heavy thud: a falling sine with a soft noise knock.
Buffer Thud(Rng& rng, double length, double hz, double knock) {
  Buffer out(Frames(length));
  Filter f;
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = i / kRate;
    // The pitch sinks over the whole length: an hz of 60 starts at 108 and ends at 42. The decay
    // below also scales with length, so a longer thud is slower as well as later to end.
    phase += 2 * kPi * Glide(hz * 1.8, hz * 0.7, t / length) / kRate;
    out[i] = static_cast<float>(std::sin(phase) * Env(t, 0.002, length * 0.3) +
                                f.Lowpass(rng.Bi(), 1200.0) * Env(t, 0.001, 0.02) * knock);
  }
  return out;
}

// A motor with a grinding load: doors, platforms, stone.
Buffer Machine(Rng& rng, double length, double motorHz, double motorEnd, double grind, double grindHz) {
  Buffer out(Frames(length));
  Filter motorTone, grit, load;
  double phase = 0, wander = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = i / kRate;
    const double u = t / length;
    // One slow random drift steers the motor's pitch, the phase of the roughness and the centre of
    // the grinding band, so all three vary together as if under one load.
    wander += rng.Bi() * 0.01 - wander * 0.01;
    phase += Glide(motorHz, motorEnd, u) * (1.0 + wander * 0.2) / kRate;
    phase -= std::floor(phase);
    const double saw = 2.0 * phase - 1.0;
    const double motor = motorTone.Lowpass(saw, motorHz * 6.0, 1.2);
    // Pulses the grind about seven times a second, between 0.2 and 1.0 of its level.
    const double roughness = 0.6 + 0.4 * std::sin(2 * kPi * 7.0 * t + wander * 20.0);
    const double g = grit.Bandpass(rng.Bi(), grindHz * (1.0 + wander), 2.5) * roughness * grind;
    // Linear fades of 50 ms in and 60 ms out. For sounds longer than 0.11 s they do not overlap,
    // and the level between them is 1.
    const double env = std::min(1.0, t / 0.05) * std::min(1.0, (length - t) / 0.06);
    out[i] = static_cast<float>((motor * 0.8 + g * 2.0 + load.Lowpass(rng.Bi(), 150.0) * 0.8) * env);
  }
  return out;
}

// A two-stroke engine: the chainsaw at idle, revving and cutting.
Buffer Engine(Rng& rng, double length, double rpsStart, double rpsEnd, double bite) {
  Buffer out(Frames(length));
  Filter body, teeth;
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = i / kRate;
    const double u = t / length;
    phase += Glide(rpsStart, rpsEnd, u) * (1.0 + rng.Bi() * 0.05) / kRate;
    phase -= std::floor(phase);
    // A narrow positive kick and a long shallow negative stretch. The values nearly cancel over a
    // cycle (0.18 * 1.0 against 0.82 * 0.22), so the engine tone carries almost no constant
    // offset.
    const double pulse = phase < 0.18 ? 1.0 : -0.22;
    const double tone = body.Lowpass(pulse, 1400.0, 1.5);
    // The cutting noise follows the engine: full level during the kick and about 0.51 between
    // kicks.
    const double cut = teeth.Bandpass(rng.Bi(), 3200.0, 1.2) * bite * (0.6 + 0.4 * pulse);
    const double env = std::min(1.0, t / 0.02) * std::min(1.0, (length - t) / 0.04);
    // The envelope goes in before the saturation, so the distortion also eases off as the engine
    // fades.
    out[i] = static_cast<float>(Drive((tone * 1.2 + cut) * env, 2.5));
  }
  return out;
}

// Fire: dark noise that flickers, with pops.
Buffer Fire(Rng& rng, double length, double brightness, double swell) {
  Buffer out(Frames(length));
  Filter roar, flicker, pop;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = i / kRate;
    const double u = t / length;
    // Noise below 12 Hz becomes the flicker. So little of the noise gets through such a low cutoff
    // that it needs a gain of 6 to move the level visibly around 0.6.
    const double level = 0.6 + flicker.Lowpass(rng.Bi(), 12.0) * 6.0;
    // Swell opens the filter over time: at 1 the cutoff climbs from 0.7 to 1.3 times brightness,
    // at 0 it stays at 0.7. It also stretches the fade-in below from 20 to 80 ms.
    const double body = roar.Lowpass(rng.Bi(), brightness * (0.7 + 0.6 * u * swell), 0.8) * level;
    const double crack = pop.Bandpass(rng.Uni() < 0.002 ? rng.Bi() * 4.0 : 0.0, 2500.0, 3.0);
    const double env = std::min(1.0, t / (0.02 + 0.06 * swell)) * std::pow(1.0 - u, 0.8);
    out[i] = static_cast<float>((body * 2.0 + crack) * env);
  }
  return out;
}

// Wet gore: a resonant sweep through squelching noise, with bubbles.
Buffer Squelch(Rng& rng, double length) {
  Buffer out(Frames(length));
  Filter wet, bubble;
  double bubblePhase = 0, bubbleHz = 0, bubbleLeft = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = i / kRate;
    const double u = t / length;
    // The resonance sweeps between 250 and 900 Hz about nine times a second; the inner sine makes
    // the sweep uneven so it does not sound like a siren.
    const double cutoff =
        250.0 + 650.0 * (0.5 + 0.5 * std::sin(2 * kPi * 9.0 * t + std::sin(2 * kPi * 3.0 * t)));
    const double body = wet.Bandpass(rng.Bi(), cutoff, 5.0) * Env(t, 0.005, length * 0.4);
    // One bubble at a time: a new one may start only when the last has run out. The random draw is
    // skipped while a bubble sounds, so the length of a bubble affects the noise that follows.
    if (bubbleLeft <= 0 && rng.Uni() < 0.0015) {
      bubbleHz = 200.0 + rng.Uni() * 400.0;
      bubbleLeft = 0.04;
    }
    double b = 0;
    if (bubbleLeft > 0) {
      // The bubble's pitch rises to 1.8 times its start over its 0.04 s while its level falls
      // linearly to zero.
      bubblePhase += 2 * kPi * bubbleHz * (1.0 + (0.04 - bubbleLeft) * 20.0) / kRate;
      b = std::sin(bubblePhase) * (bubbleLeft / 0.04);
      bubbleLeft -= 1.0 / kRate;
    }
    out[i] = static_cast<float>(body * 3.0 * (1.0 - u * 0.5) + bubble.Lowpass(b, 2000.0) * 0.5);
  }
  return out;
}

// ---- Finishing ----

// Removes DC, fades the ends against clicks and scales the peak to `peak` (never clipping).
void Finish(Buffer& b, double peak) {
  // The steps run in this order because the filter and the fades both change the peak; scaling has
  // to come last for the peak to land on the requested level.
  Filter dc;
  for (float& s : b) s = static_cast<float>(dc.Highpass(s, 25.0));
  // At most a quarter of the buffer, so on very short sounds the two fades cannot overlap. If this
  // comes to zero the loop does not run and nothing is divided by it.
  const int fade = std::min<int>(Frames(0.004), static_cast<int>(b.size() / 4));
  for (int i = 0; i < fade; ++i) {
    // The factor is zero for i = 0, so the first and last samples become exactly zero.
    b[i] *= static_cast<float>(i) / fade;
    b[b.size() - 1 - i] *= static_cast<float>(i) / fade;
  }
  float top = 0;
  for (float s : b) top = std::max(top, std::abs(s));
  // A silent buffer has no peak to scale and is left as it is.
  if (top > 0)
    for (float& s : b) s = static_cast<float>(s * peak / top);
}

// ---- The monsters' voices ----

struct Creature {
  // What stays the same for a creature across its calls; CreatureCall adds the length and the
  // pitch contour for each kind. The table below fills the fields by position.
  double pitch;  // speaking pitch
  Vowel vowelA, vowelB;
  double size, growl, growlHz, rasp, grit;
};

// kinds: 0 sight (rising roar), 1 death (long falling), 2 pain (short yelp), 3 active (grunt)
Buffer CreatureCall(Rng& rng, const Creature& c, int kind, double variant) {
  VoiceSpec v{};
  v.from = c.vowelA;
  v.to = c.vowelB;
  v.size = c.size;
  v.growl = c.growl;
  v.growlHz = c.growlHz;
  v.rasp = c.rasp;
  v.grit = c.grit;
  // Variant makes siblings of the same call: 0.7 raises the pitch by 8.4% and -0.6 lowers it by
  // 7.2%. Sight and death calls also change length with it, pain and active calls do not.
  const double p = c.pitch * (1.0 + variant * 0.12);
  switch (kind) {
    case 0:
      v.length = 0.75 + variant * 0.2;
      v.pitchStart = p * 0.8;
      v.pitchPeak = p * 1.35;
      v.pitchEnd = p * 0.9;
      v.peakAt = 0.35;
      break;
    case 1:
      v.length = 1.1 + variant * 0.25;
      v.pitchStart = p * 1.3;
      v.pitchPeak = p * 1.4;
      v.pitchEnd = p * 0.45;
      v.peakAt = 0.15;
      // Deaths close on the darkest vowel whatever the creature's own second vowel is.
      v.to = kU;
      break;
    case 2:
      v.length = 0.32;
      v.pitchStart = p * 1.5;
      v.pitchPeak = p * 1.7;
      v.pitchEnd = p * 1.1;
      v.peakAt = 0.2;
      v.from = kE;
      break;
    // Any other kind gets the grunt as well. It growls more than the creature's other calls,
    // capped at 1 so that Voice's flutter stays positive.
    default:
      v.length = 0.45;
      v.pitchStart = p * 0.9;
      v.pitchPeak = p;
      v.pitchEnd = p * 0.8;
      v.peakAt = 0.5;
      v.growl = std::min(1.0, c.growl + 0.2);
      break;
  }
  Buffer out = Voice(rng, v);
  // The thud starts at 80% of the voice and outlasts it: a 1.1 s death has its thud at 0.88 s and
  // ends at 1.23 s, with Mix extending the buffer.
  if (kind == 1) {
    // A death ends in a collapse: a body falling.
    Buffer fall = Thud(rng, 0.35, 60.0, 0.8);
    Mix(out, fall, v.length * 0.8, 0.5);
  }
  return out;
}

// Low pitch and a small size together suggest bulk: kTyrx has the lowest of both (48 Hz, 0.62) and
// kOssivar the highest (230 Hz, 1.15).
const Creature kImp{150, kA, kO, 1.05, 0.35, 38, 0.55, 3.0};
const Creature kPossessed{105, kO, kU, 0.95, 0.2, 24, 0.3, 2.0};
const Creature kDemon{70, kA, kO, 0.75, 0.7, 30, 0.35, 4.0};
const Creature kSpider{58, kO, kA, 0.7, 0.45, 55, 0.25, 5.0};
const Creature kGorg{88, kO, kU, 0.8, 0.6, 18, 0.4, 3.0};
const Creature kTyrx{48, kA, kO, 0.62, 0.55, 26, 0.3, 5.0};
const Creature kLord{64, kA, kU, 0.72, 0.5, 28, 0.3, 3.5};
const Creature kKnight{80, kA, kO, 0.8, 0.45, 32, 0.35, 3.0};
const Creature kBulvorn{54, kO, kA, 0.68, 0.6, 16, 0.3, 3.0};
const Creature kBroodmaw{125, kU, kA, 0.95, 0.3, 9, 0.4, 2.0};
const Creature kOssivar{230, kI, kA, 1.15, 0.25, 45, 0.8, 2.5};
const Creature kPyrr{175, kE, kO, 1.0, 0.15, 40, 0.7, 1.8};

// Equal temperament: 12 semitones double the frequency, so 4 above 392 Hz is about 494 Hz.
double Semitones(double hz, double n) { return hz * std::pow(2.0, n / 12.0); }

// Returns the raw mix for one sound; its overall level does not matter, because Finish rescales
// it, but the gains between layers do. A number without a case throws, so adding a sound to the
// list without a recipe here stops GenerateSounds.
Buffer Render(int sound, Rng& rng) {
  switch (sound) {
    case SND_BARREL_EXPLODE:
      return Explosion(rng, 1.4, 45, 5000);
    case SND_NOVA_FIRE: {
      Buffer out = Zap(rng, 1.1, 90, 900, 1.5, 4.0, 0.6, 0.5);
      Mix(out, Explosion(rng, 0.9, 35, 3000), 0.05, 0.6);
      return out;
    }
    case SND_IMP_ACTIVE:
      return CreatureCall(rng, kImp, 3, 0.0);
    case SND_IMP_DEATH1:
      return CreatureCall(rng, kImp, 1, 0.0);
    case SND_IMP_DEATH2:
      return CreatureCall(rng, kImp, 1, 0.7);
    case SND_IMP_SIGHT1:
      return CreatureCall(rng, kImp, 0, 0.0);
    case SND_IMP_SIGHT2:
      return CreatureCall(rng, kImp, 0, -0.6);
    case SND_BOSS_SPIT: {
      Buffer out = Whoosh(rng, 0.7, 300, 2400, 1.2, 0.15);
      Mix(out, Zap(rng, 0.6, 120, 60, 0.5, 3.0, 0.5, 0.3), 0.0, 0.7);
      return out;
    }
    case SND_LORD_DEATH:
      return CreatureCall(rng, kLord, 1, 0.0);
    case SND_LORD_SIGHT:
      return CreatureCall(rng, kLord, 0, 0.0);
    case SND_SPIDER_ACTIVE:
      return CreatureCall(rng, kSpider, 3, 0.0);
    // The explosion begins during the cry and sets the length: it ends at 1.6 s, after the voice
    // and its thud are over.
    case SND_SPIDER_DEATH: {
      Buffer out = CreatureCall(rng, kSpider, 1, 0.3);
      Mix(out, Explosion(rng, 1.2, 40, 3000), 0.4, 0.6);
      return out;
    }
    case SND_SPIDER_SIGHT:
      return CreatureCall(rng, kSpider, 0, 0.2);
    // The click starts at 0.33 s and lasts 0.12 s, so it ends together with the 0.45 s motor.
    case SND_SPIDER_WALK: {
      Buffer out = Machine(rng, 0.45, 90, 160, 0.6, 900);
      Mix(out, Click(rng, 0.12, 700, 12), 0.33, 1.0);
      return out;
    }
    case SND_GORG_DEATH:
      return CreatureCall(rng, kGorg, 1, 0.0);
    case SND_GORG_SIGHT:
      return CreatureCall(rng, kGorg, 0, 0.0);
    case SND_CLAW:
      return Whoosh(rng, 0.25, 1500, 5000, 2.0, 0.3);
    case SND_TYRX_DEATH: {
      Buffer out = CreatureCall(rng, kTyrx, 1, 0.4);
      Mix(out, Explosion(rng, 1.5, 35, 2500), 0.6, 0.7);
      return out;
    }
    case SND_TYRX_SIGHT:
      return CreatureCall(rng, kTyrx, 0, 0.3);
    case SND_TWINBORE_CLOSE: {
      Buffer out = Click(rng, 0.15, 1800, 14);
      Mix(out, Thud(rng, 0.12, 140, 0.6), 0.0, 0.5);
      return out;
    }
    case SND_TWINBORE_LOAD: {
      Buffer out = Click(rng, 0.1, 2400, 10);
      Mix(out, Click(rng, 0.12, 1600, 10), 0.11, 0.9);
      return out;
    }
    case SND_TWINBORE_OPEN: {
      Buffer out = Click(rng, 0.12, 1300, 12);
      Mix(out, Whoosh(rng, 0.12, 3000, 1500, 3.0, 0.1), 0.03, 0.4);
      return out;
    }
    case SND_DEMON_ACTIVE:
      return CreatureCall(rng, kDemon, 3, 0.0);
    case SND_DEMON_PAIN:
      return CreatureCall(rng, kDemon, 2, 0.0);
    // The thud lands at 0.68 s, just as the motor's 60 ms fade-out is about to begin, so the door
    // seems to stop on impact.
    case SND_DOOR_CLOSE: {
      Buffer out = Machine(rng, 0.75, 55, 45, 0.7, 600);
      Mix(out, Thud(rng, 0.3, 70, 1.0), 0.68, 1.3);
      return out;
    }
    case SND_DOOR_OPEN: {
      Buffer out = Thud(rng, 0.2, 90, 0.8);
      Mix(out, Machine(rng, 0.8, 45, 60, 0.7, 700), 0.04, 1.0);
      return out;
    }
    // Two slightly different shots 12 ms apart: too close to hear as separate, but thicker than
    // one.
    case SND_TWINBORE_FIRE: {
      Buffer out = Gunshot(rng, 0.9, 5000, 55, 0.28, 2.5);
      Mix(out, Gunshot(rng, 0.7, 4000, 50, 0.22, 2.5), 0.012, 0.8);
      return out;
    }
    case SND_FIREBALL_SHOOT: {
      Buffer out = Whoosh(rng, 0.55, 400, 1800, 1.0, 0.1);
      Mix(out, Fire(rng, 0.55, 1500, 0.0), 0.0, 0.8);
      return out;
    }
    case SND_FIREBALL_EXPLODE: {
      Buffer out = Explosion(rng, 0.8, 70, 3500);
      Mix(out, Fire(rng, 0.6, 2200, 0.0), 0.02, 0.6);
      return out;
    }
    case SND_FLAME:
      return Fire(rng, 1.2, 1800, 1.0);
    case SND_FLAME_START: {
      Buffer out = Whoosh(rng, 0.5, 200, 1500, 0.9, 0.2);
      Mix(out, Fire(rng, 0.5, 1200, 1.0), 0.1, 0.8);
      return out;
    }
    case SND_GET_POWERUP: {
      const double root = 392.0;
      // A major arpeggio over two octaves' reach (root, third, fifth, octave and the third above),
      // one note every 0.07 s.
      Buffer out =
          Chime({root, Semitones(root, 4), Semitones(root, 7), Semitones(root, 12), Semitones(root, 16)},
                0.07, 0.25, {1.0, 2.0, 3.01, 4.2});
      Mix(out, Zap(rng, 0.8, 600, 2400, 2.0, 0.5, 0.05, 0.5), 0.0, 0.25);
      return out;
    }
    case SND_HOOF: {
      Buffer out = Thud(rng, 0.35, 55, 1.2);
      Mix(out, Click(rng, 0.3, 420, 25), 0.0, 0.6);
      return out;
    }
    case SND_ITEM_UP:
      return Chime({880.0, Semitones(880.0, 7)}, 0.05, 0.06, {1.0, 2.0, 3.0});
    case SND_ITEM_RESPAWN:
      return Zap(rng, 0.6, 400, 1600, 3.0, 0.8, 0.4, 0.3);
    case SND_KNIGHT_DEATH:
      return CreatureCall(rng, kKnight, 1, 0.0);
    case SND_KNIGHT_SIGHT:
      return CreatureCall(rng, kKnight, 0, 0.0);
    case SND_BULVORN_ATTACK: {
      Buffer out = CreatureCall(rng, kBulvorn, 3, 0.5);
      Mix(out, Whoosh(rng, 0.4, 300, 900, 1.0, 0.2), 0.2, 0.8);
      return out;
    }
    case SND_BULVORN_DEATH:
      return CreatureCall(rng, kBulvorn, 1, 0.0);
    case SND_BULVORN_SIGHT:
      return CreatureCall(rng, kBulvorn, 0, 0.0);
    case SND_BULVORN_PAIN:
      return CreatureCall(rng, kBulvorn, 2, 0.0);
    case SND_NO_WAY: {
      Buffer out = Thud(rng, 0.18, 110, 0.6);
      // Both glide vowels are the same, so only the pitch moves. The thirteenth VoiceSpec field,
      // vibrato, is left at its default of zero.
      Mix(out, Voice(rng, {0.22, 115, 118, 100, 0.3, kU, kU, 1.0, 0.0, 20, 0.2, 1.2}), 0.02, 0.8);
      return out;
    }
    case SND_BROODMAW_DEATH:
      return CreatureCall(rng, kBroodmaw, 1, 0.0);
    case SND_BROODMAW_PAIN:
      return CreatureCall(rng, kBroodmaw, 2, 0.0);
    case SND_BROODMAW_SIGHT:
      return CreatureCall(rng, kBroodmaw, 0, 0.0);
    case SND_PISTOL:
      return Gunshot(rng, 0.35, 6500, 90, 0.07, 1.8);
    case SND_PLASMA:
      return Zap(rng, 0.35, 1800, 500, 0.5, 2.5, 0.3, 0.15);
    case SND_PLAYER_DEATH: {
      // The only recipe that sets vibrato, as the last value. The thud at 1.05 s starts in the
      // voice's release and carries the sound on to 1.45 s.
      VoiceSpec v{1.3, 190, 210, 70, 0.12, kA, kO, 1.0, 0.1, 20, 0.35, 2.0, 0.01};
      Buffer out = Voice(rng, v);
      Mix(out, Thud(rng, 0.4, 55, 1.0), 1.05, 0.6);
      return out;
    }
    case SND_PLAYER_PAIN:
      return Voice(rng, {0.3, 150, 165, 120, 0.25, kE, kU, 1.0, 0.05, 20, 0.35, 1.8});
    case SND_POSSESSED_DEATH1:
      return CreatureCall(rng, kPossessed, 1, 0.0);
    case SND_POSSESSED_DEATH2:
      return CreatureCall(rng, kPossessed, 1, 0.6);
    case SND_POSSESSED_DEATH3:
      return CreatureCall(rng, kPossessed, 1, -0.5);
    case SND_POSSESSED_PAIN:
      return CreatureCall(rng, kPossessed, 2, 0.0);
    case SND_POSSESSED_ACTIVE:
      return CreatureCall(rng, kPossessed, 3, 0.0);
    case SND_POSSESSED_SIGHT1:
      return CreatureCall(rng, kPossessed, 0, 0.0);
    case SND_POSSESSED_SIGHT2:
      return CreatureCall(rng, kPossessed, 0, 0.5);
    case SND_POSSESSED_SIGHT3:
      return CreatureCall(rng, kPossessed, 0, -0.4);
    case SND_PLATFORM_START: {
      Buffer out = Thud(rng, 0.15, 120, 0.8);
      Mix(out, Machine(rng, 0.4, 70, 110, 0.4, 1100), 0.03, 0.8);
      return out;
    }
    case SND_PLATFORM_STOP: {
      Buffer out = Click(rng, 0.08, 1500, 8);
      Mix(out, Thud(rng, 0.1, 150, 0.5), 0.0, 0.7);
      return out;
    }
    case SND_PUNCH: {
      Buffer out = Thud(rng, 0.2, 75, 1.4);
      Mix(out, Whoosh(rng, 0.08, 800, 300, 1.0, 0.1), 0.0, 0.5);
      return out;
    }
    case SND_ROCKET_LAUNCH: {
      Buffer out = Gunshot(rng, 0.3, 2500, 60, 0.08, 1.5);
      Mix(out, Whoosh(rng, 0.8, 500, 2800, 0.8, 0.2), 0.02, 1.2);
      return out;
    }
    case SND_ROCKET_EXPLODE:
      return Explosion(rng, 1.3, 50, 4500);
    case SND_SAW_FULL:
      return Engine(rng, 0.55, 58, 75, 0.5);
    case SND_SAW_HIT: {
      Buffer out = Engine(rng, 0.55, 52, 44, 1.0);
      Mix(out, Squelch(rng, 0.3), 0.05, 0.5);
      return out;
    }
    case SND_SAW_IDLE:
      return Engine(rng, 0.3, 24, 26, 0.1);
    case SND_SAW_UP:
      return Engine(rng, 0.6, 20, 60, 0.2);
    case SND_DEMON_ATTACK: {
      Buffer out = CreatureCall(rng, kDemon, 3, 0.6);
      Mix(out, Thud(rng, 0.12, 200, 1.2), 0.18, 0.8);
      return out;
    }
    case SND_DEMON_DEATH:
      return CreatureCall(rng, kDemon, 1, 0.0);
    case SND_DEMON_SIGHT:
      return CreatureCall(rng, kDemon, 0, 0.0);
    case SND_SHOTGUN:
      return Gunshot(rng, 0.7, 4500, 60, 0.18, 2.2);
    case SND_OSSIVAR_ACTIVE:
      return CreatureCall(rng, kOssivar, 3, 0.0);
    case SND_OSSIVAR_ATTACK: {
      Buffer out = Whoosh(rng, 0.5, 600, 2500, 1.3, 0.1);
      Mix(out, Zap(rng, 0.4, 300, 150, 0.7, 1.5, 0.4, 0.2), 0.0, 0.6);
      return out;
    }
    case SND_OSSIVAR_DEATH: {
      Buffer out = CreatureCall(rng, kOssivar, 1, 0.0);
      // Five rattles climbing from 900 to 1900 Hz, spaced 0.07 s apart from 0.6 s, over the end of
      // the cry.
      for (int i = 0; i < 5; ++i) Mix(out, Click(rng, 0.1, 900 + 250 * i, 6), 0.6 + 0.07 * i, 0.5);
      return out;
    }
    case SND_OSSIVAR_PUNCH:
      return Thud(rng, 0.22, 90, 1.2);
    case SND_OSSIVAR_SIGHT:
      return CreatureCall(rng, kOssivar, 0, 0.0);
    case SND_OSSIVAR_SWING:
      return Whoosh(rng, 0.3, 400, 1400, 1.6, 0.4);
    case SND_SKULL_ATTACK: {
      Buffer out = Voice(rng, {0.5, 320, 420, 260, 0.3, kI, kA, 1.3, 0.3, 50, 0.8, 2.5});
      Mix(out, Whoosh(rng, 0.5, 800, 2500, 1.0, 0.2), 0.0, 0.5);
      return out;
    }
    case SND_SLOP:
      return Squelch(rng, 0.7);
    case SND_STONE_MOVE:
      return Machine(rng, 0.9, 30, 28, 1.0, 350);
    case SND_SWITCH_ON: {
      Buffer out = Click(rng, 0.12, 1100, 10);
      // Start and end frequency are equal, so this is a steady buzz rather than a sweep.
      Mix(out, Zap(rng, 0.25, 120, 120, 3.0, 1.5, 0.2, 0.1), 0.02, 0.3);
      return out;
    }
    case SND_SWITCH_EXIT: {
      Buffer out = Thud(rng, 0.2, 100, 0.8);
      Mix(out, Click(rng, 0.15, 900, 12), 0.0, 0.9);
      return out;
    }
    case SND_TELEPORT: {
      Buffer out = Zap(rng, 1.0, 200, 1600, 1.01, 6.0, 0.5, 0.6);
      Mix(out, Whoosh(rng, 1.0, 300, 4000, 4.0, 0.6), 0.0, 0.6);
      return out;
    }
    case SND_PYRR_ACTIVE:
      return CreatureCall(rng, kPyrr, 3, 0.0);
    case SND_PYRR_ATTACK: {
      Buffer out = Fire(rng, 1.1, 2500, 1.0);
      Mix(out, Whoosh(rng, 1.0, 200, 3000, 1.0, 0.7), 0.0, 0.8);
      return out;
    }
    case SND_PYRR_DEATH:
      return CreatureCall(rng, kPyrr, 1, 0.0);
    case SND_PYRR_SIGHT: {
      Creature eerie = kPyrr;
      Buffer out = CreatureCall(rng, eerie, 0, 0.0);
      Mix(out, Zap(rng, 0.8, 500, 300, 1.5, 1.0, 0.0, 0.5), 0.0, 0.25);
      return out;
    }
    case SND_PYRR_PAIN:
      return CreatureCall(rng, kPyrr, 2, 0.0);
    case SND_WEAPON_UP: {
      Buffer out = Click(rng, 0.1, 1400, 10);
      Mix(out, Click(rng, 0.12, 1000, 10), 0.09, 1.0);
      Mix(out, Chime({660.0, 990.0}, 0.06, 0.08, {1.0, 2.7}), 0.14, 0.5);
      return out;
    }
    default:
      throw std::out_of_range("no such sound number");
  }
}

// How loud each effect peaks: weapons and explosions fullest, distant ambience softer.
double PeakFor(int sound) {
  // The target peak for Finish, as a share of full scale. Both values leave headroom below 1, and
  // a sound not listed gets the louder one.
  switch (sound) {
    case SND_IMP_ACTIVE:
    case SND_SPIDER_ACTIVE:
    case SND_DEMON_ACTIVE:
    case SND_POSSESSED_ACTIVE:
    case SND_OSSIVAR_ACTIVE:
    case SND_PYRR_ACTIVE:
    case SND_SAW_IDLE:
    case SND_ITEM_UP:
    case SND_PLATFORM_STOP:
      return 0.7;
    default:
      return 0.9;
  }
}

// Writes the low byte first by shifting, as WAV requires, so the result does not depend on the
// byte order of the machine.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // Low half first: 0x12345678 is stored as 78 56 34 12.
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  // Chunk names are exactly four bytes with no terminator, so the tag must have at least four
  // characters.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<float> RenderSound(int sound) {
  // The seed depends only on the sound number, so every sound has its own noise and can be
  // rendered alone or in any order with the same result.
  Rng rng(static_cast<std::uint32_t>(sound) + 1u);
  Buffer b = Render(sound, rng);
  Finish(b, PeakFor(sound));
  return b;
}

std::string SoundRole(int sound) {
  // at() rejects numbers outside the table, including negative ones, which become huge when cast
  // to an unsigned type.
  std::string name = soundFileNames.at(static_cast<std::size_t>(sound));
  // Drops the last four characters, the length of an extension such as .wav: a file called
  // door_open.wav would become "sound effect: door open".
  name = name.substr(0, name.size() - 4);
  std::replace(name.begin(), name.end(), '_', ' ');
  return "sound effect: " + name;
}

std::vector<ManifestItem> SoundManifestItems() {
  std::vector<ManifestItem> items;
  // Items follow the order of the sound numbers, and each carries its number beside its
  // description.
  for (int sound = 0; sound < NUMSOUNDS; ++sound) items.push_back({sound, SoundRole(sound)});
  return items;
}

std::vector<std::uint8_t> EncodeWav16(const std::vector<float>& samples, int rate) {
  std::vector<std::uint8_t> out;
  // Two bytes per sample. The header has only 32 bits for this, so the data must stay below 4 GiB.
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  PutTag(out, "RIFF");
  // The size of everything after this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the
  // data header, then the samples.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  // Length of the format chunk's body: the six fields that follow, up to the bit depth.
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<std::uint32_t>(rate));
  // Bytes per second, then bytes per frame and bits per sample. All three follow from mono 16-bit
  // audio and must change together if the format does.
  Put32(out, static_cast<std::uint32_t>(rate * 2));
  Put16(out, 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (float s : samples) {
    // Clamping before the conversion keeps louder input from wrapping round to the opposite sign.
    // Scaling by 32767 is symmetric: 0.9 becomes 29490 and -1 becomes -32767.
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    // The unsigned cast keeps the two's complement bits, so negative samples are stored as the
    // format expects.
    Put16(out, static_cast<std::uint16_t>(v));
  }
  return out;
}

void GenerateSounds(const std::filesystem::path& out) {
  const std::filesystem::path dir = out / SOUND_DIRECTORY;
  // Creates missing parent folders too and accepts a directory that already exists.
  std::filesystem::create_directories(dir);
  for (int sound = 0; sound < NUMSOUNDS; ++sound) {
    const std::vector<std::uint8_t> wav = EncodeWav16(RenderSound(sound), kSoundRate);
    // Binary mode stops Windows from expanding bytes that look like line feeds, which would
    // corrupt the samples. An existing file of the same name is replaced.
    std::ofstream file(dir / soundFileNames[static_cast<std::size_t>(sound)], std::ios::binary);
    file.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    // One test covers a file that could not be opened and a write that failed, since either leaves
    // the stream in a failed state. The exception ends the run, and files written earlier stay in
    // place.
    if (!file) throw std::runtime_error("cannot write " + (dir / soundFileNames[sound]).string());
  }
}

}  // namespace content
