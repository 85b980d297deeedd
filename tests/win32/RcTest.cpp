// The .rc reader: the module's real templates control by control, what the
// resource compiler does with defaults and NOT, and the errors it reports.
#include "win32/rc.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

using sim::win32::parseRcFile;
using sim::win32::parseRcText;
using sim::win32::RcControl;
using sim::win32::RcDialog;
using sim::win32::RcFile;

namespace {

// PALVANE_SOURCE_DIR has to be a string literal supplied by the build. The path then doesn't
// depend on the directory the test is run from.
const std::string kRc = std::string(PALVANE_SOURCE_DIR) + "/resources/Palvane.rc";
// The expected styles below are built on these two bits because the reader adds them to a control
// by itself. A row that expects NOT WS_VISIBLE to work spells out WS_CHILD alone.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The rows of the tables fill this by position, so the order of the fields must not change. The
// style is the complete one the reader should end up with, defaults included, not just the bits
// written in the script.
struct Expected {
    int id;
    const char *cls;
    DWORD style, exStyle;
    int x, y, cx, cy;
    const char *text;
};

// Has to return void, because ASSERT_EQ leaves the function with a plain return. Controls are
// compared by position, so a change of order in the script counts as a failure too.
void expectControls(const RcDialog &d, const std::vector<Expected> &want)
{
    // Stops here on a wrong count, since the loop indexes d.controls by the size of the expected
    // list.
    ASSERT_EQ(d.controls.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const RcControl &c = d.controls[i];
        const Expected &e = want[i];
        SCOPED_TRACE("control " + std::to_string(i) + " (" + e.text + ")");
        EXPECT_EQ(c.id, e.id);
        EXPECT_EQ(c.className, e.cls);
        EXPECT_EQ(c.style, e.style) << std::hex << c.style;
        EXPECT_EQ(c.exStyle, e.exStyle);
        // One vector per side makes a failure print all four numbers together. The extra
        // parentheses are needed: the preprocessor would otherwise split the macro's arguments at
        // the commas inside the braces.
        EXPECT_EQ((std::vector<int>{c.x, c.y, c.cx, c.cy}),
                  (std::vector<int>{e.x, e.y, e.cx, e.cy}));
        EXPECT_EQ(c.text, e.text);
    }
}

// Uses EXPECT_TRUE because an ASSERT can't be used in a function that returns a value. After a
// failed parse the caller still gets f, so callers check the number of dialogs before they index
// it.
RcFile parseOk(const std::string &text)
{
    RcFile f;
    std::string error;
    EXPECT_TRUE(parseRcText(text, "test.rc", f, error)) << error;
    return f;
}

// The module's own script, read once per test.
class RcModuleTemplates : public testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on a file
    // that was read.
    void SetUp() override { ASSERT_TRUE(parseRcFile(kRc, file, error)) << error; }
    RcFile file;
    std::string error;
};

} // namespace

TEST_F(RcModuleTemplates, ControlDialogIsReadControlByControl)
{
    // MAKEINTRESOURCE packs the number into a string pointer, so find takes numbered and named
    // dialogs through the same parameter.
    const RcDialog *d = file.find(MAKEINTRESOURCE(101));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->ex);
    EXPECT_EQ(d->style, DWORD(WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS));
    EXPECT_EQ(d->exStyle, DWORD(WS_EX_TOOLWINDOW));
    EXPECT_EQ((std::vector<int>{d->x, d->y, d->cx, d->cy}), (std::vector<int>{0, 0, 272, 42}));
    EXPECT_EQ(d->caption, "Palvane controls");
    EXPECT_EQ(d->face, "MS Shell Dlg");
    EXPECT_EQ(d->pointSize, 8);
    EXPECT_EQ(d->weight, 400);
    EXPECT_EQ(d->charset, 1);
    constexpr DWORD push = kChild | BS_PUSHBUTTON | WS_TABSTOP;
    // clang-format off
    expectControls(*d, {
        {1005, "ComboBox", kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, 4, 6, 148, 70,
         ""},
        {1004, "Button", kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 0, 4, 25, 154, 10,
         "switch control focus to jettisoned vessel"},
        {1002, "Button", push, 0, 158, 6, 42, 14, "Jettison"},
        {1003, "Button", push, 0, 215, 6, 53, 14, "Jettison all"},
    });
    // clang-format on
}

