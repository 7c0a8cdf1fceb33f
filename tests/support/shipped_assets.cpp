/*
 * Builds the path from the CABOOSE_SOURCE_DIR macro, without checking that the folder exists.
 */
#include "support/shipped_assets.h"

namespace test_support {

std::filesystem::path ShippedAssets() { return std::filesystem::path(CABOOSE_SOURCE_DIR) / "assets"; }

}  // namespace test_support
