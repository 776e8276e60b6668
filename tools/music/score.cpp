#include "score.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/show/timing.hpp"
#include "synth.hpp"

namespace tavir::music {
namespace {

constexpr int bar = 16;  // rows: four beats of four rows
// The greetings scroller enters during the rotozoomer's scene, and its own
// section of the music with it.
constexpr int32_t greetings_tick = 9538;

// Sample slots, 1-based as the patterns name them.
enum Slot : uint8_t {
    kick = 1, snare, closed_hat, open_hat, crash, tom, noise_rise, noise_fall, kick_crash,
    bass_slot, lead_slot, lead_high_slot, soft_lead_slot, pulse_slot, bell_slot,
    pad_major, pad_minor, pad_major_seventh, pad_minor_seventh, pulse_bright_slot, pulse_loud_slot,
};


// Each channel's one place for the whole song, set before its first note:
// ProTracker's hard sides softened as modern players soften them. The drums
// and the bass sit by the middle (0x78 and 0x88 are 1.1 dB to a side), the
// chords and the lead 6 dB to opposite sides (0x55 and 0xAB), so the tune
// and its accompaniment answer each other across the middle and nothing
// moves. libopenmpt pans linearly, position p giving the sides (256 - p) : p.
constexpr uint8_t channel_pans[channel_count] = {0x72, 0x52, 0xAE, 0x8E};

// The whole song as one run of rows, cut into patterns at the end.
class Sheet {
public:
    explicit Sheet(int rows) : rows_(rows), cells_(static_cast<size_t>(rows * channel_count)) {}
    int rows() const { return rows_; }
    // The section's loudness in 64ths, by which every volume written is scaled,
    // so that each part keeps its balance while the song rises and falls. All
    // of it is lifted by 17/16 (0.5 dB), the power linear panning loses with
    // the channels this near the middle.
    void set_level(int level) { level_ = level; }
    uint8_t volume(int v) const { return static_cast<uint8_t>(std::clamp((v * level_ * 17 + 512) / 1024, 0, 64)); }
    Cell& at(int row, int channel) {
        if (row < 0 || row >= rows_ || channel < 0 || channel >= channel_count)
            throw std::out_of_range("score writes outside the song at row " + std::to_string(row));
        return cells_[static_cast<size_t>(row * channel_count + channel)];
    }

private:
    int rows_;
    int level_ = 64;
    std::vector<Cell> cells_;
};

// A pitched instrument: which sample, and which MIDI note its C-2 sounds.
// Notes above B-3 move to the high variant when there is one.
struct Voice {
    uint8_t sample;
    int c2_midi;
    const Voice* high = nullptr;
};

constexpr Voice lead_high{lead_high_slot, 72};
constexpr Voice lead{lead_slot, 60, &lead_high};
constexpr Voice soft_lead{soft_lead_slot, 60};
constexpr Voice bell{bell_slot, 60};
constexpr Voice bass_voice{bass_slot, 36};
// The arpeggios' effect column holds the arpeggio, so their level is the sample's own.
constexpr Voice pulse{pulse_slot, 60};
constexpr Voice pulse_bright{pulse_bright_slot, 60};
constexpr Voice pulse_loud{pulse_loud_slot, 60};

Cell note_cell(const Voice& voice, int midi) {
    const int note = midi - voice.c2_midi + 12;
    if (note > 35 && voice.high) return note_cell(*voice.high, midi);
    if (note < 0 || note > 35) throw std::invalid_argument("note out of range: MIDI " + std::to_string(midi));
    return Cell{voice.sample, note_period(note), 0, 0};
}

void set_effect(Cell& cell, uint8_t command, uint8_t param) {
    cell.effect = command;
    cell.param = param;
}

std::vector<std::string_view> tokens(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '|')) ++i;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '|') ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

int pitch_class(std::string_view name, size_t& used) {
    static constexpr int letters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') throw std::invalid_argument("bad note name");
    int pc = letters[name[0] - 'A'];
    used = 1;
    if (name.size() > 1 && name[1] == '#') { pc += 1; used = 2; }
    else if (name.size() > 1 && name[1] == 'b') { pc += 11; used = 2; }
    return pc % 12;
}

// "E5", "F#4", "Bb3" to a MIDI note (C4 = 60).
int midi_note(std::string_view name) {
    size_t used = 0;
    const int pc = pitch_class(name, used);
    const int octave = std::stoi(std::string(name.substr(used)));
    return (octave + 1) * 12 + pc;
}

struct Span {
    std::string_view head;  // before the colon
    int rows;
    bool vibrato;
    bool glide;
    int trill;  // semitones to the upper note, 0 for none
};

Span span(std::string_view token) {
    Span s{token, 0, false, false, 0};
    if (!s.head.empty() && s.head.front() == '/') { s.glide = true; s.head.remove_prefix(1); }
    if (!s.head.empty() && s.head.back() == '~') { s.vibrato = true; s.head.remove_suffix(1); }
    if (const size_t star = s.head.find('*'); star != std::string_view::npos) {
        s.trill = std::stoi(std::string(s.head.substr(star + 1)));
        s.head = s.head.substr(0, star);
    }
    const size_t colon = s.head.find(':');
    if (colon == std::string_view::npos) throw std::invalid_argument("token without length: " + std::string(token));
    s.rows = std::stoi(std::string(s.head.substr(colon + 1)));
    s.head = s.head.substr(0, colon);
    return s;
}

void expect_rows(int written, int expected, std::string_view what) {
    if (written != expected)
        throw std::logic_error(std::string(what) + " fills " + std::to_string(written) + " rows, not " +
                               std::to_string(expected));
}