TEST_F(RcModuleTemplates, EditorPageIsReadControlByControl)
{
    // This page is a plain child: WS_VISIBLE isn't among the expected dialog bits, although the
    // reader does add it to the controls. DS_SETFONT stands for the font checked below.
    const RcDialog *d = file.find(MAKEINTRESOURCE(200));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->style, DWORD(WS_CHILD | DS_SETFONT));
    EXPECT_EQ((std::vector<int>{d->x, d->y, d->cx, d->cy}), (std::vector<int>{2, 2, 263, 235}));
    EXPECT_EQ(d->caption, "");
    EXPECT_EQ(d->face, "MS Sans Serif");
    constexpr DWORD push = kChild | BS_PUSHBUTTON | WS_TABSTOP;
    // Group boxes get no WS_TABSTOP by default, unlike the push buttons and check boxes. Their id
    // stays -1 in this dialog, while the DIALOG in the next test gives 0xFFFF for the same -1.
    constexpr DWORD group = kChild | BS_GROUPBOX;
    constexpr DWORD edit = kChild | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    constexpr DWORD combo = kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    constexpr DWORD check = kChild | BS_AUTOCHECKBOX | WS_TABSTOP;
    // An LTEXT with a style of its own (0 here) loses the default WS_GROUP.
    constexpr DWORD label = kChild | SS_LEFT | WS_GROUP, plain = kChild | SS_LEFT;
    constexpr DWORD tr = WS_EX_TRANSPARENT;
    // clang-format off
    expectControls(*d, {
        {1003, "Button", push, 0, 0, 221, 50, 14, "<< Done"},
        {-1, "Button", group, 0, -2, 213, 267, 29, ""},
        {1005, "Static", plain, tr, 10, 3, 82, 11, "Palvane"},
        {1007, "Static", plain, tr, 10, 23, 34, 10, "Core ship"},
        {305, "ComboBox", combo, 0, 50, 21, 140, 57, ""},
        {-1, "Button", group, 0, 10, 41, 243, 58, "Payload(s) settings"},
        {1010, "Edit", edit, 0, 27, 61, 56, 14, ""},
        {-1, "Static", plain, tr, 87, 64, 13, 10, "m/s"},
        {-1, "Static", label, 0, 27, 51, 51, 10, "Jettison velocity"},
        {206, "Button", check, 0, 27, 82, 145, 10, "switch control focus to jettisoned vessel"},
        {-1, "Static", plain, tr, 172, 64, 13, 10, "s"},
        {1014, "Edit", edit, 0, 111, 61, 56, 14, ""},
        {-1, "Static", label, 0, 111, 51, 50, 10, "Jettison interval"},
        {1001, "Button", push, 0, 191, 78, 50, 14, "Apply"},
        {-1, "Button", group, 0, 10, 109, 243, 103, "Default attachment parameters"},
        {1025, "Edit", edit, 0, 58, 134, 37, 14, ""},
        {1012, "Static", plain, tr, 68, 122, 16, 11, "X"},
        {1013, "Static", plain, tr, 131, 122, 16, 11, "Y"},
        {1034, "Static", plain, tr, 196, 122, 12, 11, "Z"},
        {1026, "Edit", edit, 0, 58, 152, 46, 14, ""},
        {1027, "Edit", edit, 0, 58, 170, 46, 14, ""},
        {1002, "Button", push, 0, 191, 190, 50, 14, "Apply"},
        {1015, "Static", plain, tr, 16, 137, 30, 11, "position"},
        {1016, "Static", plain, tr, 16, 155, 30, 11, "direction"},
        {1017, "Static", plain, tr, 16, 173, 30, 11, "rotation"},
        {1031, "Edit", edit, 0, 122, 134, 38, 14, ""},
        {1032, "Edit", edit, 0, 122, 152, 46, 14, ""},
        {1033, "Edit", edit, 0, 122, 170, 46, 14, ""},
        {1035, "Edit", edit, 0, 185, 134, 38, 14, ""},
        {1036, "Edit", edit, 0, 185, 152, 46, 14, ""},
        {1037, "Edit", edit, 0, 185, 170, 46, 14, ""},
        {1004, "Button", push, 0, 203, 21, 50, 14, "Refresh"},
    });
    // clang-format on
}

