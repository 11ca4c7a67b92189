#pragma once
// Lines arriving on the program's standard input, handed over one by one
// while the event loop runs (a tool driven by another program).

#include <functional>
#include <string>

namespace kelhead {

// Calls handler with each line (without its line end) as it arrives; at the
// end of input nothing more is called. One watcher per program: a second call
// replaces the handler.
void WatchStandardInput(std::function<void(const std::string& line)> handler);

}  // namespace kelhead
