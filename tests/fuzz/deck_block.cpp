// The deck's scenario block: any lines of any length as the lines of a deck
// in a scenario with a core and two payload vessels. A block the host takes
// starts, runs a frame with the HUD, the control dialog and the editor page
// open, and saves a scenario that loads and runs again.
#include "FuzzSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string block(reinterpret_cast<const char *>(data), size);
    if (!block.empty() && block.back() != '\n')
        block += '\n';
    std::string scenario = "BEGIN_FOCUS\n  Ship Deck1\nEND_FOCUS\n"
                           "BEGIN_SHIPS\n"
                           "Hauler1:Hauler\nEND\n"
                           "Crate1:Crate\nEND\n"
                           "Tank1:Tank\nEND\n"
                           "Deck1:Palvane\n" + block + "END\n"
                           "END_SHIPS\n";
    fuzz::Session s;
    if (!s.Start(scenario))
        return 0;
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
