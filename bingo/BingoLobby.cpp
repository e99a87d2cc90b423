/*
 * Builds the lobby and the screens around a game in code: it creates the state objects, lays out
 * their panels and joins them through pointers and callbacks. BuildLobby makes the states first,
 * since buttons and links capture them, then fills in each state's fields as its panel is made.
 * The templates for clients, tasks, dishes, deliveries and coins are functions that run later, at
 * each instantiation. MenuState reaches the bingo code through the callbacks set in
 * FillLobbyLinks, which convert the client lists on the way. Client rewards and coin flights share
 * one CoinsItem.
 */
#include "bingo/BingoLobby.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppHooks.hpp"
#include "app/MusicController.hpp"
#include "app/Palette.hpp"
#include "app/PlayerDatabase.hpp"
#include "bingo/BingoApi.hpp"
#include "bingo/BingoClient.hpp"
#include "bingo/BingoClientBase.hpp"
#include "bingo/BingoDishInitializer.hpp"
#include "bingo/BingoTasksPanel.hpp"
#include "bingo/Controller.hpp"
#include "bingo/GameBingoState.hpp"
#include "bingo/LevelCompleteRewardsState.hpp"
#include "bingo/LevelCompleteState.hpp"
#include "bingo/NumbeGenerator.hpp"
#include "bingo/SegmetsAnimator.hpp"
#include "bingo/TicketsGroup.hpp"
#include "bingo/TryContinueGameState.hpp"
#include "engine/anim/Animation.hpp"
#include "engine/anim/AnimationClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/UiObjects.hpp"
#include "rewards/AnimationRewards.hpp"
#include "rewards/AnimationSpawner.hpp"
#include "rewards/AwardAnimation.hpp"
#include "rewards/ItemType.hpp"
#include "ui/CustomUIButton.hpp"
#include "ui/MenuPanelStates.hpp"
#include "ui/MenuState.hpp"
#include "ui/PhysicalClicksCatcher.hpp"
#include "ui/StateMachine.hpp"
#ifdef BINGO_HAS_PICTURE_MAP
#include "engine/render/PictureMap.hpp"
#endif

namespace Bingo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Transform;
using engine::Vec2;
using engine::ui::UiRect;
using Project::PlayerData::PlayerDatabase;
using StateMachine::BingoClients;
using namespace app::palette;

// Serves both dishes and persons. The name is also the tail of the picture key ("pizza" gives
// "bg_order_pizza"), so it must be unique within its table.
struct Order {
    const char* name;
    const char* emoji;
};
// Picture registration and the order list both loop over this table, so a new dish needs only a
// new row here.
constexpr Order kOrders[] = {{"pizza", "🍕"}, {"burger", "🍔"},   {"pasta", "🍝"},
                             {"sushi", "🍣"}, {"salad", "🥗"}, {"cake", "🍰"}};
constexpr Order kPersons[] = {{"Beard", "🧔"}, {"Woman", "👩"}, {"Man", "👨"}, {"Granny", "👵"}};
// Four clients side by side take 4 × 112 + 3 × 8 = 472, which fits the 500 wide row in the lobby.
// A wider client or a fifth one needs a new row size.
constexpr Vec2 kClientSize{112, 190};

void RegisterPictures() {
#ifdef BINGO_HAS_PICTURE_MAP
    using engine::PictureMap;
    // One key stands for the whole set: if the ticket picture is mapped, the rest is taken as
    // registered too and a rebuilt lobby skips the work.
    if (PictureMap::IsMapped("bg_ticket")) return;
    for (const auto& order : kOrders)
        PictureMap::Register(std::string("bg_order_") + order.name, PictureMap::Emoji{order.emoji});
    for (const auto& person : kPersons)
        PictureMap::Register(std::string("bg_person_") + person.name,
                             PictureMap::Emoji{person.emoji});
    PictureMap::Register("bg_smile", PictureMap::Emoji{"😊"});
    PictureMap::Register("bg_frown", PictureMap::Emoji{"😞"});
    PictureMap::Register("bg_ticket", PictureMap::Emoji{"🎫"});
    PictureMap::Register("bg_coin", PictureMap::Emoji{"🪙"});
    PictureMap::Register("bg_video", PictureMap::Emoji{"📺"});
    PictureMap::Register("bg_shop", PictureMap::Emoji{"🏪"});
    PictureMap::Register("bg_plate", PictureMap::Shape{.kind = PictureMap::ShapeKind::Circle});
    PictureMap::Register("bg_bubble", PictureMap::Shape{.kind = PictureMap::ShapeKind::RoundedPanel,
                                                        .cornerRadius = 14});
#endif
}

// Served clients book into the local coin balance.
CoinsItem& LocalCoins() {
    // A function static, so its address stays valid for the whole run. The client rewards, the
    // spawner's default type and its particle entry all point to this one object.
    static CoinsItem coins;
    return coins;
}

