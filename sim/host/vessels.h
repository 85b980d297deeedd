// The session's vessels and the lookups of them, each costing the same for
// ten vessels and for ten thousand. Its rules:
// - A vessel, once made, lasts as long as the session: one that goes is
//   marked gone and stays, so that a handle a module still holds never
//   dangles and is answered as a vessel that is gone.
// - Names are found ignoring case, as the simulator matches them
//   ("hauler" finds Hauler), and at most one living vessel has a name in
//   any case: add() refuses a second (the scenario reader and a vessel made
//   while the simulation runs report it first). A gone vessel's name is
//   free again.
// - The living vessels are listed in creation order (oapiGetVesselByIndex);
//   those that went leave the list when it is next asked for, so that ending
//   a session of n vessels costs n steps, not n * n.
// - A handle is found in a table of every vessel made, open addressing
//   sized to the world (never more than half full): the handles a frame asks
//   about take about one probe into one array, however many payloads a deck
//   holds. A handle of no vessel (another object's address, a stale
//   pointer) is never dereferenced.
#ifndef PALVANE_SIM_VESSELS_H
#define PALVANE_SIM_VESSELS_H

#include "journal.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SimVessel;

namespace sim {

// Vessel names as the simulator compares them: ignoring case.
SIMAPI bool sameName(std::string_view a, std::string_view b);
struct SIMAPI NameHash {
    size_t operator()(std::string_view name) const;
};
struct NameEqual {
    bool operator()(std::string_view a, std::string_view b) const { return sameName(a, b); }
};
struct SIMAPI NameLess {
    bool operator()(std::string_view a, std::string_view b) const;
};

class SIMAPI VesselIndex {
public:
    VesselIndex() = default;
    VesselIndex(const VesselIndex &) = delete;
    VesselIndex &operator=(const VesselIndex &) = delete;
    ~VesselIndex();

    // Takes the vessel; null (and the vessel freed) when a living vessel has
    // its name.
    SimVessel *add(std::unique_ptr<SimVessel> v);
    // The vessel is gone from now on; its name is free.
    void markGone(SimVessel *v);

    // Every vessel made, in creation order, also those that are gone.
    const std::vector<std::unique_ptr<SimVessel>> &all() const { return all_; }
    const std::vector<SimVessel *> &living() const; // creation order
    SimVessel *find(std::string_view name) const;   // a living vessel of that name
    // The vessel behind a handle: any the session made (also one that is
    // gone), or null.
    SimVessel *anyOf(const void *handle) const
    {
        if (!handle)
            return nullptr;
        for (size_t i = slotOf(handle);; i = (i + 1) & mask_) {
            SimVessel *v = handles_[i];
            if (!v || v == handle)
                return v;
        }
    }

private:
    size_t slotOf(const void *handle) const
    {
        auto bits = reinterpret_cast<uintptr_t>(handle);
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_); // Fibonacci hashing
    }
    void addHandle(SimVessel *v);
    void place(SimVessel *v);

    std::vector<std::unique_ptr<SimVessel>> all_;
    std::unordered_map<std::string_view, SimVessel *, NameHash, NameEqual> byName_; // views of
                                                                                    // names
    // Open addressing, linear probing, a power of two of slots; vessels are
    // never taken out, so no slot is ever emptied again.
    std::vector<SimVessel *> handles_ = std::vector<SimVessel *>(16);
    size_t mask_ = 15;
    int shift_ = 60;
    mutable std::vector<SimVessel *> living_;
    mutable size_t goneInLiving_ = 0;
};

} // namespace sim

#endif
