/*
 * Keeps the chosen ticket for the lobby, dims tickets by price and, in a separate component,
 * animates the chosen one in the row.
 */
#include "bingo/TicketsGroup.hpp"

#include "engine/anim/Animation.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "ui/MenuState.hpp"

namespace Bingo {

void TicketsGroup::SetCurrentTicket(TicketData* ticket) {
    currentTicket = ticket;
    if (_menuState) _menuState->ActivateClientsByTickets();
}

// The first ticket is stored directly, so this default choice does not activate clients as
// SetCurrentTicket does.
TicketData* TicketsGroup::GetCurrentTicket() {
    if (!currentTicket && !tickets.empty()) currentTicket = tickets.front();
    return currentTicket;
}

void TicketsGroup::LateUpdate() {
    if (!_menuState) return;
    const int balance = _menuState->coins.Balance();
    // A price equal to the balance stays bright: at price 10, a balance of 10 gives full alpha and
    // 9 dims.
    for (auto* ticket : tickets)
        if (ticket && ticket->group) ticket->group->alpha = ticket->price > balance ? kDimmed : 1.f;
}

void TicketBuyContoller::SelectTicket(int ticketNumber) {
    selectedTicket = ticketNumber;
    for (auto* ticket : tickets)
        if (ticket) ticket->transform().SetLocalScale({1, 1, 1});
    // Ticket 1 is entry 0; a number outside the row only resets the scales.
    if (ticketNumber >= 1 && ticketNumber <= static_cast<int>(tickets.size()))
        if (auto* chosen = tickets[ticketNumber - 1]) {
            chosen->Stop();
            chosen->Play();
        }
}

void TicketBuyContoller::Start() {
    SelectTicket(selectedTicket);
}

}  // namespace Bingo
