/*
 * Checks a container that keeps several variants per data type in the order they were added and
 * hands them out by index. A bad index logs an error and falls back to variant 0, while a type
 * with no variants logs a different error and gives null.
 */
#include "data/data_collection.h"

#include <gtest/gtest.h>

#include "data/stage_database.h"
#include "data/upgrade_data.h"
#include "data_test_support.h"

TEST(DataCollection, GivesTheIndexedVariantAndVariantZeroForABadIndex) {
  engine::Engine eng{data_test::Quiet()};
  DataCollection collection;
  std::vector<std::shared_ptr<StageDatabase>> variants;
  for (int i = 0; i < 3; ++i) {
    variants.push_back(std::make_shared<StageDatabase>());
    collection.Add(variants.back());
  }
  EXPECT_EQ(collection.Count<StageDatabase>(), 3);
  EXPECT_EQ(collection.GetData<StageDatabase>(2), variants[2]);
  // Has to run before the bad lookups, because their records would stay in the log.
  EXPECT_FALSE(data_test::LogHas(engine::LogLevel::Error, "Index out of range"));

  // The variants are all default-built, so comparing addresses is what tells them apart.
  EXPECT_EQ(collection.GetData<StageDatabase>(5), variants[0]);
  EXPECT_TRUE(data_test::LogHas(engine::LogLevel::Error, "StageDatabase data _ index :5 Index out of range"));
  EXPECT_EQ(collection.GetData<StageDatabase>(-1), variants[0]);
  EXPECT_TRUE(data_test::LogHas(engine::LogLevel::Error, "StageDatabase data _ index :-1 Index out of range"));
}

TEST(DataCollection, ATypeWithoutVariantsGivesNothingWithTheErrorText) {
  engine::Engine eng{data_test::Quiet()};
  DataCollection collection;
  collection.Add(std::make_shared<StageDatabase>());
  EXPECT_EQ(collection.GetData<UpgradeData>(0), nullptr);
  EXPECT_TRUE(data_test::LogHas(engine::LogLevel::Error, "UpgradeData : No data found"));
  EXPECT_EQ(collection.Count<UpgradeData>(), 0);
}