engine::Button& MakeButton(Transform& parent, std::string name, Vec2 at, Vec2 size,
                           std::string text, int font = 24) {
    return engine::ui::MakeButton(parent, std::move(name), UiRect::Centered(at, size),
                                  std::move(text), "button", font);
}

// A dimmed full-screen panel with a box; hidden until its state shows it.
Transform& MakeDialog(Transform& canvas, const std::string& name, const std::string& title,
                      Vec2 box) {
    // The dimmer is the outer object and the box its child. The box is returned for adding
    // content, so callers that need the whole dialog, to show or hide it, take
    // gameObject().parent() of the result.
    auto& dim = engine::ui::MakePanel(canvas, name, UiRect::Fill(), {}, kDim);
    auto& panel = engine::ui::MakePanel(dim.transform(), "Box", UiRect::Centered({}, box),
                                        "bg_panel", kCream);
    engine::ui::MakeText(panel.transform(), "Title",
                         UiRect::Anchored({0.5f, 1}, {0, -24}, {box.x - 40, 48}), title, 32, kInk);
    dim.gameObject().SetActive(false);
    return panel.transform();
}

// Each state gets an object of its own, named after it, under the given parent.
template <class State>
State& MakeState(Transform& parent, const std::string& name) {
    return GameObject::Create(name, &parent).AddComponent<State>();
}

// The scale grows from 0.2 to the peak at 0.25 seconds and settles at 1 at 0.45. With a peak of
// 1.3 the picture overshoots by 30 percent before it rests. ClampForever holds the last key, so it
// stays at full size afterwards.
std::shared_ptr<engine::AnimationClip> PopClip(const char* name, float peak) {
    auto clip = std::make_shared<engine::AnimationClip>(name, engine::WrapMode::ClampForever);
    clip->SetCurve("", "localScale",
                   engine::AnimationCurve::Smooth({{0, 0.2f}, {0.25f, peak}, {0.45f, 1}}));
    return clip;
}

// ---------------------------------------------------------------- clients

engine::Prefab PersonTemplate(const Order& person) {
    // The person is captured by value, so the prefab does not depend on the caller's variable.
    // Each call builds a complete client whose component points into its own object tree, so these
    // parts live and go together.
    return [person](Transform* parent) -> GameObject& {
        auto& rect = engine::ui::MakeRect(*parent, std::string("Client") + person.name,
                                          UiRect::Centered({}, kClientSize));
        GameObject& object = rect.gameObject();
        auto& group = object.AddComponent<engine::CanvasGroup>();
        // Clients are only looked at; without this their pictures could catch clicks meant for
        // something behind them.
        group.blocksRaycasts = false;
        auto& bubble = engine::ui::MakePicture(rect, "Bubble", UiRect::Centered({0, 58}, {70, 70}),
                                               "bg_bubble");
        // The order sits inside the group but also has an opacity of its own, and the two
        // multiply. That is what lets BingoClient bring in the person with an empty bubble first
        // and the dish after it.
        auto& order =
            engine::ui::MakePicture(bubble.transform(), "Order", UiRect::Fill(7, 7, 7, 7), {});
        engine::ui::MakePicture(rect, "Face", UiRect::Centered({0, -30}, {100, 100}),
                                std::string("bg_person_") + person.name);
        auto& smile = engine::ui::MakePicture(rect, "Smile", UiRect::Centered({36, -62}, {44, 44}),
                                              "bg_smile");
        auto& frown = engine::ui::MakePicture(rect, "Frown", UiRect::Centered({36, -62}, {44, 44}),
                                              "bg_frown");
        // Both faces share one spot, so at most one may be active. They start hidden, and
        // BingoClient switches one off before it turns the other on.
        smile.gameObject().SetActive(false);
        frown.gameObject().SetActive(false);

        auto& rewards = object.AddComponent<AnimationRewards>();
        RewardBingo coins;
        coins.type = &LocalCoins();
        coins.rewardsCount = kCoinsPerClient;
        // As many coins fly as are paid. This matches oneCoinValue = 1 in BuildCoinFlights, where
        // each flying coin is worth one; change the two together.
        coins.visualCoinsCount = kCoinsPerClient;
        coins.spawnFrom = &rect;
        rewards.rewards.push_back(coins);

        auto& client = object.AddComponent<BingoClient>();
        client._animationRewards = &rewards;
        client.taskImage = &order;
        client.positiveEmoticon = &smile.gameObject();
        client.negativeEmoticon = &frown.gameObject();
        client._canvasGroup = &group;
        return object;
    };
}

// The order is drawn faintly (alpha 110 of 255) and the served picture lies above it, hidden at
// first. Both start without a sprite, which is filled in when the task is set up.
GameObject& MakeTask(Transform* parent) {
    auto& rect = engine::ui::MakeRect(*parent, "Task", UiRect::Centered({}, {58, 58}));
    engine::ui::MakePicture(rect, "Back", UiRect::Fill(), "bg_bubble",
                            Color::Rgb(255, 255, 255, 200));
    auto& order = engine::ui::MakePicture(rect, "Order", UiRect::Fill(6, 6, 6, 6), {},
                                          Color::Rgb(255, 255, 255, 110));
    auto& served = engine::ui::MakePicture(rect, "Served", UiRect::Fill(4, 4, 4, 4), {});
    auto& task = rect.gameObject().AddComponent<BingoTask>();
    task.orderImage = &order;
    task.completedTask = &served;
    served.gameObject().SetActive(false);
    return rect.gameObject();
}

