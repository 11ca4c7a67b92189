// The designer's main window with a form of 1,000 and of 10,000 components
// (LargeForm.h; the benchmark's argument), off screen: selecting a component
// with a click on the design surface, moving it by an arrow key, dragging it
// with the mouse, and an edit in the inspector. Each is timed from
// the input to the window's repaint (the paint events it posted, handled), so
// it includes what the designer does after every change: the inspector read
// again, the undo history's state written, the title updated.
//
// Run with QT_QPA_PLATFORM=offscreen (bench/run.sh does). The goal is less
// than 16 ms for each: one frame at 60 Hz, and no more than twice the cost
// at 1,000 components at 10,000: what one action costs must not follow the
// size of the form.

#include <kelhead/controls/Forms.h>
#include <kelhead/platform/QtInterop.h>

#include "DesignHitTest.h"
#include "DesignSurface.h"
#include "DesignerWindow.h"
#include "LargeForm.h"
#include "PropertyGrid.h"

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace kelhead;

namespace {

// The designer on the large form, shown, with its surface and inspector.
struct TDesignerFixture {
  explicit TDesignerFixture(int components) : Components(components) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("kelhead-designer-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Recovery copies go here too, not into the user's state folder.
    ::setenv("XDG_STATE_HOME", folder.c_str(), 1);
    Path = (folder / "large.txt").string();
    std::ofstream(Path) << LargeFormText(components);
    Application()->Initialize();
    Window = std::make_unique<TDesignerWindow>(TDesignDocument::OpenFile(Path));
    // One window size for every form, as a user's window keeps its size
    // whatever it shows: what is timed then differs by the form alone (the
    // window picks its first size from the form's).
    Window->resize(1420, 780);
    Window->show();
    for (QScrollArea* area : Window->findChildren<QScrollArea*>())
      if (auto* surface = dynamic_cast<TDesignSurface*>(area)) Surface = surface;
    for (QWidget* widget : Window->findChildren<QWidget*>())
      if (auto* inspector = dynamic_cast<TInspectorView*>(widget)) Inspector = inspector;
    Settle();
  }
  ~TDesignerFixture() {
    Window.reset();
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(Path).parent_path(), ignored);
  }

  // Handles everything posted: layouts, timers due, and the repaint.
  static void Settle() { QApplication::processEvents(); }

