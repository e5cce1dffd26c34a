#pragma once

#include "kit/multi_row_save.h"

// A document whose save registers a party met for the first time (a supplier, a customer) as its first write, under
// the next free code the entry derived. Two desks doing so at the same moment derive the same code: the data server
// answers the same party (code and name) as the row already there, and refuses another party under a code taken
// meanwhile. Such a refusal stored nothing of the document, so the entry checks its save once more and the party
// takes the next code, as a document's number does.
namespace PartyRegistration {

// The save stopped at the party's registration, refused with 409 for its code (not as the same document stored
// already), and nothing of it is on the server. `registers`: the save's first write is a party registration.
bool codeTakenMeanwhile(const MultiRowSave &save, const MultiRowSave::Outcome &outcome, bool registers);

} // namespace PartyRegistration