// A melody: "E5:3 D5:3 C5:2" notes with lengths in rows, "r:4" a rest, "_:4" a
// tie, "~" after a long note adds vibrato, "*2" a trill two semitones up from
// its third row, "/" before a note glides into it. Returns the rows written.
int line(Sheet& sheet, int channel, int row, const Voice& voice, std::string_view text, int volume = -1,
         int transpose = 0) {
    int at = row;
    for (std::string_view token : tokens(text)) {
        const Span s = span(token);
        if (s.head == "r") {
            set_effect(sheet.at(at, channel), 0xE, 0xC0);
        } else if (s.head != "_") {
            Cell cell = note_cell(voice, midi_note(s.head) + transpose);
            // Without its sample number a glide keeps the channel's volume.
            if (s.glide) cell = Cell{0, cell.period, 0x3, 0x0C};
            else if (volume >= 0) set_effect(cell, 0xC, sheet.volume(volume));
            sheet.at(at, channel) = cell;
        }
        if (s.glide)
            for (int r = at + 1; r < at + std::min(s.rows, 3); ++r) set_effect(sheet.at(r, channel), 0x3, 0x00);
        if (s.vibrato)
            for (int r = at + 3; r < at + s.rows; ++r) set_effect(sheet.at(r, channel), 0x4, 0x62);
        if (s.trill > 0)
            for (int r = at + 2; r < at + s.rows; ++r)
                set_effect(sheet.at(r, channel), 0x0, static_cast<uint8_t>(s.trill << 4));
        at += s.rows;
    }
    return at - row;
}

struct Chord {
    int root;  // pitch class
    ChordQuality quality;
    int rows;
};

std::vector<Chord> chords(std::string_view text) {
    std::vector<Chord> out;
    for (std::string_view token : tokens(text)) {
        const Span s = span(token);
        size_t used = 0;
        const int root = pitch_class(s.head, used);
        const std::string_view kind = s.head.substr(used);
        ChordQuality q = ChordQuality::major;
        if (kind == "m") q = ChordQuality::minor;
        else if (kind == "maj7") q = ChordQuality::major_seventh;
        else if (kind == "m7") q = ChordQuality::minor_seventh;
        else if (!kind.empty()) throw std::invalid_argument("unknown chord " + std::string(s.head));
        out.push_back(Chord{root, q, s.rows});
    }
    return out;
}

// The MIDI note of a pitch class in the octave that starts at low.
int in_octave_from(int pc, int low) { return low + (pc - low % 12 + 12) % 12; }

// The note of a pitch class between low and high nearest to the previous
// root, so that chords move by small steps instead of leaping.
int led_root(int pc, int previous, int low, int high) {
    int best = in_octave_from(pc, low);
    for (int note = best; note <= high; note += 12)
        if (std::abs(note - previous) < std::abs(best - previous)) best = note;
    return best;
}

uint8_t pad_slot(ChordQuality q) {
    switch (q) {
    case ChordQuality::major: return pad_major;
    case ChordQuality::minor: return pad_minor;
    case ChordQuality::major_seventh: return pad_major_seventh;
    case ChordQuality::minor_seventh: return pad_minor_seventh;
    }
    return pad_major;
}

// Sustained chords on the pad samples, roots between E3 and G4 led from A3.
// The volumes written are lifted by 9/4 (7 dB), which keeps the chords
// within 6 dB of the lead they accompany.
int pads(Sheet& sheet, int channel, int row, std::string_view text, int volume) {
    volume = volume * 9 / 4;
    int at = row;
    int root = 57;
    for (const Chord& c : chords(text)) {
        const Voice voice{pad_slot(c.quality), 60};
        root = led_root(c.root, root, 52, 67);
        Cell cell = note_cell(voice, root);
        set_effect(cell, 0xC, sheet.volume(volume));
        sheet.at(at, channel) = cell;
        at += c.rows;
    }
    return at - row;
}

// Chip arpeggios on the pulse: the chord's tones cycle every tracker tick.
// rhythm, read from each chord's first row: 'x' strikes, '.' keeps sounding, '-' stops.
int arps(Sheet& sheet, int channel, int row, std::string_view text, std::string_view rhythm,
         const Voice& voice = pulse) {
    int at = row;
    int root = 62;
    for (const Chord& c : chords(text)) {
        uint8_t param = 0x37;
        switch (c.quality) {
        case ChordQuality::major: param = 0x47; break;
        case ChordQuality::minor: param = 0x37; break;
        case ChordQuality::major_seventh: param = 0x4B; break;
        case ChordQuality::minor_seventh: param = 0x3A; break;
        }
        root = led_root(c.root, root, 55, 69);
        bool sounding = false;
        for (int r = 0; r < c.rows; ++r) {
            const char step = rhythm[static_cast<size_t>(r) % rhythm.size()];
            Cell& cell = sheet.at(at + r, channel);
            if (step == 'x') {
                cell = note_cell(voice, root);
                sounding = true;
            } else if (step == '-') {
                sounding = false;
                set_effect(cell, 0xE, 0xC0);
                continue;
            }
            if (sounding) set_effect(cell, 0x0, param);
        }
        at += c.rows;
    }
    return at - row;
}

// A bass line from chords and a figure read from each chord's first row:
// 'R' the root (between A1 and G#2, so that little of it lies below 60 Hz),
// 'O' its octave, 'F' the fifth above, 'T' the third above, 'N' the passing
// note a semitone under the next chord's root (the text's first chord after
// its last), '-' stops the note, '.' lets it ring.
int bass(Sheet& sheet, int row, std::string_view text, std::string_view figure, int volume) {
    int at = row;
    const std::vector<Chord> progression = chords(text);
    for (size_t i = 0; i < progression.size(); ++i) {
        const Chord& c = progression[i];
        const int root = in_octave_from(c.root, 33);
        const int third = c.quality == ChordQuality::major || c.quality == ChordQuality::major_seventh ? 4 : 3;
        const int next = led_root(progression[(i + 1) % progression.size()].root, root, 33, 56);
        for (int r = 0; r < c.rows; ++r) {
            const char step = figure[static_cast<size_t>(r) % figure.size()];
            int midi = -1;
            if (step == 'R') midi = root;
            else if (step == 'O') midi = root + 12;
            else if (step == 'F') midi = root + 7;
            else if (step == 'T') midi = root + third;
            else if (step == 'N') midi = next - 1;
            Cell& cell = sheet.at(at + r, bass_channel);
            if (midi >= 0) {
                cell = note_cell(bass_voice, midi);
                set_effect(cell, 0xC, sheet.volume(volume));
            } else if (step == '-') {
                set_effect(cell, 0xE, 0xC0);
            }
        }
        at += c.rows;
    }
    return at - row;
}

