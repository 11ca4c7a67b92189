#pragma once
// The demo's stored layout, built into the designer and the tools as the
// resource TMAINFORM (from demo/MainForm.txt) without linking the demo.

namespace kelhead {

// Registers the header label, which the layout uses, and the TMAINFORM
// resource; safe to call twice.
void RegisterDemoLayout();

}  // namespace kelhead
