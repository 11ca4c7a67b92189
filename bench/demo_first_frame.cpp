// The demo's window, started as the demo starts it, that ends at its first
// painted frame and reports its resident memory then: what bench/startup.py
// compares with the bare window.

#include <kelhead/platform/FramePainted_p.h>
#include <kelhead/platform/Platform.h>

#include "FirstFrameReport.h"
#include "Main.h"

using namespace kelhead;

int main() {
  InstallPlatform();
  SetFramePaintedHandler([] {
    SetFramePaintedHandler({});
    ReportFirstFrameMemory();
    Application()->Terminate();
  });
  Application()->Initialize();
  Application()->SetTitle("TKelHeadLabel (DEMO)");
  Application()->CreateForm(MainForm);
  Application()->Run();
  return 0;
}
