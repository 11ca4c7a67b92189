// A form class that leaves out a handler its stored form binds
// (HeadDblClick): creating it must not compile.
#include "ClickFormBase.h"

class TClickForm : public TClickFormBase {
 public:
  using TClickFormBase::TClickFormBase;
  void HeadGlyphClick(kelhead::TObject*) override {}
};

int main() {
  TClickForm* form = nullptr;
  kelhead::Application()->CreateForm(form);
  return 0;
}
