// How the runner prints records: readable text lines (the default, the
// transcript that scenario tests compare across builds) or JSON Lines.
//
// Text: "t=1.00 KEY ..." per record. An object's first member is written
// bare when it is a text (the event's kind, the vessel's name), the others as
// name=value; lists of objects and objects of objects (HUD texts, dialog
// controls, attachment points) follow on lines of their own, indented by four
// blanks and led by the singular of the member's name. Texts are bare unless
// they hold blanks or signs that would make a line ambiguous, then
// double-quoted with JSON escapes; reals have at most six decimals; number
// lists are written (x,y,z); null is "-".
#ifndef PALVANE_RUNNER_TRANSCRIPT_H
#define PALVANE_RUNNER_TRANSCRIPT_H

#include "host/journal.h"

#include <cstdio>
#include <string>

namespace sim::transcript {

std::string text(double t, const std::string &key, const Json &value);
std::string jsonLine(double t, const std::string &key, const Json &value);

// Prints every record to a stream as it comes.
class Printer : public Sink {
public:
    Printer(std::FILE *out, bool json, bool calls) : out_(out), json_(json), calls_(calls) {}
    void record(double t, const std::string &key, const Json &value) override;
    bool wantsCalls() const override { return calls_; }

private:
    std::FILE *out_;
    bool json_, calls_;
};

} // namespace sim::transcript

#endif