struct Hit {
    char symbol;
    uint8_t sample;
    uint16_t period;
    uint8_t effect;
    uint8_t param;
};

constexpr Hit hits[] = {
    {'K', kick, 214, 0xC, 64},       {'k', kick, 214, 0xC, 36},       {'X', kick_crash, 214, 0xC, 64},
    {'S', snare, 214, 0xC, 52},      {'s', snare, 214, 0xC, 20},      {'z', snare, 214, 0xE, 0x93},
    {'h', closed_hat, 113, 0xC, 46}, {'H', closed_hat, 113, 0xC, 56}, {'o', open_hat, 113, 0xC, 44},
    {'C', crash, 214, 0xC, 44},      {'t', tom, 254, 0xC, 52},        {'m', tom, 214, 0xC, 50},
    {'T', tom, 180, 0xC, 48},        {'R', noise_rise, 214, 0xC, 40}, {'F', noise_fall, 214, 0xC, 44},
};

// One character a row; '.' is silence and '-' stops the last hit.
int beat(Sheet& sheet, int row, std::string_view pattern, int channel = drum_channel) {
    int at = row;
    for (char c : pattern) {
        if (c == ' ' || c == '|') continue;
        if (c == '-') set_effect(sheet.at(at, channel), 0xE, 0xC0);
        for (const Hit& h : hits) {
            if (h.symbol != c) continue;
            sheet.at(at, channel) = Cell{h.sample, h.period, h.effect, h.effect == 0xC ? sheet.volume(h.param) : h.param};
        }
        ++at;
    }
    return at - row;
}

// Whether a channel is silent at a row: the last thing written there at or
// before it is a cut, a drum hit, or nothing.
bool in_gap(Sheet& sheet, int row, int channel) {
    for (int r = row; r >= 0; --r) {
        const Cell& c = sheet.at(r, channel);
        if (c.sample != 0) return c.sample <= kick_crash;
        if (c.effect == 0xE && c.param == 0xC0) return true;
    }
    return true;
}

// Drum hits on a melodic channel, each in a gap of that channel, so that they
// sound alongside the drum channel's own hits instead of cutting them short.
// Written after the channel's own part; a hit that would cut a note throws.
int borrow(Sheet& sheet, int row, std::string_view pattern, int channel) {
    int at = row;
    for (char c : pattern) {
        if (c == ' ' || c == '|') continue;
        if (c != '.' && !in_gap(sheet, at, channel))
            throw std::logic_error("a drum hit at row " + std::to_string(at) + " would cut channel " +
                                   std::to_string(channel) + "'s note");
        ++at;
    }
    return beat(sheet, row, pattern, channel);
}

// The lead again on another channel, later and quieter, where that channel is free.
void echo(Sheet& sheet, int from, int to, int row, int rows, int delay, int volume) {
    for (int r = row; r < row + rows && r + delay < sheet.rows(); ++r) {
        const Cell& source = sheet.at(r, from);
        Cell& target = sheet.at(r + delay, to);
        if (target.sample != 0 || target.period != 0 || target.has_effect()) continue;
        if (source.period != 0) target = Cell{source.sample, source.period, 0xC, sheet.volume(volume)};
        else if (source.effect == 0xE && source.param == 0xC0) target = source;
    }
}

// Volume steps on a held note: from, then lower by step every rows_each rows.
void fade(Sheet& sheet, int channel, int row, int rows, int from, int step, int rows_each) {
    for (int r = 0; r < rows; r += rows_each) {
        Cell& cell = sheet.at(row + r, channel);
        if (cell.has_effect() && cell.effect != 0x4) continue;  // the fade outranks vibrato
        set_effect(cell, 0xC, sheet.volume(std::max(0, from - step * (r / rows_each))));
    }
}

// The main progression in A minor, one chord a bar, coloured differently
// each time it returns.
constexpr std::string_view names_chords = "Am:16 F:16 C:16 G:16 Am:16 Fmaj7:16 C:16 G:16";
constexpr std::string_view balls_chords = "Am7:16 Fmaj7:16 C:16 G:16 Am:16 Dm7:16 C:16 G:16";
constexpr std::string_view tunnel_chords = "Am:16 F:16 C:16 G:16 Am:16 F:16 Dm:16 E:16";

// The theme: a dotted hook that climbs over two four-bar phrases.
constexpr std::string_view theme_first_half =
    "E5:3 D5:3 C5:2 D5:2 E5:2 A4:4 | F5:3 E5:3 C5:2 A4:4 r:2 C5:2 |"
    "E5:3 D5:3 C5:2 G5:4 E5:2 C5:2 | D5:8~ B4:2 C5:2 D5:4";
constexpr std::string_view theme_second_half =
    "E5:3 D5:3 C5:2 D5:2 E5:2 A5:4 | G5:3 F5:3 E5:2 F5:2 E5:2 C5:4 |"
    "E5:3 G5:3 C6:2 B5:2 G5:2 E5:4 | D5:6 B4:2 G4:4 B4:2 D5:2";

