// The session's vessels and their lookups (see vessels.h).
#include "vessels.h"

#include "world.h"

#include <algorithm>

namespace sim {

namespace {

// Keeps each vessel in an owning list and reaches it by name, by handle or through the living
// list. Adding a vessel enters it in all of these; marking it gone drops its name at once and its
// living entry at the next living() call, while ownership and handle slot stay.
unsigned char lower(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

} // namespace

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

size_t NameHash::operator()(std::string_view name) const
{
    // Hashes the lowered bytes, so names that sameName() calls equal get equal hashes, as the map
    // requires.
    uint64_t h = 0xcbf29ce484222325ull; // FNV-1a
    for (char c : name)
        h = (h ^ lower(c)) * 0x100000001b3ull;
    return static_cast<size_t>(h);
}

bool NameLess::operator()(std::string_view a, std::string_view b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lower(x) < lower(y); });
}

VesselIndex::~VesselIndex() = default;

SimVessel *VesselIndex::add(std::unique_ptr<SimVessel> owned)
{
    SimVessel *v = owned.get();
    // The key is a view into v->name, so that string must not change while the entry stands.
    if (!byName_.emplace(v->name, v).second)
        return nullptr;
    all_.push_back(std::move(owned));
    living_.push_back(v);
    addHandle(v);
    return v;
}

void VesselIndex::addHandle(SimVessel *v)
{
    // all_ already counts v: the ninth vessel makes 18 > 16, so 32 slots, mask 31, shift 59. Old
    // entries are placed anew because their slots depend on shift_.
    if (2 * all_.size() > handles_.size()) {
        std::vector<SimVessel *> old(2 * handles_.size());
        old.swap(handles_);
        mask_ = handles_.size() - 1;
        --shift_;
        for (SimVessel *o : old)
            if (o)
                place(o);
    }
    place(v);
}

void VesselIndex::place(SimVessel *v)
{
    size_t i = slotOf(v);
    // Ends because addHandle() keeps at least half the slots null.
    while (handles_[i])
        i = (i + 1) & mask_;
    handles_[i] = v;
}

void VesselIndex::markGone(SimVessel *v)
{
    if (v->gone)
        return;
    v->gone = true;
    ++goneInLiving_;
    auto it = byName_.find(v->name);
    if (it != byName_.end() && it->second == v)
        byName_.erase(it);
}

const std::vector<SimVessel *> &VesselIndex::living() const
{
    if (goneInLiving_) {
        // Shifts entries in place, so a living() call after markGone() upsets a loop still walking
        // the list.
        living_.erase(std::remove_if(living_.begin(), living_.end(),
                                     [](const SimVessel *v) { return v->gone; }),
                      living_.end());
        goneInLiving_ = 0;
    }
    return living_;
}

SimVessel *VesselIndex::find(std::string_view name) const
{
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

} // namespace sim
