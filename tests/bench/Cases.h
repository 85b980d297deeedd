// The deck's per-frame work as measured cases, each with its floor: the host
// and library calls that the deck must make for that frame, issued directly
// and with nothing else. Google Benchmark (Main.cpp) and the instruction
// counts (scripts/callgrind.sh) run the same cases.
#ifndef PALVANE_TESTS_BENCH_CASES_H
#define PALVANE_TESTS_BENCH_CASES_H

#include "World.h"

#include "host/sketchpad.h"

#include <memory>
#include <string>
#include <vector>

namespace bench {

// Hud draws on a device context (VESSEL2's callback), HudSketchpad on the
// host's sketchpad (VESSEL3's, what every host calls).
enum class Work { PreStep, PostStep, Hud, HudSketchpad };

struct Case {
    std::string name; // e.g. "poststep-recentre/20"
    Work work;
    int payloads;
    bool recentre; // the deck's point on the core is off the origin before each post-step
    bool pixels;   // the HUD's DIB section draws its pixels at once (else it defers them)
};

const std::vector<Case> &Cases();
const Case *FindCase(const std::string &name);

// A world made for one case, with what its two sides need.
class Bench {
public:
    explicit Bench(const Case &c);
    ~Bench();
    Bench(const Bench &) = delete;
    Bench &operator=(const Bench &) = delete;

    // One frame's work of the case, by the module or by its floor.
    void Module();
    void Floor();

private:
    struct Text {
        std::string text;
        int x, y;
    };
    void Blank();
    void MoveCorePoint();
    void CheckRecentre();
    void CheckSameCalls();
    void SetUpHud();
    void FloorPreStep();
    void FloorPostStep();
    void ModuleHud();
    void FloorHud();
    void FloorSketchpad();

    Case case_;
    World world_;
    Palvane *deck_;
    VESSEL *core_;
    bool flip_ = false;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    std::unique_ptr<sim::HudSketchpad> sketchpad_;
    HUDPAINTSPEC hps_{};
    std::vector<Text> texts_; // what the module draws, in order
    COLORREF hintColour_ = 0;
};

} // namespace bench

#endif
