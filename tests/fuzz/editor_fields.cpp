// The deck's editor page as an author uses it: each of the page's edit
// fields typed with any text (the field's limit stops the typing, as for a
// person), the focus option ticked or not, a core ship chosen, then Apply.
// The deck must run on and save a scenario that loads again.
//
// Input: a flags byte, a core list index byte, then one line of text per
// field in the page's order (speed, interval, position x y z, direction
// x y z, rotation x y z); a missing line leaves its field as it is.
#include "FuzzSession.h"
#include "host/controls.h"
#include "resource.h"

namespace {

const int kFields[] = {IDC_SPEED, IDC_INTERVAL, IDC_POS_X, IDC_POS_Y, IDC_POS_Z, IDC_DIR_X,
                       IDC_DIR_Y, IDC_DIR_Z,    IDC_ROT_X, IDC_ROT_Y, IDC_ROT_Z};

enum Flags {
    kApplyPayload = 1,
    kApplyAttach = 2,
    kToggleFocusOption = 4,
    kChooseCore = 8,
    kRefreshFirst = 16,
    kDialogOpen = 32,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Bytes in(data, size);
    int flags = in.byte();
    int core = in.byte();
    in.line(); // the rest of the first line: room for a readable seed

    fuzz::Session s(fuzz::Journaled(data, size));
    if (!s.Start(fuzz::CoupledDeck()))
        fuzz::broken("the editor scenario does not start");
    // The control dialog opens at the first frame; closed, the page works alone.
    s.host->frame(0.1);
    if (!(flags & kDialogOpen))
        s.host->dialogFrameButton(s.host->find("Deck1"), IDCANCEL);
    if (s.host->openEditor(s.host->find("Deck1")) != sim::Action::Done)
        fuzz::broken("the editor does not open on the deck");
    HWND page = s.host->editorPageWindow();
    if (!page)
        fuzz::broken("the deck's page is missing");

    if (flags & kRefreshFirst)
        sim::clickControl(page, IDC_REFRESH);
    for (int id : kFields) {
        if (in.empty())
            break;
        if (sim::typeText(page, id, in.line()) != sim::Action::Done)
            fuzz::broken("a field of the page cannot be typed into");
    }
    if (flags & kToggleFocusOption)
        sim::clickControl(page, IDC_ED_SENDFOCUS);
    if (flags & kApplyPayload)
        sim::clickControl(page, IDC_APPLY_PAYLOAD);
    if (flags & kApplyAttach)
        sim::clickControl(page, IDC_APPLY_ATTACH);
    if (flags & kChooseCore)
        sim::selectItem(page, IDC_CORELIST, core % 8);
    s.host->frame(0.1);
    s.host->closeEditor();
    s.ReloadSaved();
    s.host->frame(0.1);
    return 0;
}
