// The controls as USER32 behaves (measured under Wine): drop-down lists,
// edit fields and their text limit, check boxes and buttons.
#include "Win32Fixture.h"

#include <cstring>

namespace {

// The buffer takes up to 255 characters and the terminator, more than the texts in these tests
// need.
std::string textOf(HWND h)
{
    char buf[256];
    GetWindowTextA(h, buf, sizeof buf);
    return buf;
}

void type(HWND edit, const std::string &s)
{
    // The cast keeps a character above 0x7F from being sign-extended into a huge wParam. The last
    // argument is the repeat count. The messages go straight to the field, so it needs neither the
    // focus nor a message loop.
    for (char c : s)
        SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
}

} // namespace

// Each test starts with three items, item 1 selected and an empty record, so whatever is recorded
// comes from the test's own steps.
class ComboTest : public Win32Test {
protected:
    void SetUp() override
    {
        // The base set-up goes first, before the dialog is opened.
        Win32Test::SetUp();
        dlg = open(101);
        combo = GetDlgItem(dlg, 1005);
        // The returned indices are kept rather than checked here, so that the test of CB_ADDSTRING
        // can compare them.
        for (const char *s : {"1. Crate", "2. ... empty slot ...", "3. Hauler"})
            indices.push_back(SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s)));
        SendMessageA(combo, CB_SETCURSEL, 1, 0);
        received.clear();
    }
    LRESULT cur() { return SendMessageA(combo, CB_GETCURSEL, 0, 0); }
    HWND dlg = nullptr, combo = nullptr;
    std::vector<LRESULT> indices;
};

TEST_F(ComboTest, AddStringAppendsUnsorted)
{
    EXPECT_EQ(indices, (std::vector<LRESULT>{0, 1, 2}));
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(textOf(combo), "2. ... empty slot ..."); // a drop-down list shows its selection
}

TEST_F(ComboTest, SetCurSelInRangeSelectsOutOfRangeKeepsMinusOneClears)
{
    // result is what the message returns and after is the selection left behind. Both are needed
    // for -1: it returns CB_ERR like a failure, yet it does clear the selection.
    struct Case {
        int index;
        LRESULT result, after;
    } cases[] = {{0, 0, 0},        {2, 2, 2},       {3, CB_ERR, 1},
                 {100, CB_ERR, 1}, {-2, CB_ERR, 1}, {-1, CB_ERR, -1}};
    for (const Case &c : cases) {
        // Item 1 is selected again before each case, so an after of 1 means that the selection was
        // kept. Index 3 is the first one past the end.
        SendMessageA(combo, CB_SETCURSEL, 1, 0);
        EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(c.index), 0), c.result)
            << c.index;
        EXPECT_EQ(cur(), c.after) << c.index;
    }
    EXPECT_TRUE(commands().empty()); // selecting by message notifies nobody
}

TEST_F(ComboTest, ItemTextsWholeAndUnbounded)
{
    char buf[64];
    std::memset(buf, '#', sizeof buf);
    // The text has 21 characters, and the count leaves out the terminator.
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, 1, 0), 21);
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buf)), 21);
    EXPECT_STREQ(buf, "2. ... empty slot ...");
    // The characters fill bytes 0 to 20 and the terminator byte 21, so byte 22 is the first that
    // must be untouched. CB_GETLBTEXT takes no buffer size; a caller has to provide the length
    // plus one.
    EXPECT_EQ(buf[22], '#');
    std::memset(buf, '#', sizeof buf);
    for (WPARAM bad : {WPARAM(3), WPARAM(-1)}) {
        EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, bad, reinterpret_cast<LPARAM>(buf)), CB_ERR);
        EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, bad, 0), CB_ERR);
    }
    EXPECT_EQ(buf[0], '#');
    // A drop-down list has no text of its own to set.
    EXPECT_EQ(SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("3. Hauler")), CB_ERR);
    // The text of item 2 was sent, and the selection still stays at 1: a refused WM_SETTEXT
    // doesn't select a matching item either.
    EXPECT_EQ(cur(), 1);
}

