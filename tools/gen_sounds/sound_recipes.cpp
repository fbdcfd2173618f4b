#include "sound_recipes.h"

#include <functional>

namespace {

using Wave = Synth::Wave;
using Envelope = Synth::Envelope;

// A struck sound: a quick rise, then a fall with this time constant.
Envelope struck(double decay) {
    return Envelope{0.002, decay, 0.0};
}

// A held note that fades out over its last `release` seconds.
Envelope held(double attack, double release) {
    return Envelope{attack, 0.0, release};
}

// A bell-like note: the fundamental and the inharmonic partials that make metal ring.
void bell(Synth& s, double start, double frequency, double amplitude, double decay) {
    s.tone(start, decay * 6, frequency, frequency, amplitude, Wave::SINE, struck(decay));
    s.tone(start, decay * 3, frequency * 2.76, frequency * 2.76, amplitude * 0.4, Wave::SINE,
           struck(decay / 2));
    s.tone(start, decay * 2, frequency * 5.4, frequency * 5.4, amplitude * 0.15, Wave::SINE,
           struck(decay / 4));
}

void click(Synth& s) {
    s.tone(0.0, 0.03, 2200, 1800, 0.35, Wave::SQUARE, struck(0.004));
    s.noise(0.0, 0.02, 0.25, 0.2, struck(0.003));
}

// Money caught: two quick chimes up a fourth.
void money(Synth& s) {
    bell(s, 0.0, 1318.5, 0.35, 0.06);
    bell(s, 0.06, 1760.0, 0.35, 0.09);
}

void coinRise(Synth& s) {
    s.tone(0.0, 0.2, 700, 1500, 0.35, Wave::SINE, struck(0.07));
    bell(s, 0.12, 1500, 0.2, 0.05);
}

void coinBounce(Synth& s) {
    s.tone(0.0, 0.12, 520, 380, 0.4, Wave::TRIANGLE, struck(0.03));
    s.tone(0.0, 0.06, 1040, 760, 0.15, Wave::SINE, struck(0.015));
}

// A tower's shot: a snap of noise and a falling "pew".
void towerFire(Synth& s) {
    s.noise(0.0, 0.06, 0.3, 0.3, struck(0.012));
    s.tone(0.0, 0.15, 1100, 220, 0.3, Wave::SQUARE, struck(0.05));
}

// A burst: dark rumbling noise over a falling thump.
void bulletBoom(Synth& s) {
    s.noise(0.0, 0.6, 0.55, 0.93, struck(0.15));
    s.tone(0.0, 0.4, 110, 40, 0.5, Wave::SINE, struck(0.12));
}

// A comic page: a soft whoosh under a chime, each page on its own note.
void storyPage(Synth& s, double frequency) {
    s.noise(0.0, 0.35, 0.2, 0.85, Envelope{0.12, 0.0, 0.2});
    bell(s, 0.1, frequency, 0.3, 0.15);
}

// The music: eight seconds of C, A minor, F and G (two seconds each) with a bass and a picked arpeggio. Every
// note ends inside its chord, so the end meets the start and the loop has no seam.
void musicLoop(Synth& s) {
    const double chords[4][4] = {
        {130.81, 261.63, 329.63, 392.00},  // C
        {110.00, 220.00, 261.63, 329.63},  // A minor
        {87.31, 174.61, 220.00, 261.63},   // F
        {98.00, 196.00, 246.94, 293.66},   // G
    };
    const double bar = 2.0;
    const double step = bar / 8.0;
    const int pattern[8] = {1, 2, 3, 2, 1, 2, 3, 2};
    for (int c = 0; c < 4; ++c) {
        double start = c * bar;
        s.tone(start, bar, chords[c][0], chords[c][0], 0.22, Wave::TRIANGLE, held(0.02, 0.15));
        for (int n = 0; n < 8; ++n) {
            double frequency = chords[c][pattern[n]] * 2.0;
            s.tone(start + n * step, step, frequency, frequency, 0.12, Wave::SINE,
                   Envelope{0.005, 0.09, 0.0});
        }
    }
    s.extend(4 * bar);
}

// A beep for an id nobody gave a sound: its pitch follows from the id.
void beep(Synth& s, const std::string& id) {
    double frequency = 440.0 + static_cast<double>(std::hash<std::string>()(id) % 440);
    s.tone(0.0, 0.15, frequency, frequency, 0.3, Wave::SINE, struck(0.04));
}

struct Recipe {
    const char* id;
    std::function<void(Synth&)> draw;
};

const Recipe kRecipes[] = {
    {"bg", musicLoop},
    {"click", click},
    {"money", money},
    {"coinRise", coinRise},
    {"coinBounce", coinBounce},
    {"towerFire", towerFire},
    {"bulletBoom", bulletBoom},
    {"story1", [](Synth& s) { storyPage(s, 523.25); }},
    {"story2", [](Synth& s) { storyPage(s, 659.25); }},
    {"story3", [](Synth& s) { storyPage(s, 783.99); }},
    {"story4", [](Synth& s) { storyPage(s, 1046.50); }},
};

}  // namespace

void SoundRecipes::Draw(const std::string& id, int type, Synth& synth) {
    for (const Recipe& recipe : kRecipes) {
        if (id == recipe.id) {
            recipe.draw(synth);
            return;
        }
    }
    if (type == 1) {
        musicLoop(synth);
    } else {
        beep(synth, id);
    }
}
