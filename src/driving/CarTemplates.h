#pragma once
// The player-car templates, built in code from low-poly parts: a painted body
// with its wheels and roof lamps (the bare body menus show), and around it
// the physics body, wheels, near-miss zone, skid trails, tyre smoke, parking
// sparkle and praise popup that a car in play needs.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class Prefab;
struct Material;

inline constexpr int kCarColorCount = 12;
// 0 no lamp, 1 taxi sign, 2 police light bar, 3 amber beacon.
inline constexpr int kCarLampCount = 4;

// The paints every car can wear, one per colour index.
std::vector<std::shared_ptr<Material>> makeCarPaints();

// The car kinds the templates know, in the catalogue's usual order.
const std::vector<std::string>& carKinds();

// The template of one kind, wearing paints[defaultColorIndex] (clamped into
// the palette); null for an unknown kind or an empty palette.
std::unique_ptr<Prefab> buildCarTemplate(const std::string& kind, int defaultColorIndex,
                                         const std::vector<std::shared_ptr<Material>>& paints);

// The colour a kind wears when the catalogue lists no cars of its own.
int carKindDefaultColor(size_t kindIndex);

} // namespace tv
