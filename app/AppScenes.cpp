/*
 * Builds the app shell from code: the pictures, the persistent root with its overlay and message
 * window, and the splash screen. RegisterAppScenes only stores builders; the objects appear later,
 * when the scene registry runs the entry's root builder or opens a scene. BuildPersistentRoot
 * creates the services first and then the two overlays, handing each component its scene pointers
 * as it goes. Both the entry and BuildSplash test ScenesController::instance before building a
 * root, so an existing one is kept unless it is restarting. Pictures are looked up by name, so a
 * name registered here and its use in a builder must match exactly.
 */
#include "app/AppScenes.hpp"

#include <filesystem>
#include <memory>

#include "app/ExceptionsSystem.hpp"
#include "app/JSonWorker.hpp"
#include "app/Loading.hpp"
#include "app/LogIn.hpp"
#include "app/MainScreenManager.hpp"
#include "app/MainScreenScene.hpp"
#include "app/MusicController.hpp"
#include "app/Palette.hpp"
#include "app/ScenesController.hpp"
#include "engine/anim/Animation.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/render/PictureMap.hpp"
#include "engine/store/PlayerPrefs.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UiObjects.hpp"

namespace app {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::ui::UiRect;
using namespace app::palette;

// The names are plain strings that the builders below and other scenes repeat, so renaming one
// here means changing each use as well; the compiler will not notice a mismatch.
void RegisterPictures() {
    using engine::PictureMap;
    using Shape = PictureMap::Shape;
    using Kind = PictureMap::ShapeKind;
    PictureMap::Register("app_panel", Shape{.kind = Kind::RoundedPanel, .cornerRadius = 24});
    PictureMap::Register("app_loading_dot", Shape{.kind = Kind::Circle});
    PictureMap::Register("app_coin", PictureMap::Emoji{"🪙"});
    PictureMap::Register("app_kcal", PictureMap::Emoji{"🔥"});
    PictureMap::Register("app_no_internet", PictureMap::Emoji{"📵"});
    PictureMap::Register("app_no_server", PictureMap::Emoji{"🛰️"});
    PictureMap::Register("app_rebet", PictureMap::Emoji{"🎲"});
    PictureMap::Register("app_no_money", PictureMap::Emoji{"💸"});
    PictureMap::Register("app_max_calories", PictureMap::Emoji{"🍔"});
    PictureMap::Register("app_complete", PictureMap::Emoji{"🏆"});
    PictureMap::Register("app_attention", PictureMap::Emoji{"⏱️"});
    PictureMap::Register("app_logo", PictureMap::Emoji{"🎰"});
}

// A screen-space canvas as a child of `parent`, so one root holds everything.
engine::Canvas& MakeChildCanvas(Transform& parent, std::string name, int sortingOrder) {
    auto& object = GameObject::CreateWith<engine::RectTransform>(std::move(name), &parent);
    auto& canvas = object.AddComponent<engine::Canvas>();
    // The order decides which canvas covers which: the message window uses 200 and the loading
    // overlay 100, so a message raised during loading stays visible and clickable above the
    // overlay.
    canvas.sortingOrder = sortingOrder;
    canvas.Fit();
    return canvas;
}

// Makes a clip that moves the alpha in a straight line over a quarter of a second. The empty path
// aims the curve at the object that carries the Animation, not at a child. From 0.2 to 1, for
// example, the alpha is 0.6 halfway, at 0.125 s.
std::shared_ptr<engine::AnimationClip> FadeClip(std::string name, float from, float to) {
    auto clip = std::make_shared<engine::AnimationClip>(std::move(name));
    clip->SetCurve("", "color.a", engine::AnimationCurve::Linear(0, from, 0.25f, to));
    return clip;
}

// Needs the ScenesController to exist already, because the finished overlay is handed to it on the
// last line. Loading receives its animations in a fixed order: the backdrop first, then the dots
// from left to right.
void BuildLoadingOverlay(Transform& root, ScenesController& scenes) {
    auto& canvas = MakeChildCanvas(root, "LoadingCanvas", 100);
    auto& overlay = engine::ui::MakePanel(canvas.transform(), "Loading", UiRect::Fill(), {},
                                          Color::Rgb(24, 60, 36));
    auto& loading = overlay.gameObject().AddComponent<Loading>();
    loading.AnimatingDelay = 0.4f;

    auto& back = engine::ui::MakeImage(overlay.transform(), "Back", UiRect::Fill(), {},
                                       Color::Rgb(34, 90, 50));
    auto& backAnimation = back.gameObject().AddComponent<engine::Animation>();
    // Nothing plays by itself here; a clip runs only when code asks for it by name. The backdrop
    // and the dots share the name Green_load_1 for different fades, so one name works on all four
    // objects, while Green_load_back2 exists on the backdrop alone.
    backAnimation.playAutomatically = false;
    backAnimation.AddClip(FadeClip("Green_load_back2", 1, 0), "Green_load_back2");
    backAnimation.AddClip(FadeClip("Green_load_1", 0.6f, 1), "Green_load_1");
    loading.AnimationObjects.push_back(&backAnimation);
    for (int i = 0; i < 3; ++i) {
        // The centres fall at x = -60, 0 and 60; with dots 36 wide that leaves 24 between
        // neighbours.
        auto& dot = engine::ui::MakeImage(overlay.transform(), "Dot" + std::to_string(i + 1),
                                          UiRect::Centered({-60.f + 60.f * i, -40}, {36, 36}),
                                          "app_loading_dot", kGreen);
        auto& animation = dot.gameObject().AddComponent<engine::Animation>();
        animation.playAutomatically = false;
        animation.AddClip(FadeClip("Green_load_1", 0.2f, 1), "Green_load_1");
        loading.AnimationObjects.push_back(&animation);
    }
    engine::ui::MakeText(overlay.transform(), "Text", UiRect::Centered({0, 40}, {400, 60}),
                         "Loading...", 36, Color::White());

    // The strip is 882 wide, exactly three pieces of 294. Changing the width of a piece means
    // changing it here, in the offset and in the size below, or gaps and overlaps appear.
    auto& strip = engine::ui::MakeRect(overlay.transform(), "Strip",
                                       UiRect::Anchored({0.5f, 0}, {0, 80}, {294 * 3, 12}));
    auto& scroll = strip.gameObject().AddComponent<Loading2>();
    for (int i = 0; i < 3; ++i) {
        // The pieces lie edge to edge at x = 0, 294 and 588, light, green, light. Loading2 is
        // given only the first one.
        auto& piece = engine::ui::MakeImage(strip, "Piece" + std::to_string(i + 1),
                                            UiRect::FromCorner(294.f * i, 0, 294, 12), {},
                                            i % 2 ? kGreen : Color::Rgb(200, 230, 201));
        if (i == 0) scroll.FirstItem = &piece.rectTransform();
    }

    // Hidden once its contents are complete, so the overlay stays out of sight until the pointer
    // stored below is used to show it.
    overlay.gameObject().SetActive(false);
    scenes.Loading = &overlay.gameObject();
}

// A hidden picture at the top of the message window.
engine::GameObject& MakeNoticePicture(Transform& parent, std::string name, std::string sprite) {
    // All notice pictures take this same spot, so no more than one may be active at a time. They
    // start hidden, and ExceptionsSystem::ShowFrame turns on the one that fits the message.
    auto& image = engine::ui::MakePicture(parent, std::move(name),
                                          UiRect::Anchored({0.5f, 1}, {0, -30}, {120, 120}),
                                          std::move(sprite));
    image.gameObject().SetActive(false);
    return image.gameObject();
}

// Builds the window in two layers: a holder that stays active and carries ExceptionsSystem, and
// below it the dim panel, which alone is switched on and off. If the component sat on the panel,
// closing a message would disable it, and OnDisable would clear its instance.
void BuildMessageWindow(Transform& root) {
    auto& canvas = MakeChildCanvas(root, "MessageCanvas", 200);
    auto& holder =
        GameObject::CreateWith<engine::RectTransform>("ExceptionsSystem", &canvas.transform());
    engine::ui::UiRect::Fill().ApplyTo(static_cast<engine::RectTransform&>(holder.transform()));
    auto& window = holder.AddComponent<ExceptionsSystem>();
    // The audio source belongs on the holder too: the button sound is played after the panel has
    // been hidden, and a source on the panel would be inactive by then.
    window._audio = &holder.AddComponent<engine::AudioSource>();
    window.Internet_Doesnt_Enabled_Message = kNoInternetText;
    window.Server_Not_Response_Message = kNoServerText;
    window.Server_Maintenance_Message = "The game server is being updated. Please come back soon.";
    window.Server_Disconnect = "The connection to the game server was lost.";
    window.Delay_Checking_Connection = 3;
    window.Delay_Reconnecting = 10;

    // The dim backdrop takes every click behind the message.
    auto& dim = engine::ui::MakePanel(holder.transform(), "Window", UiRect::Fill(), {}, kDim);
    window.window = &dim.gameObject();
    auto& box = engine::ui::MakePanel(dim.transform(), "Box", UiRect::Centered({0, 0}, {460, 520}),
                                      "app_panel", kCream);
    Transform& t = box.transform();

    // These pointers must be set before ExceptionsSystem::Start runs, since it copies them into
    // its picture table once and does not look at the fields again.
    window.No_Internet_ConnectionObject =
        &MakeNoticePicture(t, "No_Internet_Connection", "app_no_internet");
    window.No_Server_ConnectionObject =
        &MakeNoticePicture(t, "No_Server_Connection", "app_no_server");
    window.RebetObject = &MakeNoticePicture(t, "Rebet", "app_rebet");
    window.No_MoneyObject = &MakeNoticePicture(t, "No_Money", "app_no_money");
    window.Max_CaloriesObject = &MakeNoticePicture(t, "Max_Calories", "app_max_calories");
    window.CompleteObject = &MakeNoticePicture(t, "Complete", "app_complete");
    window.AttentionObject = &MakeNoticePicture(t, "Attention", "app_attention");

    window.MessageText = &engine::ui::MakeText(t, "MessageText",
                                               UiRect::Centered({0, 10}, {400, 200}), {}, 28, kInk);
    // This second text replaces MessageText for messages with a countdown. It is 140 high instead
    // of 200 and sits higher, which leaves room for the timer label under it; the label is its
    // child, so it appears and vanishes with it.
    auto& timerText = engine::ui::MakeText(t, "MessageTextWithTimer",
                                           UiRect::Centered({0, 40}, {400, 140}), {}, 28, kInk);
    window.MessageTextWithTimer = &timerText;
    window._TimerLabel = &engine::ui::MakeText(timerText.transform(), "Timer",
                                               UiRect::Anchored({0.5f, 0}, {0, -50}, {200, 50}),
                                               "00:00", 34, kGreen);
    timerText.gameObject().SetActive(false);

    auto& one =
        engine::ui::MakeRect(t, "OneButton", UiRect::Anchored({0.5f, 0}, {0, 40}, {400, 90}));
    auto& single = engine::ui::MakeButton(one, "SingleButton", UiRect::Centered({0, 0}, {240, 80}));
    window.SingleButton = &single;
    // Retry and Ok fill the same button. ShowFrame switches one on and the other off for each
    // message with a single button, so the two captions never stay on top of each other.
    window.RetryObject = &engine::ui::MakeText(single.transform(), "Retry", UiRect::Fill(), "Retry",
                                               32, Color::White())
                              .gameObject();
    window.OkObject =
        &engine::ui::MakeText(single.transform(), "Ok", UiRect::Fill(), "Ok", 32, Color::White())
             .gameObject();
    window.oneButtonGroup = &one.gameObject();

    auto& two =
        engine::ui::MakeRect(t, "TwoButtons", UiRect::Anchored({0.5f, 0}, {0, 40}, {440, 180}));
    // The pair spans x = -210 to 210, the same 420 as the wide button above it. With centres at y
    // = -45 and 45 and a height of 80, the rows are 10 apart.
    window.TrueButton =
        &engine::ui::MakeButton(two, "TrueButton", UiRect::Centered({-110, -45}, {200, 80}), "Ok");
    window.FalseButton = &engine::ui::MakeButton(two, "FalseButton",
                                                 UiRect::Centered({110, -45}, {200, 80}), "Later");
    // The advert and gym buttons share one place, so both start hidden and ExceptionsSystem shows
    // at most one of them for a message.
    window.WatchAdsButton = &engine::ui::MakeButton(
        two, "WatchAdsButton", UiRect::Centered({0, 45}, {420, 80}), "Watch a video");
    window.GoToGymButton = &engine::ui::MakeButton(
        two, "GoToGymButton", UiRect::Centered({0, 45}, {420, 80}), "Go to the gym");
    window.WatchAdsButton->gameObject().SetActive(false);
    window.GoToGymButton->gameObject().SetActive(false);
    window.twoButtonGroup = &two.gameObject();
    two.gameObject().SetActive(false);

    dim.gameObject().SetActive(false);
}

void BuildSplash(engine::Scene& scene, const AppSettings& settings) {
    // The restart test is needed because the old controller may still be registered while it is
    // being torn down; testing for null alone would then leave the new splash without a root of
    // its own.
    if (!ScenesController::instance || ScenesController::instance->IsRestarting())
        BuildPersistentRoot(scene, settings);

    auto& canvas = engine::ui::MakeCanvas("SplashCanvas");
    Transform& t = canvas.transform();
    engine::ui::MakePanel(t, "Background", UiRect::Fill(), {}, Color::Rgb(30, 30, 60));
    // The logo is only decoration, so it is kept from catching clicks.
    engine::ui::MakeImage(t, "Logo", UiRect::Anchored({0.5f, 1}, {0, -160}, {200, 200}), "app_logo")
        .raycastTarget = false;
    engine::ui::MakeText(t, "Title", UiRect::Anchored({0.5f, 1}, {0, -390}, {500, 80}),
                         "Casino Fit", 56, Color::White());

    auto& panel = engine::ui::MakeRect(t, "LogIn", UiRect::Centered({0, -170}, {460, 360}));
    auto& login = panel.gameObject().AddComponent<LogIn>();
    auto& animator = panel.gameObject().AddComponent<engine::Animator>();
    animator.AddBool("WaitingSpin");
    animator.AddState("Idle", 1, true);
    animator.AddState("Waiting", 1, true);
    // The two transitions mirror each other on one flag, so the state follows WaitingSpin both
    // ways. Without the second, the panel would stay in Waiting after a login attempt has ended.
    animator.AddTransition("Idle", "Waiting", {{engine::AnimatorConditionMode::If, "WaitingSpin"}});
    animator.AddTransition("Waiting", "Idle",
                           {{engine::AnimatorConditionMode::IfNot, "WaitingSpin"}});
    login.animator = &animator;
    login.login = &engine::ui::MakeInputField(panel, "LoginField",
                                              UiRect::Centered({0, 120}, {400, 70}), "Player name");
    login.password = &engine::ui::MakeInputField(panel, "PasswordField",
                                                 UiRect::Centered({0, 30}, {400, 70}), "Password");
    login.password->contentType = engine::ContentType::Password;
    login.button = &engine::ui::MakeButton(
        panel, "LoginButton", UiRect::Centered({0, -100}, {300, 90}), "Play", "button", 36);
}

}  // namespace