  // A press and release of the left button at p on the designed form, as the
  // window system delivers them to the widget under it.
  void ClickOnForm(QPoint p) const {
    QWidget* form = Surface->widget()->childAt(p + FormOnSheet());
    if (!form) return;
    const QPoint local = form->mapFrom(Surface->widget(), p + FormOnSheet());
    const QPoint global = form->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form, &release);
  }
  QPoint FormOnSheet() const { return NativeWidget(*Surface->Form())->pos(); }

  // A press at from, the pointer moved to to in two steps with the button
  // held, and the release there: a drag of what lies under from.
  void DragOnForm(QPoint from, QPoint to) const {
    QWidget* form = Surface->widget()->childAt(from + FormOnSheet());
    if (!form) return;
    const auto send = [form, this](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
      const QPoint local = form->mapFrom(Surface->widget(), p + FormOnSheet());
      QMouseEvent event(type, local, form->mapToGlobal(local), button, held, Qt::NoModifier);
      QApplication::sendEvent(form, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }

  void Key(int key) const {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(Surface, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(Surface, &release);
  }

  // The inspector's row of a property of the selected component.
  TInspectorRow* Row(const QString& name) const {
    for (QTreeWidget* tree : Inspector->findChildren<QTreeWidget*>())
      for (QTreeWidgetItem* item : tree->findItems(name, Qt::MatchExactly, 0))
        if (TInspectorRow* row = Inspector->RowOf(item)) return row;
    return nullptr;
  }

  int Components;
  std::string Path;
  std::unique_ptr<TDesignerWindow> Window;
  TDesignSurface* Surface = nullptr;
  TInspectorView* Inspector = nullptr;
};

// The designer on a form of as many components as the benchmark's argument;
// one at a time, so the other size's form takes no memory meanwhile.
TDesignerFixture& Designer(const benchmark::State& state) {
  static std::unique_ptr<TDesignerFixture> fixture;
  const int components = int(state.range(0));
  if (!fixture || fixture->Components != components) {
    fixture.reset();  // its folder goes with it: before the next one makes its own
    fixture = std::make_unique<TDesignerFixture>(components);
  }
  return *fixture;
}

void CountComponents(benchmark::State& state) { state.counters["components"] = double(state.range(0)); }

void BM_DesignerSelectByClick(benchmark::State& state) {
  TDesignerFixture& d = Designer(state);
  // Two header labels in different panels, clicked in turn.
  const QPoint points[] = {{40, 40}, {540, 40}};
  int i = 0;
  for (auto _ : state) {
    d.ClickOnForm(points[i++ % 2]);
    TDesignerFixture::Settle();
  }
  if (d.Surface->SelectedControls().front() == d.Surface->Form()) state.SkipWithError("the clicks selected nothing");
  CountComponents(state);
}

void BM_DesignerArrowKeyMove(benchmark::State& state) {
  TDesignerFixture& d = Designer(state);
  d.ClickOnForm({40, 40});
  TDesignerFixture::Settle();
  const TControl* moved = d.Surface->SelectedControls().front();
  const int left = moved->Left();
  d.Key(Qt::Key_Right);
  const bool moves = moved->Left() == left + 1;
  d.Key(Qt::Key_Left);
  if (!moves || moved->Left() != left) return state.SkipWithError("the arrow keys do not move it");
  int i = 0;
  for (auto _ : state) {
    d.Key(i++ % 2 ? Qt::Key_Left : Qt::Key_Right);  // there and back, so it stays on its panel
    TDesignerFixture::Settle();
  }
  CountComponents(state);
}

// A point just inside a control's top left corner, in form coordinates.
QPoint NearCorner(const TControl* control, const TForm* form) {
  const TRect r = BoundsInForm(control, form);
  return {r.Left + 2, r.Top + 2};
}

void BM_DesignerMouseDrag(benchmark::State& state) {
  TDesignerFixture& d = Designer(state);
  // The topmost control of a panel (the others overlap), dragged near its
  // corner two grid steps to the left and back, so it stays on its panel.
  TForm* form = d.Surface->Form();
  const auto* panel = dynamic_cast<TWinControl*>(form->FindComponent("Panel5"));
  const TControl* dragged = panel && !panel->Controls().empty() ? panel->Controls().back() : nullptr;
  if (!dragged || dragged->Align() != alNone) return state.SkipWithError("no control to drag");
  const int left = dragged->Left();
  d.DragOnForm(NearCorner(dragged, form), NearCorner(dragged, form) - QPoint(16, 0));
  if (d.Surface->SelectedControls().front() != dragged || dragged->Left() >= left)
    return state.SkipWithError("the drag does not move it");
  int i = 0;
  for (auto _ : state) {
    const QPoint from = NearCorner(dragged, form);
    d.DragOnForm(from, from + QPoint(i++ % 2 ? -16 : 16, 0));
    TDesignerFixture::Settle();
  }
  if (d.Surface->SelectedControls().front() != dragged) state.SkipWithError("the drags took another control");
  CountComponents(state);
}

void BM_DesignerInspectorEdit(benchmark::State& state) {
  TDesignerFixture& d = Designer(state);
  d.ClickOnForm({540, 40});
  TDesignerFixture::Settle();
  const auto* edited = dynamic_cast<const TControl*>(d.Surface->Selection().front());
  int i = 0;
  for (auto _ : state) {
    // As the Caption row's editor does when its text is committed.
    TInspectorRow* caption = d.Row(QStringLiteral("Caption"));
    if (!caption) return state.SkipWithError("no Caption row in the inspector");
    d.Inspector->ApplyText(caption, i++ % 2 ? "Edited again" : "Edited");
    TDesignerFixture::Settle();
  }
  if (!edited || edited->Caption() != (i % 2 ? "Edited" : "Edited again")) state.SkipWithError("the edit did not take");
  CountComponents(state);
}

// Every change keeps a state for undo (at most a few hundred) and the form
// grows no further: a fixed count of iterations keeps runs alike.
#define DESIGNER_BENCHMARK(name) BENCHMARK(name)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(200)
DESIGNER_BENCHMARK(BM_DesignerSelectByClick);
DESIGNER_BENCHMARK(BM_DesignerArrowKeyMove);
DESIGNER_BENCHMARK(BM_DesignerMouseDrag);
DESIGNER_BENCHMARK(BM_DesignerInspectorEdit);

}  // namespace