// Each control statement's default style, with no style given, with one
// given and with NOT taking a default bit away.
TEST(RcStatements, DefaultStylesAndNot)
{
    // What happens to a default bit depends on the statement. LTEXT, CTEXT and COMBOBOX lose their
    // WS_GROUP or WS_TABSTOP once a style is given, whereas AUTOCHECKBOX keeps WS_TABSTOP beside
    // WS_DISABLED. EDITTEXT with NOT WS_BORDER drops the border and keeps the tab stop. CONTROL
    // adds just the child and visible bits, so "j" has no tab stop although it is an edit.
    RcFile f = parseOk(R"(
1 DIALOG 0, 0, 10, 10
BEGIN
  LTEXT "a", 1, 0,0,1,1
  LTEXT "b", 2, 0,0,1,1, NOT WS_GROUP
  RTEXT "c", 3, 0,0,1,1
  CTEXT "d", 4, 0,0,1,1, WS_BORDER | NOT WS_VISIBLE
  EDITTEXT 5, 0,0,1,1
  EDITTEXT 6, 0,0,1,1, NOT WS_BORDER
  COMBOBOX 7, 0,0,1,1
  COMBOBOX 8, 0,0,1,1, WS_VSCROLL
  CHECKBOX "e", 9, 0,0,1,1
  AUTOCHECKBOX "f", 10, 0,0,1,1, WS_DISABLED
  DEFPUSHBUTTON "g", 11, 0,0,1,1
  PUSHBUTTON "h", 12, 0,0,1,1, NOT WS_TABSTOP
  GROUPBOX "i", 13, 0,0,1,1
  CONTROL "j", 14, "edit", ES_NUMBER, 0,0,1,1
  CONTROL "k", -1, STATIC, NOT WS_VISIBLE | SS_RIGHT, 0,0,1,1, WS_EX_CLIENTEDGE
END
)");
    ASSERT_EQ(f.dialogs.size(), 1u);
    // Control 4 shows the sum: child and visible, plus SS_CENTER and WS_BORDER, minus WS_VISIBLE,
    // and no WS_GROUP because a style was given. Class names come back in one spelling, so "edit"
    // and the bare word STATIC are expected as "Edit" and "Static".
    expectControls(
        f.dialogs[0],
        {
            {1, "Static", kChild | SS_LEFT | WS_GROUP, 0, 0, 0, 1, 1, "a"},
            {2, "Static", kChild | SS_LEFT, 0, 0, 0, 1, 1, "b"},
            {3, "Static", kChild | SS_RIGHT | WS_GROUP, 0, 0, 0, 1, 1, "c"},
            {4, "Static", WS_CHILD | SS_CENTER | WS_BORDER, 0, 0, 0, 1, 1, "d"},
            {5, "Edit", kChild | WS_BORDER | WS_TABSTOP, 0, 0, 0, 1, 1, ""},
            {6, "Edit", kChild | WS_TABSTOP, 0, 0, 0, 1, 1, ""},
            {7, "ComboBox", kChild | CBS_SIMPLE | WS_TABSTOP, 0, 0, 0, 1, 1, ""},
            {8, "ComboBox", kChild | WS_VSCROLL, 0, 0, 0, 1, 1, ""},
            {9, "Button", kChild | BS_CHECKBOX | WS_TABSTOP, 0, 0, 0, 1, 1, "e"},
            {10, "Button", kChild | BS_AUTOCHECKBOX | WS_TABSTOP | WS_DISABLED, 0, 0, 0, 1, 1, "f"},
            {11, "Button", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 0, 0, 1, 1, "g"},
            {12, "Button", kChild | BS_PUSHBUTTON, 0, 0, 0, 1, 1, "h"},
            {13, "Button", kChild | BS_GROUPBOX, 0, 0, 0, 1, 1, "i"},
            {14, "Edit", kChild | ES_NUMBER, 0, 0, 0, 1, 1, "j"},
            // DIALOG ids are 16 bits
            {0xFFFF, "Static", WS_CHILD | SS_RIGHT, WS_EX_CLIENTEDGE, 0, 0, 1, 1, "k"},
        });
}

