/*
 * Builds the blackjack table as a tree of UI objects and registers the builder under the scene's
 * name. BuildTable creates the dealer's and player's areas, texts and buttons, then hands pointers
 * to them to the three controllers, which run the game from there. MakeCard serves as the card
 * prefab for both sides, so dealt cards share one size, tag and motion component. When the picture
 * map is compiled in, CardPicture turns card picture names into drawn faces.
 */
#include "blackjack/BlackJackScene.hpp"

#include <optional>
#include <string>

#include "blackjack/GameController.hpp"
#include "blackjack/Lerp.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/UiObjects.hpp"
#ifdef BLACKJACK_HAS_PICTURE_MAP
#include "engine/render/PictureMap.hpp"
#endif

namespace {

using engine::Color;
using engine::Vec2;
using engine::ui::UiRect;

// Used for the cards, for the dealer's and player's areas and in the split hand's spacing, so
// changing it here keeps them in step.
constexpr Vec2 CardSize{90, 126};
const Color TableGreen = Color::Rgb(22, 96, 52);
const Color Light = Color::Rgb(240, 240, 230);

engine::GameObject& MakeCard(engine::Transform* parent) {
    auto& card = engine::GameObject::CreateWith<engine::RectTransform>("Card", parent);
    // GameController::SetUpTable finds the cards to destroy by this tag. Without it, cards of the
    // previous round would stay on the table.
    card.SetTag("Card");
    // The cast holds because CreateWith was asked for a RectTransform just above.
    auto& rect = static_cast<engine::RectTransform&>(card.transform());
    rect.sizeDelta = CardSize;
    auto& image = card.AddComponent<engine::Image>();
    // Cards take no pointer hits, so one lying over a button does not swallow its click.
    image.raycastTarget = false;
    // DealerController::AddCard looks for this component to slide the card; without it the card
    // jumps straight to its place.
    card.AddComponent<Animation::Lerp>();
    return card;
}

engine::Button& Wire(engine::Button& button, Controller::GameController& game,
                     void (Controller::GameController::*method)()) {
    button.onClick.Add(&game, method);
    return button;
}

// A split hand: its cards overlap by SplitCardOffset, the first one centred
// on the hand's position, which is where the card motion puts them.
engine::HorizontalLayoutGroup& MakeSplitHand(engine::Transform& parent, std::string name,
                                             Vec2 position) {
    auto& rect = engine::ui::MakeRect(parent, std::move(name),
                                      UiRect::Centered(position, {CardSize.x, CardSize.y}));
    rect.pivot = {0.5f, 0.5f};
    auto& group = rect.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    // The layout group puts its spacing between card edges, so the card width is taken off to get
    // the distance from one left edge to the next. An offset of 30, for example, would give 30 -
    // 90 = -60, and each card would start 30 units after the one before.
    group.spacing = Controller::PlayerController::SplitCardOffset - CardSize.x;
    group.childAlignment = engine::TextAnchor::UpperLeft;
    return group;
}

// Creates the objects first and fills in the controllers' pointers at the end, once everything
// they refer to exists.
void BuildTable(engine::Scene&) {
    auto& root = engine::GameObject::Create(std::string(BlackJackScene::SceneName));
    // An event system may already be there from elsewhere; a second one is not made.
    if (!engine::EventSystem::current()) engine::ui::MakeEventSystem();

    auto& canvasObject =
        engine::GameObject::CreateWith<engine::RectTransform>("Canvas", &root.transform());
    canvasObject.AddComponent<engine::Canvas>();
    engine::Transform& canvas = canvasObject.transform();

    engine::ui::MakePanel(canvas, "Table", UiRect::Fill(), {}, TableGreen);

    // Dealer: the shoe on top; dealt cards land VerticalOffset below it.
    auto& dealerRect =
        engine::ui::MakeRect(canvas, "Dealer", UiRect::Centered({-70, 390}, CardSize));
    // This image stays put as the shoe. Dealt cards are separate objects under "DealerCards" that
    // start at this position and move away from it.
    auto& shoe = dealerRect.gameObject().AddComponent<engine::Image>();
    shoe.sprite = Controller::DealerController::CardBackPicture;
    shoe.raycastTarget = false;
    auto& dealer = dealerRect.gameObject().AddComponent<Controller::DealerController>();
    auto& dealerCards = engine::ui::MakeRect(canvas, "DealerCards", UiRect::Fill());
    engine::ui::MakeText(canvas, "DealerLabel", UiRect::Centered({-190, 240}, {140, 40}), "Dealer",
                         24, Light);
    auto& dealerValue = engine::ui::MakeText(
        canvas, "DealerHandValue", UiRect::Centered({-190, 200}, {140, 44}), "0", 32, Light);

    // Starts without text. GameController hides it when the table is set up and shows it with the
    // outcome of a round.
    auto& result =
        engine::ui::MakeText(canvas, "ResultText", UiRect::Centered({0, 110}, {500, 110}), {}, 30,
                             Color::Rgb(255, 230, 120));

    // Player: cards land on the player's position (or the split hands' positions).
    auto& playerRect =
        engine::ui::MakeRect(canvas, "Player", UiRect::Centered({-70, -60}, CardSize));
    auto& player = playerRect.gameObject().AddComponent<Controller::PlayerController>();
    auto& left = MakeSplitHand(canvas, "LeftHand", {-170, -60});
    auto& right = MakeSplitHand(canvas, "RightHand", {70, -60});
    auto& playerCards = engine::ui::MakeRect(canvas, "PlayerCards", UiRect::Fill());
    engine::ui::MakeText(canvas, "PlayerLabel", UiRect::Centered({-190, -160}, {140, 40}), "Player",
                         24, Light);
    auto& handValue = engine::ui::MakeText(
        canvas, "PlayerHandValue", UiRect::Centered({-190, -200}, {140, 44}), "0", 32, Light);
    auto& secondValue = engine::ui::MakeText(
        canvas, "PlayerSecondHandValue", UiRect::Centered({70, -200}, {140, 44}), "0", 32, Light);
    auto& betText = engine::ui::MakeText(canvas, "BetText",
                                         UiRect::Centered({-190, -240}, {140, 40}), "0", 26, Light);
    auto& splitBet = engine::ui::MakeText(canvas, "SplitedBet",
                                          UiRect::Centered({70, -240}, {140, 40}), "0", 26, Light);

    // Plus and minus are not passed to Wire: GameController adds and removes their handlers itself
    // in OnEnable and OnDisable, through the pointers set below.
    auto& minus = engine::ui::MakeButton(canvas, "MinusButton",
                                         UiRect::Centered({-170, -300}, {80, 60}), "-");
    auto& betAmount = engine::ui::MakeText(
        canvas, "BetAmount", UiRect::Centered({0, -300}, {220, 50}), "Bet 100", 30, Light);
    auto& plus =
        engine::ui::MakeButton(canvas, "PlusButton", UiRect::Centered({170, -300}, {80, 60}), "+");

    // The game component has to exist before the buttons below, since Wire binds each of them to
    // it.
    auto& game = root.AddComponent<Controller::GameController>();
    // The buttons are not switched off between phases. Bet, Hit, Stand and Double check the game
    // state in their handlers and ignore a click that does not fit; Restart works in any state.
    Wire(engine::ui::MakeButton(canvas, "BetButton", UiRect::Centered({-195, -375}, {120, 64}),
                                "Bet"),
         game, &Controller::GameController::OnClickBetButton);
    Wire(engine::ui::MakeButton(canvas, "HitButton", UiRect::Centered({-65, -375}, {120, 64}),
                                "Hit"),
         game, &Controller::GameController::OnClickHitButton);
    Wire(engine::ui::MakeButton(canvas, "StandButton", UiRect::Centered({65, -375}, {120, 64}),
                                "Stand"),
         game, &Controller::GameController::OnClickStandButton);
    Wire(engine::ui::MakeButton(canvas, "DoubleButton", UiRect::Centered({195, -375}, {120, 64}),
                                "Double"),
         game, &Controller::GameController::OnClickDoubleDownButton);
    Wire(engine::ui::MakeButton(canvas, "RestartButton", UiRect::Centered({0, -440}, {220, 56}),
                                "Restart"),
         game, &Controller::GameController::OnClickRestartButton);

    // The split offer covers the table, so it is answered before anything else.
    auto& splitPanel =
        engine::ui::MakePanel(canvas, "SplitPanel", UiRect::Fill(), {}, Color::Rgb(0, 0, 0, 150));
    auto& box =
        engine::ui::MakePanel(splitPanel.transform(), "Box", UiRect::Centered({0, 0}, {420, 240}),
                              {}, Color::Rgb(30, 60, 40));
    engine::ui::MakeText(box.transform(), "Text", UiRect::Centered({0, 55}, {380, 60}),
                         "Split your hand?", 30, Light);
    Wire(engine::ui::MakeButton(box.transform(), "YesButton",
                                UiRect::Centered({-90, -50}, {140, 64}), "Yes"),
         game, &Controller::GameController::HandSplitter);
    Wire(engine::ui::MakeButton(box.transform(), "NoButton", UiRect::Centered({90, -50}, {140, 64}),
                                "No"),
         game, &Controller::GameController::PlayerChooseNo);
    // Hidden until GameController::CheckBlackjackStep finds a pair. An active panel also counts as
    // an open offer there and blocks Hit, Stand and Double, so it must not start out visible.
    splitPanel.gameObject().SetActive(false);

    // The prefab is the builder function itself, so no card object exists in the scene until one
    // is dealt.
    dealer.CardTemplate = MakeCard;
    dealer.HandObject = &dealerCards;
    dealer.DealerHandValue = &dealerValue;

    player.DealerPosition = &dealerRect;
    player.CardTemplate = MakeCard;
    player.CardsParent = &playerCards;
    player.BetText = &betText;
    player.SplitedBetObject = &splitBet.gameObject();
    player.PlayerHandValue = &handValue;
    player.PlayerSecondHandValue = &secondValue;
    player.LeftHand = &left.transform();
    player.RightHand = &right.transform();
    player.group1 = &left;
    player.group2 = &right;

    // GameController uses the player and dealer pointers without a null test as soon as it sets up
    // the table, so these two are required. It does test the result text, the split panel, the bet
    // buttons and the bet text.
    game.PlayerController = &player;
    game.DealerController = &dealer;
    game.GameResultText = &result;
    game.SplitPanel = &splitPanel.gameObject();
    game.PlusBetBtn = &plus;
    game.MinusBetBtn = &minus;
    game.BetAmount = &betAmount;
}

#ifdef BLACKJACK_HAS_PICTURE_MAP
// Receives the picture name without its "Textures/Cards/" prefix and returns nothing for a name it
// cannot read. For "card_hearts_12" the suit is "hearts" and the rank 12, which is shown as
// names[11], "Q".
std::optional<engine::PictureMap::Picture> CardPicture(std::string_view rest) {
    engine::PictureMap::Shape face;
    face.kind = engine::PictureMap::ShapeKind::CardFace;
    face.cornerRadius = 8;
    // This has to come before the parsing: "card_back" also begins with "card_", but what remains,
    // "back", has no second underscore and would be rejected. The back is returned with rank and
    // suit left unset.
    if (rest == Controller::DealerController::CardBackName) return face;
    // "card_<suit>_<rank>"
    constexpr std::string_view prefix = "card_";
    if (!rest.starts_with(prefix)) return std::nullopt;
    rest.remove_prefix(prefix.size());
    size_t cut = rest.find('_');
    if (cut == std::string_view::npos) return std::nullopt;
    std::string_view suit = rest.substr(0, cut);
    int rank = 0;
    for (char c : rest.substr(cut + 1)) {
        if (c < '0' || c > '9') return std::nullopt;
        rank = rank * 10 + (c - '0');
    }
    // Also catches a name with nothing after the last underscore, whose rank is still 0. The
    // lookup below relies on this range, because it indexes 13 names with rank - 1.
    if (rank < 1 || rank > 13) return std::nullopt;
    if (suit != "spades" && suit != "hearts" && suit != "diamonds" && suit != "clubs")
        return std::nullopt;
    static const char* const names[] = {"A", "2", "3",  "4", "5", "6", "7",
                                        "8", "9", "10", "J", "Q", "K"};
    face.rank = names[rank - 1];
    face.suit = std::string(suit);
    return face;
}
#endif

}  // namespace

// Only records the builder; no object is made until the scene manager runs it.
void RegisterBlackJackScene() {
    engine::SceneManager::Register(std::string(BlackJackScene::SceneName), BuildTable);
#ifdef BLACKJACK_HAS_PICTURE_MAP
    engine::PictureMap::RegisterPrefix(std::string(BlackJackModel::CardPicturePrefix), CardPicture);
#endif
}
