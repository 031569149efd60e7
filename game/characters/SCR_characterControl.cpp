#include "game/characters/SCR_characterControl.h"

#include "engine/core/GameObject.h"
#include "game/characters/SCR_characterHealth.h"

namespace bladebolt {

void SCR_characterControl::StartUp() {
    characterHealth = GetComponent<SCR_characterHealth>();
    if (characterHealth) characterHealth->StartUp(0);
}

void SCR_characterControl::Revive() {
    if (characterHealth) characterHealth->Revive();
}

}  // namespace bladebolt