void write_starfield(Sheet& s, int row) {
    pads(s, chord_channel, row, "Am:32", 22);
    pads(s, chord_channel, row + 2 * bar, "F:32", 28);
    pads(s, chord_channel, row + 4 * bar, "C:32", 34);
    pads(s, chord_channel, row + 6 * bar, "G:32", 38);
    expect_rows(line(s, lead_channel, row, bell,
                     "r:16 | A4:2 E5:2 A5:2 E5:2 C5:2 E5:2 A5:2 E5:2 |"
                     "F4:2 C5:2 F5:2 C5:2 A4:2 C5:2 F5:2 C5:2 | A4:2 C5:2 F5:2 A5:2 F5:2 C5:2 A4:2 C5:2 |"
                     "E4:2 G4:2 C5:2 G4:2 E5:2 G4:2 C5:2 G4:2 | G4:2 C5:2 E5:2 G5:2 E5:2 C5:2 G4:2 E4:2 |"
                     "D5:2 G4:2 B4:2 D5:2 G5:2 D5:2 B4:2 G4:2 | D5:2 G5:2 B5:2 G5:2 D5:2 B4:2 G4:2 D4:2",
                     30),
                128, "starfield bells");
    expect_rows(line(s, bass_channel, row + 4 * bar, bass_voice, "C2:32 G2:16 G2:4 G2:4 G3:4 B2:4", 40), 64,
                "starfield bass");
    // The rise starts so that it peaks on the first downbeat of the names.
    expect_rows(beat(s, row + 4 * bar,
                     "h...h...h...h... | h.h.h.h.h.h.h.hh | K.h.K.h.KR...... | ................"),
                64, "starfield drums");
}

void write_names(Sheet& s, int row) {
    expect_rows(beat(s, row,
                     "X...K...K...K.h. | K...K...K...K.hh | X...K...K...K.h. | K...K...K...K.hh |"
                     "X...K...K...K.h. | K...K...K...K.hh | X...K...K...K.h. | K...K...S.S.SSSS"),
                128, "names drums");  // a crash for each name
    bass(s, row, names_chords, "R.-.R.-.R.-.R.O.", 44);
    // The off-beat hats in the bass's gaps, over the kicks' full tails.
    for (int b = 0; b < 8; ++b) borrow(s, row + b * bar, "..h...h...h.....", bass_channel);
    pads(s, chord_channel, row, names_chords, 32);
    // One two-bar call for each of the four names, each reaching higher.
    expect_rows(line(s, lead_channel, row, lead,
                     "E5:3 D5:3 C5:2 D5:2 E5:2 A4:4 | r:4 F4:2 A4:2 C5:8~ |"
                     "E5:3 D5:3 C5:2 D5:2 E5:2 G5:4 | r:4 G4:2 B4:2 D5:8~ |"
                     "A5:3 G5:3 E5:2 G5:2 A5:2 C6:4 | r:4 A5:2 G5:2 F5:8~ |"
                     "E5:3 G5:3 C6:2 B5:2 G5:2 E5:4 | D5:8~ r:8",
                     40),
                128, "names lead");
}

void write_balls(Sheet& s, int row) {
    expect_rows(beat(s, row,
                     "X...S.h.K.h.S.h. | K.h.S.h.K.hKS.h. | K.h.S.h.K.h.S.h. | K.h.S.h.K.hKS.ho |"
                     "K.h.S.h.K.h.S.h. | K.h.S.h.K.hKS.h. | K.h.S.h.K.h.S.h. | K.h.S.h.K.S.SzSz"),
                128, "balls drums");
    bass(s, row, balls_chords, "R.R.O.R.R.R.O.R.", 46);
    pads(s, chord_channel, row, balls_chords, 30);
    expect_rows(line(s, lead_channel, row, lead, std::string(theme_first_half) + " " + std::string(theme_second_half),
                     44),
                128, "balls lead");
}

void write_cube(Sheet& s, int row) {
    constexpr std::string_view progression = "Dm:16 Am:16 F:16 G:16 Dm:16 Am:16 E:16 E:16";
    expect_rows(beat(s, row,
                     "X...S.h.K.hKS.ho | K.h.S.hkK.h.S.h. | K.h.S.h.K.hKS.ho | K.h.S.hkK.h.S.hh |"
                     "K.h.S.h.K.hKS.ho | K.h.S.hkK.h.S.h. | K.h.S.h.K.hKS.ho | K.h.S.S.m.m.t.t."),
                128, "cube drums");
    bass(s, row, progression, "R..R..O.R..R..O.", 46);
    arps(s, chord_channel, row, progression, "x.......x.....x.");
    // A second, broader tune over the darker progression.
    expect_rows(line(s, lead_channel, row, lead,
                     "F5:8~ E5:4 D5:4 | E5:8~ C5:4 A4:4 | C5:6 D5:2 E5:4 F5:4 | /G5:12~ F5:2 E5:2 |"
                     "F5:8~ A5:4 F5:4 | E5:8~ C5:4 E5:4 | D5:4 C5:4 B4:4 G#4:4 | B4:12~ r:4",
                     42),
                128, "cube lead");
}

void write_rotozoomer(Sheet& s, int row) {
    constexpr std::string_view progression = "Am:16 F:16 G:16 E:16";
    expect_rows(beat(s, row, "X....h.hS..hh.h. | K..hh.h.S..hh.hK | K..hh.h.S..hh.h. | K..hh.h.S.S.SSSS"), 64,
                "rotozoomer drums");
    bass(s, row, progression, "R.......O...R.O.", 46);
    expect_rows(line(s, lead_channel, row, lead,
                     "A4:2 C5:2 E5:2 A5:4 G5:2 E5:4 | F5:4 E5:2 C5:2 A4:8~ |"
                     "B4:2 D5:2 G5:2 B5:4 A5:2 G5:4 | G#5:6 E5:2 B4:8~",
                     44),
                64, "rotozoomer lead");
    // The echo answers from the chords' side, opposite the lead.
    echo(s, lead_channel, chord_channel, row, 64, 3, 26);
}