TEST_F(ComboTest, ResetContentEmptiesAndClearsTheSelection)
{
    EXPECT_EQ(SendMessageA(combo, CB_RESETCONTENT, 0, 0), TRUE);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(cur(), CB_ERR);
    EXPECT_EQ(textOf(combo), "");
    // Index 0 is out of range in an empty list. The next string added gets 0 again, so the
    // numbering starts over.
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("none")), 0);
}

TEST_F(ComboTest, SortedListKeepsItsSelectionOnItsItem)
{
    HWND sorted = CreateWindowExA(0, "ComboBox", "", WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, 0, 0,
                                  10, 10, dlg, reinterpret_cast<HMENU>(77), kInstance, nullptr);
    auto add = [&](const char *s) {
        return SendMessageA(sorted, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    };
    // Each result is the place where the string was sorted in. The list ends as alpha, Bravo,
    // charlie, delta; alpha coming before Bravo shows that case is ignored.
    EXPECT_EQ(add("delta"), 0);
    EXPECT_EQ(add("Bravo"), 0);
    SendMessageA(sorted, CB_SETCURSEL, 1, 0); // delta
    EXPECT_EQ(add("alpha"), 0);
    EXPECT_EQ(add("charlie"), 2);
    // The selected delta was at 1, moved to 2 when alpha came in and to 3 with charlie. The
    // selection follows the item, not the index.
    EXPECT_EQ(SendMessageA(sorted, CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(textOf(sorted), "delta");
    // A start of -1 searches from the top. The match covers the whole string but ignores case, so
    // BRAVO finds Bravo at 1.
    EXPECT_EQ(SendMessageA(sorted, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>("BRAVO")),
              1);
    // The result is the number of items left. The deleted item was the selected one, so the
    // selection is cleared instead of moving to a neighbour.
    EXPECT_EQ(SendMessageA(sorted, CB_DELETESTRING, 3, 0), 3);
    EXPECT_EQ(SendMessageA(sorted, CB_GETCURSEL, 0, 0), CB_ERR);
}

class EditTest : public Win32Test {
protected:
    void SetUp() override
    {
        Win32Test::SetUp();
        // The page is opened with the main dialog as its parent; the field's notifications are
        // recorded in the same list as those of other controls.
        page = open(200, open(101));
        edit = GetDlgItem(page, 1010);
        received.clear();
    }
    std::pair<DWORD, DWORD> sel()
    {
        DWORD b = 0, e = 0;
        // The ends are read through the pointers because the packed return value has just 16 bits
        // for each.
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&b), reinterpret_cast<LPARAM>(&e));
        return {b, e};
    }
    // The field's notifications since the last look.
    std::vector<int> notifications()
    {
        std::vector<int> out;
        for (auto [id, code] : commands())
            if (id == 1010)
                out.push_back(code);
        // The whole record is emptied, not just this field's entries, so the next call returns
        // what happened after this one.
        received.clear();
        return out;
    }
    HWND page = nullptr, edit = nullptr;
};

TEST_F(EditTest, LimitAppliesToTypingNotToSetText)
{
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 30000);
    // A limit of 0 doesn't forbid typing; it asks for the largest limit there is.
    SendMessageA(edit, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);

    SendMessageA(edit, EM_LIMITTEXT, 6, 0);
    SetWindowTextA(edit, "1234.567");
    EXPECT_EQ(textOf(edit), "1234.567"); // set by the program: whole
    EXPECT_EQ(sel(), std::make_pair(DWORD(0), DWORD(0)));
    EXPECT_EQ(notifications(), (std::vector<int>{EN_UPDATE, EN_CHANGE}));
    type(edit, "9");
    EXPECT_EQ(textOf(edit), "1234.567"); // already over the limit: nothing fits
    // The refused character still brings EN_UPDATE and EN_CHANGE after EN_MAXTEXT, so EN_CHANGE is
    // no proof that the text has changed.
    EXPECT_EQ(notifications(), (std::vector<int>{EN_MAXTEXT, EN_UPDATE, EN_CHANGE}));
}

