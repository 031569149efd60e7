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

// The screen's name as content and the state dump write it.
constexpr const char* GameScreenName(GameScreen s) {
    switch (s) {
        case GameScreen::None:
            return "None";
        case GameScreen::Intro:
            return "Intro";
        case GameScreen::MainMenu:
            return "MainMenu";
        case GameScreen::Options:
            return "Options";
        case GameScreen::LevelSelection:
            return "LevelSelection";
        case GameScreen::CharacterSelection:
            return "CharacterSelection";
        case GameScreen::Gameplay:
            return "Gameplay";
        case GameScreen::GameOver:
            return "GameOver";
        case GameScreen::GameFinished:
            return "GameFinished";
    }
    return "None";
}

}  // namespace bladebolt
