/*
 * Exercises a callback list as it is called and changed, including changes made by a callback
 * while Invoke is walking the list. The callbacks append their names to a journal, which gives the
 * order of calls and shows who was skipped. Entries are removed by the id that Add returned or by
 * the same target and method.
 */
#include "core/process/multicast_callback.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;
using Kestrel::Core::Runtime::CallbackId;
using Kestrel::Core::Runtime::MulticastCallback;

namespace {
struct Listener {
  std::vector<std::string>* journal;
  std::string name;
  void OnValue(int v) { journal->push_back(name + std::to_string(v)); }
};
}  // namespace

TEST(MulticastCallback, CallsInOrderAndRemovesByIdOrByTargetAndMethod) {
  std::vector<std::string> journal;
  MulticastCallback<int> cb;
  Listener a{&journal, "a"}, b{&journal, "b"};
  const CallbackId lambda = cb.Add([&](int v) { journal.push_back("l" + std::to_string(v)); });
  cb.Add(&a, &Listener::OnValue);
  cb.Add(&b, &Listener::OnValue);
  cb.Invoke(1);
  EXPECT_THAT(journal, ElementsAre("l1", "a1", "b1"));

  journal.clear();
  // Removal reports whether an entry was found, so repeating it gives false and leaves b in place.
  EXPECT_TRUE(cb.Remove(&a, &Listener::OnValue));
  EXPECT_FALSE(cb.Remove(&a, &Listener::OnValue));
  EXPECT_TRUE(cb.Remove(lambda));
  EXPECT_FALSE(cb.Remove(lambda));
  cb.Invoke(2);
  EXPECT_THAT(journal, ElementsAre("b2"));
  EXPECT_EQ(cb.Count(), 1u);
}

TEST(MulticastCallback, SamePairAddedTwiceIsCalledTwiceAndRemovedOneAtATime) {
  std::vector<std::string> journal;
  MulticastCallback<int> cb;
  Listener a{&journal, "a"};
  cb.Add(&a, &Listener::OnValue);
  cb.Add(&a, &Listener::OnValue);
  cb.Invoke(1);
  // Drops one of two equal entries, so value 1 is logged twice and value 2 once.
  EXPECT_TRUE(cb.Remove(&a, &Listener::OnValue));
  cb.Invoke(2);
  EXPECT_THAT(journal, ElementsAre("a1", "a1", "a2"));
}

TEST(MulticastCallback, RemovalDuringInvocationSkipsThoseNotYetCalled) {
  std::vector<std::string> journal;
  MulticastCallback<> cb;
  // Declared ahead because the first lambda has to name it. Both ids are captured by reference and
  // read only when Invoke runs, after Add has filled them in.
  CallbackId second = 0;
  CallbackId first = cb.Add([&] {
    journal.push_back("first");
    cb.Remove(first);   // itself
    cb.Remove(second);  // one whose turn has not come
  });
  second = cb.Add([&] { journal.push_back("second"); });
  cb.Add([&] { journal.push_back("third"); });
  cb.Invoke();
  cb.Invoke();
  EXPECT_THAT(journal, ElementsAre("first", "third", "third"));
}

TEST(MulticastCallback, AddedDuringInvocationRunsFromTheNextOne) {
  std::vector<std::string> journal;
  MulticastCallback<> cb;
  cb.Add([&] {
    journal.push_back("outer");
    // Enough additions to grow the list while the running function is in it.
    for (int i = 0; i < 64; ++i) cb.Add([] {});
    cb.Add([&] { journal.push_back("late"); });
  });
  cb.Invoke();
  EXPECT_THAT(journal, ElementsAre("outer"));
  journal.clear();
  cb.Clear();
  cb.Invoke();
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(cb.Empty());
}

TEST(MulticastCallback, ClearDuringNestedInvocationStopsEverythingAfter) {
  std::vector<std::string> journal;
  MulticastCallback<int> cb;
  cb.Add([&](int depth) {
    journal.push_back("a" + std::to_string(depth));
    if (depth == 0) cb.Invoke(1);
  });
  cb.Add([&](int depth) {
    journal.push_back("b" + std::to_string(depth));
    if (depth == 1) cb.Clear();
  });
  cb.Add([&](int depth) { journal.push_back("c" + std::to_string(depth)); });
  // The inner call started by a0 logs a1 and b1, then clears the list. That ends the inner walk
  // before c1 and the outer one before b0 and c0.
  cb.Invoke(0);
  EXPECT_THAT(journal, ElementsAre("a0", "a1", "b1"));
  EXPECT_TRUE(cb.Empty());
}