// The picture is a child, so BingoDish can hide it while the dish object itself stays active,
// keeping its place in the row and its timers. The Animation sits on the dish object, because the
// clip's empty path scales the object that plays it.
GameObject& MakeDish(Transform* parent) {
    auto& rect = engine::ui::MakeRect(*parent, "Dish", UiRect::Centered({}, {64, 64}));
    auto& picture = engine::ui::MakePicture(rect, "Picture", UiRect::Fill(), {});
    auto& dish = rect.gameObject().AddComponent<BingoDish>();
    dish.animation = &rect.gameObject().AddComponent<engine::Animation>();
    dish.animation->playAutomatically = false;
    dish.image = &picture;
    return rect.gameObject();
}

GameObject& MakeOrderReward(Transform* parent) {
    auto& image =
        engine::ui::MakePicture(*parent, "Delivery", UiRect::Centered({}, {56, 56}), "bg_plate");
    auto& order = image.gameObject().AddComponent<OrderRewardBingo>();
    order.image = &image;
    return image.gameObject();
}

engine::Prefab CoinPicture() {
    return [](Transform* parent) -> GameObject& {
        return engine::ui::MakePicture(*parent, "Coin", UiRect::Centered({}, {28, 28}), "bg_coin")
            .gameObject();
    };
}

// Entries that have been destroyed or are not a BingoClient are dropped, so the result can be
// shorter than the input. The order is kept, which matters because activation takes clients from
// the front.
std::vector<BingoClient*> ToClients(const BingoClients& clients) {
    std::vector<BingoClient*> out;
    for (const auto& client : clients)
        if (auto* c = dynamic_cast<BingoClient*>(client.Get())) out.push_back(c);
    return out;
}

BingoClients FromClients(const std::vector<BingoClient*>& clients) {
    BingoClients out;
    for (auto* client : clients) out.emplace_back(client);
    return out;
}

// A control behind a rewarded video; with no adverts a click grants at once.
void Rewarded(engine::Button& button, std::function<void()> rewards) {
    // The click is added only when the hook reports that it did not take the button, so the reward
    // is never tied to both routes here.
    if (!app::AppHooks::AddRewardedVideoButton(button, rewards)) button.onClick.Add(rewards);
}

// ---------------------------------------------------------------- panels

struct Lobby {
    // Plain pointers to components owned by the object tree, passed on to the later building
    // steps.
    StateMachine::MenuState* menu;
    TicketsGroup* tickets;
    BingoClientBase* clients;
    engine::Text* coins;
};