void write_greetings(Sheet& s, int row) {
    constexpr std::string_view progression = "F:16 G:16 Em:16 Am:16 E:8";
    expect_rows(beat(s, row,
                     "X...S.h.K.hKS.h. | K.h.S.h.K.hKS.h. | K.h.S.h.K.hKS.h. | K.h.S.h.K.h.S.hK | S.SSzzzz"),
                72, "greetings drums");
    bass(s, row, progression, "R.R.O.R.R.R.O.R.", 46);
    pads(s, chord_channel, row, progression, 30);
    expect_rows(line(s, lead_channel, row, lead,
                     "C5:2 F5:2 A5:4 G5:2 F5:2 E5:4 | D5:2 G5:2 B5:4 A5:2 G5:2 D5:4 |"
                     "E5:2 G5:2 B5:4 A5:2 G5:2 E5:2 D5:2 | E5:8~ C5:4 A4:4 |"
                     "E5:1 F5:1 G#5:1 A5:1 B5:1 C6:1 D6:1 E6:1",
                     44),
                72, "greetings lead");
}

// The tunnels' hats fall in the arpeggios' gaps, so the drum channel's kicks
// and snares ring out under them: in the tunnel after each beat's first
// half, in the warped tunnel on each beat's last sixteenth.
constexpr std::string_view tunnel_hats =
    "..h...hh..h...h. | ..h...hh..h...o. | ..h...hh..h...h. | ..h...hh..hh..o. |"
    "..h...hh..h...h. | ..h...hh..h...o. | ..h...hh..h...h. | ..h...h.........";
constexpr std::string_view warped_tunnel_hats =
    "...h...h...h...h | ...h...h...h...o | ...h...h...h...h | ...h...h...h...o |"
    "...h...h...h...h | ...h...h...h...o | ...h...h...h...h | ...h............";

void write_tunnel(Sheet& s, int row) {
    expect_rows(beat(s, row,
                     "X...S.hkK.h.S.h. | K.h.S.hkK.h.S.h. | K.h.S.hkK.h.S.h. | K.h.S.hkK.hKS.h. |"
                     "K.h.S.hkK.h.S.h. | K.h.S.hkK.h.S.h. | K.h.S.hkK.h.S.h. | K.h.S.hKS.SSzzzz"),
                128, "tunnel drums");
    // Syncopated, with a passing note into each chord.
    bass(s, row, tunnel_chords, "R..R..O.R.T..FN.", 44);
    arps(s, chord_channel, row, tunnel_chords, "x.-.x.-.x.-.x.-.", pulse_bright);
    expect_rows(borrow(s, row, tunnel_hats, chord_channel), 128, "tunnel hats");
    // The theme varied: its phrases end higher, with chip trills where it used to hold still.
    expect_rows(line(s, lead_channel, row, lead,
                     "E5:3 D5:3 C5:2 D5:2 E5:2 A5:4 | F5:3 E5:3 C5:2 A5:2 G5:2 F5:2 C5:2 |"
                     "E5:3 D5:3 C5:2 G5:2 A5:2 G5:2 E5:2 | D5:8*2 E5:2 F#5:2 G5:4 |"
                     "A5:3 G5:3 E5:2 G5:2 A5:2 C6:4 | C6:3 A5:3 F5:2 A5:2 C6:2 A5:4 |"
                     "F5:3 E5:3 D5:2 F5:2 A5:2 D6:4*1 | B5:4 G#5:4 E5:4 B5:4",
                     42),
                128, "tunnel lead");
}

void write_warped_tunnel(Sheet& s, int row) {
    // The climax, a tone higher: B minor.
    constexpr std::string_view progression = "Bm:16 G:16 D:16 A:16 Bm:16 G:16 D:16 A:16";
    expect_rows(beat(s, row,
                     "X...S.hkK.hKS.h. | K.h.S.hkK.h.S.h. | K.h.S.hkK.hKS.h. | K.h.S.hkK.h.S.h. |"
                     "X...S.hkK.hKS.h. | K.h.S.hkK.h.S.h. | K.h.S.hkK.hKS.h. | K.h.S.hKS.SSzzzz"),
                128, "warped tunnel drums");
    bass(s, row, progression, "R.RO.RO.R.RO.RO.", 44);
    // Under the theme's return a countermelody on the pulse, at the sample's
    // own volume like the arpeggios, climbs where the theme falls; the
    // arpeggios come back for the climax.
    expect_rows(line(s, chord_channel, row, pulse_bright,
                     "D4:3 r:1 F#4:3 r:1 A4:3 r:1 B4:3 r:1 | G4:3 r:1 B4:3 r:1 D5:3 r:1 B4:3 r:1 |"
                     "A4:3 r:1 F#4:3 r:1 D4:3 r:1 F#4:3 r:1 | C#4:3 r:1 E4:3 r:1 A4:3 r:1 C#5:3 r:1"),
                64, "warped tunnel countermelody");
    arps(s, chord_channel, row + 4 * bar, "Bm:16 G:16 D:16 A:16", "x.x-x.x-x.x-x.x-", pulse_bright);
    expect_rows(borrow(s, row, warped_tunnel_hats, chord_channel), 128, "warped tunnel hats");
    expect_rows(line(s, lead_channel, row, lead, theme_first_half, 42, 2), 64, "warped tunnel theme");
    expect_rows(line(s, lead_channel, row + 4 * bar, lead,
                     "F#5:2 B5:2 D6:4 C#6:2 B5:2 F#5:4 | G5:2 B5:2 D6:4 E6:2 D6:2 B5:4 |"
                     "A5:2 D6:2 /F#6:6 E6:2 D6:4 | C#6:6*1 B5:2 A5:4 E5:4",
                     42),
                64, "warped tunnel climax");
}

void write_wipes(Sheet& s, int row) {
    // Back towards A minor over its dominant, rising under the two wipes.
    expect_rows(beat(s, row, "K...S...K.S.S.S.zzzzzzzz"), 24, "wipes drums");
    arps(s, chord_channel, row, "E:24", "x.x-x.x-x.x-xxx-xxxxxx-.", pulse_loud);
    expect_rows(line(s, bass_channel, row, bass_voice,
                     "E2:2 E2:2 E3:2 E2:2 E2:2 E3:2 E2:2 E3:2 E2:1 E3:1 E2:1 E3:1 E2:1 E3:1 E2:1 E3:1", 44),
                24, "wipes bass");
    expect_rows(line(s, lead_channel, row, lead, "G#5:8~ B5:8~ E6:8~", 44), 24, "wipes lead");
}