// The steps depend on each other: networking is installed before the session client exists, and
// the overlay needs the ScenesController made earlier. The construction scope lives until the
// function returns, so every component here is added and given its fields inside it.
void BuildPersistentRoot(engine::Scene& scene, const AppSettings& settings) {
    engine::net::Install();
    engine::ConstructionScope construction;
    auto& root = GameObject::Create("AppRoot", scene);
    Transform& t = root.transform();

    auto& input = GameObject::Create("EventSystem", &t);
    auto& eventSystem = input.AddComponent<engine::EventSystem>();

    auto& loader = GameObject::Create("ScenesController", &t);
    auto& scenes = loader.AddComponent<ScenesController>();
    // ExceptionsSystem reaches the input dispatcher through this pointer when it has to switch
    // input back on for a message.
    scenes.eventSystem = &eventSystem;

    auto& session = GameObject::Create("JSonWorker", &t);
    auto& worker = session.AddComponent<JSonWorker>();
    worker.serverURL = settings.serverURL;
    worker.serverURLwithPort = settings.serverURLwithPort;
    // Only a positive value replaces the client's default: a setting of 20 is taken over, while 0,
    // a negative number or no setting leaves the default in place.
    if (settings.requestTimeOut && *settings.requestTimeOut > 0)
        worker.requestTimeOut = *settings.requestTimeOut;

    auto& music = GameObject::Create("MusicController", &t);
    auto& controller = music.AddComponent<MusicController>();
    controller.audioSource = &music.AddComponent<engine::AudioSource>();
    controller.UseClipsByName();

    BuildLoadingOverlay(t, scenes);
    BuildMessageWindow(t);
}

// An empty dataDir leaves the preference store where it is. Pictures are registered before any
// builder can run, since the builders refer to them by name.
void RegisterAppScenes(const AppSettings& settings) {
    if (!settings.dataDir.empty()) {
        auto file = std::filesystem::path(settings.dataDir) / "preferences.json";
        // Setting the location again would drop values not yet saved.
        if (engine::PlayerPrefs::Location() != file) engine::PlayerPrefs::SetLocation(file);
    }
    RegisterPictures();
    // The settings are captured by value because the builder is kept and runs long after this
    // call, when the caller's object may be gone.
    engine::SceneManager::Register(
        kSplashScreen, [settings](engine::Scene& scene) { BuildSplash(scene, settings); });
    engine::SceneManager::Register(kMainScreen, BuildMainScreenScene);
    // This builder uses the persistent scene, unlike BuildSplash, which passes its own scene. It
    // does nothing when a controller already exists, so running the entry again does not add a
    // second root.
    engine::SceneManager::SetEntry({kSplashScreen, [settings] {
                                        if (!ScenesController::instance)
                                            BuildPersistentRoot(
                                                engine::SceneManager::PersistentScene(), settings);
                                    }});
}

}  // namespace app