// Lays out the selection screen from top to bottom and, along the way, fills in fields of the menu
// state, the round and the api. The states it links to must already exist. Buttons keep pointers
// or references to them, so those objects must live as long as the panel.
Lobby BuildLobbyPanel(Transform& canvas, Transform& root, StateMachine::StateMachine& machine,
                      StateMachine::MenuState& menu, StateMachine::StateBase& settingsState,
                      StateMachine::StateBase& infoState, Controller& round, BingoApi& api) {
    // The inset of 70 leaves the top bar uncovered, as the delivery panel does further down.
    auto& panel = engine::ui::MakePanel(canvas, "Selection", UiRect::Fill(0, 0, 0, 70), {},
                                        Color::Rgb(44, 34, 82));
    Transform& box = panel.transform();
    engine::ui::MakeText(box, "Title", UiRect::Anchored({0.5f, 1}, {0, -14}, {480, 48}),
                         "Bingo Restaurant", 34, kGold);
    engine::ui::MakePicture(box, "CoinIcon", UiRect::Anchored({0.5f, 1}, {-50, -78}, {40, 40}),
                            "bg_coin");
    auto& coins = engine::ui::MakeText(
        box, "Coins", UiRect::Anchored({0.5f, 1}, {30, -78}, {120, 44}), "0", 32, kGold);

    auto& clientsRect =
        engine::ui::MakeRect(box, "Clients", UiRect::Anchored({0.5f, 1}, {0, -130}, {500, 200}));
    auto& layout = clientsRect.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    layout.spacing = 8;
    layout.childAlignment = engine::TextAnchor::MiddleCenter;
    // The clients are made in reverse: the first to take part stands on the left.
    layout.reverseArrangement = true;
    menu.bingoClientsParent = &clientsRect;

    // Off the canvas: the input dispatcher looks for handlers up a clicked object's parents.
    auto& base = GameObject::Create("Clients", &root).AddComponent<BingoClientBase>();
    // The clients' claim callbacks refresh the coin counter through this menu, so it is set before
    // any client is made.
    base._menuState = &menu;
    for (const auto& person : kPersons) base.persons.push_back(PersonTemplate(person));
    for (const auto& order : kOrders) {
        const std::string sprite = std::string("bg_order_") + order.name;
        // The ordered dish, the dish and the served dish all use the same picture here. Each order
        // gets its own clip, named after the dish.
        base._bingoClientsData.push_back({sprite, sprite, sprite, PopClip(order.name, 1.3f)});
    }

    // Tickets: n cards at n × 10 coins.
    engine::ui::MakeText(box, "TicketsCaption", UiRect::Centered({0, 110}, {420, 30}), "Tickets",
                         20, kCream);
    auto& ticketsRect = engine::ui::MakeRect(box, "Tickets", UiRect::Centered({0, 40}, {480, 110}));
    auto& tickets = ticketsRect.gameObject().AddComponent<TicketsGroup>();
    tickets._menuState = &menu;
    auto& look = ticketsRect.gameObject().AddComponent<TicketBuyContoller>();
    // One clip is shared by the four tickets, each of which plays it on its own Animation. It
    // grows the ticket to 1.1 within 0.15 seconds and holds it there.
    auto selected =
        std::make_shared<engine::AnimationClip>("Selected", engine::WrapMode::ClampForever);
    selected->SetCurve("", "localScale", engine::AnimationCurve::EaseInOut(0, 1, 0.15f, 1.1f));
    for (int n = 1; n <= 4; ++n) {
        // The centres fall at -180, -60, 60 and 180. At 108 wide that leaves gaps of 12 and a
        // total of 468, inside the 480 wide row.
        auto& button = MakeButton(ticketsRect, "Ticket" + std::to_string(n),
                                  {-180.f + 120.f * static_cast<float>(n - 1), 0}, {108, 104}, {});
        Transform& t = button.transform();
        engine::ui::MakePicture(t, "Icon", UiRect::Centered({0, 22}, {48, 48}), "bg_ticket");
        engine::ui::MakeText(t, "Cards", UiRect::Centered({0, -14}, {100, 24}),
                             std::to_string(n) + (n == 1 ? " card" : " cards"), 18, kInk);
        engine::ui::MakeText(t, "Price", UiRect::Centered({0, -38}, {100, 24}),
                             std::to_string(n * kCoinsPerCard) + " coins", 16, kInk);
        auto& ticket = button.gameObject().AddComponent<TicketData>();
        ticket.countCards = n;
        // The same product is printed on the button above, so the shown price and the charged one
        // stay equal.
        ticket.price = n * kCoinsPerCard;
        ticket.group = &button.gameObject().AddComponent<engine::CanvasGroup>();
        tickets.tickets.push_back(&ticket);
        auto& animation = button.gameObject().AddComponent<engine::Animation>();
        animation.playAutomatically = false;
        animation.AddClip(selected, "Selected");
        animation.clip = selected;
        // Both lists are filled in the same pass, so entry n - 1 of each belongs to the ticket
        // with n cards.
        look.tickets.push_back(&animation);
        TicketData* chosen = &ticket;
        // A click sets the choice and its look separately: the group takes the ticket itself, the
        // look takes its number. The values n and chosen are copied because they change with the
        // loop, while the two components live on the buttons' parent and can be referenced.
        button.onClick.Add([&tickets, &look, chosen, n] {
            tickets.SetCurrentTicket(chosen);
            look.SelectTicket(n);
        });
    }

    // The calorie step of the pan (the round's own price).
    engine::ui::MakeText(box, "PriceCaption", UiRect::Centered({0, -50}, {420, 28}),
                         "Calories per ball", 20, kCream);
    auto& priceDown = MakeButton(box, "PriceDown", {-150, -100}, {80, 60}, "-", 36);
    auto& priceUp = MakeButton(box, "PriceUp", {150, -100}, {80, 60}, "+", 36);
    round.Editor_SelectionTicketCost = &engine::ui::MakeText(
        box, "Price", UiRect::Centered({0, -90}, {180, 44}), "10", 32, kCream);
    round.Editor_SelectionCaloriesCoef = &engine::ui::MakeText(
        box, "Step", UiRect::Centered({0, -122}, {180, 26}), "x1", 20, kCream);
    // The price buttons act on press and release rather than on click: a press starts the change
    // and the release must stop it. The direction is copied into the callback; only the round is
    // referenced.
    auto hold = [&round](engine::Button& button, bool up) {
        auto& relay = button.gameObject().AddComponent<Project::Utilities::CustomUIButton>();
        relay.onPointerDown.Add([&round, up] { round.ChangeTicketPrice(up); });
        relay.onPointerUp.Add([&round] { round.StopChangeTicketPrice(); });
    };
    hold(priceDown, false);
    hold(priceUp, true);

    auto& play = MakeButton(box, "Play", {0, -210}, {260, 80}, "Play", 36);
    play.onClick.Add([&menu] { menu.TryActivateGame(); });
    auto& hint = engine::ui::MakeText(box, "Preview", UiRect::Centered({0, -268}, {440, 28}),
                                      "Pick a ticket and press Play", 18, kCream);
    api.Preview = &hint.gameObject();

    auto& settings = MakeButton(box, "SettingsButton", {-150, -330}, {180, 54}, "Settings", 22);
    auto& info = MakeButton(box, "InfoButton", {150, -330}, {180, 54}, "How to play", 22);
    // Local pointers let the callbacks capture by value; capturing the reference parameters
    // instead would tie them to this function's arguments.
    StateMachine::StateMachine* m = &machine;
    StateMachine::StateBase* toSettings = &settingsState;
    StateMachine::StateBase* toInfo = &infoState;
    settings.onClick.Add([m, toSettings] { m->AddState(toSettings); });
    info.onClick.Add([m, toInfo] { m->AddState(toInfo); });

    // The menu state and the round hold the same panel, so when either shows or hides it the other
    // is affected too.
    menu.menu = &panel.gameObject();
    menu.coinsCounterTxt = &coins;
    round.SelectWindow = &panel.gameObject();
    return {&menu, &tickets, &base, &coins};
}