void write_lenses(Sheet& s, int row) {
    constexpr std::string_view progression = "Am:16 F:16 C:16 G:16 Am:16 G:8";
    expect_rows(beat(s, row,
                     "X...S.hkK.h.S.h. | K.h.S.hkK.h.S.h. | K.h.S.hkK.h.S.h. | K.h.S.hkK.hKS.h. |"
                     "X...S.hkK.h.S.h. | T.T.m.tt"),
                88, "lenses drums");
    // The bass pushes across the beat and walks into each chord.
    bass(s, row, progression, "R..O..R.F..R.TN.", 44);
    // Short arpeggio stabs, the hats on the sixteenth after each.
    arps(s, chord_channel, row, progression, "x-x.x--.x-x.x-x-", pulse_loud);
    expect_rows(borrow(s, row,
                       ".h...hh..h...h.. | .h...h...h...h.o | .h...hh..h...h.. | .h...h.o.h...h.h |"
                       ".h...hh..h...h.o | ........",
                       chord_channel),
                88, "lenses hats");
    // The hook once more, an octave up where it can go, and a last long note.
    expect_rows(line(s, lead_channel, row, lead,
                     "A5:3 G5:3 E5:2 G5:2 A5:2 C6:4 | C6:3 A5:3 F5:2 A5:2 C6:2 F6:4 |"
                     "E6:3 D6:3 C6:2 D6:2 E6:2 G6:4 | F6:4 E6:4 D6:4 B5:4 | /A5:16~ | B5:4 D6:4",
                     48),
                88, "lenses lead");
}

void write_break(Sheet& s, int row) {
    beat(s, row, "F");
    pads(s, chord_channel, row, "Dm:16 E:16", 24);
    expect_rows(line(s, bass_channel, row, bass_voice, "D2:16 E2:16", 40), 32, "break bass");
    expect_rows(line(s, lead_channel, row, bell, "A5:4 F5:4 D5:4 A4:4 | G#4:4 B4:4 E5:4 G#5:4", 28), 32,
                "break bells");
}

// The ballad under the credits, three verses that each add to the last: the
// outline over bells, then the drums and a moving bass, then the hook over a
// bell countermelody that takes the chords' place, and last the cadence that
// comes home on the fade's first row.
void write_credits(Sheet& s, int row) {
    constexpr std::string_view verse = "Fmaj7:16 Em7:16 Dm7:16 Am:16 Fmaj7:16 G:16 Em7:16 Am:16";
    constexpr std::string_view last_verse = "Fmaj7:16 Em7:16 Dm7:16 Am:16 Fmaj7:16 G:16";
    const int second = row + 8 * bar;
    const int third = row + 16 * bar;
    const int cadence = row + 22 * bar;
    s.set_level(40);
    pads(s, chord_channel, row, verse, 32);
    bass(s, row, verse, "R...............", 38);
    // The starfield's bells return while the drums rest.
    expect_rows(line(s, drum_channel, row, bell,
                     "C5:4 F5:4 A5:4 E5:4 | B4:4 E5:4 G5:4 D5:4 | A4:4 D5:4 F5:4 C5:4 | E5:4 A5:4 C5:4 E5:4", 22),
                64, "credits bells");
    expect_rows(beat(s, row + 4 * bar, "h.......h....... | h.......h....... | h...h...h...h... | h...h...h...h.h."),
                64, "credits hats");
    // The theme slowed into a song: first its outline, then a wider
    // answer, and last the hook itself coming home.
    expect_rows(line(s, lead_channel, row, soft_lead,
                     "A4:4 C5:4 E5:8~ | D5:4 B4:4 G4:8~ | F4:4 A4:4 C5:4 D5:4 | E5:12~ r:4 |"
                     "A4:4 C5:4 E5:6 F5:2 | G5:6 F5:2 E5:4 D5:4 | E5:4 D5:4 B4:4 G4:4 | A4:16~",
                     40),
                128, "credits first verse");

    s.set_level(44);
    pads(s, chord_channel, second, verse, 32);
    bass(s, second, verse, "R.....R.O.....R.", 40);
    expect_rows(beat(s, second,
                     "k...h...s...h... | k...h...s...h.h. | k...h...s...h... | k...h...s...h.hh |"
                     "k...h...s...h... | k...h...s...h.h. | k...h...s...h... | k...h...s.s.s.ss"),
                128, "credits drums");
    expect_rows(line(s, lead_channel, second, soft_lead,
                     "C5:2 E5:2 /A5:8~ G5:2 E5:2 | G5:6 E5:2 D5:4 B4:4 | A4:2 C5:2 F5:8~ E5:2 D5:2 | E5:4 A4:4 C5:4 E5:4 |"
                     "F5:6 E5:2 C5:4 A4:4 | B4:4 D5:4 G5:4 F5:4 | E5:6 D5:2 B4:4 G4:4 | A4:8~ r:8",
                     40),
                128, "credits second verse");

    s.set_level(48);
    bass(s, third, last_verse, "R...R...O...R.F.", 40);
    expect_rows(beat(s, third,
                     "k.h.s.h.k.h.s.h. | k.h.s.h.k.hks.h. | k.h.s.h.k.h.s.h. | k.h.s.h.k.hks.ho |"
                     "k.h.s.h.k.h.s.h. | k.h.s.h.k.hks.sz | k............... | ................"),
                128, "credits last drums");
    // Bells on the chords' side answer the hook: they move where it holds and
    // hold where it moves.
    expect_rows(line(s, chord_channel, third, bell,
                     "F4:8 A4:4 C5:2 E5:2 | B4:8 G4:2 B4:2 D5:4 | D4:8 F4:4 A4:4 |"
                     "A4:8 C5:2 B4:2 A4:2 E4:2 | C5:8 A4:8 | B4:8 G4:4 B4:4",
                     40),
                96, "credits countermelody");
    expect_rows(line(s, lead_channel, third, soft_lead,
                     "E5:3 D5:3 C5:2 D5:2 E5:2 A4:4 | G4:4 B4:4 E5:8~ | F5:3 E5:3 D5:2 E5:2 F5:2 A4:4 |"
                     "C5:4 E5:4 A5:8~ | G5:4 F5:4 E5:4 C5:4 | D5:6 E5:2 F5:4 D5:4 |"
                     "C5:6 B4:2 A4:4 D5:4 | C5:4 A4:4 B4:4 G#4:4",
                     40),
                128, "credits last verse");

    // The cadence, whole before the fade: its last chord is the end's first row.
    s.set_level(44);
    expect_rows(pads(s, chord_channel, cadence, "Am:8 Dm7:8 Fmaj7:8 E:8", 32), 32, "credits cadence");
    bass(s, cadence, "Am:8 Dm7:8 Fmaj7:8 E:8", "R.......", 40);
}

