/*
 * Keeps a component's owned components, a case-folded name index over them and two-way
 * free-notification links. The owner records a child in InsertComponent when the child is built,
 * and forgets it in RemoveComponent when the child's destructor runs, so FComponents, FNameIndex
 * and FOwner change together. Destroying a component frees what it owns and notifies the
 * components linked to it.
 */
#include <kelhead/core/Component.h>

#include <kelhead/core/SameText.h>
#include <kelhead/core/TypeInfo.h>

#include <algorithm>

namespace kelhead {

namespace {
// Head of the list of live trackers; each new tracker goes in front.
TDeletionTracker* Trackers = nullptr;
}  // namespace

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  FComponentState |= csDestroying;
  FNameIndex.clear();  // nothing is looked up while the owned components go
  for (TDeletionTracker* t = Trackers; t; t = t->FNext)
    if (t->FComponent == this) t->FComponent = nullptr;
  // Those holding a reference to this one let it go; the links go both ways.
  const std::unordered_set<TComponent*> linked = std::move(FFreeNotifies);
  // A moved-from set is in an unspecified state, so it is emptied explicitly.
  FFreeNotifies.clear();
  // Links are cut on both sides before any Notification runs, so no handler can reach this one
  // through a link.
  for (TComponent* other : linked) other->FFreeNotifies.erase(this);
  for (TComponent* other : linked) other->Notification(this);
  // Free owned components last-created first, each removing itself.
  while (!FComponents.empty()) delete FComponents.back();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::InsertComponent(TComponent* c) {
  c->FOwner = this;
  FComponents.push_back(c);
  IndexName(c);
  if (IsDesigning()) c->SetDesigning(true);
}

void TComponent::RemoveComponent(TComponent* c) {
  // The destructor has already cleared the whole index.
  if (!IsDestroying()) UnindexName(c);
  // From the back: components usually go last-created first.
  const auto it = std::find(FComponents.rbegin(), FComponents.rend(), c);
  // next(it).base() is the forward iterator to the element that it points at.
  if (it != FComponents.rend()) FComponents.erase(std::next(it).base());
  c->FOwner = nullptr;
  // Siblings hear of the loss only while the owner lives; the owner itself always does.
  if (!IsDestroying())
    for (TComponent* other : FComponents) other->Notification(c);
  Notification(c);
}

void TComponent::SetName(const std::string& name) {
  if (name == FName) return;
  if (FOwner && !FOwner->IsDestroying()) FOwner->UnindexName(this);
  FName = name;
  if (FOwner && !FOwner->IsDestroying()) FOwner->IndexName(this);
}

void TComponent::IndexName(TComponent* c) {
  if (c->FName.empty()) return;
  // The entry is created on first use, and First is set only then: Button1, then BUTTON1 from
  // code, give key button1, Count 2, First Button1.
  TNameEntry& entry = FNameIndex[FoldedName(c->FName)];
  if (!entry.First) entry.First = c;
  ++entry.Count;
}

void TComponent::UnindexName(TComponent* c) {
  if (c->FName.empty()) return;
  const auto it = FNameIndex.find(FoldedName(c->FName));
  if (it == FNameIndex.end()) return;
  TNameEntry& entry = it->second;
  if (--entry.Count == 0) {
    FNameIndex.erase(it);
    return;
  }
  if (entry.First != c) return;
  // Names shared by several components (only code can make them): the next
  // one in order takes over.
  entry.First = nullptr;
  // c may still be listed here, since RemoveComponent unindexes before erasing, hence the other !=
  // c test.
  for (TComponent* other : FComponents)
    if (other != c && FoldedName(other->FName) == it->first) {
      entry.First = other;
      break;
    }
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  const auto it = FNameIndex.find(FoldedName(name));
  return it == FNameIndex.end() ? nullptr : it->second.First;
}

void TComponent::SetStateFlag(std::uint8_t flag, bool on) {
  FComponentState = on ? (FComponentState | flag) : (FComponentState & ~flag);
}

void TComponent::SetDesigning(bool designing) {
  SetStateFlag(csDesigning, designing);
  for (TComponent* c : FComponents) c->SetDesigning(designing);
}

void TComponent::Loaded() { SetStateFlag(csLoading, false); }

void TComponent::Notification(TComponent*) {}

void TComponent::FreeNotification(TComponent* component) {
  // A null or self target is ignored; the sets absorb repeated calls.
  if (!component || component == this) return;
  FFreeNotifies.insert(component);
  component->FFreeNotifies.insert(this);
}

const TClassInfo& TComponent::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo c{.Name = "TComponent", .Parent = &TPersistent::StaticClassInfo()};
    return c;
  }();
  return info;
}

TDeletionTracker::TDeletionTracker(TComponent* c) : FComponent(c), FNext(Trackers) { Trackers = this; }

TDeletionTracker::~TDeletionTracker() {
  for (TDeletionTracker** p = &Trackers; *p; p = &(*p)->FNext)
    if (*p == this) {
      *p = FNext;
      break;
    }
}

}  // namespace kelhead
