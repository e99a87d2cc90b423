#pragma once
// The lobby's tickets. TicketData is one ticket (cards = clients that take
// part, price in local coins); TicketsGroup keeps the current one (the first
// until one is chosen), asks the lobby to activate clients when another is
// chosen, and dims each ticket the local balance cannot pay.
// TicketBuyContoller is the ticket row's look: the chosen ticket (1-based)
// plays its animation, the others return to scale 1.
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class Animation;
class CanvasGroup;
}  // namespace engine

namespace StateMachine {
class MenuState;
}

namespace Bingo {

class TicketData : public engine::Component {
public:
    int countCards = 1;
    int price = 10;
    engine::CanvasGroup* group = nullptr;  // dimmed while unaffordable

    int GetPrice() const { return price; }
    int GetCountCards() const { return countCards; }
};

class TicketsGroup : public engine::Component {
public:
    static constexpr float kDimmed = 0.4f;

    StateMachine::MenuState* _menuState = nullptr;
    std::vector<TicketData*> tickets;
    TicketData* currentTicket = nullptr;

    void SetCurrentTicket(TicketData* ticket);
    TicketData* GetCurrentTicket();
    int GetCountTickets() const { return static_cast<int>(tickets.size()); }

    void LateUpdate() override;
};

class TicketBuyContoller : public engine::Component {
public:
    std::vector<engine::Animation*> tickets;
    int selectedTicket = 1;

    void SelectTicket(int ticketNumber);

    void Start() override;
};

}  // namespace Bingo
