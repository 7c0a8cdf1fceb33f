#pragma once
// The assets folder of the source tree, as the game ships it.
#include <filesystem>

namespace test_support {

std::filesystem::path ShippedAssets();

}  // namespace test_support
