// Finding owned components by name through the owner's index: any case,
// following renames and removals, and names that code gave more than once.

#include <kelhead/core/Component.h>

#include <gtest/gtest.h>

using namespace kelhead;

namespace {

TEST(ComponentNamesTest, LookupFollowsNamesAsTheyChange) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  EXPECT_EQ(owner.FindComponent(""), nullptr);  // unnamed components are not found by an empty name
  a->SetName("Panel1");
  b->SetName("Label1");
  EXPECT_EQ(owner.FindComponent("panel1"), a);
  EXPECT_EQ(owner.FindComponent("LABEL1"), b);
  a->SetName("Frame");
  EXPECT_EQ(owner.FindComponent("Panel1"), nullptr);
  EXPECT_EQ(owner.FindComponent("frame"), a);
  delete b;
  EXPECT_EQ(owner.FindComponent("Label1"), nullptr);
  EXPECT_EQ(owner.FindComponent("Frame"), a);
}

TEST(ComponentNamesTest, ASharedNameFindsTheFirstHolderThenTheNext) {
  TComponent owner(nullptr);
  auto* first = new TComponent(&owner);
  auto* second = new TComponent(&owner);
  auto* third = new TComponent(&owner);
  first->SetName("Same");
  second->SetName("same");
  third->SetName("SAME");
  EXPECT_EQ(owner.FindComponent("Same"), first);
  delete first;
  EXPECT_EQ(owner.FindComponent("Same"), second);
  second->SetName("Other");
  EXPECT_EQ(owner.FindComponent("Same"), third);
  EXPECT_EQ(owner.FindComponent("Other"), second);
  third->SetName("");
  EXPECT_EQ(owner.FindComponent("Same"), nullptr);
}

}  // namespace