TEST(RcStatements, DialogDefaultsNamesExpressionsAndContinuation)
{
    // A raw string keeps the backslash and line break, so the reader has to join the lines itself:
    // NEXT becomes (100 + 1), the dialog id 101. The #error sits in a branch that isn't taken and
    // must be passed over. As 100 > 50, WIDE is 1. The text starts right after the opening
    // parenthesis so that no blank line comes first.
    RcFile f = parseOk(R"(#define BASE 100
#define NEXT (BASE + \
   1)   // continued
#ifndef BASE
#error not seen
#endif
#if defined(BASE) && BASE > 50
#define WIDE 1
#else
#define WIDE 0
#endif
/* a comment
   over lines */
NEXT DIALOGEX 1, 2, 3 * 10, 40 - 2
CAPTION "a ""quoted"" caption\tend"
FONT 9, "Arial"
{
  PUSHBUTTON "w", WIDE, 0, 0, 1, 1
}
named DIALOG 0, 0, 1, 1
STYLE WS_CHILD
BEGIN
END
)");
    ASSERT_EQ(f.dialogs.size(), 2u);
    const RcDialog *d = f.find(MAKEINTRESOURCE(101));
    ASSERT_NE(d, nullptr);
    // No STYLE: popup with border and system menu; CAPTION and FONT add theirs.
    EXPECT_EQ(d->style, DWORD(WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION | DS_SETFONT));
    // The size is written as 3 * 10 and 40 - 2, so the commas have to end one expression and start
    // the next.
    EXPECT_EQ(d->cx, 30);
    EXPECT_EQ(d->cy, 38);
    // A doubled quote in the script stands for one quote character, and \t for a tab.
    EXPECT_EQ(d->caption, "a \"quoted\" caption\tend");
    ASSERT_EQ(d->controls.size(), 1u);
    // The id was written as WIDE, so this also proves which branch of the #if was taken.
    EXPECT_EQ(d->controls[0].id, 1);
    // The script says "named", so the lookup must ignore case.
    const RcDialog *named = f.find("Named");
    ASSERT_NE(named, nullptr);
    // A STYLE statement replaces the default popup, border and system menu instead of adding to
    // them. Without CAPTION or FONT nothing else is set.
    EXPECT_EQ(named->style, DWORD(WS_CHILD));
}

