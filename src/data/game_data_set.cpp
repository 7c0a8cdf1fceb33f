/*
 * Loads the files named by DataFiles() into one GameDataSet and gathers the problems of all of
 * them instead of stopping at the first. Each document gets its own DataReader, whose errors,
 * declared keys and references are merged into a shared LoadState. References are checked last,
 * because a key may be declared in a file that is read after the one using it. The set is handed
 * out only when the error list is still empty at the end.
 */
#include "data/game_data_set.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "data/data_files.h"
#include "engine/schema/data_reader.h"
#include "engine/schema/value_rule.h"
#include "engine/file_text.h"

namespace fs = std::filesystem;

namespace {

// What has to outlive the single readers during one LoadAll. Keys are sets, so a key declared by
// several files or variants counts once.
struct LoadState {
  std::vector<DataError> errors;
  std::map<std::string, std::set<std::string>, std::less<>> declared;       // kind -> keys
  std::map<std::string, std::set<std::string>, std::less<>> declaringFiles;  // kind -> files
  std::vector<DataReference> references;

  // Copies everything out, because the reader is a local of LoadDocument and ends with it.
  void Take(const DataReader& reader) {
    errors.insert(errors.end(), reader.Errors().begin(), reader.Errors().end());
    for (const auto& [kind, keys] : reader.Declared()) {
      declared[kind].insert(keys.begin(), keys.end());
      declaringFiles[kind].insert(reader.File());
    }
    references.insert(references.end(), reader.References().begin(), reader.References().end());
  }
};

// Reads one file and stores its asset through spec.load. The result of load is not used; success
// is judged later from the errors collected in state.
void LoadDocument(const DataFileSpec& spec, const fs::path& assetsDir, const std::string& relative, GameDataSet& set,
                  LoadState& state) {
  // Built with the path relative to the assets folder, so that this form appears in the messages.
  DataReader reader(relative);
  const engine::FileText file = engine::ReadFileText(assetsDir / relative);
  if (!file.Ok()) {
    reader.Error("", file.problem + "; expected a JSON object (" + std::string(spec.typeName) + ")");
  } else if (auto document = ParseDataDocument(*file.text, reader)) {
    // A field written twice has already failed the file while parsing; still report the rest.
    spec.load(reader, *document, set);
  }
  // Runs on each path, also after a failed read; otherwise that error would be lost and the load
  // would look complete.
  state.Take(reader);
}

// The variant index of "variant_<n>.json", written without leading zeros.
std::optional<int> VariantIndex(const std::string& name) {
  const std::string prefix(DataLoader::VARIANT_PREFIX);
  const std::string suffix = ".json";
  // The size test demands at least one character between prefix and suffix: "variant_.json" has 13
  // characters, exactly 8 + 5, and is refused.
  if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return std::nullopt;
  }
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  int index = 0;
  const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  // Refuses numbers too large for int, trailing characters ("1a") and leading zeros: "02" parses
  // as 2, but to_string gives "2". One spelling per index means two files cannot claim the same
  // one.
  if (err != std::errc{} || end != digits.data() + digits.size() || std::to_string(index) != digits) return std::nullopt;
  return index;
}

// Sorts the folder's entries into variants and strays, reports strays and gaps, then loads the
// variants that exist even if errors were found, so their own errors show up in the same run.
void LoadVariants(const DataFileSpec& spec, const fs::path& assetsDir, GameDataSet& set, LoadState& state) {
  const std::string folder(spec.path);
  const std::string expectation = "expected files variant_0.json, variant_1.json, ... (" + std::string(spec.typeName) +
                                  ") numbered from 0 without gaps";
  if (const engine::FileKind kind = engine::KindOfPath(assetsDir / folder); kind != engine::FileKind::Folder) {
    const std::string what = kind == engine::FileKind::Missing ? std::string("missing folder")
                                                               : std::string(engine::FileKindName(kind)) + ", not a folder";
    state.errors.push_back(DataError{folder, "", what + "; " + expectation});
    return;
  }
  // Ordered by index, since a directory listing comes in no defined order and AddVariant appends:
  // the load order becomes the variant index.
  std::map<int, std::string> variants;
  std::vector<std::string> strays;
  std::error_code ec;
  // With ec, a folder that cannot be opened gives an empty range instead of an exception and ends
  // in the "no variant found" error below.
  for (const auto& entry : fs::directory_iterator(assetsDir / folder, ec)) {
    const std::string name = entry.path().filename().string();
    // By name alone: a variant that is not a plain file is reported as what it is when it is read.
    if (auto index = VariantIndex(name)) {
      variants.emplace(*index, name);
    } else {
      strays.push_back(name);
    }
  }
  // Keeps the error order the same on every run, whatever order the listing had.
  std::sort(strays.begin(), strays.end());
  for (const auto& name : strays) {
    state.errors.push_back(DataError{folder + "/" + name, "", "unexpected entry; " + expectation});
  }
  if (variants.empty()) {
    state.errors.push_back(DataError{folder, "", "no variant found; " + expectation});
    return;
  }
  // Looks for gaps up to the highest index found: with variant_0 and variant_2 present,
  // variant_1.json is reported as missing.
  for (int index = 0; index <= variants.rbegin()->first; ++index) {
    if (!variants.contains(index)) {
      state.errors.push_back(DataError{folder + "/variant_" + std::to_string(index) + ".json", "",
                                       "missing file; " + expectation});
    }
  }
  // Variants are added in index order, so variant 0 is the registered asset.
  for (const auto& [index, name] : variants) LoadDocument(spec, assetsDir, folder + "/" + name, set, state);
}

// Adds an error for each reference whose key was not declared under its kind. Needs the
// declarations of all files, so it must run after the last one is loaded.
void CheckReferences(LoadState& state) {
  for (const auto& ref : state.references) {
    auto keys = state.declared.find(ref.kind);
    if (keys != state.declared.end() && keys->second.contains(ref.key)) continue;
    std::string where;
    if (auto files = state.declaringFiles.find(ref.kind); files != state.declaringFiles.end()) {
      // Files declared in a.json and b.json read as "a.json or b.json", in sorted order because
      // they come from a set.
      for (const auto& file : files->second) where += (where.empty() ? "" : " or ") + file;
    }
    const std::string definedWhere = where.empty() ? " (no file defines any)" : " defined in " + where;
    state.errors.push_back(DataError{ref.file, ref.path,
                                     "expected " + data_spec_detail::WithArticle(ref.kind) + definedWhere +
                                         ", found " + ref.key});
  }
}

}  // namespace

DataLoadResult DataLoader::LoadAll(const std::filesystem::path& assetsDir) {
  auto set = std::make_shared<GameDataSet>();
  LoadState state;
  for (const DataFileSpec& spec : DataFiles()) {
    if (spec.hasVariants) {
      LoadVariants(spec, assetsDir, *set, state);
    } else {
      LoadDocument(spec, assetsDir, std::string(spec.path), *set, state);
    }
  }
  // Skipped after any earlier error: a file that failed may not have declared its keys, and
  // references to them would be reported as false follow-up errors.
  if (state.errors.empty()) CheckReferences(state);
  DataLoadResult result;
  result.errors = std::move(state.errors);
  // Tests result.errors, as state.errors has been moved from. This line keeps the rule that data
  // is nullptr whenever there are errors.
  if (result.errors.empty()) result.data = std::move(set);
  return result;
}
