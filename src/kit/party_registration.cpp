#include "kit/party_registration.h"

namespace PartyRegistration {

bool codeTakenMeanwhile(const MultiRowSave &save, const MultiRowSave::Outcome &outcome, bool registers)
{
    return registers && !outcome.stored && outcome.status == 409 && !outcome.duplicate && !save.holdsWrites();
}

} // namespace PartyRegistration