TEST(RcStatements, ErrorsNameTheFileAndLine)
{
    struct Case {
        const char *text;
        const char *error;
    } cases[] = {
        {"1 MENU\nBEGIN\nEND\n",
         "test.rc:1: unsupported resource statement 'MENU' (only DIALOG and DIALOGEX)"},
        {"1 DIALOG 0,0,1,1\nBEGIN\n  LISTBOX 4, 0,0,1,1\nEND\n",
         "test.rc:3: unsupported control statement 'LISTBOX'"},
        {"1 DIALOG 0,0,1,1\nBEGIN\n  LTEXT \"a\", IDC_NOWHERE, 0,0,1,1\nEND\n",
         "test.rc:3: unknown name 'IDC_NOWHERE'"},
        {"1 DIALOG 0,0,1,1\nBEGIN\n  LTEXT \"a, 1, 0,0,1,1\nEND\n",
         "test.rc:3: unterminated string"},
        {"1 DIALOG 0,0,1,1\nBEGIN\n  LTEXT \"a\", 1, 0,0,1\nEND\n",
         "test.rc:4: expected ',', found 'END'"},
        {"1 DIALOG 0,0,1,1\nBEGIN\n  LTEXT \"a\", 1, 0,0,1,1\n",
         "test.rc:3: missing END of the dialog that starts at line 1"},
        {"1 DIALOG 0,0,1,1\nMENU 5\nBEGIN\nEND\n",
         "test.rc:2: unsupported dialog statement 'MENU'"},
        {"#define F(x) x\n", "test.rc:1: macros with arguments are not supported"},
        {"#include \"nowhere.h\"\n", "test.rc:1: cannot read 'nowhere.h'"},
        {"#ifdef X\n", "test.rc:1: #if without #endif"},
        {"#endif\n", "test.rc:1: #endif without #if"},
        {"1 DIALOG 0,0,1,1 @\n", "test.rc:1: unexpected character '@'"},
        {"#pragma once\n#warning x\n", "test.rc:2: unsupported directive #warning"},
    };
    for (const Case &c : cases) {
        RcFile f;
        std::string error;
        EXPECT_FALSE(parseRcText(c.text, "test.rc", f, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        // A failed parse hands back no dialogs, even where the header of dialog 1 had already been
        // read when the error came up.
        EXPECT_TRUE(f.dialogs.empty());
    }
    RcFile f;
    std::string error;
    // A script that can't be opened has no line to point to, so the message carries the path
    // alone.
    EXPECT_FALSE(parseRcFile("/nonexistent/x.rc", f, error));
    EXPECT_EQ(error, "/nonexistent/x.rc: cannot read the file");
}

// ------------------------------------------------------------------------
// Cross-check with the MinGW resource compiler, which makes the win32
// build's templates: every field of every dialog and control must agree.

namespace {

// A cursor over the bytes of a .res file. It keeps a reference, so the vector must outlive it.
// Reads go through at(), which throws past the end, so a damaged template ends the test with an
// exception instead of reading stray memory.
struct Reader {
    const std::vector<unsigned char> &b;
    size_t p;
    // The low byte comes first: the bytes 34 12 (hex) give 0x1234.
    WORD w()
    {
        WORD v = static_cast<WORD>(b.at(p) | (b.at(p + 1) << 8));
        p += 2;
        return v;
    }
    DWORD d()
    {
        // The low half is read in a statement of its own, because C++ doesn't fix the order in
        // which the two sides of | are evaluated and each call of w() moves p.
        DWORD lo = w();
        return lo | (static_cast<DWORD>(w()) << 16);
    }
    // Rounds p up to a multiple of four: 5 becomes 8, and 8 stays 8. It counts from the start of
    // the file, so it fits a template that itself starts on such a boundary.
    void align() { p = (p + 3) & ~size_t(3); }
    std::string sz() // a UTF-16 string of ANSI characters, or an ordinal as "#n"
    {
        // The first word decides the form. 0xFFFF announces a number, so FFFF 0005 gives "#5"; 0
        // is an empty string; anything else is already the first character.
        WORD first = w();
        if (first == 0xFFFF)
            return "#" + std::to_string(w());
        std::string s;
        for (WORD c = first; c; c = w())
            s += static_cast<char>(c);
        return s;
    }
};

std::string upper(std::string s)
{
    // The cast to unsigned char matters, since toupper is undefined for the negative values a
    // plain char can hold.
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Standard classes are stored as numbers, which are turned into the names the reader uses. A class
// that isn't in the table, such as "MyClass", is returned as it came.
std::string classOf(const std::string &s)
{
    static const std::map<std::string, std::string> atoms = {
        {"#128", "Button"}, {"#129", "Edit"}, {"#130", "Static"}, {"#133", "ComboBox"}};
    auto it = atoms.find(s);
    return it == atoms.end() ? s : it->second;
}

// Walks the resource entries of a .res file and decodes the dialogs, in file order. A file that
// can't be opened gives an empty list, which then shows up as a wrong dialog count in the caller.
std::vector<RcDialog> readRes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    std::vector<RcDialog> out;
    size_t p = 0;
    // 32 bytes is the smallest header an entry can have. A .res file opens with an empty entry of
    // that size, whose type reads as "#0" and is passed over below.
    while (p + 32 <= b.size()) {
        Reader r{b, p};
        DWORD dataSize = r.d(), headerSize = r.d();
        std::string type = r.sz(), name = r.sz();
        size_t data = p + headerSize;
        // The lower bound on headerSize also guarantees that p moves forward, so a header of zeros
        // can't keep the loop running forever.
        if (headerSize < 32 || data + dataSize > b.size())
            break; // not a resource file, or cut short
        // Entries are padded to four bytes. p is moved on before the type test so that the
        // continue below reaches the next entry.
        p = (data + dataSize + 3) & ~size_t(3);
        // Type 5 is RT_DIALOG.
        if (type != "#5")
            continue;
        Reader t{b, data};
        RcDialog d;
        // A numbered resource reads as "#300", and the + 1 steps over the '#'.
        d.id = std::atoi(name.c_str() + 1);
        // An extended template starts with the words 1 and 0xFFFF, a plain one directly with its
        // style. The second word is read only if the first is 1, so the plain branch sets the
        // cursor back to the start.
        d.ex = t.w() == 1 && t.w() == 0xFFFF;
        if (d.ex) {
            // Skips the help id. The extended form then has the extended style first, the plain
            // form has it second; the controls below differ in the same way.
            t.d();
            d.exStyle = t.d();
            d.style = t.d();
        } else {
            t.p = data;
            d.style = t.d();
            d.exStyle = t.d();
        }
        int n = t.w();
        // Coordinates are signed 16-bit values: -3 is stored as 0xFFFD, and without the cast to
        // short it would come out as 65533.
        d.x = static_cast<short>(t.w()), d.y = static_cast<short>(t.w());
        d.cx = static_cast<short>(t.w()), d.cy = static_cast<short>(t.w());
        // The menu name, which isn't compared, has to be read to get to the class and caption
        // after it.
        t.sz();
        d.className = t.sz();
        d.caption = t.sz();
        // The font fields are present in the template only with this bit. Reading them without it
        // would take the first control's data for a font.
        if (d.style & DS_SETFONT) {
            d.pointSize = t.w();
            if (d.ex) {
                d.weight = t.w();
                // One word holds two bytes, italic in the low one and the character set in the
                // high one: 0x0100 means not italic, character set 1.
                WORD ic = t.w();
                d.italic = (ic & 0xFF) != 0;
                d.charset = ic >> 8;
            }
            d.face = t.sz();
        }
        for (int i = 0; i < n; ++i) {
            t.align();
            RcControl c;
            if (d.ex) {
                t.d();
                c.exStyle = t.d();
                c.style = t.d();
            } else {
                c.style = t.d();
                c.exStyle = t.d();
            }
            c.x = static_cast<short>(t.w()), c.y = static_cast<short>(t.w());
            c.cx = static_cast<short>(t.w()), c.cy = static_cast<short>(t.w());
            // The id has 32 bits in an extended template and 16 in a plain one, so -1 comes back
            // as -1 or as 65535. The reader has to make the same distinction.
            c.id = d.ex ? static_cast<int>(t.d()) : t.w();
            c.className = classOf(t.sz());
            c.text = t.sz();
            // Steps over the control's creation data, whose length is in the word before it.
            t.p += t.w();
            d.controls.push_back(c);
        }
        out.push_back(d);
    }
    return out;
}

// Compiles the script with windres, reads the result with readRes and takes it as the expected
// value for what parseRcFile makes of the same script. Dialogs and controls are paired by
// position.
void compareWithWindres(const std::string &rcPath)
{
    // GTEST_SKIP returns from this function alone, so a caller that did more work after the call
    // would carry on.
    if (std::string(WINDRES).empty())
        GTEST_SKIP() << "no MinGW resource compiler";
    // The process id keeps test programs that run at the same time from overwriting each other's
    // output.
    std::string res = testing::TempDir() + "/rc_check_" + std::to_string(getpid()) + ".res";
    // The single quotes let the paths contain spaces. -O res asks for the binary format readRes
    // understands rather than an object file.
    std::string cmd = std::string(WINDRES) + " -O res -i '" + rcPath + "' -o '" + res + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::vector<RcDialog> want = readRes(res);
    RcFile got;
    std::string error;
    ASSERT_TRUE(parseRcFile(rcPath, got, error)) << error;
    // Has to hold before got.dialogs is indexed by the length of want.
    ASSERT_EQ(got.dialogs.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const RcDialog &w = want[i], &g = got.dialogs[i];
        SCOPED_TRACE("dialog " + std::to_string(w.id));
        EXPECT_EQ(g.id, w.id);
        EXPECT_EQ(g.ex, w.ex);
        EXPECT_EQ(g.style, w.style) << std::hex << g.style << " " << w.style;
        EXPECT_EQ(g.exStyle, w.exStyle);
        EXPECT_EQ((std::vector<int>{g.x, g.y, g.cx, g.cy}),
                  (std::vector<int>{w.x, w.y, w.cx, w.cy}));
        EXPECT_EQ(g.caption, w.caption);
        EXPECT_EQ(g.face, w.face);
        EXPECT_EQ(g.pointSize, w.pointSize);
        EXPECT_EQ(g.weight, w.weight);
        EXPECT_EQ(g.charset, w.charset);
        ASSERT_EQ(g.controls.size(), w.controls.size());
        for (size_t k = 0; k < w.controls.size(); ++k) {
            const RcControl &a = g.controls[k], &b = w.controls[k];
            SCOPED_TRACE("control " + std::to_string(k) + " '" + b.text + "'");
            EXPECT_EQ(a.id, b.id);
            // Case is ignored because a script may spell a class as it likes and the two sides
            // need not keep the same spelling.
            EXPECT_EQ(upper(a.className), upper(b.className));
            EXPECT_EQ(a.style, b.style) << std::hex << a.style << " " << b.style;
            EXPECT_EQ(a.exStyle, b.exStyle);
            EXPECT_EQ((std::vector<int>{a.x, a.y, a.cx, a.cy}),
                      (std::vector<int>{b.x, b.y, b.cx, b.cy}));
            EXPECT_EQ(a.text, b.text);
        }
    }
}

} // namespace

TEST(RcResourceCompiler, ModuleTemplatesAgree) { compareWithWindres(kRc); }

TEST(RcResourceCompiler, EveryStatementAgrees)
{
    std::string path = testing::TempDir() + "/rc_statements_" + std::to_string(getpid()) + ".rc";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // windres opens the file. Dialog 300 covers defaults, NOT, a negative coordinate and doubled
    // quotes in the plain form, 301 an extended style on a control without STYLE or FONT, and 302
    // the long FONT statement in a dialog with no controls.
    std::ofstream(path) << R"(#include <windows.h>
300 DIALOG 1, 2, 100, 50
CAPTION "no style"
BEGIN
  LTEXT "a", 1, 0,0,10,10
  LTEXT "b", 2, 0,0,10,10, NOT WS_GROUP
  LTEXT "c", 3, 0,0,10,10, SS_NOPREFIX
  RTEXT "d", 4, 0,0,10,10
  CTEXT "e", 5, 0,0,10,10, WS_BORDER | NOT WS_VISIBLE
  EDITTEXT 6, 0,0,10,10
  EDITTEXT 7, 0,0,10,10, ES_NUMBER
  EDITTEXT 8, 0,0,10,10, NOT WS_BORDER
  COMBOBOX 9, 0,0,10,10
  COMBOBOX 10, 0,0,10,10, WS_VSCROLL | CBS_SORT
  CHECKBOX "f", 11, 0,0,10,10
  AUTOCHECKBOX "g", 12, 0,0,10,10
  AUTOCHECKBOX "h", 13, 0,0,10,10, WS_DISABLED
  DEFPUSHBUTTON "i", 14, 0,0,10,10
  PUSHBUTTON "j", 15, 0,0,10,10, NOT WS_TABSTOP
  GROUPBOX "l", 17, 0,0,10,10, WS_TABSTOP
  CONTROL "m", 18, "Edit", ES_LEFT, 0,0,10,10
  CONTROL "n", 19, "Static", NOT WS_VISIBLE | SS_RIGHT, 0,0,10,10
  CONTROL "o", 20, "MyClass", 0, 0,0,10,10, WS_EX_CLIENTEDGE
  LTEXT "q ""quoted""", -1, -3,0,10,10
END
301 DIALOGEX 0,0,10,10
BEGIN
  LTEXT "x", -1, 0,0,1,1, 0, WS_EX_TRANSPARENT
END
302 DIALOGEX 0,0,10,10
STYLE WS_CHILD
CAPTION "cap"
FONT 9, "Arial", 700, 1, 0
BEGIN
END
)";
    compareWithWindres(path);
}
