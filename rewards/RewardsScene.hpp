#pragma once
// The daily rewards' place in the hub: RegisterRewardsScenes extends the
// scene "MainScreen" with the wheel button and its countdown, the "daily spin
// available" popup, the wheel panel (FortunePanel) with its reward window,
// the local reward panel, the bonus ladder with its reward screen, and the
// coin flight that pays them; and maps the pictures they use.
void RegisterRewardsScenes();