// MenuState works with its own BingoClients and BingoTicket types, so each callback here converts
// on the way in and out. The callbacks hold component pointers, not the Lobby struct, which is a
// local of BuildLobby and gone when they run.
void FillLobbyLinks(const Lobby& lobby, GameBingoState& game, BingoApi& api) {
    auto& links = lobby.menu->bingo;
    TicketsGroup* tickets = lobby.tickets;
    BingoClientBase* base = lobby.clients;
    links.GetCountTickets = [tickets] { return tickets->GetCountTickets(); };
    links.GetCurrentTicket = [tickets]() -> std::optional<StateMachine::BingoTicket> {
        auto* ticket = tickets->GetCurrentTicket();
        // With no ticket chosen the menu gets an empty optional rather than a ticket of price 0.
        if (!ticket) return std::nullopt;
        return StateMachine::BingoTicket{ticket->GetPrice(), ticket->GetCountCards()};
    };
    links.InstantiateBingoClients = [base](int count, Transform* parent) {
        return FromClients(base->InstantiateBingoClients(count, parent));
    };
    links.InitClients = [base](const BingoClients& clients) {
        base->InitClients(ToClients(clients));
    };
    links.ActivateBingoClients = [base](int count, const BingoClients& clients) {
        return FromClients(base->ActivateBingoClients(count, ToClients(clients)));
    };
    // Every active client gets a card: the ticket's cards are the game's cards.
    GameBingoState* state = &game;
    BingoApi* session = &api;
    links.SetActiveBingoClients = [state, session, tickets](const BingoClients& clients) {
        state->SetActiveBingoClients(ToClients(clients));
        // Without a current ticket the session keeps the card count it had.
        if (auto* ticket = tickets->GetCurrentTicket())
            session->ChooseCardCount(ticket->GetCountCards());
    };
    lobby.menu->coins.Balance = [] { return PlayerDatabase::PlayerCurrencyBalanceCoins(); };
    lobby.menu->coins.SetBalance = [](int value) {
        PlayerDatabase::SetPlayerCurrencyBalanceCoins(value);
    };
}

// Sets up the coins that fly to the lobby's counter. While this spawner is the current instance,
// the claim callback from BingoClientBase leaves the counter alone, because the flight counts it
// up.
void BuildCoinFlights(Transform& canvas, engine::Text& counter) {
    auto& rect = engine::ui::MakeRect(canvas, "CoinFlights", UiRect::Fill());
    auto& spawner = rect.gameObject().AddComponent<AnimationSpawner>();
    // The cast holds because the counter was made by the UI helpers, whose objects have a
    // RectTransform.
    spawner.to = static_cast<RectTransform*>(&counter.transform());
    spawner.defaultItemType = &LocalCoins();
    spawner.animation = [](Transform* parent) -> Animations::AwardAnimation& {
        auto& flight = engine::ui::MakeRect(*parent, "CoinFlight", UiRect::Fill());
        auto& award = flight.gameObject().AddComponent<Animations::AwardAnimation>();
        // One coin adds 1 to the count, so a payout shown with as many coins as its value ends
        // exactly on the right sum.
        award.oneCoinValue = 1;
        award.coin = CoinPicture();
        return award;
    };
    spawner.particlesConfig.push_back({&LocalCoins(), CoinPicture(), nullptr, &counter});
}

}  // namespace

