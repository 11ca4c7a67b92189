#pragma once
// TComponent: a named object that owns other components and frees them with
// itself, and knows whether it is being loaded or designed.

#include <kelhead/core/Persistent.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kelhead {

enum TComponentStateFlag : std::uint8_t { csLoading = 1, csDesigning = 2, csDestroying = 4 };

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& name);
  static constexpr std::int32_t DefaultTag = 0;
  std::int32_t Tag() const { return FTag; }
  void SetTag(std::int32_t tag) { FTag = tag; }

  TComponent* Owner() const { return FOwner; }
  const std::vector<TComponent*>& Components() const { return FComponents; }
  // The owned component of that name, compared without case (where code
  // gave several the name, the one that took it first); an empty name finds
  // nothing. Found through an index, in constant time.
  TComponent* FindComponent(std::string_view name) const;

  std::uint8_t ComponentState() const { return FComponentState; }
  bool IsLoading() const { return FComponentState & csLoading; }
  bool IsDesigning() const { return FComponentState & csDesigning; }
  bool IsDestroying() const { return FComponentState & csDestroying; }
  // Design mode spreads to everything the component owns.
  void SetDesigning(bool designing);
  void SetLoading(bool loading) { SetStateFlag(csLoading, loading); }

  // Called once after a stored form has been read into the component.
  virtual void Loaded();

  // Sent to every owned component when one of them goes away, so references
  // (FocusControl, PopupMenu) never dangle.
  virtual void Notification(TComponent* component);
  // Asks for a Notification when component goes, whoever owns it: for a
  // reference to a component of another owner, or of none. The link goes
  // when either side does.
  void FreeNotification(TComponent* component);

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

 protected:
  void SetStateFlag(std::uint8_t flag, bool on);

 private:
  void InsertComponent(TComponent* c);
  void RemoveComponent(TComponent* c);
  void IndexName(TComponent* c);
  void UnindexName(TComponent* c);

  // Owned components by case-folded name: the first of that name in
  // FComponents, and how many share it.
  struct TNameEntry {
    TComponent* First = nullptr;
    int Count = 0;
  };

  std::string FName;
  std::int32_t FTag = DefaultTag;
  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  std::unordered_map<std::string, TNameEntry> FNameIndex;
  // Components linked by FreeNotification, in either direction: a set, since
  // one target (a shared pop-up menu) may be linked to thousands of holders.
  std::unordered_set<TComponent*> FFreeNotifies;
  std::uint8_t FComponentState = 0;
};

// Watches a component across a call that may free it (an event handler that
// closes a window, say): Alive() turns false once it is destroyed.
class TDeletionTracker {
 public:
  explicit TDeletionTracker(TComponent* c);
  ~TDeletionTracker();
  TDeletionTracker(const TDeletionTracker&) = delete;
  TDeletionTracker& operator=(const TDeletionTracker&) = delete;
  bool Alive() const { return FComponent != nullptr; }

 private:
  friend class TComponent;
  TComponent* FComponent;
  TDeletionTracker* FNext = nullptr;
};

}  // namespace kelhead
