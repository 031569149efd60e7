#pragma once
// The screens the screen manager switches between.

namespace bladebolt {

enum class GameScreen {
    None = 0,
    Intro = 1,
    MainMenu = 2,
    Options = 3,
    LevelSelection = 4,
    CharacterSelection = 5,
    Gameplay = 6,
    GameOver = 7,
    GameFinished = 8,
};

}  // namespace bladebolt
