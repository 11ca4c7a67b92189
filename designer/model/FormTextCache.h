#pragma once
// The designed form's stored text, kept up to date after each change by
// writing again only what the change can have touched: every component's
// own lines (its object line and properties) are remembered, and the text is
// put together from them. Writing a component costs microseconds, so writing
// the whole form after every keystroke grows with the form; what one change
// touches does not.
//
// What a change to a component can touch: a control's siblings (they align
// around it) and everything inside them (anchors, a parent's font), so its
// parent's whole tree is written again; the items of a menu; and, when a
// component is renamed or deleted, every component whose lines name it (a
// reference such as PopupMenu = Menu1). A change to the form itself writes
// everything.

#include <kelhead/stored/FormWriter.h>

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelhead {

class TComponent;

class TFormTextCache {
 public:
  // Writes root whole, as WriteComponent does, and remembers its parts.
  // Raises what WriteComponent raises.
  const std::string& Reset(TComponent* root);
  // After a change made to changed (components of the form given to Reset,
  // or the form itself; components added since may be among them, deleted
  // ones must not): the form's stored text now, the same bytes as
  // WriteComponent. Raises what WriteComponent raises; the next call then
  // writes the form whole.
  const std::string& Update(const std::vector<TComponent*>& changed);
  // The text the last Reset or Update gave.
  const std::string& Text() const { return FText; }
  TComponent* Root() const { return FRoot; }

 private:
  struct TPart {
    std::string Lines;                      // its object line and properties
    std::string Name;                       // as written there
    const TComponent* Container = nullptr;  // what holds it in the stored tree
    int Level = 0;
    std::size_t Step = 0;  // where it stands in FOrder
  };

  // What the stored tree holds now, in the writer's order; parts of
  // components that are gone are dropped, and what their lines named is
  // written again (names goes with them).
  void ReadTree(std::vector<std::string>& names, std::vector<const TComponent*>& dirty);
  void AddTree(const TComponent* c, std::vector<const TComponent*>& out) const;
  void Write(const TComponent* c);
  // The text from every part (after the tree changed).
  void Join();
  // The text with the parts written again put in place: the parts from the
  // first of them to the last; before holds their sizes before, by step.
  void Splice(const std::unordered_map<std::size_t, std::size_t>& before);

  TComponent* FRoot = nullptr;
  bool FValid = false;
  std::size_t FComponentCount = 0;
  TStoredChildren FChildren;
  // In the writer's order: each component's part, and after everything it
  // holds its end line (Part is null there).
  struct TStep {
    const TComponent* Component;
    const TPart* Part;
    int Level;
  };
  std::vector<TStep> FOrder;
  static void AppendStep(std::string& text, const TStep& step);
  std::unordered_map<const TComponent*, TPart> FParts;
  std::string FText;
};

}  // namespace kelhead
