#include "FormTextCache.h"

#include <kelhead/controls/Control.h>
#include <kelhead/core/Component.h>
#include <kelhead/stored/FormText.h>

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

namespace kelhead {

namespace {

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether text holds name as a whole identifier (Menu1 in "PopupMenu = Menu1",
// not in "Menu12").
bool NamesIt(const std::string& text, const std::string& name) {
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    if ((at == 0 || !IsNameCharacter(text[at - 1])) && (end == text.size() || !IsNameCharacter(text[end]))) return true;
  }
  return false;
}

}  // namespace

const std::string& TFormTextCache::Reset(TComponent* root) {
  FRoot = root;
  FValid = false;
  FParts.clear();
  FOrder.clear();
  FText.clear();
  if (!root) return FText;
  std::vector<std::string> names;
  std::vector<const TComponent*> dirty;
  ReadTree(names, dirty);
  for (const TStep& step : FOrder)
    if (step.Part) Write(step.Component);
  Join();
  FValid = true;
  return FText;
}

const std::string& TFormTextCache::Update(const std::vector<TComponent*>& changed) {
  if (!FValid) return Reset(FRoot);
  for (const TComponent* c : changed)
    if (c == FRoot) return Reset(FRoot);
  try {
    std::vector<std::string> goneNames;
    std::vector<const TComponent*> dirty;
    bool structural = FRoot->Components().size() != FComponentCount;
    for (const TComponent* c : changed) structural = structural || !FParts.contains(c);
    if (structural) ReadTree(goneNames, dirty);
    for (const TComponent* c : changed) {
      const auto part = FParts.find(c);
      if (part == FParts.end()) continue;  // not in the stored tree: not written
      // A control's siblings align around it; a menu item's siblings follow it.
      const bool held = dynamic_cast<const TControl*>(c) || part->second.Container != FRoot;
      AddTree(held ? part->second.Container : c, dirty);
    }
    // Each part written again, by its step, with its size before.
    std::unordered_map<std::size_t, std::size_t> before;
    const auto rewrite = [&](const TComponent* c) {
      const TPart& part = FParts.at(c);
      before.emplace(part.Step, part.Lines.size());
      Write(c);
    };
    for (const TComponent* c : dirty) {
      if (before.contains(FParts.at(c).Step)) continue;
      std::string name = FParts.at(c).Name;
      rewrite(c);
      if (!name.empty() && name != FParts.at(c).Name) goneNames.push_back(std::move(name));
    }
    // A reference names what it refers to: a renamed or deleted component's
    // old name may stand anywhere in the form.
    if (!goneNames.empty())
      for (auto& [c, part] : FParts)
        for (const std::string& name : goneNames)
          if (NamesIt(part.Lines, name)) {
            rewrite(c);
            break;
          }
    if (structural)
      Join();
    else
      Splice(before);
  } catch (...) {
    FValid = false;
    throw;
  }
  return FText;
}

void TFormTextCache::ReadTree(std::vector<std::string>& names, std::vector<const TComponent*>& dirty) {
  FChildren = StoredChildren(FRoot);
  FComponentCount = FRoot->Components().size();
  FOrder.clear();
  std::unordered_set<const TComponent*> present;
  // Depth first, as the writer goes; each component's container and level.
  struct TVisit {
    const TComponent* Component;
    const TComponent* Container;
    int Level;
    bool End;
  };
  std::vector<TVisit> stack{{FRoot, nullptr, 0, false}};
  while (!stack.empty()) {
    const TVisit visit = stack.back();
    stack.pop_back();
    if (visit.End) {
      FOrder.push_back({visit.Component, nullptr, visit.Level});
      continue;
    }
    present.insert(visit.Component);
    TPart& part = FParts[visit.Component];  // stays where it is while the map changes
    part.Step = FOrder.size();
    FOrder.push_back({visit.Component, &part, visit.Level});
    if (part.Lines.empty() || part.Container != visit.Container || part.Level != visit.Level)
      dirty.push_back(visit.Component);  // new, or moved elsewhere in the tree
    part.Container = visit.Container;
    part.Level = visit.Level;
    stack.push_back({visit.Component, nullptr, visit.Level, true});
    if (const auto children = FChildren.find(visit.Component); children != FChildren.end())
      for (auto child = children->second.rbegin(); child != children->second.rend(); ++child)
        stack.push_back({*child, visit.Component, visit.Level + 1, false});
  }
  // What held a component that went is still there, or what held that: its
  // other controls may have aligned into the room it left.
  for (auto it = FParts.begin(); it != FParts.end();) {
    if (present.contains(it->first)) {
      ++it;
      continue;
    }
    names.push_back(it->second.Name);
    const TComponent* holder = it->second.Container;
    while (holder && !present.contains(holder)) {
      const auto up = FParts.find(holder);
      holder = up == FParts.end() ? nullptr : up->second.Container;
    }
    if (holder) AddTree(holder, dirty);
    it = FParts.erase(it);
  }
}

void TFormTextCache::AddTree(const TComponent* c, std::vector<const TComponent*>& out) const {
  if (!c) return;
  out.push_back(c);
  if (const auto children = FChildren.find(c); children != FChildren.end())
    for (const TComponent* child : children->second) AddTree(child, out);
}

void TFormTextCache::Write(const TComponent* c) {
  TPart& part = FParts.at(c);
  // The writer takes components as they are; it changes nothing.
  part.Lines = WriteComponentHead(const_cast<TComponent*>(c), part.Level);
  part.Name = c->Name();
}

void TFormTextCache::Splice(const std::unordered_map<std::size_t, std::size_t>& before) {
  if (before.empty()) return;
  std::size_t first = FOrder.size(), last = 0;
  for (const auto& [step, size] : before) {
    first = std::min(first, step);
    last = std::max(last, step);
  }
  const auto sizeOf = [this](std::size_t step) {
    return FOrder[step].Part ? FOrder[step].Part->Lines.size() : std::size_t(FOrder[step].Level) * 2 + 4;
  };
  // Where the steps from first to last stood, and what they hold now.
  std::size_t at = 0;
  for (std::size_t step = 0; step < first; ++step) at += sizeOf(step);
  std::size_t length = 0;
  std::string now;
  for (std::size_t step = first; step <= last; ++step) {
    const auto old = before.find(step);
    length += old == before.end() ? sizeOf(step) : old->second;
    AppendStep(now, FOrder[step]);
  }
  if (FText.size() - length + now.size() > MaxFormTextBytes)
    throw std::invalid_argument("text too large (limit 64 MiB)");
  FText.replace(at, length, now);
}

void TFormTextCache::AppendStep(std::string& text, const TStep& step) {
  if (step.Part) {
    text += step.Part->Lines;
  } else {
    text.append(std::size_t(step.Level) * 2, ' ');
    text += "end\n";
  }
}

void TFormTextCache::Join() {
  std::size_t size = 0;
  for (const TStep& step : FOrder) size += step.Part ? step.Part->Lines.size() : std::size_t(step.Level) * 2 + 4;
  if (size > MaxFormTextBytes) throw std::invalid_argument("text too large (limit 64 MiB)");
  // Into the same buffer every time: a new one of megabytes would be new
  // pages from the system, each one faulted in.
  FText.clear();
  if (size > FText.capacity()) FText.reserve(size + size / 8);  // room to grow by an edit or two
  for (const TStep& step : FOrder) AppendStep(FText, step);
}

}  // namespace kelhead
