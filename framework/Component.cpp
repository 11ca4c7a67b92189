/*
 * Keeps an ownership tree of components. A constructor given an owner inserts the new component
 * into that owner's list. Destruction frees every owned component, last-created first, then
 * unlinks from its own owner, which notifies its remaining children and itself. Deletion trackers
 * form one file-wide linked list, and destroying a component clears each tracker that points at
 * it, so a holder can tell whether a call deleted that component. The designing flag spreads down
 * the tree on insert and whenever it is set.
 */
#include "Component.h"

#include <algorithm>

#include "TypeInfo.h"

namespace {
// Head of the tracker list; each new tracker is pushed at the front.
TDeletionTracker* Trackers = nullptr;
}

std::string TObject::ClassName() const { return "TObject"; }

const TClassInfo& TPersistent::StaticClassInfo() {
  static const TClassInfo info{.Name = "TPersistent"};
  return info;
}
const TClassInfo& TPersistent::ClassInfo() const { return StaticClassInfo(); }
std::string TPersistent::ClassName() const { return ClassInfo().Name; }

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Set first so that RemoveComponent, called back by each owned child as it dies, skips notifying
  // that child's siblings.
  FComponentState |= csDestroying;
  for (TDeletionTracker* t = Trackers; t; t = t->FNext)
    if (t->FComponent == this) t->FComponent = nullptr;
  // Free owned components last-created first, each removing itself.
  while (!FComponents.empty()) delete FComponents.back();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::InsertComponent(TComponent* c) {
  c->FOwner = this;
  FComponents.push_back(c);
  if (IsDesigning()) c->SetDesigning(true);
}

void TComponent::RemoveComponent(TComponent* c) {
  std::erase(FComponents, c);
  c->FOwner = nullptr;
  // While the owner itself is being destroyed its other children are freed too, so only the owner
  // is told.
  if (!IsDestroying())
    for (TComponent* other : FComponents) other->Notification(c);
  Notification(c);
}

void TComponent::SetName(const std::string& name) { FName = name; }

// Matches names case-insensitively, byte by byte through tolower, and returns the first match in
// insertion order, or null when none matches.
TComponent* TComponent::FindComponent(std::string_view name) const {
  for (TComponent* c : FComponents)
    if (c->FName.size() == name.size() &&
        std::equal(name.begin(), name.end(), c->FName.begin(),
                   [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); }))
      return c;
  return nullptr;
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

const TClassInfo& TComponent::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo c{.Name = "TComponent", .Parent = &TPersistent::StaticClassInfo()};
    return c;
  }();
  return info;
}

TDeletionTracker::TDeletionTracker(TComponent* c) : FComponent(c), FNext(Trackers) { Trackers = this; }

TDeletionTracker::~TDeletionTracker() {
  // Walking a pointer to each link makes unlinking the head and unlinking an inner node the same
  // assignment.
  for (TDeletionTracker** p = &Trackers; *p; p = &(*p)->FNext)
    if (*p == this) {
      *p = FNext;
      break;
    }
}
