#pragma once
// Reading a stored form into components.

#include <kelhead/stored/FormText.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kelhead {

class TComponent;
class TWinControl;

// How a read meets the problems it can step over: an unknown property (its
// value is skipped), an object of an unknown class (skipped with its whole
// body, children included) and a reference to a component that is not there
// (left unset). OnSkippable gets each such problem as the error it would
// raise and answers true to skip it and read on, or false to stop with that
// error. Without it, each is an error as any other.
struct TReadOptions {
  std::function<bool(const EFormError& problem)> OnSkippable;
};

// Skips every such problem, writing "file:line:column: warning: message
// (skipped)" for each to warnings: the tools' --lenient reading.
TReadOptions SkipWithWarnings(std::ostream& warnings);

// Reads text into root (whose class must match the stored root's): creates
// the children, applies values in stored order, binds events, resolves
// references, then calls Loaded. On any error raises EFormError and frees
// whatever it created.
void ReadComponent(TComponent* root, std::string_view text, const std::string& fileName,
                   const TReadOptions& options = {});
// Creates a new root of the stored class (owned by owner) and reads it.
TComponent* ReadNewComponent(TComponent* owner, std::string_view text, const std::string& fileName,
                             const TReadOptions& options = {});
// Reads objects (as ParseFormObjects gives them) as new components owned by
// root: controls onto parent (root or a control on it), pop-up menus beside
// root's own. Names must be free in root; events bind to root's methods and
// references resolve among root's components. Returns the new top-level
// components in order; on any error raises EFormError and frees whatever it
// created.
std::vector<TComponent*> ReadComponentsInto(TComponent* root, TWinControl* parent,
                                            const std::vector<TFormObject>& objects, const std::string& fileName,
                                            const TReadOptions& options = {});

}  // namespace kelhead
