// Key names of scripts as the host's key codes (scan codes): letters, digits,
// the keypad, function and a few control keys, or a code written as 0x..,
// with Ctrl/Shift/Alt (left) or RCtrl/RShift/RAlt held. Leaves out key
// repeat and the direct (unbuffered) key path.
#include "host.h"
#include "text.h"

#include <cctype>
#include <cstdlib>

namespace sim {

namespace {

struct Named {
    const char *name;
    DWORD code;
};

// Names must be unique within the table, as lookup takes the first match. No modifier is listed
// here, so "Ctrl" as the last part of a script key is not found; its scan code written as 0x.. is
// taken.
const Named keys[] = {
    {"Esc", OAPI_KEY_ESCAPE},    {"1", OAPI_KEY_1},           {"2", OAPI_KEY_2},
    {"3", OAPI_KEY_3},           {"4", OAPI_KEY_4},           {"5", OAPI_KEY_5},
    {"6", OAPI_KEY_6},           {"7", OAPI_KEY_7},           {"8", OAPI_KEY_8},
    {"9", OAPI_KEY_9},           {"0", OAPI_KEY_0},           {"Minus", OAPI_KEY_MINUS},
    {"Equals", OAPI_KEY_EQUALS}, {"Back", OAPI_KEY_BACK},     {"Tab", OAPI_KEY_TAB},
    {"Q", OAPI_KEY_Q},           {"W", OAPI_KEY_W},           {"E", OAPI_KEY_E},
    {"R", OAPI_KEY_R},           {"T", OAPI_KEY_T},           {"Y", OAPI_KEY_Y},
    {"U", OAPI_KEY_U},           {"I", OAPI_KEY_I},           {"O", OAPI_KEY_O},
    {"P", OAPI_KEY_P},           {"Enter", OAPI_KEY_RETURN},  {"A", OAPI_KEY_A},
    {"S", OAPI_KEY_S},           {"D", OAPI_KEY_D},           {"F", OAPI_KEY_F},
    {"G", OAPI_KEY_G},           {"H", OAPI_KEY_H},           {"J", OAPI_KEY_J},
    {"K", OAPI_KEY_K},           {"L", OAPI_KEY_L},           {"Z", OAPI_KEY_Z},
    {"X", OAPI_KEY_X},           {"C", OAPI_KEY_C},           {"V", OAPI_KEY_V},
    {"B", OAPI_KEY_B},           {"N", OAPI_KEY_N},           {"M", OAPI_KEY_M},
    {"Comma", OAPI_KEY_COMMA},   {"Period", OAPI_KEY_PERIOD}, {"Slash", OAPI_KEY_SLASH},
    {"Space", OAPI_KEY_SPACE},   {"F1", OAPI_KEY_F1},         {"F2", OAPI_KEY_F2},
    {"F3", OAPI_KEY_F3},         {"F4", OAPI_KEY_F4},         {"F5", OAPI_KEY_F5},
    {"F6", OAPI_KEY_F6},         {"F7", OAPI_KEY_F7},         {"F8", OAPI_KEY_F8},
    {"F9", OAPI_KEY_F9},         {"F10", OAPI_KEY_F10},       {"KP7", OAPI_KEY_NUMPAD7},
    {"KP8", OAPI_KEY_NUMPAD8},   {"KP9", OAPI_KEY_NUMPAD9},   {"KP4", OAPI_KEY_NUMPAD4},
    {"KP5", OAPI_KEY_NUMPAD5},   {"KP6", OAPI_KEY_NUMPAD6},   {"KP1", OAPI_KEY_NUMPAD1},
    {"KP2", OAPI_KEY_NUMPAD2},   {"KP3", OAPI_KEY_NUMPAD3},   {"KP0", OAPI_KEY_NUMPAD0},
    {"F11", OAPI_KEY_F11},       {"F12", OAPI_KEY_F12},       {"Home", OAPI_KEY_HOME},
    {"Up", OAPI_KEY_UP},         {"PgUp", OAPI_KEY_PRIOR},    {"Left", OAPI_KEY_LEFT},
    {"Right", OAPI_KEY_RIGHT},   {"End", OAPI_KEY_END},       {"Down", OAPI_KEY_DOWN},
    {"PgDn", OAPI_KEY_NEXT},     {"Insert", OAPI_KEY_INSERT}, {"Delete", OAPI_KEY_DELETE},
};

const Named modifiers[] = {
    {"Ctrl", OAPI_KEY_LCONTROL}, {"LCtrl", OAPI_KEY_LCONTROL}, {"RCtrl", OAPI_KEY_RCONTROL},
    {"Shift", OAPI_KEY_LSHIFT},  {"LShift", OAPI_KEY_LSHIFT},  {"RShift", OAPI_KEY_RSHIFT},
    {"Alt", OAPI_KEY_LALT},      {"LAlt", OAPI_KEY_LALT},      {"RAlt", OAPI_KEY_RALT},
};

// Takes the table by reference so that its length N is deduced and one function serves both
// tables. On a miss code is left as it was.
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

// On false, out may be half filled: the text and the modifiers found before the bad part stay in
// it, so its code and held keys count only after true.
bool parseKey(const std::string &text, KeyPress &out)
{
    // Clears modifiers left from an earlier use of the same KeyPress, since held is only appended
    // to below.
    out = KeyPress{};
    out.text = text;
    std::string rest = text;
    // "Ctrl+Shift+1": every part before the last is a modifier.
    for (size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size();) {
        // "Ctrl+Shift+1" holds Ctrl, then Shift, and leaves "1" as rest. A trailing '+' is not
        // split off: "Ctrl+" stays whole and fails in the key table.
        DWORD m;
        if (!lookup(modifiers, rest.substr(0, plus), m))
            return false;
        out.held.push_back(m);
        rest = rest.substr(plus + 1);
    }
    // A bare "0" or "0x" is too short for a code and goes to the name table, where "0" is the
    // digit key.
    if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        std::string digits = rest.substr(2);
        // Checked before strtol, which would also take blanks, a sign or a second "0x" and stop
        // quietly at the first bad character.
        if (digits.size() > 8 ||
            digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        long code = std::strtol(digits.c_str(), nullptr, 16);
        // Leading zeros are allowed, so "0x001C" gives 28, while "0x0" and "0x100" are refused.
        if (code <= 0 || code > 0xFF)
            return false;
        out.code = DWORD(code);
        return true;
    }
    return lookup(keys, rest, out.code);
}

} // namespace sim
