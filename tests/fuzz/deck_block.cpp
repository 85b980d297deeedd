// The deck's scenario block: any lines of any length as the lines of a deck
// in a scenario with a core and two payload vessels. A block the host takes
// starts, runs a frame with the HUD, the control dialog and the editor page
// open, and saves a scenario that loads and runs again. The block's own
// scenario and the one saved after the run are fixed points of a save and a
// reload.
#include "FuzzSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string scenario =
        fuzz::DeckBlockScenario(std::string(reinterpret_cast<const char *>(data), size));
    fuzz::Session s(fuzz::Journaled(data, size));
    if (!s.Start(scenario))
        return 0; // a block the host does not take has no fixed point
    s.CheckStarted(scenario);
    s.host->frame(0.1);
    if (SimVessel *deck = s.host->find("Deck1")) {
        s.host->openEditor(deck);
        s.host->frame(0.1);
        s.host->closeEditor();
    }
    s.ReloadSaved();
    s.host->frame(0.1);
    return 0;
}
