// Dialog 109 as the program's resources hold it: styles, font, title, and
// every control's id, kind, text, styles and place, in template order.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Control {
    uint32_t style;
    int id;
    std::string kind;  // the predefined class
    std::string text;
    int x, y, w, h;
};

struct Template {
    uint32_t style;
    uint32_t extended_style;
    int x, y, w, h;
    std::string title;
    int font_points;
    std::string font;
    std::vector<Control> controls;
};

// Reads DLGTEMPLATE: a header, then per control a DWORD-aligned item; strings
// are UTF-16 (plain ASCII here), a class may be a predefined atom.
class TemplateReader {
public:
    explicit TemplateReader(const uint8_t* data) : start_(data), at_(data) {}

    // Fields come straight off the moving cursor at_, so these statements must stay in the order
    // of the template's layout. Swapping two of them, or dropping one, misreads every field after
    // it.
    Template read() {
        Template t;
        t.style = dword();
        t.extended_style = dword();
        const int count = word();
        t.x = short_value();
        t.y = short_value();
        t.w = short_value();
        t.h = short_value();
        // An absent menu and the default class are each stored as one zero word, which reads back
        // as an empty string. The call is needed even without the check, since it moves the cursor
        // past the word.
        EXPECT_EQ(name_or_atom(), "") << "no menu";
        EXPECT_EQ(name_or_atom(), "") << "the standard dialog class";
        t.title = text();
        // Point size and face name are in the data only when DS_SETFONT is set. Reading them
        // without the bit would eat the start of the first control.
        if ((t.style & DS_SETFONT) != 0) {
            t.font_points = word();
            t.font = text();
        }
        for (int i = 0; i < count; ++i) {
            // The string or creation data before an item can end on a half DWORD, so the padding
            // must be skipped before the style is read.
            align();
            Control c;
            c.style = dword();
            EXPECT_EQ(dword(), 0u) << "control " << i << " has no extended style";
            c.x = short_value();
            c.y = short_value();
            c.w = short_value();
            c.h = short_value();
            // Read as signed, so the stored word 0xFFFF becomes -1, the id the expected table
            // gives to labels and group boxes.
            c.id = short_value();
            c.kind = name_or_atom();
            c.text = name_or_atom();
            // word() runs first and steps over the count itself; its value then skips that many
            // bytes. A count of 0 leaves the cursor just after the count.
            at_ += word();  // creation data
            t.controls.push_back(c);
        }
        return t;
    }

private:
    // memcpy reads the bytes without asking for an aligned address or casting the pointer to
    // another type.
    uint32_t dword() {
        uint32_t v;
        std::memcpy(&v, at_, 4);
        at_ += 4;
        return v;
    }
    uint16_t word() {
        uint16_t v;
        std::memcpy(&v, at_, 2);
        at_ += 2;
        return v;
    }
    int short_value() { return static_cast<int16_t>(word()); }
    // The loop also consumes the terminating zero, leaving the cursor on the next field. Each unit
    // is cut to one char, which keeps the text intact only for ASCII.
    std::string text() {
        std::string s;
        for (uint16_t c = word(); c != 0; c = word()) s += static_cast<char>(c);
        return s;
    }
    // Peeks at the first word without moving. Anything but 0xFFFF is the first character of a
    // string, so text() must read it again; 0xFFFF is a marker, skipped before the atom that
    // follows.
    std::string name_or_atom() {
        uint16_t first;
        std::memcpy(&first, at_, 2);
        if (first != 0xFFFF) return text();
        at_ += 2;
        switch (word()) {
        case 0x0080: return "Button";
        case 0x0081: return "Edit";
        case 0x0082: return "Static";
        case 0x0083: return "ListBox";
        case 0x0084: return "ScrollBar";
        case 0x0085: return "ComboBox";
        default: return "atom?";
        }
    }
    // Rounds the offset from the template's start, not the address, up to a multiple of 4: offset
    // 26 becomes (26 + 3) & ~3 = 28, and 28 stays 28.
    void align() { at_ = start_ + ((at_ - start_ + 3) & ~3); }

    const uint8_t* start_;
    const uint8_t* at_;
};

// The null module means the running test program, so the dialog must be linked into it. If it is
// not found, the result is an empty Template, and the tests fail on its zero style and missing
// controls. The strings are copied out, so the result does not depend on the resource pointer.
Template dialog_109() {
    const HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(109), MAKEINTRESOURCEA(5));  // RT_DIALOG
    if (found == nullptr) return {};
    const HGLOBAL loaded = LoadResource(nullptr, found);
    return TemplateReader(static_cast<const uint8_t*>(LockResource(loaded))).read();
}

// Every control is a visible child besides these.
constexpr uint32_t child = WS_CHILD | WS_VISIBLE;

TEST(SetupTemplate, HasTheDialogsStylesSizeFontAndTitle) {
    const Template t = dialog_109();
    EXPECT_EQ(t.style, static_cast<uint32_t>(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER |
                                             DS_CENTERMOUSE | DS_SETFONT));
    EXPECT_EQ(t.extended_style, 0u);
    EXPECT_EQ(t.x, 0);
    EXPECT_EQ(t.y, 0);
    EXPECT_EQ(t.w, 206);
    EXPECT_EQ(t.h, 186);
    EXPECT_EQ(t.title, "T A V I R - a quorlen & friends presentation");
    EXPECT_EQ(t.font_points, 8);
    EXPECT_EQ(t.font, "MS Sans Serif");
}

TEST(SetupTemplate, HoldsItsTwelveControlsInTemplateOrder) {
    const std::vector<Control> expected{
        {child | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 1012, "ComboBox", "", 13, 83, 177, 78},
        {child | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 1010, "ComboBox", "", 13, 109, 177, 78},
        {child | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 1011, "ComboBox", "", 13, 137, 177, 78},
        {child | BS_DEFPUSHBUTTON | WS_TABSTOP, 1, "Button", "OK", 39, 166, 50, 14},
        {child | BS_PUSHBUTTON | WS_TABSTOP, 2, "Button", "Cancel", 106, 166, 50, 14},
        {child | SS_LEFT | WS_GROUP, -1, "Static", "Choose a sound device", 13, 100, 116, 8},
        {child | SS_LEFT | WS_GROUP, -1, "Static", "Choose a Mixing driver", 13, 126, 116, 8},
        {child | SS_LEFT | WS_GROUP, -1, "Static", "Choose an output driver", 13, 73, 116, 8},
        {child | CBS_DROPDOWN, 1005, "ComboBox", "", 13, 32, 177, 76},
        {child | SS_LEFT | WS_GROUP, -1, "Static", "Select the mode", 13, 22, 116, 8},
        {child | BS_GROUPBOX, -1, "Button", "Video options", 6, 6, 191, 47},
        {child | BS_GROUPBOX, -1, "Button", "Playing Options", 6, 57, 191, 99},
    };
    const Template t = dialog_109();
    // Must be an ASSERT: the loop below indexes t.controls up to the expected count.
    ASSERT_EQ(t.controls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Control& want = expected[i];
        const Control& got = t.controls[i];
        EXPECT_EQ(got.id, want.id) << i;
        EXPECT_EQ(got.kind, want.kind) << i;
        EXPECT_EQ(got.text, want.text) << i;
        // The style is printed in hex so that single style bits can be told apart in a failure.
        EXPECT_EQ(got.style, want.style) << i << " " << want.text << " " << std::hex << got.style;
        EXPECT_EQ((std::vector<int>{got.x, got.y, got.w, got.h}), (std::vector<int>{want.x, want.y, want.w, want.h})) << i;
    }
}

}  // namespace
