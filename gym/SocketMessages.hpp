#pragma once
// SocketMessages: the texts the server's push notices carry. A part that
// reacts to a notice looks for its text inside the notice's text (the daily
// wheel, the slot machine and the bonus game; the level-up notice is
// followed by the new level). Plain constants: this table is the whole
// interface, and its names and texts stay as they are.
struct SocketMessages {
    static constexpr const char* BonusGameCanBeStarted = "Bonus game can be started";
    static constexpr const char* SlotAvailable = "Slot is available";
    static constexpr const char* StopBonusGame = "Stop bonus game";
    static constexpr const char* DailySpinAvailable = "daily spin available";
    static constexpr const char* LevelUp = "User level is";
};
