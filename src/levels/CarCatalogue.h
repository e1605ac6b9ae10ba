#pragma once
// The catalogue's car templates, built in code from the car list.

namespace tv {

class GameData;

// Fills data.Cars and data.CarVisualControllers, one template per entry of
// data.CarList (every known kind in order when the list is empty). Entries
// of unknown kinds get the sedan, so indexes stay aligned with the list.
void fillCarTemplates(GameData& data);

} // namespace tv