// Plays under the show's fade and ends with it: the cadence's last chord,
// struck as the picture ends, rings out under the bells.
void write_end(Sheet& s, int row) {
    expect_rows(pads(s, chord_channel, row, "Am:40", 33), 40, "end pads");
    bass(s, row, "Am:40", "R...............", 36);
    expect_rows(line(s, lead_channel, row, soft_lead, "A4:40~", 34), 40, "end lead");
    expect_rows(line(s, drum_channel, row, bell, "_:2 A5:6 E5:8 C5:8 A4:16", 22), 40, "end bells");
    // The last chord dies away in the module too, for players without the show's fade.
    fade(s, chord_channel, row + 16, 24, 26, 2, 2);
    fade(s, bass_channel, row + 16, 24, 32, 3, 2);
    fade(s, lead_channel, row + 16, 24, 30, 2, 2);
}

// Each section is named after the scene of the show it starts with; the
// greetings start with their scroller, the end with the show's fade.
struct SectionScore {
    const char* name;
    int rows;
    int level;  // in 64ths: the song's loudness arc, its peak under the lenses
    void (*write)(Sheet&, int row);
};

constexpr SectionScore score[] = {
    {"stars and logo", 128, 44, write_starfield},
    {"names", 128, 42, write_names},
    {"balls and title", 128, 46, write_balls},
    {"sphere to cube", 128, 36, write_cube},
    {"rotozoomer", 64, 28, write_rotozoomer},
    {"greetings", 72, 34, write_greetings},
    {"tunnel", 128, 50, write_tunnel},
    {"warped tunnel", 128, 58, write_warped_tunnel},
    {"wipes", 24, 64, write_wipes},
    {"lenses", 88, 62, write_lenses},
    {"break", 32, 40, write_break},
    {"credits", 384, 44, write_credits},
    {"end", 40, 44, write_end},
};

int32_t start_tick(std::string_view section) {
    if (section == "greetings") return greetings_tick;
    if (section == "end") return show_end_tick;
    for (const Scene& scene : show_scenes())
        if (section == scene.name) return scene.first_tick;
    throw std::logic_error("the show has no scene " + std::string(section));
}

bool is_pad(uint8_t sample) { return sample >= pad_major && sample <= pad_minor_seventh; }

// Puts a command in a channel's effect column at a row, if it is free or the
// channel can make it free: a pad struck on that row takes its volume a row
// later, which its slow attack hides, or an arpeggio holds its root for that
// one row. Says whether it did.
bool put_on_channel(Sheet& sheet, int row, int channel, uint8_t command, uint8_t param) {
    Cell& cell = sheet.at(row, channel);
    if (!cell.has_effect()) {
        set_effect(cell, command, param);
        return true;
    }
    if (channel != chord_channel) return false;
    if (row + 1 < sheet.rows() && is_pad(cell.sample) && cell.effect == 0xC) {
        Cell& next = sheet.at(row + 1, channel);
        if (next == Cell{}) {
            set_effect(next, 0xC, cell.param);
            set_effect(cell, command, param);
            return true;
        }
    }
    if (cell.effect == 0x0) {
        set_effect(cell, command, param);
        return true;
    }
    return false;
}

// Puts a command on the first channel of a row whose effect column is free,
// or else on the chord channel, which can make room.
void put_command(Sheet& sheet, int row, uint8_t command, uint8_t param) {
    for (int ch = 0; ch < channel_count; ++ch) {
        if (!sheet.at(row, ch).has_effect()) {
            set_effect(sheet.at(row, ch), command, param);
            return;
        }
    }
    if (!put_on_channel(sheet, row, chord_channel, command, param))
        throw std::logic_error("no free effect column at row " + std::to_string(row));
}

std::array<Sample, sample_slots> instruments() {
    std::array<Sample, sample_slots> s;
    auto put = [&](Slot slot, Sample sample, uint8_t volume) {
        sample.volume = volume;
        s[slot - 1] = std::move(sample);
    };
    put(kick, make_kick(), 64);
    put(snare, make_snare(), 52);
    put(closed_hat, make_closed_hat(), 46);
    put(open_hat, make_open_hat(), 44);
    put(crash, make_crash(), 44);
    put(tom, make_tom(), 50);
    put(noise_rise, make_sweep(true), 40);
    put(noise_fall, make_sweep(false), 44);
    {
        // Kick and crash in one sample, since the drums have a single channel.
        const Sample k = make_kick();
        const Sample c = make_crash();
        Sample both;
        both.name = "kick and crash";
        std::vector<double> mix(c.data.size());
        for (size_t i = 0; i < mix.size(); ++i) {
            const double kv = i < k.data.size() ? k.data[i] / 127.0 : 0.0;
            mix[i] = 0.72 * kv + 0.45 * (c.data[i] / 127.0);
        }
        both.data = quantise(mix);
        put(kick_crash, both, 64);
    }
    put(bass_slot, make_bass(), 46);
    put(lead_slot, make_lead(32), 44);
    put(lead_high_slot, make_lead(16), 44);
    put(soft_lead_slot, make_soft_lead(), 40);
    put(pulse_slot, make_pulse(), 20);
    put(bell_slot, make_bell(), 30);
    put(pad_major, make_pad(ChordQuality::major), 32);
    put(pad_minor, make_pad(ChordQuality::minor), 32);
    put(pad_major_seventh, make_pad(ChordQuality::major_seventh), 32);
    put(pad_minor_seventh, make_pad(ChordQuality::minor_seventh), 32);
    put(pulse_bright_slot, make_pulse(), 32);
    put(pulse_loud_slot, make_pulse(), 40);
    return s;
}