// Called once the round, the api and the ball bag exist; all three are kept by pointer or
// reference in states and callbacks and must outlive the lobby. MusicController is read during the
// build for the clap sound and the sliders' starting values, so it should be there first; without
// it the build still completes.
void BuildLobby(Transform& root, Transform& canvas, Controller& round, BingoApi& api,
                NumbeGenerator& bag) {
    RegisterPictures();
    auto& states = GameObject::Create("States", &root);
    auto& machine = states.AddComponent<StateMachine::StateMachine>();
    auto& backKey = states.AddComponent<StateMachine::PhysicalClicksCatcher>();
    backKey.stateMachine = &machine;

    // All states are made before any panel because they refer to each other in both directions:
    // the game needs the level-complete state, and that one needs the game. Their fields are
    // filled in below, so none may be entered before this function returns.
    auto& menu = MakeState<StateMachine::MenuState>(states.transform(), "Menu");
    auto& game = MakeState<GameBingoState>(states.transform(), "Game");
    auto& tryContinue = MakeState<TryContinueGameState>(states.transform(), "TryContinue");
    auto& complete = MakeState<LevelCompleteState>(states.transform(), "LevelComplete");
    auto& rewards = MakeState<LevelCompleteRewardsState>(states.transform(), "Rewards");
    auto& settings = MakeState<StateMachine::SettingsPanelState>(states.transform(), "Settings");
    auto& info = MakeState<StateMachine::InfoPanelState>(states.transform(), "Info");
    auto& exit = MakeState<StateMachine::ExitPanelState>(states.transform(), "Exit");
    auto& toPanel =
        MakeState<StateMachine::TransitionMenuPanelsState>(states.transform(), "ToPanel");
    machine.startState = &menu;
    menu.gameBingoState = &game;

    Lobby lobby = BuildLobbyPanel(canvas, root, machine, menu, settings, info, round, api);
    FillLobbyLinks(lobby, game, api);

    // The game's tasks, under the board.
    auto& tasksRect = engine::ui::MakeRect(canvas, "Tasks", UiRect::Centered({30, 185}, {260, 64}));
    auto& tasksLayout = tasksRect.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    tasksLayout.spacing = 6;
    tasksLayout.childAlignment = engine::TextAnchor::MiddleCenter;
    auto& tasks = tasksRect.gameObject().AddComponent<BingoTasksPanel>();
    tasks.taskTemplate = MakeTask;
    tasks.bingoTaskPanel = &tasksRect;

    // Balls left before the end, from 5 down.
    auto& left =
        engine::ui::MakePanel(canvas, "NumbersLeft", UiRect::Centered({20, 250}, {200, 50}),
                              "bg_panel", Color::Rgb(20, 20, 20, 200));
    // Caption and number are separate texts, so the bag can rewrite the number alone.
    engine::ui::MakeText(left.transform(), "Caption", UiRect::Centered({-30, 0}, {130, 40}),
                         "Balls left", 18, kCream);
    auto& counter = engine::ui::MakeText(left.transform(), "Count",
                                         UiRect::Centered({65, 0}, {60, 40}), "0", 26, kGold);
    left.gameObject().SetActive(false);
    // The count has two users: the bag writes it, and the try-continue state below uses its
    // transform as the target of the flying label.
    bag.numbersCounter = &counter;

    auto& kitchen = GameObject::Create("Kitchen", &root);
    auto& segments = kitchen.AddComponent<SegmetsAnimator>();
    // The queue of dishes lives outside the canvas and is shared: the game state adds to it and
    // the level-complete state plays it. Its parent row is set later, once that dialog exists.
    auto& dishes = kitchen.AddComponent<BingoDishInitializer>();
    dishes.dishTemplate = MakeDish;
    dishes._segmetsAnimator = &segments;
    dishes.delayDishAnimation = 0.5f;

    auto& clap = states.AddComponent<engine::AudioSource>();
    // The clip is looked up once, here. With no music controller the source stays without a clip.
    if (auto* music = app::MusicController::instance) clap.SetClip(music->BingoWin);

    game._menuState = &menu;
    game._exitPanelState = &exit;
    game.levelCompleteRewardsState = &rewards;
    game._levelCompleteState = &complete;
    game._tryContinueGameState = &tryContinue;
    game._transitionMenuPanelsState = &toPanel;
    game._bingoTasksPanel = &tasks;
    game._numbeGenerator = &bag;
    game._controller = &round;
    game._bingoApi = &api;
    game._bingoDishInitializer = &dishes;
    game.bingoClapAudio = &clap;
    game.numbersLeftPanel = &left.gameObject();
    game.maxNumbersForShowLeftPanel = 5;

    // Try-continue: the "+N" label flies from the middle of the screen to the counter.
    Transform& offer = MakeDialog(canvas, "TryContinue", "Almost out of balls!", {440, 340});
    // The text, the button label and the grant at the end all use kExtraBalls, so the offer and
    // what is given cannot drift apart.
    engine::ui::MakeText(offer, "Text", UiRect::Centered({0, 60}, {400, 60}),
                         "Watch a video for " + std::to_string(kExtraBalls) + " more balls?", 22,
                         kInk);
    auto& grant = MakeButton(offer, "GrantButton", {0, -20}, {300, 70},
                             "+" + std::to_string(kExtraBalls) + " balls", 28);
    engine::ui::MakePicture(grant.transform(), "Video",
                            UiRect::Anchored({0, 0.5f}, {10, 0}, {44, 44}), "bg_video");
    auto& decline = MakeButton(offer, "DeclineButton", {0, -110}, {300, 60}, "No, thanks", 24);
    // A point of size zero in the middle of the canvas. It is not inside the dialog, so the label
    // can still be seen flying after the dialog is hidden.
    auto& flyFrom =
        engine::ui::MakeRect(canvas, "ExtraBallsFrom", UiRect::Centered({0, 0}, {0, 0}));
    tryContinue._numbeGenerator = &bag;
    tryContinue.tryContinueGamePanel = offer.gameObject().parent();
    tryContinue.additionalBallsTxtParent = &flyFrom;
    tryContinue.additionalBallsCounter = &counter.transform();
    // The label is made hidden and without text; showing it and writing the number are left to the
    // state that uses it.
    tryContinue.additionalBallsTxtTemplate = [](Transform& parent) -> engine::Text& {
        auto& label = engine::ui::MakeText(parent, "AddedBalls", UiRect::Centered({}, {200, 80}),
                                           {}, 56, kGold);
        label.gameObject().SetActive(false);
        return label;
    };
    TryContinueGameState* offerState = &tryContinue;
    decline.onClick.Add([offerState] { offerState->GameOver(); });

    // Level complete.
    Transform& end = MakeDialog(canvas, "LevelComplete", "Level complete!", {460, 520});
    auto& dishRow = engine::ui::MakeRect(end, "Dishes", UiRect::Centered({0, 140}, {420, 80}));
    auto& dishLayout = dishRow.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    dishLayout.spacing = 8;
    dishLayout.childAlignment = engine::TextAnchor::MiddleCenter;
    // New dishes become children of this row, and its layout places them side by side and keeps
    // them centred as their number grows.
    dishes.bingoDishParent = &dishRow;
    engine::ui::MakeText(end, "CountCaption", UiRect::Centered({-70, 70}, {220, 36}),
                         "Orders served", 22, kInk);
    complete.bingoCountTxt =
        &engine::ui::MakeText(end, "Count", UiRect::Centered({110, 70}, {80, 36}), "0", 28, kInk);
    engine::ui::MakePicture(end, "CoinIcon", UiRect::Centered({-50, 10}, {44, 44}), "bg_coin");
    complete.rewardCoinsTxt =
        &engine::ui::MakeText(end, "Coins", UiRect::Centered({30, 10}, {110, 50}), "0", 36, kInk);
    auto& x2 = MakeButton(end, "X2Button", {0, -80}, {260, 70}, "x2 coins", 28);
    engine::ui::MakePicture(x2.transform(), "Video", UiRect::Anchored({0, 0.5f}, {10, 0}, {44, 44}),
                            "bg_video");
    auto& noThanks = MakeButton(end, "NoThanks", {0, -170}, {220, 54}, "No, thanks", 22);
    // Shares its place with the "No, thanks" button and leads to the same step. They are
    // alternatives, and the state holds both objects so that it can switch between them.
    auto& ok = MakeButton(end, "OkButton", {0, -170}, {220, 64}, "OK", 28);
    complete._gameBingoState = &game;
    complete._controller = &round;
    complete._menuState = &menu;
    complete._levelCompleteRewardsState = &rewards;
    complete._bingoDishInitializer = &dishes;
    complete.x2Button = &x2.gameObject();
    complete.goToRewardsTxt = &noThanks.gameObject();
    complete.buttonOk = &ok.gameObject();
    // The parent of the box is the dimmer, so hiding this panel hides everything in it.
    complete.levelCompletePanel = end.gameObject().parent();
    LevelCompleteState* completeState = &complete;
    noThanks.onClick.Add([completeState] { completeState->GoToRewards(); });
    ok.onClick.Add([completeState] { completeState->GoToRewards(); });

    // The delivery: dishes leave the shop, clients walk off to the right.
    // It takes the lobby's clicks but leaves the top bar's Back button live.
    auto& delivery =
        engine::ui::MakePanel(canvas, "Rewards", UiRect::Fill(0, 0, 0, 70), {}, Color::Clear());
    engine::ui::MakePicture(delivery.transform(), "ShopSign", UiRect::Centered({0, 10}, {90, 90}),
                            "bg_shop");
    auto& shop =
        engine::ui::MakeRect(delivery.transform(), "Shop", UiRect::Centered({0, -50}, {200, 60}));
    shop.gameObject().AddComponent<engine::HorizontalLayoutGroup>().childAlignment =
        engine::TextAnchor::MiddleCenter;
    auto& walkOff =
        engine::ui::MakeRect(delivery.transform(), "WalkOff", UiRect::Centered({420, 0}, {0, 0}));
    // Unlike MakeDialog, MakePanel leaves its object active, so the delivery has to be hidden here
    // until its state opens it.
    delivery.gameObject().SetActive(false);
    rewards._menuState = &menu;
    rewards._segmetsAnimator = &segments;
    rewards.shopOrder = &shop;
    // A marker of size zero, 420 to the right of the centre, whose position is the end of the
    // clients' walk.
    rewards.endValueForMoveClient = &walkOff;
    rewards.orderRewardTemplate = MakeOrderReward;
    rewards.levelCompleteRewardsPanel = &delivery.gameObject();
    // The same plate a new delivery starts with, so an order without its dish looks like an
    // untouched one.
    rewards.emptyOrder = "bg_plate";

    // Menu panels.
    Transform& settingsBox = MakeDialog(canvas, "SettingsPanel", "Settings", {420, 360});
    // Read once for the starting values; 0.5 stands in when there is no controller.
    auto* music = app::MusicController::instance;
    // The starting value goes in when the slider is made and the listener is added afterwards, so
    // building the panel does not write the volume back. The capture by reference is fine because
    // the helper is used only inside this function; the setters passed to it capture nothing.
    auto slider = [&](const char* name, const char* caption, float y, float value,
                      std::function<void(float)> set) {
        engine::ui::MakeText(settingsBox, std::string(name) + "Caption",
                             UiRect::Centered({0, y + 34}, {300, 30}), caption, 22, kInk);
        auto& s = engine::ui::MakeSlider(settingsBox, name, UiRect::Centered({0, y}, {300, 30}), 0,
                                         1, value);
        s.onValueChanged.Add(std::move(set));
    };
    // The setter looks the controller up at each change instead of keeping the pointer from the
    // build, so it follows a replaced controller and does nothing without one.
    slider("Music", "Music", 60, music ? music->MusicVolume() : 0.5f, [](float v) {
        if (auto* m = app::MusicController::instance) m->SetMusicVolume(v);
    });
    slider("Sound", "Sound", -30, music ? music->SoundVolume() : 0.5f, [](float v) {
        if (auto* m = app::MusicController::instance) m->SetSoundVolume(v);
    });
    auto& closeSettings = MakeButton(settingsBox, "CloseButton", {0, -130}, {200, 60}, "Close");
    settings.settingsPanel = settingsBox.gameObject().parent();
    StateMachine::SettingsPanelState* settingsState = &settings;
    // The button calls the state's escape handler, so both ways of closing the panel run the same
    // code.
    closeSettings.onClick.Add([settingsState] { settingsState->EscapeKeyPressed(); });

    Transform& infoBox = MakeDialog(canvas, "InfoPanel", "How to play", {440, 480});
    auto& howTo =
        engine::ui::MakeText(infoBox, "Text", UiRect::Centered({0, 20}, {390, 320}),
                             "Buy a ticket: each card brings a client with an order. Tap the "
                             "called numbers on your cards. A card's first line serves the next "
                             "client's order. Served clients pay " +
                                 std::to_string(kCoinsPerClient) + " coins each.",
                             22, kInk);
    // The text is longer than one line of its 390 wide box, so it has to wrap.
    howTo.wrap = true;
    auto& closeInfo = MakeButton(infoBox, "CloseButton", {0, -190}, {200, 60}, "Close");
    info.infoPanel = infoBox.gameObject().parent();
    StateMachine::InfoPanelState* infoState = &info;
    closeInfo.onClick.Add([infoState] { infoState->EscapeKeyPressed(); });

    Transform& exitBox = MakeDialog(canvas, "ExitPanel", "Leave this game?", {420, 380});
    auto& continueGame = MakeButton(exitBox, "CloseButton", {0, 60}, {300, 64}, "Continue");
    auto& toLobby = MakeButton(exitBox, "MenuButton", {0, -20}, {300, 64}, "Back to lobby");
    auto& quit = MakeButton(exitBox, "QuitButton", {0, -100}, {300, 64}, "Quit the app");
    exit.exitPanel = exitBox.gameObject().parent();
    exit.menuState = &menu;
    Controller* controller = &round;
    // The exit state belongs to the general menu code and knows nothing of the round's Controller;
    // this callback is its way to end the game's data when the player leaves.
    exit.ClearGameDataAndEndGameGoToSelection = [controller] {
        controller->ClearGameDataAndEndGameGoToSelection();
    };
    StateMachine::ExitPanelState* exitState = &exit;
    // The three choices end differently: the first only closes the panel, the second goes to the
    // menu, the third quits the app.
    continueGame.onClick.Add([exitState] { exitState->ClosePanel(); });
    toLobby.onClick.Add([exitState] { exitState->GoToMenu(); });
    quit.onClick.Add([exitState] { exitState->QuitApplication(); });

    // Built after the panels and dialogs, so it is the last child of the canvas so far and the
    // coins fly above them.
    BuildCoinFlights(canvas, *lobby.coins);

    Rewarded(grant, [offerState] { offerState->Grant(kExtraBalls); });
    // The factor comes from kRewardMultiplier but the button's label is the fixed text "x2 coins",
    // so a new factor needs a new label as well.
    Rewarded(x2, [completeState] { completeState->MultiplyRewardBy(kRewardMultiplier); });
}

}  // namespace Bingo
