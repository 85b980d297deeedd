// Where the simulator's ABI (Microsoft's) differs from g++'s for what the
// host exports: an MSVC constructor returns this in EAX, and the module's
// own constructors may rely on it, while a g++ constructor returns nothing.
// orbiter.exe exports these wrappers under the MSVC names of the
// constructors (msvc-exports.pl maps C::C(args) to construct(C*, args)).
// Everything else the release DLL imports binds to the g++ functions
// themselves: thiscall members, cdecl free and static functions and the
// vtable order are the same in both ABIs here, for classes without a
// virtual destructor. The host's sketchpad has one, where the two ABIs
// differ (below).
#include "win32build.h"

#include "imports.h"
#include "orbiter_sdk.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace sim::win32build {

namespace {

// oapi::Sketchpad's entries as Microsoft's ABI lays them out: one destructor
// entry where g++ has two (the complete and the deleting destructor), so
// every later entry one place earlier. Each passes the call on to the
// sketchpad; no module calls the destructor of the host's sketchpad.
class MsvcSketchpad {
public:
    using Sketchpad = oapi::Sketchpad;
    void bind(Sketchpad &skp) { skp_ = &skp; }

    virtual void Destroy(unsigned) {}
    virtual oapi::Font *SetFont(oapi::Font *font) { return skp_->SetFont(font); }
    virtual oapi::Pen *SetPen(oapi::Pen *pen) { return skp_->SetPen(pen); }
    virtual oapi::Brush *SetBrush(oapi::Brush *brush) { return skp_->SetBrush(brush); }
    virtual void SetTextAlign(Sketchpad::TAlign_horizontal tah, Sketchpad::TAlign_vertical tav)
    {
        skp_->SetTextAlign(tah, tav);
    }
    virtual DWORD SetTextColor(DWORD col) { return skp_->SetTextColor(col); }
    virtual DWORD SetBackgroundColor(DWORD col) { return skp_->SetBackgroundColor(col); }
    virtual void SetBackgroundMode(Sketchpad::BkgMode mode) { skp_->SetBackgroundMode(mode); }
    virtual DWORD GetCharSize() { return skp_->GetCharSize(); }
    virtual DWORD GetTextWidth(const char *str, int len) { return skp_->GetTextWidth(str, len); }
    virtual void SetOrigin(int x, int y) { skp_->SetOrigin(x, y); }
    virtual void GetOrigin(int *x, int *y) const { skp_->GetOrigin(x, y); }
    virtual bool Text(int x, int y, const char *str, int len) { return skp_->Text(x, y, str, len); }

private:
    Sketchpad *skp_ = nullptr;
};

} // namespace

oapi::Sketchpad *moduleSketchpad(HMODULE module, oapi::Sketchpad &skp)
{
    // Whether a module is built in that ABI, asked once per module (a
    // process runs one session).
    static std::vector<std::pair<HMODULE, bool>> known;
    auto it = std::find_if(known.begin(), known.end(),
                           [&](const std::pair<HMODULE, bool> &k) { return k.first == module; });
    if (it == known.end())
        it = known.insert(it, {module, importsNameStarting(module, "orbiter.exe", "?")});
    if (!it->second)
        return &skp;
    static MsvcSketchpad view;
    view.bind(skp);
    return reinterpret_cast<oapi::Sketchpad *>(&view);
}

} // namespace sim::win32build

namespace sim::win32build::msvc {

__attribute__((thiscall)) VESSEL *construct(VESSEL *self, OBJHANDLE hVessel, int fmodel)
{
    return new (self) VESSEL(hVessel, fmodel);
}

__attribute__((thiscall)) VESSEL2 *construct(VESSEL2 *self, OBJHANDLE hVessel, int fmodel)
{
    return new (self) VESSEL2(hVessel, fmodel);
}

__attribute__((thiscall)) VESSEL3 *construct(VESSEL3 *self, OBJHANDLE hVessel, int fmodel)
{
    return new (self) VESSEL3(hVessel, fmodel);
}

} // namespace sim::win32build::msvc