TEST_F(EditTest, TypingInsertsAtTheCaretUpToTheLimit)
{
    struct Case {
        int limit;
        const char *before;
        bool clearFirst;
        const char *typed;
        const char *after;
    } cases[] = {
        {6, "25.0", false, "1", "125.0"},     // the caret is at the start after SetWindowTextA
        {6, "25.0", true, "1.5", "1.5"},      // the host's way: select all, clear, type
        {6, "", false, "12345678", "123456"}, // typing stops at the limit
        {2, "10", true, "123", "12"},         {7, "", false, "-0.70711", "-0.7071"},
    };
    for (const Case &c : cases) {
        // The limit stays with the field from one case to the next, so each case sets its own.
        SendMessageA(edit, EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
        SetWindowTextA(edit, c.before);
        if (c.clearFirst) {
            // 0 and -1 select the whole text, which WM_CLEAR then deletes. Without this the typed
            // characters would go in front of the old ones, as in the first case, where 1 before
            // 25.0 gives 125.0.
            SendMessageA(edit, EM_SETSEL, 0, -1);
            SendMessageA(edit, WM_CLEAR, 0, 0);
        }
        type(edit, c.typed);
        EXPECT_EQ(textOf(edit), c.after) << c.before << " + " << c.typed;
    }
}

TEST_F(EditTest, SelectionBackspaceAndControlCharacters)
{
    SetWindowTextA(edit, "abcd");
    SendMessageA(edit, EM_SETSEL, 3, 1); // reversed: the caret is at 1
    // The ends come back in ascending order, whichever was given first.
    EXPECT_EQ(sel(), std::make_pair(DWORD(1), DWORD(3)));
    type(edit, "X"); // replaces the selection
    EXPECT_EQ(textOf(edit), "aXd");
    // The caret stands behind the inserted X, so the backspace takes the X and leaves ad.
    type(edit, "\b");
    EXPECT_EQ(textOf(edit), "ad");
    SendMessageA(edit, EM_SETSEL, 0, 0);
    type(edit, "\b"); // nothing before the caret
    EXPECT_EQ(textOf(edit), "ad");
    SendMessageA(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(sel(), std::make_pair(DWORD(0), DWORD(2)));
    // All the text is selected here, so a printable character would have replaced it. These
    // control characters leave both letters in place.
    type(edit, "\x01\r\t");
    EXPECT_EQ(textOf(edit), "ad");
    // With no selection WM_CLEAR has nothing to delete, so the text survives it.
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0); // deselect
    SendMessageA(edit, WM_CLEAR, 0, 0);
    EXPECT_EQ(textOf(edit), "ad");
    SendMessageA(edit, EM_SETSEL, 1, 2);
    // The selection from 1 to 2 covers the d, so a and bcdef join to abcdef.
    SendMessageA(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("bcdef"));
    EXPECT_EQ(textOf(edit), "abcdef");
}

TEST_F(Win32Test, AutoCheckBoxClickTogglesAndNotifiesAlsoHiddenOrDisabled)
{
    HWND dlg = open(101);
    HWND box = GetDlgItem(dlg, 1004);
    ASSERT_FALSE(IsWindowVisible(dlg));
    std::vector<UINT> states;
    // The box starts unchecked, and each click turns it over: checked, unchecked, and checked
    // again by the click made while it is disabled.
    for (bool disabled : {false, false, true}) {
        EnableWindow(box, !disabled);
        SendMessageA(box, BM_CLICK, 0, 0);
        states.push_back(static_cast<UINT>(SendMessageA(box, BM_GETCHECK, 0, 0)));
    }
    // USER32 (under Wine, the referee) clicks a disabled button too.
    EXPECT_EQ(states, (std::vector<UINT>{BST_CHECKED, BST_UNCHECKED, BST_CHECKED}));
    EXPECT_EQ(commands(), (std::vector<std::pair<int, int>>(3, {1004, BN_CLICKED})));
    // The notification is the last message recorded, and its lParam holds the handle of the box.
    EXPECT_EQ(received.back().lParam, reinterpret_cast<LPARAM>(box));
}

TEST_F(Win32Test, ButtonKindsOnClickAndSetCheck)
{
    HWND dlg = open(101);
    HWND plain = CreateWindowExA(0, "Button", "x", WS_CHILD | BS_CHECKBOX, 0, 0, 1, 1, dlg,
                                 reinterpret_cast<HMENU>(50), kInstance, nullptr);
    HWND tri = CreateWindowExA(0, "Button", "x", WS_CHILD | BS_AUTO3STATE, 0, 0, 1, 1, dlg,
                               reinterpret_cast<HMENU>(51), kInstance, nullptr);
    SendDlgItemMessageA(dlg, 1002, BM_CLICK, 0, 0);
    SendMessageA(plain, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(plain, BM_GETCHECK, 0, 0), BST_UNCHECKED); // not automatic: only tells
    std::vector<LRESULT> tristates;
    // Three clicks lead through all the states and back to the start: checked, indeterminate,
    // unchecked.
    for (int i = 0; i < 3; ++i) {
        SendMessageA(tri, BM_CLICK, 0, 0);
        tristates.push_back(SendMessageA(tri, BM_GETCHECK, 0, 0));
    }
    EXPECT_EQ(tristates, (std::vector<LRESULT>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}));
    // The zeros are BN_CLICKED. Each click is reported once, also for the plain check box, whose
    // state didn't change.
    EXPECT_EQ(commands(),
              (std::vector<std::pair<int, int>>{{1002, 0}, {50, 0}, {51, 0}, {51, 0}, {51, 0}}));

    // What BM_SETCHECK stores depends on the kind of button: a two-state box turns 2 into checked,
    // a push button stays unchecked, and the three-state box keeps 2 as indeterminate.
    struct Case {
        HWND button;
        WPARAM set;
        LRESULT got;
    } cases[] = {{GetDlgItem(dlg, 1004), 2, BST_CHECKED},
                 {GetDlgItem(dlg, 1004), 1, BST_CHECKED},
                 {GetDlgItem(dlg, 1004), 0, BST_UNCHECKED},
                 {GetDlgItem(dlg, 1002), 1, BST_UNCHECKED},
                 {tri, 2, BST_INDETERMINATE}};
    for (const Case &c : cases) {
        SendMessageA(c.button, BM_SETCHECK, c.set, 0);
        EXPECT_EQ(SendMessageA(c.button, BM_GETCHECK, 0, 0), c.got) << c.set;
    }
    EXPECT_TRUE(CheckDlgButton(dlg, 1004, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 1004), UINT(BST_CHECKED));
    EXPECT_TRUE(CheckDlgButton(dlg, 4242, BST_CHECKED)); // TRUE even without the button
    // A missing button reads as 0, the same as an unchecked one, so the result can't tell the two
    // apart.
    EXPECT_EQ(IsDlgButtonChecked(dlg, 4242), 0u);
}

TEST_F(Win32Test, StaticsAndGroupBoxesKeepTheirTexts)
{
    HWND page = open(200, open(101));
    HWND heading = GetDlgItem(page, 1005);
    EXPECT_EQ(textOf(heading), "Palvane");
    SetWindowTextA(heading, "Deck-1 settings");
    EXPECT_EQ(textOf(heading), "Deck-1 settings");
    char buf[8];
    // For a missing control the length is 0 and the buffer is set to an empty string, so it can be
    // read after the call.
    EXPECT_EQ(GetDlgItemTextA(page, 4242, buf, sizeof buf), 0u);
    EXPECT_STREQ(buf, "");
    EXPECT_TRUE(SetDlgItemTextA(page, 1007, "Core"));
    // The length leaves out the terminator: Core counts 4 and takes 5 of the 8 bytes.
    EXPECT_EQ(GetDlgItemTextA(page, 1007, buf, sizeof buf), 4u);
    EXPECT_STREQ(buf, "Core");
}
