#pragma once
// The game's profiles in the order they must load: a profile's Load may read only those listed
// before it (PlayerProfile reads and corrects TutorialProfile). Their links to data and to other
// profiles resolve through the GameManager when they are used, so they see the data variants and
// remote values that start-up chose.
class GameManager;

namespace app {

void RegisterGameProfiles(GameManager& gameManager);

}  // namespace app
