// What the stand-in payload library accepts, in one place. Every setter and
// reader checks against these, and a refusal always leaves the held value as
// it was.
//
// | call                         | accepted                                 | refused          |
// |------------------------------|------------------------------------------|------------------|
// | SetDetachSpeed               | finite, 0 <= v <= 100 m/s                | false, speed     |
// |                              |                                          | kept             |
// | SetDetachInterval            | finite, 0 <= t <= 60 s                   | false, interval  |
// |                              |                                          | kept             |
// | SetCapsRefreshPeriod         | finite, 0 <= t <= 3600 s (0: every step) | no effect        |
// | SetMaximumPayloadsNumber     | 1 <= n <= 20, and no held payload in a   | no effect        |
// |                              | slot n or above                          |                  |
// | SetDefaultAttachmentParams   | all nine numbers finite; dir and rot of  | false, defaults  |
// |                              | unit length (| |v| - 1 | < 1e-3); dir    | kept             |
// |                              | and rot perpendicular                    |                  |
// |                              | (|dir . rot| < 1e-3)                     |                  |
// | SetSlotAttachmentParams      | the same, and slot: 0 <= slot < maximum  | false, slot kept |
// | GetPayloadSlotParams         | slot: 0 <= slot < maximum                | the defaults are |
// |                              |                                          | written          |
// | GetPayloadByIndex/Name/Mass  | slot: 0 <= slot < maximum                | null / "" / 0    |
// | DetachPayloadByIndex         | slot: 0 <= slot < maximum, holding one   | no effect        |
// | loadState "PAYLOAD SLOT NAME"| key any case; SLOT a whole number 0..19; | false: not the   |
// |                              | NAME one word of 1..255 characters; the  | library's line,  |
// |                              | slot holds no payload yet (a slot at or  | nothing kept     |
// |                              | above the maximum waits until it is      |                  |
// |                              | below)                                   |                  |
// | any call, unknown carrier    | (not registered with init_vorrel)        | its refusal      |
// |                              |                                          | result,          |
// |                              |                                          | IsAllDetached    |
// |                              |                                          | true             |
//
// A refusal result is what the call answers when refused: false for bool
// calls, null, 0, 0.0 or "" for readers, the built-in defaults (0, 0, 0),
// (0, 0, 1), (0, 1, 0) from Get*Params, no effect for the others. Tests can
// make any call but delete_vorrel answer so (control.h).
#ifndef PALVANE_SIM_VORREL_RULES_H
#define PALVANE_SIM_VORREL_RULES_H

namespace vorrel {

constexpr int kSlotLimit = 20;   // slots a carrier can have at most
constexpr int kDefaultSlots = 1; // until the carrier sets its maximum
constexpr int kNameLength = 255; // longest payload name in a scenario line

constexpr double kMaxDetachSpeed = 100.0;   // m/s
constexpr double kMaxDetachInterval = 60.0; // s
constexpr double kMaxCapsPeriod = 3600.0;   // s
constexpr double kUnitTolerance = 1e-3;     // of |v| - 1 and of dir . rot

// What a new carrier starts with.
constexpr double kDefaultDetachSpeed = 0.5;    // m/s
constexpr double kDefaultDetachInterval = 3.0; // s
constexpr double kDefaultCapsPeriod = 30.0;    // s

// The library's own vehicle values (DefineVehiclePMI, DefineVehicleCS): a
// solid sphere of 1 m radius, PMI 2/5 r^2 and cross section pi r^2.
constexpr double kDefaultVehiclePMI = 0.4;             // m^2
constexpr double kDefaultVehicleCS = 3.14159265358979; // m^2

// A sequence release is due when the step's time is this close to its time,
// so that a sum of frame lengths that falls a hair short still counts.
constexpr double kDueTolerance = 1e-9; // s

} // namespace vorrel

#endif
