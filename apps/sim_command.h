#pragma once
// `caboose-siege sim`: runs the balance simulator and prints its report.
#include <filesystem>

#include "cli/command_line.h"

namespace app {

// The report goes to stdout, problems to stderr; returns the exit status (0 all levels won,
// 1 unusable data, 3 stopped early). With --seeds, one campaign per seed, --jobs of them at once
// in processes of their own: each one's report in seed order, then a summary; the status is the
// worst of theirs.
int RunSimCommand(const SimOptions& options, const std::filesystem::path& assetsDir);

}  // namespace app
