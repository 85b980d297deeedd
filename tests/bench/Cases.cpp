#include "Cases.h"

#include "host/drawlog.h"
#include "host/journal.h"
#include "host/win32subset.h"
#include "module/Text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

namespace {

const int kHudWidth = 1024, kHudHeight = 768;
const COLORREF kHudGreen = 0x0000FF00;
const VECTOR3 kOffset = {{1, 2, 3}};

std::vector<Case> MakeCases()
{
    std::vector<Case> out;
    for (int n : {0, 1, 20}) {
        std::string p = "/" + std::to_string(n);
        out.push_back({"prestep" + p, Work::PreStep, n, false, false});
        out.push_back({"poststep" + p, Work::PostStep, n, false, false});
        out.push_back({"poststep-recentre" + p, Work::PostStep, n, true, false});
        out.push_back({"hud" + p, Work::Hud, n, false, true});
        out.push_back({"hud-text" + p, Work::Hud, n, false, false});
        out.push_back({"hud-sketchpad" + p, Work::HudSketchpad, n, false, false});
    }
    return out;
}

WorldSpec SpecOf(const Case &c)
{
    WorldSpec s;
    s.payloads = c.payloads;
    return s;
}

// The calls one frame of a side makes across the seams, each as
// "to:name", sorted: its kinds and their counts.
template <class F> std::vector<std::string> CallsOf(F &&frame)
{
    sim::Capture capture;
    frame();
    std::vector<std::string> out;
    for (const sim::Capture::Record &r : capture.records)
        if (r.key == "call")
            out.push_back(r.value["to"].get<std::string>() + ":" +
                          r.value["name"].get<std::string>());
    std::sort(out.begin(), out.end());
    return out;
}

// "3 host:GetMass, ..." for each kind of call in `calls` that `other` has
// fewer of.
std::string Missing(const std::vector<std::string> &calls, const std::vector<std::string> &other)
{
    std::string out;
    for (size_t i = 0; i < calls.size();) {
        size_t j = i;
        while (j < calls.size() && calls[j] == calls[i])
            ++j;
        auto n = static_cast<long>(j - i);
        auto m = std::count(other.begin(), other.end(), calls[i]);
        if (n > m)
            out += (out.empty() ? "" : ", ") + std::to_string(n - m) + " " + calls[i];
        i = j;
    }
    return out.empty() ? "none" : out;
}

bool SameDrawing(const std::vector<sim::DrawnText> &a, const sim::DrawLog &b)
{
    auto same = [](const sim::DrawnText &x, const sim::DrawnText &y) {
        return x.text == y.text && x.x == y.x && x.y == y.y && x.align == y.align &&
               x.color == y.color && x.font.face == y.font.face && x.font.height == y.font.height &&
               x.font.weight == y.font.weight && x.font.underline == y.font.underline;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
}

// The payload list's library calls, each of its lines drawn: "no payloads",
// or the slots up to the last one that holds a payload.
template <class Draw> void FloorList(Palvane *deck, Draw draw)
{
    if (Vorrel::IsAllDetached(deck)) {
        draw();
        return;
    }
    int last = kMaxPayloads - 1;
    for (int i = kMaxPayloads - 1; i >= 0; --i)
        if (Vorrel::GetPayloadByIndex(deck, i)) {
            last = i;
            break;
        }
    for (int i = 0; i <= last; ++i) {
        char name[32];
        Vorrel::GetPayloadName(deck, i, name, sizeof name);
        Vorrel::GetPayloadMass(deck, i);
        draw();
    }
}

} // namespace

const std::vector<Case> &Cases()
{
    static const std::vector<Case> cases = MakeCases();
    return cases;
}

const Case *FindCase(const std::string &name)
{
    for (const Case &c : Cases())
        if (c.name == name)
            return &c;
    return nullptr;
}

Bench::Bench(const Case &c)
    : case_(c), world_(SpecOf(c)), deck_(world_.deck()), core_(world_.core())
{
    if (c.recentre)
        CheckRecentre();
    if (c.work == Work::Hud || c.work == Work::HudSketchpad)
        SetUpHud();
    CheckSameCalls();
}

// The floor makes exactly the module's calls, kind for kind and as many of
// each: a module that left out a call it must make, or made one more, would
// otherwise be measured against work it does not do.
void Bench::CheckSameCalls()
{
    std::vector<std::string> module = CallsOf([this] { Module(); });
    std::vector<std::string> floor = CallsOf([this] { Floor(); });
    if (module.empty() || module != floor) {
        std::fprintf(stderr,
                     "%s: the module and its floor make other calls (%zu and %zu)\n"
                     "  the module's that the floor does not make: %s\n"
                     "  the floor's that the module does not make: %s\n",
                     case_.name.c_str(), module.size(), floor.size(),
                     Missing(module, floor).c_str(), Missing(floor, module).c_str());
        std::exit(1);
    }
}

void Bench::SetUpHud()
{
    // The read-out at its longest: the control dialog closed (hint shown)
    // and a jettison notice up.
    world_.host().dialogFrameButton(world_.host().find(DeckName(0)), IDCANCEL);
    deck_->noticeTimer = -1.0;
    CopyText(deck_->jettisonedName, sizeof deck_->jettisonedName, "Load0_0");
    // A HUD like the host's: a memory DC with a 32-bit DIB section, the HUD
    // colour set. Without pixels the section defers its texts, as the
    // host's does, and is blanked before every draw.
    dc_ = CreateCompatibleDC(nullptr);
    {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = kHudWidth;
        bi.bmiHeader.biHeight = -kHudHeight;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void *bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(dc_, bitmap_);
        if (!case_.pixels && !sim::win32::deferPixels(bitmap_)) {
            std::fprintf(stderr, "%s: the HUD bitmap cannot defer its pixels\n",
                         case_.name.c_str());
            std::exit(1);
        }
    }
    SetTextColor(dc_, kHudGreen);
    // The host's sketchpad over that DC, in one draw for the whole bench: the
    // host's own work around each draw is neither side's.
    if (case_.work == Work::HudSketchpad) {
        sketchpad_ = std::make_unique<sim::HudSketchpad>(dc_);
        sketchpad_->beginDraw();
    }
    hps_.W = kHudWidth;
    hps_.H = kHudHeight;
    hps_.CX = kHudWidth / 2;
    hps_.CY = kHudHeight / 2;
    // The module's first draw blanks the MFDs and gives the texts that the
    // floor draws.
    Module();
    {
        sim::ModuleScope module;
        ModuleHud();
    }
    for (const sim::DrawnText &t : sim::drawLog())
        texts_.push_back({t.text, t.x, t.y});
    hintColour_ = sim::drawLog().back().color;
    std::vector<sim::DrawnText> drawn(sim::drawLog().begin(), sim::drawLog().end());
    sim::clearDrawLog();
    // The floor must draw the same picture, or the ratio means nothing.
    {
        sim::ModuleScope module;
        case_.work == Work::Hud ? FloorHud() : FloorSketchpad();
    }
    if (!SameDrawing(drawn, sim::drawLog())) {
        std::fprintf(stderr, "%s: the floor draws another HUD than the module\n",
                     case_.name.c_str());
        std::exit(1);
    }
    sim::clearDrawLog();
}

Bench::~Bench()
{
    if (sketchpad_)
        sketchpad_->endDraw();
    sketchpad_.reset();
    if (dc_)
        DeleteDC(dc_);
    if (bitmap_)
        DeleteObject(bitmap_);
}

// Both sides must bring the point back to the core's origin.
void Bench::CheckRecentre()
{
    auto *point = static_cast<SimAttachment *>(deck_->hCoreAttach);
    for (bool module : {true, false}) {
        module ? Module() : Floor();
        if (point->pos.x != 0 || point->pos.y != 0 || point->pos.z != 0) {
            std::fprintf(stderr, "%s: the %s does not re-centre\n", case_.name.c_str(),
                         module ? "module" : "floor");
            std::exit(1);
        }
    }
}

// As the core's own code would move it; a few stores, the same for both sides.
void Bench::MoveCorePoint()
{
    flip_ = !flip_;
    auto *point = static_cast<SimAttachment *>(deck_->hCoreAttach);
    point->pos = flip_ ? kOffset : _V(-kOffset.x, -kOffset.y, -kOffset.z);
}

void Bench::Module()
{
    sim::ModuleScope module;
    switch (case_.work) {
    case Work::PreStep:
        deck_->clbkPreStep(world_.simt(), World::dt, world_.mjd());
        break;
    case Work::PostStep:
        if (case_.recentre)
            MoveCorePoint();
        deck_->clbkPostStep(world_.simt(), World::dt, world_.mjd());
        break;
    case Work::Hud:
    case Work::HudSketchpad:
        Blank();
        ModuleHud();
        sim::clearDrawLog();
        break;
    }
}

void Bench::ModuleHud()
{
    if (case_.work == Work::Hud)
        deck_->clbkDrawHUD(1, &hps_, dc_);
    else
        deck_->clbkDrawHUD(1, &hps_, sketchpad_.get());
}

void Bench::Floor()
{
    sim::ModuleScope module;
    switch (case_.work) {
    case Work::PreStep:
        FloorPreStep();
        break;
    case Work::PostStep:
        if (case_.recentre)
            MoveCorePoint();
        FloorPostStep();
        break;
    case Work::Hud:
        Blank();
        FloorHud();
        sim::clearDrawLog();
        break;
    case Work::HudSketchpad:
        Blank();
        FloorSketchpad();
        sim::clearDrawLog();
        break;
    }
}

// Deferred texts are dropped before each draw, as the host's HUD does; a
// picture drawn at once is drawn over.
void Bench::Blank()
{
    if (!case_.pixels)
        sim::win32::blankPixels(bitmap_);
}

// The payload total and the core's empty mass do not change between
// frames: the empty mass is read, to see what others set, and not written.
void Bench::FloorPreStep()
{
    VESSEL *deck = deck_;
    Vorrel::clbkPreStep(deck, world_.simt(), World::dt, world_.mjd());
    OBJHANDLE h = oapiGetVesselByName(deck_->coreName);
    VESSEL *core = oapiGetVesselInterface(h);
    Vorrel::GetTotalPayloadsMass(deck);
    core->GetEmptyMass();
    Vorrel::ApplyPayloadsForcesToVessel(deck, core);
}

// What the floor reads of the bench is read once, into locals, as the
// module reads its own fields.
void Bench::FloorPostStep()
{
    VESSEL *deck = deck_, *core = core_;
    ATTACHMENTHANDLE point = deck_->hCoreAttach;
    Vorrel::clbkPostStep(deck, world_.simt(), World::dt, world_.mjd());
    VECTOR3 p, dir, rot;
    core->GetAttachmentParams(point, p, dir, rot);
    if (!case_.recentre)
        return;
    // The point is the deck's to move only while it holds the deck.
    OBJHANDLE held = core->GetAttachmentStatus(point);
    if (held && held != deck->GetHandle())
        return;
    core->SetAttachmentParams(point, _V(0, 0, 0), dir, rot);
    int slots = Vorrel::GetMaximumPayloadsNumber(deck);
    for (int i = 0; i < slots; ++i) {
        VECTOR3 pos, sdir, srot;
        Vorrel::GetPayloadSlotParams(deck, i, pos, sdir, srot);
        Vorrel::SetSlotAttachmentParams(deck, i, _V(pos.x + p.x, pos.y + p.y, pos.z + p.z), sdir,
                                        srot);
    }
}

// The module's draw with every text already made: the calls in the same
// order with the same values.
void Bench::FloorHud()
{
    size_t k = 0;
    auto draw = [&] {
        const Text &t = texts_[k++];
        TextOutA(dc_, t.x, t.y, t.text.c_str(), static_cast<int>(t.text.size()));
    };
    const int line = 19;
    int saved = SaveDC(dc_);
    GetTextColor(dc_);
    HFONT heading = CreateFontA(line, 0, 0, 0, FW_BOLD, 0, 1, 0, 0, 0, 0, 0, 0, "Arial");
    HFONT body = CreateFontA(line, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HGDIOBJ previous = SelectObject(dc_, heading);
    SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    SetBkMode(dc_, TRANSPARENT);
    draw();
    draw();
    SelectObject(dc_, body);
    FloorList(deck_, draw);
    Vorrel::GetDetachSpeed(deck_);
    draw();
    Vorrel::GetDetachInterval(deck_);
    draw();
    SetTextColor(dc_, 0x000000FF);
    draw();
    SelectObject(dc_, body);
    SetTextColor(dc_, hintColour_);
    SetTextAlign(dc_, TA_CENTER | TA_TOP | TA_NOUPDATECP);
    draw();
    SelectObject(dc_, previous);
    DeleteObject(heading);
    DeleteObject(body);
    RestoreDC(dc_, saved);
}

// The module's draw on the sketchpad with every text already made: the
// sketchpad's calls and the host's font calls in the same order with the
// same values.
void Bench::FloorSketchpad()
{
    static char face[] = "Arial";
    size_t k = 0;
    oapi::Sketchpad *skp = sketchpad_.get();
    auto draw = [&] {
        const Text &t = texts_[k++];
        skp->Text(t.x, t.y, t.text.c_str(), static_cast<int>(t.text.size()));
    };
    const int line = 19;
    DWORD hud = skp->SetTextColor(0);
    skp->SetTextColor(hud);
    oapi::Font *heading =
        oapiCreateFont(line, true, face, static_cast<FontStyle>(FONT_BOLD | FONT_UNDERLINE));
    oapi::Font *body = oapiCreateFont(line, true, face, FONT_NORMAL);
    oapi::Font *previous = skp->SetFont(heading);
    skp->SetTextAlign(oapi::Sketchpad::LEFT, oapi::Sketchpad::TOP);
    skp->SetBackgroundMode(oapi::Sketchpad::BK_TRANSPARENT);
    draw();
    draw();
    skp->SetFont(body);
    FloorList(deck_, draw);
    Vorrel::GetDetachSpeed(deck_);
    draw();
    Vorrel::GetDetachInterval(deck_);
    draw();
    skp->SetTextColor(0x000000FF);
    draw();
    skp->SetFont(body);
    skp->SetTextColor(hintColour_);
    skp->SetTextAlign(oapi::Sketchpad::CENTER, oapi::Sketchpad::TOP);
    draw();
    skp->SetFont(previous);
    skp->SetTextColor(hud);
    oapiReleaseFont(heading);
    oapiReleaseFont(body);
}

} // namespace bench