// A struck sample starts at its own volume: volume commands that repeat it
// are dropped, which frees effect columns for the tempo and the breaks.
void drop_repeated_volumes(Sheet& sheet, const std::array<Sample, sample_slots>& samples) {
    for (int r = 0; r < sheet.rows(); ++r) {
        for (int ch = 0; ch < channel_count; ++ch) {
            Cell& cell = sheet.at(r, ch);
            if (cell.sample != 0 && cell.effect == 0xC && cell.param == samples[cell.sample - 1].volume)
                set_effect(cell, 0, 0);
        }
    }
}

// Each channel's place, set once on the channel at or before its first note,
// since until then a player pans it as ProTracker does, hard to one side.
void set_panning(Sheet& sheet) {
    for (int ch = 0; ch < channel_count; ++ch) {
        int first_note = 0;
        while (first_note < sheet.rows() && sheet.at(first_note, ch).sample == 0 && sheet.at(first_note, ch).period == 0)
            ++first_note;
        if (first_note == sheet.rows()) throw std::logic_error("channel " + std::to_string(ch) + " plays nothing");
        int r = 0;
        while (r < first_note && sheet.at(r, ch).has_effect()) ++r;
        if (!put_on_channel(sheet, r, ch, 0x8, channel_pans[ch]))
            throw std::logic_error("no free effect column to pan channel " + std::to_string(ch) +
                                   " before its first note at row " + std::to_string(first_note));
    }
}

// Cuts a section into patterns of up to 64 rows, a shorter last one ending on
// a pattern break, and adds them to the order list, sharing identical ones.
void append_patterns(Sheet& sheet, int start, const Section& section, Module& module) {
    for (int at = start; at < start + section.rows; at += rows_per_pattern) {
        const int length = std::min(rows_per_pattern, start + section.rows - at);
        Pattern p;
        for (int r = 0; r < length; ++r)
            for (int ch = 0; ch < channel_count; ++ch) p.at(r, ch) = sheet.at(at + r, ch);
        if (length < rows_per_pattern) {
            int ch = 0;
            while (ch < channel_count && p.at(length - 1, ch).has_effect()) ++ch;
            if (ch == channel_count)
                throw std::logic_error(std::string("no free effect column for the break in ") + section.name);
            set_effect(p.at(length - 1, ch), 0xD, 0);
        }
        size_t index = 0;
        while (index < module.patterns.size() && !(module.patterns[index] == p)) ++index;
        if (index == module.patterns.size()) module.patterns.push_back(p);
        module.order.push_back(static_cast<uint8_t>(index));
    }
}

}  // namespace

double scene_seconds(int32_t tick) { return seconds_at_tick(tick); }

double row_seconds(int tempo) { return speed * 2.5 / static_cast<double>(tempo); }

double played_row_seconds(int tempo) {
    const int samples_per_tick = mixing_rate * 5 / (2 * tempo);
    return static_cast<double>(speed * samples_per_tick) / mixing_rate;
}

std::vector<Section> plan_sections() {
    std::vector<Section> out;
    double start = 0.0;
    const size_t count = std::size(score);
    for (size_t i = 0; i < count; ++i) {
        const SectionScore& s = score[i];
        const bool last = i + 1 == count;
        const double target = scene_seconds(last ? fade_end_tick : start_tick(score[i + 1].name));
        // The nominal tempo for the span, then whichever neighbour lands nearer
        // as played; the last section must not end before the fade does.
        const int guess = static_cast<int>(std::floor(s.rows * speed * 2.5 / (target - start)));
        int tempo = 0;
        double best = 1e9;
        for (int t = guess - 1; t <= guess + 2; ++t) {
            const double end = start + s.rows * played_row_seconds(t);
            if (last && end < target) continue;
            if (std::fabs(end - target) < best) {
                best = std::fabs(end - target);
                tempo = t;
            }
        }
        if (tempo < 32 || tempo > 255) throw std::logic_error(std::string("no tempo fits section ") + s.name);
        out.push_back(Section{s.name, start_tick(s.name), s.rows, tempo});
        start += s.rows * played_row_seconds(tempo);
    }
    return out;
}

Composition compose() {
    Composition c;
    c.sections = plan_sections();
    c.module.title = "tavir";
    c.module.samples = instruments();

    int total = 0;
    for (const Section& s : c.sections) total += s.rows;
    Sheet sheet(total);
    std::vector<int> starts;
    int row = 0;
    for (size_t i = 0; i < c.sections.size(); ++i) {
        starts.push_back(row);
        sheet.set_level(score[i].level);
        score[i].write(sheet, row);
        row += c.sections[i].rows;
    }
    drop_repeated_volumes(sheet, c.module.samples);
    for (size_t i = 0; i < c.sections.size(); ++i)
        if (i == 0 || c.sections[i].tempo != c.sections[i - 1].tempo)
            put_command(sheet, starts[i], 0xF, static_cast<uint8_t>(c.sections[i].tempo));
    put_command(sheet, 0, 0xF, speed);
    set_panning(sheet);

    for (size_t i = 0; i < c.sections.size(); ++i) {
        c.section_positions.push_back(static_cast<int>(c.module.order.size()));
        append_patterns(sheet, starts[i], c.sections[i], c.module);
    }
    c.distinct_patterns = static_cast<int>(c.module.patterns.size());
    return c;
}

}  // namespace tavir::music
