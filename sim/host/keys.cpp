// Key names of scripts as the host's key codes (scan codes): letters, digits,
// the keypad, function and a few control keys, or a code written as 0x..,
// with Ctrl/Shift/Alt (left) or RCtrl/RShift/RAlt held. Leaves out key
// repeat and the direct (unbuffered) key path.
#include "host.h"
#include "text.h"

#include <cctype>

namespace sim {

namespace {

struct Named {
    const char *name;
    DWORD code;
};

const Named keys[] = {
    {"Esc", 0x01}, {"1", 0x02}, {"2", 0x03}, {"3", 0x04}, {"4", 0x05}, {"5", 0x06},
    {"6", 0x07}, {"7", 0x08}, {"8", 0x09}, {"9", 0x0A}, {"0", 0x0B}, {"Minus", 0x0C},
    {"Equals", 0x0D}, {"Back", 0x0E}, {"Tab", 0x0F}, {"Q", 0x10}, {"W", 0x11}, {"E", 0x12},
    {"R", 0x13}, {"T", 0x14}, {"Y", 0x15}, {"U", 0x16}, {"I", 0x17}, {"O", 0x18},
    {"P", 0x19}, {"Enter", 0x1C}, {"A", 0x1E}, {"S", 0x1F}, {"D", 0x20}, {"F", 0x21},
    {"G", 0x22}, {"H", 0x23}, {"J", 0x24}, {"K", 0x25}, {"L", 0x26}, {"Z", 0x2C},
    {"X", 0x2D}, {"C", 0x2E}, {"V", 0x2F}, {"B", 0x30}, {"N", 0x31}, {"M", 0x32},
    {"Comma", 0x33}, {"Period", 0x34}, {"Slash", 0x35}, {"Space", 0x39}, {"F1", 0x3B},
    {"F2", 0x3C}, {"F3", 0x3D}, {"F4", 0x3E}, {"F5", 0x3F}, {"F6", 0x40}, {"F7", 0x41},
    {"F8", 0x42}, {"F9", 0x43}, {"F10", 0x44}, {"KP7", 0x47}, {"KP8", 0x48}, {"KP9", 0x49},
    {"KP4", 0x4B}, {"KP5", 0x4C}, {"KP6", 0x4D}, {"KP1", 0x4F}, {"KP2", 0x50},
    {"KP3", 0x51}, {"KP0", 0x52}, {"F11", 0x57}, {"F12", 0x58}, {"Home", 0xC7},
    {"Up", 0xC8}, {"PgUp", 0xC9}, {"Left", 0xCB}, {"Right", 0xCD}, {"End", 0xCF},
    {"Down", 0xD0}, {"PgDn", 0xD1}, {"Insert", 0xD2}, {"Delete", 0xD3},
};

const Named modifiers[] = {
    {"Ctrl", 0x1D}, {"LCtrl", 0x1D}, {"RCtrl", 0x9D}, {"Shift", 0x2A}, {"LShift", 0x2A},
    {"RShift", 0x36}, {"Alt", 0x38}, {"LAlt", 0x38}, {"RAlt", 0xB8},
};

template <size_t N> bool lookup(const Named (&table)[N], const std::string &name, DWORD &code)
{
    for (const Named &k : table)
        if (iequals(name, k.name)) {
            code = k.code;
            return true;
        }
    return false;
}

} // namespace

bool parseKey(const std::string &text, KeyPress &out)
{
    out = KeyPress{};
    out.text = text;
    std::string rest = text;
    // "Ctrl+Shift+1": every part before the last is a modifier.
    for (size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size();) {
        DWORD m;
        if (!lookup(modifiers, rest.substr(0, plus), m))
            return false;
        out.held.push_back(m);
        rest = rest.substr(plus + 1);
    }
    if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        long code;
        if (!parseInt(rest, code) || code <= 0 || code > 0xFF)
            return false;
        out.code = DWORD(code);
        return true;
    }
    return lookup(keys, rest, out.code);
}

} // namespace sim
